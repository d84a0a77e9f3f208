#include "platform/core/Bundle.h"
#include "platform/core/RunLoop.h"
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

// The memory warning gives back the pixels kept for the next frames at once, and the heap's free
// pages; the way to the background gives back the large ones a moment later, once the cover's
// first frames have taken theirs (new pixels cost them a fault a page), unless the program came
// back meanwhile, and keeps the heap's for the return's first screen.
TEST(ApplicationMemoryWarning, GivesBackTheSparePixels) {
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    loop.useManualClock();
    auto& application = ui::Application::shared();
    application.resetForTesting();
    application.launch();
    cairo_surface_destroy(gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1536, 2048));
    ASSERT_GT(gfx::sparePixelBytes(), 0u);
    const auto heapReleases = gfx::heapReleases();
    application.sendMemoryWarning();
    EXPECT_EQ(gfx::sparePixelBytes(), 0u) << "after a memory warning";
    EXPECT_EQ(gfx::heapReleases(), heapReleases + 1);

    for (const bool backMeanwhile : {false, true}) {
        SCOPED_TRACE(backMeanwhile ? "back in the foreground meanwhile" : "staying in the background");
        cairo_surface_destroy(gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1536, 2048));
        ASSERT_GT(gfx::sparePixelBytes(), 0u);
        application.enterBackground();
        EXPECT_GT(gfx::sparePixelBytes(), 0u) << "kept for the cover's first frames";
        if (backMeanwhile)
            application.enterForeground();
        loop.runFor(ui::Application::kSparePixelsKeptInTheBackground + 0.1);
        EXPECT_EQ(gfx::sparePixelBytes() > 0, backMeanwhile);
        EXPECT_EQ(gfx::heapReleases(), heapReleases + 1) << "the heap's pages kept";
        if (backMeanwhile)
            gfx::releaseSparePixels();
    }
    application.resetForTesting();
    loop.resetForTesting();
}
} // namespace
