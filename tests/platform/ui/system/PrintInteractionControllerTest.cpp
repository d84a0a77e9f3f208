#include "platform/ui/system/PrintInteractionController.h"

#include "platform/gfx/Image.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using services::PrintInteractionController;

TEST(PrintInteractionController, PrintsJpegAndPngDataOnly) {
    const auto picture = gfx::Image::solid(gfx::Color::white(), {4, 4});
    const auto jpeg = *picture->encodeJpeg(90);
    const auto png = *picture->encodePng();
    const core::Bytes text{'%', 'P', 'D', 'F'};
    EXPECT_TRUE(PrintInteractionController::canPrintData(core::ByteView(jpeg.data(), jpeg.size())));
    EXPECT_TRUE(PrintInteractionController::canPrintData(core::ByteView(png.data(), png.size())));
    EXPECT_FALSE(PrintInteractionController::canPrintData(core::ByteView(text.data(), text.size())));
    EXPECT_FALSE(PrintInteractionController::canPrintData(core::ByteView()));
}

TEST(PrintInteractionController, WritesOnePdfPageOnlyTheUserCanRead) {
    testing_support::TemporaryDirectory dir;
    const auto picture = gfx::Image::solid(gfx::Color::rgb(0, 0, 1), {300, 200});
    const auto first = PrintInteractionController::writePdf(*picture, dir / "print");
    const auto second = PrintInteractionController::writePdf(*picture, dir / "print");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(*first, *second) << "a new file each time";
    const auto bytes = testing_support::readBytes(*first);
    ASSERT_TRUE(bytes.ok());
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_EQ(text.substr(0, 5), "%PDF-");
    EXPECT_NE(text.find("/Count 1"), std::string::npos) << "one page";
    struct stat info {};
    ASSERT_EQ(::stat(first->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(PrintInteractionController::writePdf(*gfx::Image::create(0, 0), dir / "print").ok());
}

TEST(PrintInteractionController, AFailingOrMissingLpIsAnError) {
    testing_support::TemporaryDirectory dir;
    // No such printer: lp (where installed) refuses it; where it is not, starting it fails.
    const auto status =
        PrintInteractionController::runLp("dorvella-no-such-printer", "job", dir / "none.pdf");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error().domain, services::kPrintErrorDomain);
}

} // namespace
