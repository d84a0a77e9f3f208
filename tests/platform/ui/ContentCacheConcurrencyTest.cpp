#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ContentCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MadeBeside.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureComparison.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::shared_ptr<const gfx::Image> stripes(int width, int height, double shade) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    for (int x = 0; x < width; x += 3) {
        cairo_set_source_rgb(cr, (x % 11) / 11.0, shade, 1 - shade);
        cairo_rectangle(cr, x, 0, 2, height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return gfx::Image::adopt(surface);
}

struct Scene {
    std::shared_ptr<ui::Window> window = ui::Window::create(gfx::Rect(0, 0, 160, 120));
    std::shared_ptr<ui::ImageView> view = ui::ImageView::create();
    explicit Scene(bool beside) {
        window->setBackgroundColor(gfx::Color::black());
        view->setFrame(gfx::Rect(0, 0, 150, 100));
        view->setContentMode(ui::ContentMode::ScaleToFill);
        view->setDrawsAtRestBeside(beside);
        window->addSubview(view);
    }
    std::shared_ptr<gfx::Image> frame() {
        ui::ContentCache::frameBegins();
        auto drawn = ui::Renderer::render(*window, 2);
        window->didRedraw();
        return drawn;
    }
};

} // namespace

// The main thread zooms a picture, swaps pictures and draws frames of them in motion, from the
// very pictures the pictures' thread draws at rest at the same time; at the end the frame shows the
// last drawing at rest exactly as the main thread draws it.
TEST(ContentCacheConcurrency, DrawingsAtRestAreMadeBesideFramesOfTheSamePictures) {
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();
    loop.useManualClock();
    const std::shared_ptr<const gfx::Image> pictures[] = {stripes(600, 400, 0.2), stripes(640, 420, 0.7)};
    Scene beside(true);
    double zoom = 1;
    for (int round = 0; round < 24; ++round) {
        if (round % 5 == 0)
            beside.view->setImage(pictures[(round / 5) % 2]);
        zoom = 1 + (round % 4) * 0.35;
        beside.view->setTransform(gfx::AffineTransform::scale(zoom, zoom));
        beside.frame();
        loop.runFor(0.2); // the zoom rests: its drawing at rest goes to the pictures' thread
        for (int frame = 0; frame < 3; ++frame) {
            beside.frame();
            loop.runUntilIdle();
        }
    }
    ui::picturesQueue().drain();
    loop.runUntilIdle();
    Scene reference(false);
    reference.view->setImage(beside.view->image());
    reference.view->setTransform(gfx::AffineTransform::scale(zoom, zoom));
    reference.frame();
    EXPECT_EQ(dvtest::largestDifference(*beside.frame(), *reference.frame()), 0);
    loop.resetForTesting();
}
