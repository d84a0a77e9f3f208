#include "platform/gfx/Context.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "support/ImageDifference.h"

#include <cairo.h>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
namespace hidden_under_opaque {

using gfx::Color;
using gfx::Rect;

// A view that fills its bounds and counts its drawings.
class CountedView : public ui::View {
public:
    static std::shared_ptr<CountedView> create(const Rect& frame) { return ui::make<CountedView>(frame); }
    int draws{0};
    Color fill{Color::hex(0xD0021B)};
    void drawRect(gfx::Context& context, const Rect& rect) override {
        ++draws;
        context.fillRect(rect, fill);
    }

protected:
    using View::View;
};

std::shared_ptr<const gfx::Image> pictureOf(const Color& colour, bool opaque) {
    auto image = gfx::Image::adopt(
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, 40, 30), 2);
    gfx::Context(*image).fillRect(Rect(0, 0, 20, 15), colour);
    return image;
}

std::shared_ptr<ui::View> plain(const Rect& frame, const Color& colour) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(colour);
    return view;
}

std::shared_ptr<ui::View> fillingPicture(ui::ContentMode mode, bool opaque) {
    auto view = ui::ImageView::create(pictureOf(Color::hex(0x2E9E44).withAlpha(opaque ? 1 : 0.6), opaque));
    view->setFrame(Rect(0, 0, 100, 80));
    view->setContentMode(mode);
    view->setClipsToBounds(true);
    return view;
}

const Rect kAll(0, 0, 100, 80);

struct Cover {
    const char* name;
    std::function<std::shared_ptr<ui::View>()> make;
    bool hides;
};

// Views laid over the whole of `kAll`, and whether each leaves all of it opaque.
std::vector<Cover> covers() {
    return {
        {"an opaque background", [] { return plain(kAll, Color::hex(0x1F5FBF)); }, true},
        {"an opaque picture filling it",
         [] { return fillingPicture(ui::ContentMode::ScaleAspectFill, true); }, true},
        {"a smaller view scaled over it",
         [] {
             auto view = plain(Rect(25, 20, 50, 40), Color::hex(0x1F5FBF));
             view->setTransform(gfx::AffineTransform::scale(2, 2));
             return view;
         },
         true},
        {"a blurred picture of the opaque backdrop", [] { return ui::BlurView::create(kAll); }, true},
        {"a plain view holding an opaque one",
         [] {
             auto holder = ui::View::create(kAll);
             holder->addSubview(plain(Rect(-5, -5, 110, 90), Color::hex(0x1F5FBF)));
             return holder;
         },
         true},
        {"a square clip around a larger opaque view",
         [] {
             auto holder = ui::View::create(kAll);
             holder->setClipsToBounds(true);
             holder->addSubview(plain(Rect(-5, -5, 110, 90), Color::hex(0x1F5FBF)));
             return holder;
         },
         true},
        {"a hidden one",
         [] {
             auto view = plain(kAll, Color::hex(0x1F5FBF));
             view->setHidden(true);
             return view;
         },
         false},
        {"a faded view holding an opaque one",
         [] {
             auto holder = ui::View::create(kAll);
             holder->setAlpha(0.9);
             holder->addSubview(plain(kAll, Color::hex(0x1F5FBF)));
             return holder;
         },
         false},
        {"a turned one",
         [] {
             auto view = plain(kAll, Color::hex(0x1F5FBF));
             view->setTransform(gfx::AffineTransform::rotation(0.1));
             return view;
         },
         false},
        {"an opaque picture fitted with bars",
         [] { return fillingPicture(ui::ContentMode::ScaleAspectFit, true); }, false},
        {"a faded one",
         [] {
             auto view = plain(kAll, Color::hex(0x1F5FBF));
             view->setAlpha(0.98);
             return view;
         },
         false},
        {"a translucent background", [] { return plain(kAll, Color::hex(0x1F5FBF).withAlpha(0.5)); }, false},
        {"rounded corners",
         [] {
             auto view = plain(kAll, Color::hex(0x1F5FBF));
             view->setCornerRadius(6);
             return view;
         },
         false},
        {"a quarter point short of the left edge",
         [] { return plain(Rect(0.25, 0, 100, 80), Color::black()); }, false},
        {"a translucent picture", [] { return fillingPicture(ui::ContentMode::ScaleToFill, false); }, false},
        {"a rounded clip around an opaque view",
         [] {
             auto holder = ui::View::create(kAll);
             holder->setCornerRadius(10);
             holder->setClipsToBounds(true);
             holder->addSubview(plain(kAll, Color::hex(0x1F5FBF)));
             return holder;
         },
         false},
    };
}

// A view over others that leaves all that shows of their superview opaque hides them, their shadows
// and what they draw outside their bounds: they are not drawn. Anything less (hidden, faded,
// translucent, rounded, turned, short of an edge by part of a device pixel, a translucent picture or
// one that leaves bars, a rounded clip around an opaque subview) leaves them drawn, and what shows
// of them is in the frame.
TEST(HiddenUnderOpaque, OnlyWhatIsWhollyHiddenIsNotDrawn) {
    for (const auto& cover : covers()) {
        SCOPED_TRACE(cover.name);
        auto root = plain(kAll, Color::white());
        auto under = CountedView::create(Rect(0, 0, 30, 80));
        under->setShadowOpacity(0.5);
        under->setShadowRadius(4);
        under->addSubview(plain(Rect(20, 10, 40, 20), Color::hex(0xF5A623))); // reaching out of it
        root->addSubview(under);
        const auto made = cover.make();
        root->addSubview(made);
        if (const auto blur = std::dynamic_pointer_cast<ui::BlurView>(made))
            blur->updateSnapshot();
        under->draws = 0;
        const auto shown = ui::Renderer::render(*root, 2);
        EXPECT_EQ(under->draws, cover.hides ? 0 : 1);
        under->setHidden(true);
        const auto without = ui::Renderer::render(*root, 2);
        if (cover.hides)
            EXPECT_EQ(dvtest::largestDifference(*shown, *without), 0) << "a hidden view showed";
        else
            EXPECT_GT(dvtest::largestDifference(*shown, *without), 0) << "the view does not show through";
    }
}

// A view whose subviews leave all of it opaque (a screen under its full-size picture, held a few
// levels down) neither fills its background nor draws its content, and the frame is as if it had;
// anything less, as above, leaves it drawn, and it shows.
TEST(HiddenUnderOpaque, AViewItsSubviewsHideDrawsNothingOfItsOwn) {
    auto cases = covers();
    cases.push_back({"holders around a full-size opaque picture",
                     [] {
                         auto outer = ui::View::create(kAll);
                         auto inner = ui::View::create(kAll);
                         inner->addSubview(fillingPicture(ui::ContentMode::ScaleAspectFill, true));
                         outer->addSubview(inner);
                         return outer;
                     },
                     true});
    for (const auto& cover : cases) {
        SCOPED_TRACE(cover.name);
        auto root = CountedView::create(kAll);
        root->setBackgroundColor(Color::white());
        const auto made = cover.make();
        root->addSubview(made);
        if (const auto blur = std::dynamic_pointer_cast<ui::BlurView>(made))
            blur->updateSnapshot();
        const auto shown = ui::Renderer::render(*root, 2);
        EXPECT_EQ(root->draws, cover.hides ? 0 : 1);
        root->fill = Color::hex(0x4A90E2);
        root->setBackgroundColor(Color::hex(0x7ED321));
        root->setNeedsDisplay();
        const auto repainted = ui::Renderer::render(*root, 2);
        if (cover.hides)
            EXPECT_EQ(dvtest::largestDifference(*shown, *repainted), 0) << "the hidden view showed";
        else
            EXPECT_GT(dvtest::largestDifference(*shown, *repainted), 0) << "the view does not show";
    }
}

} // namespace hidden_under_opaque
} // namespace
