#include "platform/core/Bundle.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/Application.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The application's memory warning lets the named images go that nothing shows.
TEST(ApplicationMemoryWarning, DropsTheNamedImagesNobodyHolds) {
    testing_support::TemporaryDirectory dir{"dv-memory-warning"};
    ASSERT_TRUE(core::files::createDirectories(dir / "images").ok());
    const auto image = gfx::Image::create(4, 4, 1);
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "images" / "icon.png", *image->encodePng()).ok());
    core::Bundle::setMainResourcesDirectory(dir.path());
    gfx::forgetNamedImages();

    std::weak_ptr<const gfx::Image> unheld = gfx::imageNamed("icon");
    ASSERT_FALSE(unheld.expired()) << "the cache keeps it";
    ui::Application::shared().sendMemoryWarning();
    EXPECT_TRUE(unheld.expired());

    core::Bundle::setMainResourcesDirectory(std::nullopt);
    gfx::forgetNamedImages();
}

} // namespace
