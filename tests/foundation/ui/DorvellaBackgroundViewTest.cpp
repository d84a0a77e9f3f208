/*
 * Checks the base view of a screen in its two styles: 0 lays a picture under an optional white
 * veil, 1 has a plain colour and a line at the top guide. Small subclasses override its layout
 * hooks, and a delegate supplies the guide lengths, which tests change between layout passes.
 * Views come from initAndBuildLayoutWithDelegate, which builds the subviews; geometry is read
 * after a frame is set and a layout has run. The screen's idiom, the named images and the drawing
 * cache are shared by the whole process, so what a test changes there is put back.
 */
#include "foundation/ui/DorvellaBackgroundView.h"

#include "foundation/core/Environment.h"
#include "foundation/core/SharedGraphics.h"
#include "platform/core/Bundle.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/gfx/StretchedImageCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "support/ImageDifference.h"
#include "support/ui/PictureTest.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Lets a test move the top bar by writing top. The bottom guide stays 0, so a gap under a footer
// comes from the view's own constant. Views are handed it as a weak pointer, so the test keeps the
// shared one.
class Guides : public DorvellaMainViewDelegate {
public:
    double top{64};
    double mainViewTopLayoutGuide(const DorvellaBackgroundView&) const override { return top; }
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView&) const override { return 0; }
};

// A screen view that adds a label in its own layout and records the order of its hooks.
class Sample : public DorvellaBackgroundView {
public:
    using DorvellaBackgroundView::DorvellaBackgroundView;
    std::vector<std::string> calls;
    std::shared_ptr<ui::Label> label;
    double white{0.32};

    double whiteLayerAlpha() const override { return white; }
    void buildLayout() override {
        // The base part goes first: it runs the idiom hook and adds the background, so the label
        // added afterwards lies above it.
        DorvellaBackgroundView::buildLayout();
        calls.push_back("build");
        label = ui::Label::create(gfx::Rect(20, 90, 280, 24));
        label->setText("Паспорт гражданина РФ");
        label->setFont(gfx::Font("HelveticaNeue-Light", 18));
        addSubview(label);
    }
    void buildLayoutIphone() override { calls.push_back("buildIphone"); }
    void buildLayoutIpad() override { calls.push_back("buildIpad"); }
};

class BackgroundView : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().resetForTesting();
        core::RunLoop::main().bindToCurrentThread();
        Environment::setSharedEnvironment(nullptr);
    }
    // Some tests switch to the tablet; the others rely on finding a phone at scale 2.
    void TearDown() override { gfx::Screen::main().configure(gfx::Idiom::Phone, 2); }
};

TEST_F(BackgroundView, StylesAndTheirLayers) {
    auto guides = std::make_shared<Guides>();
    auto picture = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<Sample>(guides, 0);
    EXPECT_EQ(picture->calls, (std::vector<std::string>{"buildIphone", "build"}))
        << "the idiom hook runs inside the base part, before the rest of the subclass's layout";
    ASSERT_TRUE(picture->whiteLayerView());
    EXPECT_DOUBLE_EQ(picture->whiteLayerView()->backgroundColor().alpha, 0.32);
    EXPECT_TRUE(picture->backgroundImageView());
    EXPECT_FALSE(picture->topLineView());

    // Plain set-up makes the layers but adds nothing.
    auto bare = ui::make<Sample>(guides, 0);
    EXPECT_TRUE(bare->subviews().empty());

    auto plain = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<Sample>(guides, 1);
    ASSERT_TRUE(plain->topLineView());
    EXPECT_EQ(plain->subviews().back(), plain->topLineView()) << "the line is above the subclass's views";
    plain->setFrame(gfx::Rect(0, 0, 320, 568));
    plain->layoutIfNeeded();
    EXPECT_EQ(plain->topLineView()->frame(), gfx::Rect(0, 64, 320, 1));
    guides->top = 20;
    // Changing the delegate's value moves nothing by itself, and the frame is unchanged, so a
    // layout pass has to be requested for the guide to be read again.
    plain->setNeedsLayout();
    plain->layoutIfNeeded();
    EXPECT_EQ(plain->topLineView()->frame(), gfx::Rect(0, 20, 320, 1));

    // Without a delegate both guides are 0.
    auto orphan = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<Sample>({}, 1);
    EXPECT_EQ(orphan->topLayoutGuideLength(), 0);
}

// Keeps Sample's veil alpha of 0.32, so when no veil appears the reason is the absent picture and
// not the alpha.
class WithoutPicture : public Sample {
public:
    using Sample::Sample;
    bool hasImageBackground() const override { return false; }
};

// An alpha of 0 yields no veil view at all, rather than a transparent one; the test expects a null
// pointer.
class WithoutVeil : public Sample {
public:
    using Sample::Sample;
    double whiteLayerAlpha() const override { return 0; }
};

// Gives every subclass the same plain function signature, so the case table below can hold them as
// function pointers and get the base type back.
template <typename T>
std::shared_ptr<DorvellaBackgroundView> build(std::weak_ptr<DorvellaMainViewDelegate> delegate, int style) {
    return DorvellaBackgroundView::initAndBuildLayoutWithDelegate<T>(std::move(delegate), style);
}

// The white veil lies over the picture of style 0 only: not over the plain colour of style 1
// (whatever alpha the view answers), not where a view of style 0 asks for no picture.
TEST_F(BackgroundView, TheVeilLiesOnlyOverThePictureOfStyleZero) {
    const struct {
        const char* what;
        int style;
        std::shared_ptr<DorvellaBackgroundView> (*make)(std::weak_ptr<DorvellaMainViewDelegate>, int);
        bool picture, veil;
    } cases[] = {
        {"style 0", 0, build<Sample>, true, true},
        {"style 0, no veil asked", 0, build<WithoutVeil>, true, false},
        {"style 0 without a picture", 0, build<WithoutPicture>, false, false},
        {"style 1", 1, build<Sample>, false, false},
        {"style 1 without a picture", 1, build<WithoutPicture>, false, false},
    };
    const auto guides = std::make_shared<Guides>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto view = c.make(guides, c.style);
        EXPECT_EQ(view->backgroundImageView() != nullptr, c.picture);
        EXPECT_EQ(view->whiteLayerView() != nullptr, c.veil);
        // A view of style 0 with its picture matches neither branch; its own colour is left
        // unchecked.
        if (c.style == 1) {
            EXPECT_EQ(view->backgroundColor(), ColorRGB(237, 234, 231)) << "the plain colour, unveiled";
        } else if (!c.picture) {
            EXPECT_EQ(view->backgroundColor().alpha, 0) << "no colour of its own";
        }
    }
}

// A screen view that keeps its content under the bar and its footer above the toolbar with the
// two guide slots, updating them from the guides in its constraint hook.
class GuidedSample : public DorvellaBackgroundView {
public:
    using DorvellaBackgroundView::DorvellaBackgroundView;
    std::shared_ptr<ui::View> content = ui::View::create(gfx::Rect(0, 0, 320, 100));
    std::shared_ptr<ui::View> footer = ui::View::create(gfx::Rect(10, 0, 300, 30));
    void buildLayout() override {
        DorvellaBackgroundView::buildLayout();
        addSubview(content);
        addSubview(footer);
        // The slots are filled once, while building. Later passes change just their constants, so
        // the hook below must run after this method.
        setTopLayoutGuideConstraint(std::make_shared<PinConstraint>(content, PinConstraint::Attribute::Top));
        setBottomLayoutGuideConstraint(
            std::make_shared<PinConstraint>(footer, PinConstraint::Attribute::Bottom));
    }
    // Runs during layout and reads the guides afresh. The constants are distances from the view's
    // edges: with a top guide of 64 the content starts at 64, and with a bottom guide of 0 the
    // footer ends at 568 - 8 = 560, so its 30 points start at 530.
    void updateConstraintsIphone() override {
        topLayoutGuideConstraint()->setConstant(topLayoutGuideLength());
        bottomLayoutGuideConstraint()->setConstant(bottomLayoutGuideLength() + 8);
    }
};

TEST_F(BackgroundView, GuideSlotsKeepContentUnderTheBars) {
    auto guides = std::make_shared<Guides>();
    auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<GuidedSample>(guides, 1);
    view->setFrame(gfx::Rect(0, 0, 320, 568));
    view->layoutIfNeeded();
    EXPECT_EQ(view->content->frame(), gfx::Rect(0, 64, 320, 100));
    EXPECT_EQ(view->footer->frame(), gfx::Rect(10, 568 - 8 - 30, 300, 30));
    EXPECT_EQ(view->topLineConstraint()->constant(), 64);
    guides->top = 20; // the bar went away
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->content->frame().y(), 20);
    EXPECT_EQ(view->topLineView()->frame().y(), 20);
    // A new height keeps the footer at the bottom.
    view->setFrame(gfx::Rect(0, 0, 320, 480));
    view->layoutIfNeeded();
    EXPECT_EQ(view->footer->frame().maxY(), 480 - 8);
    // A rule whose view has left does nothing.
    view->footer->removeFromSuperview();
    // Applied by hand after the footer left its parent: with no superview there is no height to
    // measure from, so the frame keeps its last value.
    view->bottomLayoutGuideConstraint()->apply();
    EXPECT_EQ(view->footer->frame().maxY(), 480 - 8);
}

TEST_F(BackgroundView, BothStylesInBothIdioms) {
    auto guides = std::make_shared<Guides>();
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        // Set before the view is made, since the idiom decides which build hook runs and how large
        // the bounds are.
        gfx::Screen::main().configure(idiom, 2);
        const gfx::Rect bounds = gfx::Screen::main().bounds();
        const std::string suffix = idiom == gfx::Idiom::Phone ? "iphone" : "ipad";
        for (const int style : {0, 1}) {
            auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<Sample>(guides, style);
            view->setFrame(bounds);
            const auto picture = dvtest::renderView(*view, 2);
            EXPECT_TRUE(
                dvtest::matchesPicture(*picture, "background-style" + std::to_string(style) + "-" + suffix))
                << suffix << style;
            // 0xEDEAE7 is the plain colour 237, 234, 231; the mask drops the alpha byte. The label
            // ends at 90 + 24 = 114 points, or 228 pixels at scale 2, so row 400 is clear of it.
            if (style == 1) {
                // Below the label, above nothing but the plain colour: no veil lightens it.
                EXPECT_EQ(picture->pixel(20, 400) & 0xFFFFFF, 0xEDEAE7u) << suffix;
            }
        }
    }
}

// The picture drawn ahead at the window's size is the one the first screen shows: on the tablet it
// is drawn once (drawn ahead for another size or place, the screen would draw it a second time);
// on the phone the window is the picture's own size and nothing is drawn.
TEST_F(BackgroundView, ThePictureDrawnAheadIsTheOneTheFirstScreenShows) {
    core::Bundle::setMainResourcesDirectory(std::filesystem::path(DV_SOURCE_DIR) / "resources");
    // Names looked up earlier may have been resolved against another directory, so they are
    // dropped once the real resources are in place. The assertion below keeps the test from
    // passing with no picture to draw.
    gfx::forgetNamedImages();
    ASSERT_TRUE(gfx::imageNamed("background"));
    auto guides = std::make_shared<Guides>();
    auto& drawings = gfx::StretchedImageCache::shared();
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        const bool pad = idiom == gfx::Idiom::Pad;
        SCOPED_TRACE(pad ? "tablet" : "phone");
        gfx::Screen::main().configure(idiom, 2);
        // Each idiom starts with an empty cache, so the tablet has to draw its picture anew.
        // Drawings are counted as a difference from before, which does not depend on clear()
        // resetting the counter.
        drawings.clear();
        const gfx::Rect bounds = gfx::Screen::main().bounds();
        const std::size_t before = drawings.drawnCount();
        DorvellaBackgroundView::drawBackgroundAhead(bounds.size);
        auto window = ui::Window::create(bounds);
        auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<Sample>(guides, 0);
        view->setFrame(bounds);
        window->addSubview(view);
        const auto shown = ui::Renderer::render(*window, 2);
        EXPECT_EQ(drawings.drawnCount(), before + (pad ? 1 : 0));
        // As the view draws the picture itself, to the pixel.
        view->backgroundImageView()->setSharesScaledDrawing(false);
        // With sharing off the view draws the picture itself. A largest difference of 0 means no
        // pixel differs from the shared drawing, and the unchanged count shows the cache was not
        // used for this render.
        EXPECT_EQ(dvtest::largestDifference(*shown, *ui::Renderer::render(*window, 2)), 0);
        EXPECT_EQ(drawings.drawnCount(), before + (pad ? 1 : 0));
    }
    drawings.clear();
    core::Bundle::setMainResourcesDirectory(std::nullopt);
    gfx::forgetNamedImages();
}

TEST_F(BackgroundView, BlurSwitchesOnceAndOff) {
    auto guides = std::make_shared<Guides>();
    auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<Sample>(guides, 1);
    view->setFrame(gfx::Rect(0, 0, 320, 568));
    const std::size_t before = view->subviews().size();
    view->setContainBlurView(true);
    // Repeating the call must not stack a second pair of views. Counting from before: two views
    // with the blur on, one once the overlay is off, none after the blur is off, when the blur's
    // frame reads as an empty rectangle. Switching it off again is harmless.
    view->setContainBlurView(true);
    EXPECT_EQ(view->subviews().size(), before + 2) << "one blur and one overlay";
    EXPECT_TRUE(view->blurHasTintColor());
    EXPECT_EQ(view->blurRadius(), 25);
    EXPECT_EQ(view->blurFrame(), gfx::Rect(0, 0, 320, 568));
    view->setBlurHasOverlay(false);
    EXPECT_EQ(view->subviews().size(), before + 1);
    view->setContainBlurView(false);
    EXPECT_EQ(view->subviews().size(), before);
    EXPECT_EQ(view->blurFrame(), gfx::Rect());
    view->setContainBlurView(false);
    EXPECT_FALSE(view->isContainBlurView());
}

} // namespace
