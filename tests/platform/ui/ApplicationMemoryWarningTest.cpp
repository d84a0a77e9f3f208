#include "platform/core/Bundle.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/PixelMemory.h"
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

// The memory warning and the way to the background give back the pixels kept for the next frames.
TEST(ApplicationMemoryWarning, GivesBackTheSparePixels) {
    auto& application = ui::Application::shared();
    application.resetForTesting();
    application.launch();
    cairo_surface_destroy(gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1536, 2048));
    ASSERT_GT(gfx::sparePixelBytes(), 0u);
    application.sendMemoryWarning();
    EXPECT_EQ(gfx::sparePixelBytes(), 0u) << "after a memory warning";

    cairo_surface_destroy(gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1536, 2048));
    ASSERT_GT(gfx::sparePixelBytes(), 0u);
    application.enterBackground();
    EXPECT_EQ(gfx::sparePixelBytes(), 0u) << "in the background";
    application.resetForTesting();
}
} // namespace
