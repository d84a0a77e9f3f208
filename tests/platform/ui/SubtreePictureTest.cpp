#include "platform/ui/SubtreePicture.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureComparison.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {
namespace subtree_picture {

using gfx::Color;
using gfx::Rect;

class KeptView : public ui::View, public ui::KeepsSubtreePicture {
public:
    static std::shared_ptr<KeptView> create(const Rect& frame) { return ui::make<KeptView>(frame); }

protected:
    using View::View;
};

// A disc in a colour that only shows after asking for display.
class DiscView : public ui::View {
public:
    static std::shared_ptr<DiscView> create(const Rect& frame) { return ui::make<DiscView>(frame); }
    Color colour{Color::hex(0x1F5FBF)};
    int draws{0};
    void drawRect(gfx::Context& context, const Rect& rect) override {
        ++draws;
        context.fillEllipse(rect, colour);
    }

protected:
    using View::View;
};

// A page like a document's: a picture-sized base with labels, a faded rule, a disc and a
// shadowed box over it; built with or without keeping its picture.
struct Page {
    std::shared_ptr<ui::Window> window = ui::Window::create(Rect(0, 0, 160, 120));
    std::shared_ptr<ui::View> page;
    std::shared_ptr<ui::Label> name = ui::Label::create(Rect(10.5, 10, 120, 20));
    std::shared_ptr<ui::View> rule = ui::View::create(Rect(10, 32.25, 120, 0.5));
    std::shared_ptr<DiscView> disc = DiscView::create(Rect(20, 40, 30, 30));
    std::shared_ptr<ui::View> box = ui::View::create(Rect(70, 45, 40, 25));
    double scale{2};

    explicit Page(bool keeps) {
        page = keeps ? std::shared_ptr<ui::View>(KeptView::create(Rect(5, 5, 140, 100)))
                     : ui::View::create(Rect(5, 5, 140, 100));
        page->setBackgroundColor(Color::hex(0xF3E9D2));
        name->setText("ИВАНОВА Anna");
        name->setFont(gfx::Font("HelveticaNeue", 13));
        rule->setBackgroundColor(Color::black());
        rule->setAlpha(0.5);
        box->setBackgroundColor(Color::hex(0xD0021B));
        box->setShadowOpacity(0.6);
        box->setShadowRadius(4);
        for (const auto& view :
             {std::static_pointer_cast<ui::View>(name), rule, std::static_pointer_cast<ui::View>(disc), box})
            page->addSubview(view);
        window->addSubview(page);
    }
    std::shared_ptr<gfx::Image> render() { return ui::Renderer::render(*window, scale); }
    std::uint64_t composed() const {
        const auto* kept = dynamic_cast<const ui::KeepsSubtreePicture*>(page.get());
        return kept ? kept->subtreePicture().composedCount() : 0;
    }
};

// Whatever changes in the kept subtree, every frame shows what drawing it view by view shows,
// and once it stays the same the frames compose the kept picture.
TEST(SubtreePicture, EveryFrameShowsTheSubtreeAsItIsNow) {
    struct Change {
        const char* name;
        std::function<void(Page&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](Page&) {}},
        {"a label's text", [](Page& p) { p.name->setText("ПЕТРОВ Pyotr"); }},
        {"a label's font", [](Page& p) { p.name->setFont(gfx::Font("HelveticaNeue", 9)); }},
        {"content asked for again",
         [](Page& p) {
             p.disc->colour = Color::hex(0x2E9E44);
             p.disc->setNeedsDisplay();
         }},
        {"a subview moved within a pixel", [](Page& p) { p.box->setFrame(Rect(70.3, 45.5, 40, 25)); }},
        {"a subview resized", [](Page& p) { p.box->setFrame(Rect(70, 45, 20, 25)); }},
        {"a subview hidden", [](Page& p) { p.disc->setHidden(true); }},
        {"a subview faded", [](Page& p) { p.box->setAlpha(0.3); }},
        {"a subview recoloured", [](Page& p) { p.rule->setBackgroundColor(Color::hex(0x1F5FBF)); }},
        {"a shadow changed", [](Page& p) { p.box->setShadowRadius(9); }},
        {"a subview removed", [](Page& p) { p.name->removeFromSuperview(); }},
        {"a subview added",
         [](Page& p) {
             auto added = ui::View::create(Rect(100, 10, 20, 20));
             added->setBackgroundColor(Color::black());
             p.page->addSubview(added);
         }},
        {"a subview's subview added",
         [](Page& p) {
             auto added = ui::View::create(Rect(5, 5, 10, 10));
             added->setBackgroundColor(Color::white());
             p.box->addSubview(added);
         }},
        {"the page moved by whole pixels", [](Page& p) { p.page->setFrame(Rect(9, 2, 140, 100)); }},
        {"the page moved within a pixel", [](Page& p) { p.page->setFrame(Rect(5.25, 5.5, 140, 100)); }},
        {"the page faded", [](Page& p) { p.page->setAlpha(0.6); }},
        {"another scale", [](Page& p) { p.scale = 1; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Page kept(true);
        Page plain(false);
        for (int frame = 0; frame < 3; ++frame) { // settled: the picture is kept
            kept.render();
            plain.render();
        }
        const auto before = kept.composed();
        EXPECT_GE(before, 1u);
        change.apply(kept);
        change.apply(plain);
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            const auto fromKept = kept.render();
            const auto drawn = plain.render();
            EXPECT_LE(dvtest::largestDifference(*fromKept, *drawn), 1);
        }
        EXPECT_GT(kept.composed(), before); // settled again on the new state
    }
}

// A subtree whose look is not known by its state (a view drawn in place every frame) is drawn
// view by view, and a cleared picture is made again.
TEST(SubtreePicture, OnlyASubtreeKnownByItsStateIsKept) {
    class InPlace : public ui::View {
    public:
        bool keepsDrawnContent() const override { return false; }

    protected:
        using View::View;
    };
    Page page(true);
    page.page->addSubview(ui::make<InPlace>(Rect(0, 0, 10, 10)));
    for (int frame = 0; frame < 4; ++frame)
        page.render();
    EXPECT_EQ(page.composed(), 0u);

    Page cleared(true);
    for (int frame = 0; frame < 3; ++frame)
        cleared.render();
    const auto before = cleared.composed();
    auto& picture = dynamic_cast<ui::KeepsSubtreePicture&>(*cleared.page).subtreePicture();
    picture.clear();
    const auto first = cleared.render(); // seen once since the clear: drawn view by view
    EXPECT_EQ(cleared.composed(), before);
    const auto again = cleared.render();
    EXPECT_EQ(cleared.composed(), before + 1);
    EXPECT_EQ(dvtest::largestDifference(*first, *again), 0);
}

// The mean difference of two pictures of one size, per channel of a pixel (0 to 255).
double meanDifference(const gfx::Image& a, const gfx::Image& b) {
    double sum = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                sum +=
                    std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    return sum / (4.0 * a.pixelWidth() * a.pixelHeight());
}

// A zoom around a kept subtree (a document shrinking away) shows its kept picture scaled at every
// frame instead of drawing its views again at each new size, and looks as the views drawn at that
// size do; the still frame after it draws them anew at their new size.
// The two pages, kept and plain, each in a view that zooms (starting at `scale`; a scroll view,
// as a document's pager is, when told), on the main loop's manual clock; the loop and the
// animator are reset when it goes.
struct ZoomedPages {
    explicit ZoomedPages(double scale, bool inScrollViews = false) {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::Animator::main().resetForTesting();
        for (Page* page : {&kept, &plain}) {
            auto zoom = inScrollViews ? ui::ScrollView::create(page->window->bounds())
                                      : ui::View::create(page->window->bounds());
            page->page->removeFromSuperview();
            zoom->addSubview(page->page);
            zoom->setTransform(gfx::AffineTransform::scale(scale, scale));
            page->window->addSubview(zoom);
            zooms.push_back(zoom);
        }
    }
    ~ZoomedPages() {
        ui::Animator::main().resetForTesting();
        core::RunLoop::main().resetForTesting();
        core::RunLoop::main().useSteadyClock();
    }
    ZoomedPages(const ZoomedPages&) = delete;
    ZoomedPages& operator=(const ZoomedPages&) = delete;

    // Both zooms animated to `scale` over 0.25 s, easing in, as a document's open and close.
    void zoomTo(double scale) {
        for (const auto& zoom : zooms)
            ui::View::animate(0.25, 0, ui::AnimationOption::CurveEaseIn, [zoom, scale] {
                zoom->setTransform(gfx::AffineTransform::scale(scale, scale));
            });
    }

    // Shows the zoom frame by frame (at most 30), each frame of the kept page looking as the
    // plain page drawn view by view does (within `early` in the first frames, where the page is a
    // few pixels across and a shrunk picture and one drawn that small differ most); answers how
    // many frames it took.
    int showZoom(double early = 2.0) {
        int frames = 0;
        for (; ui::Animator::main().isAnimating() && frames < 30; ++frames) {
            SCOPED_TRACE(frames);
            core::RunLoop::main().runFor(1.0 / 60);
            const auto fromKept = kept.render();
            EXPECT_LT(meanDifference(*fromKept, *plain.render()), frames < 4 ? early : 2.0);
        }
        return frames;
    }

    Page kept{true};
    Page plain{false};
    std::vector<std::shared_ptr<ui::View>> zooms;
};

TEST(SubtreePicture, AZoomAroundTheSubtreeScalesItsPicture) {
    auto& loop = core::RunLoop::main();
    ZoomedPages pages(1);
    Page& kept = pages.kept;
    Page& plain = pages.plain;
    for (int frame = 0; frame < 3; ++frame) { // settled: the picture is kept
        kept.render();
        plain.render();
    }
    const int drawsBefore = kept.disc->draws;
    const auto composedBefore = kept.composed();
    pages.zoomTo(0.4);
    const int frames = pages.showZoom();
    EXPECT_GE(frames, 10);
    EXPECT_LE(kept.disc->draws, drawsBefore + 1) << "the views were drawn again at every frame of the zoom";
    EXPECT_GE(kept.composed(), composedBefore + static_cast<std::uint64_t>(frames) - 1);

    loop.runFor(0.1);
    kept.render();
    const auto still = kept.render();
    EXPECT_GT(kept.disc->draws, drawsBefore) << "the still frame draws the views at their new size";
    EXPECT_LE(dvtest::largestDifference(*still, *plain.render()), 1);
}

// A zoom in around a subtree never drawn before (a document growing in from a tenth of its size)
// draws its views once, at the scale the zoom ends at, shows that picture scaled at every frame,
// looking as the views drawn at each size do, and ends on it without drawing them again; also when
// the zooming view is a scroll view, which lays its content on whole device pixels at every frame
// of the zoom (the place the picture is drawn for is where the zoom ends, not that frame's snap).
TEST(SubtreePicture, AZoomInDrawsTheViewsOnceAtTheScaleItEndsAt) {
    auto& loop = core::RunLoop::main();
    for (const bool inScrollViews : {false, true}) {
        SCOPED_TRACE(inScrollViews ? "in a scroll view" : "in a plain view");
        ZoomedPages pages(0.1, inScrollViews);
        Page& kept = pages.kept;
        Page& plain = pages.plain;
        pages.zoomTo(1);
        // What a person sees of the first frames is a speck either way.
        const int frames = pages.showZoom(4.0);
        EXPECT_GE(frames, 10);
        EXPECT_EQ(kept.disc->draws, 1) << "the views were drawn again during the zoom";
        EXPECT_GE(kept.composed(), static_cast<std::uint64_t>(frames));

        loop.runFor(0.1);
        kept.render();
        const auto still = kept.render();
        EXPECT_EQ(kept.disc->draws, 1) << "the still frame after the zoom drew the views again";
        EXPECT_LE(dvtest::largestDifference(*still, *plain.render()), 1);
    }
}

// A picture kept at rest before a zoom in starts (a document about to grow in) leaves every frame
// of the zoom, and the still frame after it, only that picture to scale and lay: the views are
// drawn once, ahead of the frames, at the place they end at, also inside a scrolled view.
TEST(SubtreePicture, APictureKeptAtRestBeforeAZoomInIsAllItsFramesShow) {
    auto& loop = core::RunLoop::main();
    for (const gfx::Point scrolled : {gfx::Point{0, 0}, gfx::Point{3.25, -2.5}}) {
        SCOPED_TRACE(scrolled.x);
        ZoomedPages pages(1);
        Page& kept = pages.kept;
        Page& plain = pages.plain;
        for (const auto& zoom : pages.zooms)
            zoom->setBounds(Rect(scrolled.x, scrolled.y, zoom->bounds().width(), zoom->bounds().height()));
        ui::Renderer::keepPicturesAtRest(*kept.window, kept.scale);
        EXPECT_EQ(kept.disc->draws, 1);
        for (const auto& zoom : pages.zooms)
            zoom->setTransform(gfx::AffineTransform::scale(0.1, 0.1));
        pages.zoomTo(1);
        const int frames = pages.showZoom(4.0);
        EXPECT_GE(frames, 10);
        loop.runFor(0.1);
        kept.render();
        const auto still = kept.render();
        EXPECT_EQ(kept.disc->draws, 1) << "a frame drew the views again";
        EXPECT_GE(kept.composed(), static_cast<std::uint64_t>(frames) + 2);
        EXPECT_LE(dvtest::largestDifference(*still, *plain.render()), 1);
    }
}

// A scroll view inside a kept subtree (a text page's table) is part of its picture while it is
// still, zoom included; while it scrolls, its indicators showing, the subtree is drawn view by
// view, and once it rests with its indicators gone the picture is kept again, showing where it
// was scrolled to.
TEST(SubtreePicture, AStillScrollViewIsPartOfThePicture) {
    auto& loop = core::RunLoop::main();
    ZoomedPages pages(0.1);
    std::shared_ptr<ui::ScrollView> scrolls[2];
    for (Page* page : {&pages.kept, &pages.plain}) {
        auto scroll = ui::ScrollView::create(Rect(60, 10, 70, 80));
        scroll->setContentSize({70, 200});
        auto disc = DiscView::create(Rect(10, 120, 40, 40));
        disc->colour = Color::hex(0x2E8B57);
        scroll->addSubview(disc);
        page->page->addSubview(scroll);
        scrolls[page == &pages.kept ? 0 : 1] = scroll;
    }
    Page& kept = pages.kept;
    Page& plain = pages.plain;
    pages.zoomTo(1);
    int frames = 0;
    for (; ui::Animator::main().isAnimating() && frames < 30; ++frames) {
        loop.runFor(1.0 / 60);
        kept.render();
    }
    EXPECT_EQ(kept.composed(), static_cast<std::uint64_t>(frames)) << "a frame of the zoom drew the views";

    for (const auto& scroll : scrolls)
        scroll->setContentOffset({0, 100}, true);
    const auto beforeScroll = kept.composed();
    for (int frame = 0; frame < 10; ++frame) {
        loop.runFor(1.0 / 60);
        kept.render();
    }
    EXPECT_EQ(kept.composed(), beforeScroll) << "a picture was laid while the scroll view moved";

    loop.runFor(3); // the scroll ends and its indicators fade
    for (int frame = 0; frame < 3; ++frame)
        kept.render();
    EXPECT_GT(kept.composed(), beforeScroll) << "the still scroll view left the subtree drawn view by view";
    EXPECT_LE(dvtest::largestDifference(*kept.render(), *plain.render()), 1);

    // One whose content fits shows no indicator: moved by the program (a table placing its
    // content under an inset), it is still at once, and the next frames keep the picture again.
    std::shared_ptr<ui::ScrollView> fitting[2];
    for (Page* page : {&pages.kept, &pages.plain}) {
        auto scroll = ui::ScrollView::create(Rect(10, 75, 40, 20));
        scroll->setContentSize({40, 20});
        scroll->addSubview(DiscView::create(Rect(5, 5, 10, 10)));
        page->page->addSubview(scroll);
        fitting[page == &pages.kept ? 0 : 1] = scroll;
    }
    for (int frame = 0; frame < 3; ++frame)
        kept.render();
    for (const auto& scroll : fitting)
        scroll->setContentOffset({0, -4});
    const auto beforeMove = kept.composed();
    kept.render(); // the moved content, drawn view by view once
    kept.render();
    EXPECT_EQ(kept.composed(), beforeMove + 1)
        << "a scroll view with nothing to scroll waited for its indicators";
    EXPECT_LE(dvtest::largestDifference(*kept.render(), *plain.render()), 1);
}

// A kept subtree wholly outside what is shown (a page beside the one on screen) is neither drawn
// nor kept; once it comes into view it is drawn as the plain page is.
TEST(SubtreePicture, ASubtreeOutOfSightIsNeitherDrawnNorKept) {
    Page kept(true);
    Page plain(false);
    for (Page* page : {&kept, &plain})
        page->page->setFrame(Rect(-150, 5, 140, 100));
    for (int frame = 0; frame < 3; ++frame)
        kept.render();
    EXPECT_EQ(kept.disc->draws, 0);
    EXPECT_EQ(kept.composed(), 0u);

    for (Page* page : {&kept, &plain})
        page->page->setFrame(Rect(-100, 5, 140, 100)); // partly in sight
    for (int frame = 0; frame < 3; ++frame)
        kept.render();
    EXPECT_GT(kept.disc->draws, 0);
    EXPECT_GT(kept.composed(), 0u);
    EXPECT_LE(dvtest::largestDifference(*kept.render(), *plain.render()), 1);
}

// A picture of the window at a fraction of its scale (a wide blur's backdrop) composes what the
// views keep for the window, scaled, and leaves it: the next frame draws nothing anew. A view that
// asked for display is drawn in place for that picture and still drawn anew at the next frame.
TEST(SubtreePicture, AReducedDrawingComposesWhatIsKeptAndLeavesIt) {
    const auto shrunk = [](const gfx::Image& full, int factor) {
        auto small = gfx::Image::create(full.pixelWidth() / factor, full.pixelHeight() / factor,
                                        full.scale() / factor);
        cairo_t* cr = cairo_create(small->surface());
        cairo_scale(cr, 1.0 / factor, 1.0 / factor);
        cairo_set_source_surface(cr, full.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        return small;
    };
    const auto reduced = [](Page& p, int factor) {
        const gfx::Size size = p.window->bounds().size;
        auto small = gfx::Image::create(static_cast<int>(size.width * p.scale) / factor,
                                        static_cast<int>(size.height * p.scale) / factor, p.scale / factor);
        gfx::Context context(*small);
        ui::Renderer::drawReduced(*p.window, context);
        return small;
    };
    // The reduced picture samples the views' kept pixels two by two of every four by four, from
    // wherever each view's pixels start: it differs from the window's picture averaged at its
    // edges, and is made for a wide blur, which evens that out. Both are compared evened over
    // four of its pixels each way: a view left out, or misplaced by two points, differs by more.
    constexpr int kEvenedApart = 32;
    const auto apart = [&](const gfx::Image& reducedPicture, const gfx::Image& window) {
        return dvtest::largestDifference(*shrunk(reducedPicture, 4), *shrunk(window, 16));
    };
    for (const bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "the page keeps its picture" : "view by view");
        Page page(keeps);
        std::shared_ptr<gfx::Image> full;
        for (int frame = 0; frame < 3; ++frame)
            full = page.render();
        const int draws = page.disc->draws;
        const auto kept = keeps ? page.composed() : 0;
        const auto keptPictures = [&] {
            const auto* keeper = dynamic_cast<const ui::KeepsSubtreePicture*>(page.page.get());
            return keeper ? keeper->subtreePicture().keptCount() : 0;
        };
        const auto pictures = keptPictures();
        EXPECT_LE(apart(*reduced(page, 4), *full), kEvenedApart);
        EXPECT_EQ(page.disc->draws, draws) << "the disc's kept pixels served";
        if (keeps) {
            EXPECT_EQ(page.composed(), kept + 1) << "the page's picture served";
        }
        EXPECT_LE(dvtest::largestDifference(*page.render(), *full), 0);
        EXPECT_EQ(page.disc->draws, draws) << "the window's frame found its kept pixels as they were";
        EXPECT_EQ(keptPictures(), pictures);

        page.disc->colour = Color::hex(0x2E9E44);
        page.disc->setNeedsDisplay();
        Page green(keeps);
        green.disc->colour = Color::hex(0x2E9E44);
        const auto greenFull = green.render();
        EXPECT_LE(apart(*reduced(page, 4), *greenFull), kEvenedApart);
        EXPECT_EQ(page.disc->draws, draws + 1) << "drawn in place for the reduced picture";
        EXPECT_LE(dvtest::largestDifference(*page.render(), *greenFull), 1);
        EXPECT_EQ(page.disc->draws, draws + 2) << "and drawn anew for the window, as it asked";
    }
}

} // namespace subtree_picture
} // namespace
