#include "platform/ui/system/PrintInteractionController.h"

#include "platform/gfx/Image.h"
#include "support/CutOffWrite.h"
#include "support/FileTestSupport.h"
#include "support/ScopedTmpfs.h"

#include <cairo.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <random>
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

// A PDF cut off half way (the process killed) or refused by a full disk is never left under its
// name looking whole; the full disk is the error's cause.
TEST(PrintInteractionController, ACutOffOrRefusedPdfLeavesNoCutFile) {
    auto picture = gfx::Image::create(200, 150);
    std::mt19937 random(11);
    cairo_surface_flush(picture->surface());
    unsigned char* data = cairo_image_surface_get_data(picture->surface());
    const int stride = cairo_image_surface_get_stride(picture->surface());
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200 * 4; ++x)
            data[y * stride + x] = static_cast<unsigned char>(x % 4 == 3 ? 255 : random());
    cairo_surface_mark_dirty(picture->surface());
    const auto shown = [](const core::files::Path& folder) {
        const auto listed = core::files::listNames(folder);
        std::vector<std::string> names;
        for (const auto& name : *listed)
            if (name.front() != '.')
                names.push_back(name);
        return names;
    };

    testing_support::TemporaryDirectory dir;
    ASSERT_TRUE(core::files::createDirectories(dir / "print").ok());
    ASSERT_TRUE(testing_support::runUntilAWriteIsCutOff(
        [&] { (void)PrintInteractionController::writePdf(*picture, dir / "print"); }, 4000));
    EXPECT_EQ(shown(dir / "print"), std::vector<std::string>{}) << "killed half way";

    testing_support::ScopedTmpfs disk(256u << 10);
    if (!disk.mounted())
        GTEST_SKIP() << "full-disk part skipped: " << disk.whyNot();
    ASSERT_TRUE(core::files::createDirectories(disk.path() / "print").ok());
    disk.fillUp();
    const auto written = PrintInteractionController::writePdf(*picture, disk.path() / "print");
    ASSERT_FALSE(written.ok());
    bool diskFull = false;
    for (const core::Error* at = &written.error(); at != nullptr; at = at->underlying.get())
        diskFull = diskFull || at->is(core::kPosixErrorDomain, ENOSPC);
    EXPECT_TRUE(diskFull) << written.error().describe();
    const auto left = core::files::listNames(disk.path() / "print");
    ASSERT_TRUE(left.ok());
    EXPECT_TRUE(left->empty()) << "not even a hidden file is left";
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
