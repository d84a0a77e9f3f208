#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/StretchedImageCache.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ContentCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MadeBeside.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureComparison.h"

#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

using gfx::Color;
using gfx::Rect;

// A view that draws a disc and a line of text in its colour, counting its drawings.
class CountingView : public ui::View {
public:
    static std::shared_ptr<CountingView> create(const Rect& frame) { return ui::make<CountingView>(frame); }
    int draws{0};
    Color colour{Color::hex(0x1F5FBF)};
    bool useTint{false};

    void drawRect(gfx::Context& context, const Rect& rect) override {
        ++draws;
        const Color ink = useTint ? tintColor() : colour;
        context.fillEllipse(rect.insetBy(3, 3), ink);
        context.drawString("Ag", Rect(rect.x() + 2, rect.y() + 2, rect.width(), 20),
                           gfx::Font("HelveticaNeue", 13), Color::black());
        context.strokeLine({rect.x(), rect.maxY() - 1}, {rect.maxX(), rect.maxY() - 1}, Color::black(), 0.5);
    }

protected:
    using View::View;
};

struct Scene {
    std::shared_ptr<ui::Window> window = ui::Window::create(Rect(0, 0, 120, 90));
    std::shared_ptr<CountingView> view = CountingView::create(Rect(10, 10, 50, 40));
    std::shared_ptr<ui::View> other = ui::View::create(Rect(70, 10, 30, 30));
    Scene() {
        window->addSubview(view);
        window->addSubview(other);
        other->setBackgroundColor(Color::hex(0xD0021B));
    }
    std::shared_ptr<gfx::Image> render() { return ui::Renderer::render(*window, 2); }
};

TEST(DisplayPass, OnlyAViewThatAskedForDisplayDrawsAgain) {
    Scene scene;
    scene.render();
    ASSERT_EQ(scene.view->draws, 1);

    // Frames that move, fade, cover or uncover the view reuse what it drew.
    scene.render();
    scene.view->setCenter({scene.view->center().x + 5, scene.view->center().y + 3});
    scene.render();
    scene.view->setAlpha(0.5);
    scene.other->setFrame(Rect(20, 20, 30, 30));
    scene.render();
    scene.other->removeFromSuperview();
    scene.render();
    EXPECT_EQ(scene.view->draws, 1);

    // A state change without asking for display keeps the old drawing, as on the phone ...
    scene.view->colour = Color::hex(0x2E9E44);
    scene.render();
    EXPECT_EQ(scene.view->draws, 1);
    // ... and any number of requests within a turn draw once, at the next frame.
    scene.view->setNeedsDisplay();
    scene.view->setNeedsDisplay();
    EXPECT_EQ(scene.view->draws, 1);
    scene.render();
    scene.render();
    EXPECT_EQ(scene.view->draws, 2);
}

TEST(DisplayPass, ANewSizeScaleOrWindowDrawsAgain) {
    Scene scene;
    scene.render();
    scene.view->setBounds(Rect(0, 0, 60, 40)); // a new size
    scene.render();
    EXPECT_EQ(scene.view->draws, 2);
    ui::Renderer::render(*scene.window, 1); // another scale
    EXPECT_EQ(scene.view->draws, 3);
    scene.view->removeFromSuperview(); // leaving the window lets the pixels go
    scene.window->addSubview(scene.view);
    scene.render();
    EXPECT_EQ(scene.view->draws, 4);
}

TEST(DisplayPass, AChangedTintRedrawsTheViewsThatInheritIt) {
    Scene scene;
    auto holder = ui::View::create(Rect(0, 0, 120, 90));
    scene.window->addSubview(holder);
    scene.view->useTint = true;
    holder->addSubview(scene.view);
    scene.render();
    const int before = scene.view->draws;
    holder->setTintColor(Color::hex(0x2E9E44));
    scene.render();
    EXPECT_EQ(scene.view->draws, before + 1);
}

TEST(DisplayPass, ATurnedViewIsDrawnInPlaceEveryFrame) {
    Scene scene;
    scene.view->setTransform(gfx::AffineTransform::rotation(0.3));
    scene.render();
    scene.render();
    EXPECT_EQ(scene.view->draws, 2);
    scene.view->setTransform(gfx::AffineTransform::scale(1.5, 1.5)); // a scale keeps again
    scene.render();
    scene.render();
    EXPECT_EQ(scene.view->draws, 3);
}

// Kept pixels, placed anywhere within a device pixel or zoomed, look as if drawn in place.
TEST(DisplayPass, KeptContentLooksLikeContentDrawnInPlace) {
    struct Case {
        double x, y, scale;
    };
    const Case cases[] = {{10, 10, 1}, {10.5, 10.5, 1}, {10.25, 9.75, 1}, {11.3, 10.1, 1}, {10.3, 10.7, 1.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " x" << c.scale);
        Scene kept;
        kept.render(); // drawn once at 10, 10
        kept.view->setTransform(gfx::AffineTransform::scale(c.scale, c.scale));
        kept.view->setFrame(Rect(c.x, c.y, kept.view->frame().width(), kept.view->frame().height()));
        const auto fromKept = kept.render();

        Scene fresh;
        fresh.view->setTransform(gfx::AffineTransform::scale(c.scale, c.scale));
        fresh.view->setFrame(Rect(c.x, c.y, fresh.view->frame().width(), fresh.view->frame().height()));
        const auto drawnInPlace = fresh.render();
        EXPECT_LE(dvtest::largestDifference(*fromKept, *drawnInPlace), 2);
    }
}

// A scrolled view's content is shown at its offset snapped to device pixels: a scroll by a
// fraction of a pixel composes the kept content again instead of drawing it anew, and looks as
// the nearest whole-pixel offset does.
TEST(DisplayPass, ScrolledContentLandsOnWholeDevicePixels) {
    auto scene = [](double offset, int* draws) {
        auto window = ui::Window::create(Rect(0, 0, 120, 90));
        auto scroll = ui::ScrollView::create(Rect(5, 5, 100, 70));
        scroll->setContentSize({100, 400});
        // The indicator follows the exact offset; only the content is snapped.
        scroll->setShowsVerticalScrollIndicator(false);
        auto view = CountingView::create(Rect(10, 10, 50, 40));
        scroll->addSubview(view);
        window->addSubview(scroll);
        ui::Renderer::render(*window, 2);
        scroll->setContentOffset({0, offset}, false);
        auto picture = ui::Renderer::render(*window, 2);
        *draws = view->draws;
        return picture;
    };
    struct Case {
        double offset, snapped;
    };
    for (const Case c : {Case{10.3, 10.5}, Case{10.2, 10}, Case{0.74, 0.5}}) {
        SCOPED_TRACE(c.offset);
        int draws = 0, snappedDraws = 0;
        const auto fractional = scene(c.offset, &draws);
        const auto whole = scene(c.snapped, &snappedDraws);
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(dvtest::largestDifference(*fractional, *whole), 0);
    }
}

// A view on its way (its place animated, as in a push) lands on whole device pixels at every
// frame: what it and its subviews drew is composed again, not drawn anew, unless one of them asks
// for display; at its end it is drawn where it stays.
TEST(DisplayPass, ASlidingViewIsComposedAgainUntilItAsksForDisplay) {
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    loop.useManualClock();
    ui::Animator::main().resetForTesting();
    // Its subview sits a fraction of a pixel into it, which the slide keeps.
    auto slide = [](const std::function<void(Scene&, CountingView&, int)>& eachFrame) {
        Scene scene;
        auto inner = CountingView::create(Rect(3.25, 2.5, 30, 20));
        scene.view->addSubview(inner);
        scene.render();
        ui::View::animate(1.0, 0, ui::AnimationOption::CurveLinear, [&] {
            scene.view->setCenter({scene.view->center().x + 37.3, scene.view->center().y});
        });
        for (int frame = 1; frame <= 9; ++frame) {
            core::RunLoop::main().runFor(0.1);
            eachFrame(scene, *inner, frame);
        }
        core::RunLoop::main().runFor(0.2);
        return std::pair(scene.render(), inner);
    };

    std::vector<double> places;
    const auto [end, inner] = slide([&](Scene& scene, CountingView& inner, int) {
        const auto picture = scene.render();
        places.push_back(scene.view->presentationFrame().x());
        EXPECT_EQ(scene.view->draws, 1);
        EXPECT_EQ(inner.draws, 1);
        // Where it is shown is the nearest whole device pixel, as if drawn there.
        Scene there;
        there.view->addSubview(CountingView::create(Rect(3.25, 2.5, 30, 20)));
        there.view->setFrame(
            scene.view->presentationFrame().offsetBy(std::round(places.back() * 2) / 2 - places.back(), 0));
        EXPECT_EQ(dvtest::largestDifference(*picture, *there.render()), 0) << "at " << places.back();
    });
    ASSERT_EQ(places.size(), 9u);
    EXPECT_GT(std::abs(places[4] * 2 - std::round(places[4] * 2)), 0.05) << "a frame between pixels";
    // At its end it is drawn once more, where it stays (a fraction of a pixel from where it began).
    EXPECT_EQ(inner->draws, 2);
    Scene resting;
    resting.view->addSubview(CountingView::create(Rect(3.25, 2.5, 30, 20)));
    resting.view->setCenter({resting.view->center().x + 37.3, resting.view->center().y});
    EXPECT_EQ(dvtest::largestDifference(*end, *resting.render()), 0);

    // A view that asks for display while it slides is drawn anew, once, and only it.
    (void)slide([](Scene& scene, CountingView& inner, int frame) {
        if (frame == 5)
            inner.setNeedsDisplay();
        scene.render();
        EXPECT_EQ(inner.draws, frame < 5 ? 1 : 2) << "frame " << frame;
        EXPECT_EQ(scene.view->draws, 1) << "frame " << frame;
    });
    ui::Animator::main().resetForTesting();
    loop.resetForTesting();
    loop.useSteadyClock();
}

// Marks one device pixel wide at the four edges of its bounds and a soft one inside; drawn
// either through its kept pixels or in place every frame.
class EdgeMarksView : public ui::View {
public:
    static std::shared_ptr<EdgeMarksView> create(const Rect& frame, bool keeps) {
        auto view = ui::make<EdgeMarksView>(frame);
        view->m_keeps = keeps;
        return view;
    }
    bool keepsDrawnContent() const override { return m_keeps; }

    void drawRect(gfx::Context& context, const Rect& rect) override {
        const double px = 0.5; // at scale 2
        context.fillRect(Rect(rect.x(), rect.y() + 7, px, 3), Color::hex(0x1F5FBF));
        context.fillRect(Rect(rect.maxX() - px, rect.y() + 12, px, 2), Color::hex(0xD0021B));
        context.fillRect(Rect(rect.x() + 9, rect.y(), 4, px), Color::hex(0x2E9E44));
        context.fillRect(Rect(rect.x() + 20, rect.maxY() - px, 3, px), Color::black());
        context.fillEllipse(Rect(rect.x() + 14, rect.y() + 6, 9, 7), Color::hex(0x1F5FBF).withAlpha(0.4));
    }

protected:
    using View::View;

private:
    bool m_keeps{true};
};

// Kept pixels are composed over a busy background exactly as the drawing in place leaves it,
// down to the outermost pixels of the bounds, where the view was drawn, moved and faded.
TEST(DisplayPass, KeptContentReachesTheEdgesOfItsBounds) {
    auto scene = [](bool keeps, Rect frame, double alpha) {
        auto window = ui::Window::create(Rect(0, 0, 80, 60));
        window->setBackgroundColor(Color::hex(0xF3E9D2));
        auto stripe = ui::View::create(Rect(0, 20, 80, 9));
        stripe->setBackgroundColor(Color::hex(0x8A5A2B).withAlpha(0.7));
        window->addSubview(stripe);
        auto marks = EdgeMarksView::create(Rect(10, 10, 30, 25), keeps);
        window->addSubview(marks);
        ui::Renderer::render(*window, 2); // drawn once where it starts
        marks->setFrame(frame);
        marks->setAlpha(alpha);
        return ui::Renderer::render(*window, 2);
    };
    const Rect places[] = {Rect(10, 10, 30, 25), Rect(31, 17.5, 30, 25), Rect(-4.5, 40, 30, 25)};
    for (const Rect& place : places) {
        for (const double alpha : {1.0, 0.6}) {
            SCOPED_TRACE(testing::Message() << place.x() << "," << place.y() << " alpha " << alpha);
            const auto kept = scene(true, place, alpha);
            const auto inPlace = scene(false, place, alpha);
            EXPECT_EQ(dvtest::largestDifference(*kept, *inPlace), 0);
        }
    }
}

// Each channel of `over` at `alpha` over `under`: what a layer of the view at full alpha,
// composited with the alpha, leaves (premultiplied pixels mix linearly).
std::shared_ptr<gfx::Image> mixed(gfx::Image& over, gfx::Image& under, double alpha) {
    auto result = gfx::Image::create(over.pixelWidth(), over.pixelHeight(), over.scale());
    cairo_surface_flush(over.surface());
    cairo_surface_flush(under.surface());
    const int stride = cairo_image_surface_get_stride(over.surface());
    const auto* a = cairo_image_surface_get_data(over.surface());
    const auto* b = cairo_image_surface_get_data(under.surface());
    auto* out = cairo_image_surface_get_data(result->surface());
    for (int i = 0; i < stride * over.pixelHeight(); ++i)
        out[i] = static_cast<unsigned char>(std::lround(alpha * a[i] + (1 - alpha) * b[i]));
    cairo_surface_mark_dirty(result->surface());
    return result;
}

// A faded view is drawn the cheap way (its alpha on its one paint, or a layer only as large as
// its subtree reaches) with the look of its whole drawing made at full alpha, then faded.
TEST(DisplayPass, AFadedViewLooksAsItsDrawingFadedAsAWhole) {
    const Color blue = Color::hex(0x1F5FBF), red = Color::hex(0xD0021B);
    auto boxed = [](const Rect& frame, const Color& colour) {
        auto view = ui::View::create(frame);
        view->setBackgroundColor(colour);
        return view;
    };
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::View>()> make;
    };
    const Case cases[] = {
        {"background only", [&] { return boxed(Rect(10.3, 20.5, 40, 0.5), blue); }},
        {"content only",
         [&] { return std::shared_ptr<ui::View>(CountingView::create(Rect(12.25, 8.5, 50, 40))); }},
        {"background and content",
         [&] {
             auto view = CountingView::create(Rect(12.25, 8.5, 50, 40));
             view->setBackgroundColor(red.withAlpha(0.8));
             return std::shared_ptr<ui::View>(view);
         }},
        {"background and border",
         [&] {
             auto view = boxed(Rect(20, 20, 30, 20), red);
             view->setBorderWidth(3);
             view->setBorderColor(blue);
             return view;
         }},
        {"subviews past the bounds, a shadow past those",
         [&] {
             auto view = boxed(Rect(30.5, 30.25, 20, 10), red);
             auto child = boxed(Rect(-25.75, 12.5, 30, 14), blue);
             child->addSubview(boxed(Rect(22, -30.5, 12, 12), Color::black()));
             child->setShadowOpacity(0.8);
             child->setShadowRadius(6);
             child->setShadowOffset({3, 4});
             view->addSubview(child);
             view->addSubview(CountingView::create(Rect(24.5, -20, 30, 30)));
             return view;
         }},
        // A holder with nothing of its own: its subviews take its alpha each where they lie apart,
        // and share one layer where they overlap.
        {"a holder of subviews apart, one of them of overlapping subviews",
         [&] {
             auto holder = ui::View::create(Rect(5.5, 6.25, 100, 70));
             auto stacked = boxed(Rect(2, 3, 40, 30), red);
             stacked->addSubview(boxed(Rect(10.5, 8, 40, 12), blue));
             holder->addSubview(stacked);
             holder->addSubview(CountingView::create(Rect(60.25, 30.5, 35, 30)));
             return holder;
         }},
        {"a holder of overlapping subviews",
         [&] {
             auto holder = ui::View::create(Rect(5.5, 6.25, 100, 70));
             holder->addSubview(boxed(Rect(2, 3, 40, 30), red));
             holder->addSubview(CountingView::create(Rect(30.25, 20.5, 35, 30)));
             return holder;
         }},
        {"a scrolled pager shrinking over a panel apart from it",
         [&] {
             auto holder = ui::View::create(Rect(0, 0, 120, 90));
             auto pager = ui::ScrollView::create(Rect(0, 0, 120, 70));
             pager->setContentSize({360, 70});
             pager->setContentOffset({120, 0});
             auto page = CountingView::create(Rect(130, 6, 100, 58));
             page->setBackgroundColor(blue.withAlpha(0.4));
             pager->addSubview(page);
             pager->setScale3D(0.55, 0.55, 0.55);
             holder->addSubview(pager);
             auto panel = boxed(Rect(0, 72, 120, 18), red);
             panel->addSubview(boxed(Rect(4, 4, 30, 10), blue));
             holder->addSubview(panel);
             return holder;
         }},
    };
    constexpr double kAlpha = 0.55;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = [&](std::optional<double> alpha) {
            auto window = ui::Window::create(Rect(0, 0, 120, 90));
            window->setBackgroundColor(Color::hex(0xF3E9D2));
            auto stripe = ui::View::create(Rect(0, 25, 120, 9));
            stripe->setBackgroundColor(Color::hex(0x8A5A2B).withAlpha(0.7));
            window->addSubview(stripe);
            if (alpha) {
                auto view = c.make();
                view->setAlpha(*alpha);
                window->addSubview(view);
            }
            ui::Renderer::render(*window, 2);
            return ui::Renderer::render(*window, 2); // the second frame composes kept content
        };
        const auto faded = scene(kAlpha);
        const auto expected = mixed(*scene(1.0), *scene(std::nullopt), kAlpha);
        EXPECT_LE(dvtest::largestDifference(*faded, *expected), 2);
    }
}

// An image view whose image may be shown from its own pixels (where it lands on whole device
// pixels at its own scale), or is always drawn into kept pixels, as any other content.
class PlacedImageView : public ui::ImageView {
public:
    static std::shared_ptr<PlacedImageView> create(std::shared_ptr<const gfx::Image> image, bool ownPixels) {
        auto view = ui::make<PlacedImageView>(std::move(image));
        view->m_ownPixels = ownPixels;
        return view;
    }
    std::optional<SoleImage> soleImage(const Rect& bounds) const override {
        return m_ownPixels ? ImageView::soleImage(bounds) : std::nullopt;
    }

protected:
    using ImageView::ImageView;

private:
    bool m_ownPixels{true};
};

// A picture with ink to its edges: opaque (no alpha channel) or with see-through parts.
std::shared_ptr<const gfx::Image> pictureOf(int width, int height, double scale, bool opaque) {
    cairo_surface_t* surface =
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 4) {
            cairo_set_source_rgba(cr, (x % 7) / 7.0, (y % 5) / 5.0, 0.5, opaque || (x + y) % 8 ? 1.0 : 0.3);
            cairo_rectangle(cr, x, y, (x / 4) % 2 ? 4 : 3, 3);
            cairo_fill(cr);
        }
    cairo_destroy(cr);
    return gfx::Image::adopt(surface, scale);
}

// What an image view shows straight from its image's pixels is what drawing the image leaves,
// over a busy background, wherever the view lands, however its image is placed, cut or faded.
TEST(DisplayPass, AnImageShownFromItsOwnPixelsLooksAsDrawn) {
    struct Case {
        const char* name;
        Rect frame;
        ui::ContentMode mode;
        bool clips;
        double cornerRadius;
        double alpha;
        double imageScale;
        bool opaque;
        // Filtered and faded in one paint rounds once where drawn pixels faded round twice.
        int tolerance = 0;
    };
    const Case cases[] = {
        {"whole pixels, opaque", Rect(10, 8, 30, 20), ui::ContentMode::ScaleToFill, false, 0, 1, 2, true},
        {"whole pixels, see-through", Rect(10.5, 8, 30, 20), ui::ContentMode::ScaleToFill, false, 0, 1, 2,
         false},
        {"within a device pixel", Rect(10.25, 8.75, 30, 20), ui::ContentMode::ScaleToFill, false, 0, 1, 2,
         true},
        {"within a device pixel, see-through", Rect(10.25, 8.75, 30, 20), ui::ContentMode::ScaleToFill, false,
         0, 1, 2, false},
        {"within a device pixel, faded", Rect(10.75, 8.5, 30, 20), ui::ContentMode::ScaleToFill, false, 0,
         0.6, 2, false, 1},
        {"within a device pixel, past the bounds", Rect(10.25, 8.5, 24, 20), ui::ContentMode::Center, false,
         0, 1, 2, true},
        {"scaled to fill", Rect(10, 8, 33, 20), ui::ContentMode::ScaleToFill, false, 0, 1, 2, true},
        {"another scale", Rect(10, 8, 30, 20), ui::ContentMode::Center, false, 0, 1, 1, true},
        {"wider than the bounds, cut", Rect(10, 8, 24, 20), ui::ContentMode::Center, true, 0, 1, 2, true},
        {"wider than the bounds, not cut", Rect(10, 8, 24, 20), ui::ContentMode::Center, false, 0, 1, 2,
         false},
        {"centred at a half pixel, cut", Rect(10, 8, 24.5, 20), ui::ContentMode::Center, true, 0, 1, 2, true},
        {"rounded corners", Rect(10, 8, 30, 20), ui::ContentMode::ScaleToFill, true, 6, 1, 2, true},
        {"faded", Rect(10, 8, 30, 20), ui::ContentMode::ScaleToFill, false, 0, 0.6, 2, false},
        {"past the window's edge", Rect(-6, 50, 30, 20), ui::ContentMode::ScaleToFill, false, 0, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = [&](bool ownPixels) {
            auto window = ui::Window::create(Rect(0, 0, 80, 60));
            window->setBackgroundColor(Color::hex(0xF3E9D2));
            auto stripe = ui::View::create(Rect(0, 12, 80, 9));
            stripe->setBackgroundColor(Color::hex(0x8A5A2B).withAlpha(0.7));
            window->addSubview(stripe);
            auto view = PlacedImageView::create(pictureOf(60, 40, c.imageScale, c.opaque), ownPixels);
            view->setContentMode(c.mode);
            view->setFrame(c.frame);
            view->setClipsToBounds(c.clips);
            view->setCornerRadius(c.cornerRadius);
            view->setAlpha(c.alpha);
            window->addSubview(view);
            ui::Renderer::render(*window, 2);
            // A new picture after the first frame shows at the next.
            view->setImage(pictureOf(60, 40, c.imageScale, c.opaque));
            ui::Renderer::render(*window, 2);
            return ui::Renderer::render(*window, 2);
        };
        EXPECT_LE(dvtest::largestDifference(*scene(true), *scene(false)), c.tolerance);
    }
}

// A picture that fills each screen, scaled to the window (a background), is drawn once for every
// screen that shows it at that size, and looks the same to the pixel as the picture drawn into each
// screen's own kept pixels; another size is drawn anew. Whatever the content mode scales, cut or not.
TEST(DisplayPass, AScaledPictureSharedByScreensIsDrawnOnceAndLooksAsDrawn) {
    const struct {
        const char* name;
        ui::ContentMode mode;
        bool clips;
    } cases[] = {{"filled, cut", ui::ContentMode::ScaleAspectFill, true},
                 {"filled, not cut", ui::ContentMode::ScaleAspectFill, false},
                 {"fitted", ui::ContentMode::ScaleAspectFit, true},
                 {"stretched", ui::ContentMode::ScaleToFill, true}};
    auto& cache = gfx::StretchedImageCache::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.clear();
        const auto picture = pictureOf(60, 40, 2, true);
        auto screen = [&](bool shares, const Rect& frame) {
            auto window = ui::Window::create(Rect(0, 0, 80, 60));
            auto view = ui::ImageView::create(picture);
            view->setContentMode(c.mode);
            view->setClipsToBounds(c.clips);
            view->setSharesScaledDrawing(shares);
            view->setFrame(frame);
            window->addSubview(view);
            ui::Renderer::render(*window, 2);
            return ui::Renderer::render(*window, 2);
        };
        const Rect whole(0, 0, 80, 60);
        const std::size_t before = cache.drawnCount();
        const auto own = screen(false, whole);
        EXPECT_EQ(cache.drawnCount(), before) << "a view that does not share keeps its own drawing";
        const auto first = screen(true, whole);
        const auto second = screen(true, whole);
        EXPECT_EQ(cache.drawnCount(), before + 1);
        EXPECT_EQ(dvtest::largestDifference(*first, *own), 0);
        EXPECT_EQ(dvtest::largestDifference(*second, *own), 0);
        const auto turned = screen(true, Rect(0, 0, 60, 80));
        EXPECT_EQ(cache.drawnCount(), before + 2);
        EXPECT_EQ(dvtest::largestDifference(*turned, *screen(false, Rect(0, 0, 60, 80))), 0);
    }
    cache.clear();
}

TEST(ThreeAxisScale, XAndYAreTheTransformAndZIsKept) {
    auto view = ui::View::create(Rect(0, 0, 100, 60));
    view->setAnchorPoint({0, 0});
    view->setCenter({0, 0});
    view->setScale3D(0.1, 0.1, 0.1);
    EXPECT_EQ(view->transform(), gfx::AffineTransform::scale(0.1, 0.1));
    EXPECT_DOUBLE_EQ(view->scaleZ(), 0.1);
    EXPECT_NEAR(view->frame().width(), 10, 1e-9); // about the anchor point: the corner stays
    EXPECT_NEAR(view->frame().x(), 0, 1e-9);
    view->setTransform(gfx::AffineTransform::identity());
    EXPECT_DOUBLE_EQ(view->scaleZ(), 1);
    EXPECT_EQ(view->frame(), Rect(0, 0, 100, 60));
}

} // namespace

namespace {

// Opaque fine stripes, so that a coarser filter shows.
std::shared_ptr<const gfx::Image> finePicture(int width, int height) {
    auto image = gfx::Image::create(width, height, 1);
    cairo_t* cr = cairo_create(image->surface());
    for (int x = 0; x < width; ++x) {
        cairo_set_source_rgb(cr, (x * 37 % 11) / 10.0, (x * 13 % 7) / 6.0, 0.4);
        cairo_rectangle(cr, x, 0, 1, height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(image->surface());
    return image;
}

} // namespace

// A picture shown much smaller than its pixels, zoomed from one frame to the next, is drawn in
// motion from its halved copy; the frame after the zoom stops asks for itself and shows it
// exactly as a picture at rest at that scale.
TEST(DisplayPass, AZoomedPictureIsDrawnInMotionUntilItRestsAndThenAsEver) {
    core::RunLoop::main().bindToCurrentThread();
    const auto picture = finePicture(900, 600); // three stored pixels to a device pixel at scale 2
    auto scene = [&](double zoom) {
        auto window = ui::Window::create(Rect(0, 0, 160, 120));
        window->setBackgroundColor(Color::black());
        auto view = ui::ImageView::create(picture);
        view->setFrame(Rect(0, 0, 150, 100));
        view->setContentMode(ui::ContentMode::ScaleToFill);
        window->addSubview(view);
        view->setTransform(gfx::AffineTransform::scale(zoom, zoom));
        return std::make_pair(window, view);
    };
    const auto atRest = [&](double zoom) {
        auto [window, view] = scene(zoom);
        ui::Renderer::render(*window, 2);
        return ui::Renderer::render(*window, 2);
    };
    auto& loop = core::RunLoop::main();
    loop.useManualClock();
    auto [window, view] = scene(1.0);
    ui::Renderer::render(*window, 2);
    // Two steps of a zoom, a frame apart: each drawn in motion, and no frame at rest between them.
    view->setTransform(gfx::AffineTransform::scale(1.02, 1.02));
    const auto firstStep = ui::Renderer::render(*window, 2);
    window->didRedraw();
    loop.runFor(0.016);
    EXPECT_FALSE(window->needsRedraw()) << "no frame at rest asked for while the zoom goes on";
    view->setTransform(gfx::AffineTransform::scale(1.05, 1.05));
    const auto moving = ui::Renderer::render(*window, 2);
    window->didRedraw();
    EXPECT_GT(dvtest::largestDifference(*firstStep, *atRest(1.02)), 8) << "in motion, from the halved copy";
    EXPECT_GT(dvtest::largestDifference(*moving, *atRest(1.05)), 8);
    // The zoom stops: a moment later a frame is asked for, which shows the picture at rest.
    loop.runFor(0.09);
    EXPECT_FALSE(window->needsRedraw()) << "the first step's wait, over, found the zoom moved on";
    loop.runFor(0.02);
    EXPECT_TRUE(window->needsRedraw()) << "a frame at rest follows the zoom";
    EXPECT_EQ(dvtest::largestDifference(*ui::Renderer::render(*window, 2), *atRest(1.05)), 0);
    loop.resetForTesting();
}

namespace {

// A picture view that counts the device pixels it is asked to draw (its clip's), and may declare
// no sole picture, so that its drawing is kept whole as any other content's.
class CountedPicture : public ui::ImageView {
public:
    static std::shared_ptr<CountedPicture> create(std::shared_ptr<const gfx::Image> image, bool sole) {
        auto view = ui::make<CountedPicture>(std::move(image));
        view->m_sole = sole;
        return view;
    }
    std::optional<SoleImage> soleImage(const Rect& bounds) const override {
        return m_sole ? ImageView::soleImage(bounds) : std::nullopt;
    }
    void drawRect(gfx::Context& context, const Rect& rect) override {
        const Rect clip = context.deviceTransform().apply(context.clipBounds());
        drawnPixels += std::lround(clip.width()) * std::lround(clip.height());
        if (!context.picturesInMotion())
            ++drawnAtRest;
        ImageView::drawRect(context, rect);
    }
    long drawnPixels{0};
    // Times drawn at rest (with the good filter), here on the main thread.
    int drawnAtRest{0};

protected:
    using ImageView::ImageView;

private:
    bool m_sole{true};
};

// A photograph shrunk to fit, zoomed three times in a window: 900 x 600 device pixels of drawing,
// 320 x 240 of window.
struct ZoomedPicture {
    static constexpr long kWindowPixels = 320 * 240;
    std::shared_ptr<const gfx::Image> picture = pictureOf(600, 400, 1, true);
    std::shared_ptr<ui::Window> window = ui::Window::create(Rect(0, 0, 160, 120));
    std::shared_ptr<CountedPicture> view;
    explicit ZoomedPicture(bool sole) : view(CountedPicture::create(picture, sole)) {
        window->setBackgroundColor(Color::black());
        view->setFrame(Rect(0, 0, 150, 100));
        view->setContentMode(ui::ContentMode::ScaleToFill);
        window->addSubview(view);
    }
    // The window at rest with the view zoomed by `zoom` about its middle, moved by `offset`.
    std::shared_ptr<gfx::Image> atRest(double zoom, gfx::Point offset) {
        place(zoom, offset);
        ui::Renderer::render(*window, 2);
        return ui::Renderer::render(*window, 2);
    }
    void place(double zoom, gfx::Point offset) {
        view->setTransform(gfx::AffineTransform::scale(zoom, zoom));
        view->setCenter({75 + offset.x, 50 + offset.y});
    }
    // A frame of the window, as the host draws it.
    std::shared_ptr<gfx::Image> frame() {
        ui::ContentCache::frameBegins();
        auto drawn = ui::Renderer::render(*window, 2);
        window->didRedraw();
        return drawn;
    }
    // A zoom by steps, a frame each, to `zoom`; then the frame its rest asks for.
    std::shared_ptr<gfx::Image> zoomTo(std::initializer_list<double> steps, gfx::Point offset) {
        auto& loop = core::RunLoop::main();
        for (const double zoom : steps) {
            place(zoom, offset);
            ui::Renderer::render(*window, 2);
            window->didRedraw();
            loop.runFor(0.016);
        }
        loop.runFor(0.2);
        EXPECT_TRUE(window->needsRedraw()) << "a frame at rest follows the zoom";
        view->drawnPixels = 0;
        return ui::Renderer::render(*window, 2);
    }
};

// A picture zoomed larger than the window is drawn at rest only where it shows, looking as the whole
// drawing kept does; a scroll draws only what comes into sight, a sub-pixel one all that shows; a
// zoom back to a scale it left draws nothing; a new picture draws all that shows. Cairo keeps its
// rounded inverse scale exact at the middle of what a paint covers, so a box of the drawing may
// differ from the whole by a level or two of 255; a pixel out of place differs by far more here.
TEST(DisplayPass, AZoomedPictureLargerThanTheWindowIsDrawnOnlyWhereItShowsAndLooksAsEver) {
    constexpr int kRounding = 2;
    core::RunLoop::main().bindToCurrentThread();
    auto& loop = core::RunLoop::main();
    loop.useManualClock();
    ZoomedPicture zoomed(true);
    zoomed.atRest(1, {});
    ZoomedPicture whole(false);
    const auto zoomedIn = zoomed.zoomTo({1.5, 2.2, 3}, {});
    EXPECT_GT(zoomed.view->drawnPixels, 0);
    EXPECT_LE(zoomed.view->drawnPixels, ZoomedPicture::kWindowPixels) << "900 x 600 drawn, not cut";
    EXPECT_LE(dvtest::largestDifference(*zoomedIn, *whole.atRest(3, {})), kRounding);

    // Scrolled by whole device pixels (half points), each way: only the pixels coming into sight.
    const struct {
        const char* name;
        gfx::Point offset;
        long mostPixels;
    } scrolls[] = {
        {"left", {-7.5, 0}, 15 * 240},
        {"right", {10, 0}, 35 * 240},
        {"up", {10, -6}, 12 * 320},
        {"down", {10, 3}, 18 * 320},
        {"both ways", {4, 8.5}, 12 * 240 + 11 * 320},
    };
    for (const auto& scroll : scrolls) {
        SCOPED_TRACE(scroll.name);
        zoomed.place(3, scroll.offset);
        zoomed.view->drawnPixels = 0;
        const auto scrolled = ui::Renderer::render(*zoomed.window, 2);
        EXPECT_GT(zoomed.view->drawnPixels, 0);
        EXPECT_LE(zoomed.view->drawnPixels, scroll.mostPixels);
        EXPECT_LE(dvtest::largestDifference(*scrolled, *whole.atRest(3, scroll.offset)), kRounding);
    }

    // Back to fitting where it was, through a zoom: the pixels kept from before it show again.
    const gfx::Point last = scrolls[std::size(scrolls) - 1].offset;
    const auto zoomedOut = zoomed.zoomTo({2, 1.4, 1}, {});
    EXPECT_EQ(zoomed.view->drawnPixels, 0);
    EXPECT_EQ(dvtest::largestDifference(*zoomedOut, *whole.atRest(1, {})), 0);
    // And in again: the scale left before shows again where it showed.
    const auto again = zoomed.zoomTo({2, 3}, last);
    EXPECT_EQ(zoomed.view->drawnPixels, 0);
    EXPECT_LE(dvtest::largestDifference(*again, *whole.atRest(3, last)), kRounding);

    // Moved within a device pixel: drawn anew where it shows.
    zoomed.place(3, {last.x + 0.25, last.y});
    zoomed.view->drawnPixels = 0;
    const auto moved = ui::Renderer::render(*zoomed.window, 2);
    EXPECT_EQ(zoomed.view->drawnPixels, ZoomedPicture::kWindowPixels);
    EXPECT_LE(dvtest::largestDifference(*moved, *whole.atRest(3, {last.x + 0.25, last.y})), kRounding);

    // A new picture, or the same one asked to be drawn anew, is drawn wherever it shows.
    const auto other = pictureOf(600, 400, 1, false);
    for (const bool newPicture : {true, false}) {
        SCOPED_TRACE(newPicture ? "a new picture" : "drawn anew");
        zoomed.view->drawnPixels = 0;
        if (newPicture)
            zoomed.view->setImage(other);
        else
            zoomed.view->setNeedsDisplay();
        const auto redrawn = ui::Renderer::render(*zoomed.window, 2);
        EXPECT_GT(zoomed.view->drawnPixels, ZoomedPicture::kWindowPixels / 2);
        EXPECT_LE(zoomed.view->drawnPixels, ZoomedPicture::kWindowPixels);
        whole.view->setImage(other);
        EXPECT_LE(dvtest::largestDifference(*redrawn, *whole.atRest(3, {last.x + 0.25, last.y})), kRounding);
    }
    loop.resetForTesting();
}

// Lets the pictures' thread make what it was given and runs what it asks of the main thread.
void finishDrawingsBeside() {
    ui::picturesQueue().drain();
    core::RunLoop::main().runUntilIdle();
}

// A picture whose drawing at rest is made beside the frames shows, meanwhile, as drawn in motion, and
// then exactly as drawn at rest on the main thread; the main thread never draws it at rest. A zoom
// back to the scale kept aside shows it at once, nothing made.
TEST(DisplayPass, APicturesDrawingAtRestIsMadeBesideTheFramesAndLooksAsEver) {
    core::RunLoop::main().bindToCurrentThread();
    auto& loop = core::RunLoop::main();
    loop.useManualClock();
    ZoomedPicture reference(true);
    ZoomedPicture beside(true);
    beside.view->setDrawsAtRestBeside(true);
    const struct {
        const char* name;
        std::function<std::shared_ptr<gfx::Image>()> step;
        double zoom;
        // Whether a drawing is made beside; whether the frames meanwhile differ from it (a picture
        // shrunk more than 4/3 is drawn in motion from its halved copy, bilinearly).
        bool made;
        bool differsInMotion;
    } steps[] = {
        // Shrunk exactly twice, where bilinear filtering averages two by two as the good filter does.
        {"a picture's first frame, shrunk to fit", [&] { return beside.frame(); }, 1, true, false},
        {"at rest at a scale not kept", [&] { return beside.zoomTo({1.1, 1.2}, {}); }, 1.2, true, true},
        {"zoomed in three times, cut to the window", [&] { return beside.zoomTo({1.5, 2.2, 3}, {}); }, 3, true,
         false},
        {"back to the scale kept aside", [&] { return beside.zoomTo({2, 1.2}, {}); }, 1.2, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto made = ui::ContentCache::drawingsMadeBeside();
        beside.view->drawnAtRest = 0;
        const auto first = step.step();
        beside.window->didRedraw();
        const auto atRest = reference.atRest(step.zoom, {});
        EXPECT_EQ(dvtest::largestDifference(*first, *atRest) > 0, step.differsInMotion);
        finishDrawingsBeside();
        EXPECT_EQ(ui::ContentCache::drawingsMadeBeside() - made, step.made ? 1u : 0u);
        EXPECT_EQ(beside.window->needsRedraw(), step.made) << "a drawing made asks for a frame";
        EXPECT_EQ(dvtest::largestDifference(*beside.frame(), *atRest), 0);
        EXPECT_EQ(beside.view->drawnAtRest, 0) << "never drawn at rest on the main thread";
        finishDrawingsBeside();
        EXPECT_EQ(ui::ContentCache::drawingsMadeBeside() - made, step.made ? 1u : 0u) << "made once";
    }
    loop.resetForTesting();
}

// A drawing at rest whose turn on the pictures' thread comes after its picture stopped showing
// there (another picture, a zoom, a frame without the view, the view gone from the window) is
// never made, and never shown; a view that shows again asks for it again.
TEST(DisplayPass, ADrawingAtRestIsMadeOnlyWhileItsPictureShowsThere) {
    core::RunLoop::main().bindToCurrentThread();
    auto& loop = core::RunLoop::main();
    loop.useManualClock();
    const auto other = pictureOf(600, 400, 1, false);
    const struct {
        const char* name;
        std::function<void(ZoomedPicture&)> change;
        // Made once the thread is let go; then what shows after the frames that follow.
        unsigned made;
        std::function<void(ZoomedPicture&)> after;
        std::shared_ptr<const gfx::Image> shown;
        double zoom;
    } cases[] = {
        {"another picture", [&](ZoomedPicture& z) { z.view->setImage(other); z.frame(); }, 1, nullptr, other, 1},
        {"zoomed on", [](ZoomedPicture& z) { z.place(1.5, {}); z.frame(); }, 0,
         [](ZoomedPicture& z) {
             core::RunLoop::main().runFor(0.2);
             z.frame();
         },
         nullptr, 1.5},
        {"a frame without it, then shown again",
         [](ZoomedPicture& z) {
             z.view->setHidden(true);
             z.frame();
             z.frame();
         },
         0,
         [](ZoomedPicture& z) {
             z.view->setHidden(false);
             z.frame();
         },
         nullptr, 1},
        {"gone from the window", [](ZoomedPicture& z) { z.view->removeFromSuperview(); }, 0, nullptr, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZoomedPicture zoomed(true);
        zoomed.view->setDrawsAtRestBeside(true);
        // The pictures' thread held until the change is made.
        std::promise<void> letGo;
        ui::picturesQueue().async([held = letGo.get_future().share()] { held.wait(); });
        const auto made = ui::ContentCache::drawingsMadeBeside();
        zoomed.frame();
        c.change(zoomed);
        letGo.set_value();
        finishDrawingsBeside();
        EXPECT_EQ(ui::ContentCache::drawingsMadeBeside() - made, c.made);
        if (!zoomed.view->window())
            continue;
        if (c.after) {
            c.after(zoomed);
            finishDrawingsBeside();
            EXPECT_EQ(ui::ContentCache::drawingsMadeBeside() - made, 1u) << "asked again";
        }
        EXPECT_TRUE(zoomed.window->needsRedraw());
        ZoomedPicture reference(true);
        reference.view->setImage(c.shown ? c.shown : zoomed.picture);
        EXPECT_EQ(dvtest::largestDifference(*zoomed.frame(), *reference.atRest(c.zoom, {})), 0);
        EXPECT_EQ(zoomed.view->drawnAtRest, 0);
    }
    loop.resetForTesting();
}

} // namespace
