#include "platform/ui/BlurView.h"

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ui/HostHarness.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A blur's picture of what lies under it is taken once the views under it stand where the layout
// puts them, and taken again only when something changed: never at every frame.
namespace {

using gfx::Rect;

// A card that stands in its place only once laid out, as a grid's cells after a reload.
class CardLaidOutLater : public ui::View {
public:
    static std::shared_ptr<CardLaidOutLater> create(const Rect& frame) {
        return ui::make<CardLaidOutLater>(frame);
    }
    void init() override {
        View::init();
        m_card = ui::View::create();
        m_card->setBackgroundColor(gfx::Color::rgb(0.1, 0.7, 0.2));
        addSubview(m_card);
    }
    void layoutSubviews() override { m_card->setFrame(bounds().insetBy(20, 20)); }

protected:
    using View::View;

private:
    std::shared_ptr<ui::View> m_card;
};

struct BlurScene {
    dvtest::HostHarness platform;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::View> holder = ui::View::create(Rect(0, 0, 200, 200));
    std::shared_ptr<CardLaidOutLater> cards = CardLaidOutLater::create(Rect(0, 0, 200, 200));
    std::shared_ptr<ui::BlurView> blur = ui::BlurView::create(Rect(0, 0, 200, 200));

    BlurScene() {
        screen->view()->setBackgroundColor(gfx::Color::white());
        platform.showRoot(screen);
        holder->setBackgroundColor(gfx::Color::white());
        holder->addSubview(cards);
        holder->addSubview(blur);
    }
    // The green of the picture's middle, where the card stands once laid out (0-255).
    int greenInTheMiddle() const {
        const auto& picture = blur->snapshot();
        if (!picture)
            return -1;
        const auto pixel = picture->pixel(picture->pixelWidth() / 2, picture->pixelHeight() / 2);
        return static_cast<int>((pixel >> 8) & 0xFF) - static_cast<int>((pixel >> 16) & 0xFF);
    }
};

TEST(BlurView, ThePictureShowsWhatTheLayoutPlacedUnderIt) {
    BlurScene scene;
    // The blur comes into the window together with views not laid out yet.
    scene.screen->view()->addSubview(scene.holder);
    dvtest::HostHarness::settle();
    EXPECT_GT(scene.greenInTheMiddle(), 60) << "the card shows through, not the white behind it";
}

// Taken at once (an open that wants it before its own work goes on), the picture shows the views
// laid out first, and stands for the one the blur's coming into the window asked for.
TEST(BlurView, APictureTakenAtOnceShowsTheLayoutAndStandsForTheOneAsked) {
    BlurScene scene;
    scene.screen->view()->addSubview(scene.holder);
    scene.blur->updateSnapshotLaidOut();
    EXPECT_GT(scene.greenInTheMiddle(), 60) << "the card shows through, not the white behind it";
    const auto taken = scene.blur->snapshot();
    dvtest::HostHarness::settle();
    EXPECT_EQ(scene.blur->snapshot(), taken) << "taken again after the layout pass";
}

// The window's next frame, pixel by pixel.
std::vector<std::uint32_t> nextFrame(const dvtest::HostHarness& platform) {
    const auto& frame = platform.host().render();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < frame->pixelHeight(); ++y)
        for (int x = 0; x < frame->pixelWidth(); ++x)
            pixels.push_back(frame->pixel(x, y));
    return pixels;
}

std::vector<std::uint32_t> nextFrame(const BlurScene& scene) {
    return nextFrame(scene.platform);
}

// The frame of the scene whose picture was taken and blurred at once.
std::vector<std::uint32_t> frameOfAPictureBlurredAtOnce() {
    BlurScene scene;
    scene.screen->view()->addSubview(scene.holder);
    dvtest::HostHarness::settle();
    scene.blur->updateSnapshotLaidOut();
    return nextFrame(scene);
}

// A blur that fades in from nothing has what lies under it drawn at once and blurred after the
// window's next frame, which does not show it; a frame that shows it first blurs it itself. Either
// way it is blurred once, into the picture a blur made at once shows.
TEST(BlurView, APictureForAFadeInIsBlurredAfterTheNextFrameAsAtOnce) {
    const std::vector<std::uint32_t> atOnce = frameOfAPictureBlurredAtOnce();
    for (const bool shownByTheFrame : {false, true}) {
        SCOPED_TRACE(shownByTheFrame ? "shown by the next frame" : "not shown by the next frame");
        BlurScene scene;
        scene.screen->view()->addSubview(scene.holder);
        dvtest::HostHarness::settle();
        const int blurs = scene.blur->blurCount();
        scene.blur->setAlpha(shownByTheFrame ? 1 : 0);
        scene.blur->updateSnapshotLaidOut(ui::BlurView::Blurring::AfterNextFrame);
        EXPECT_EQ(scene.blur->blurCount(), blurs) << "not before the frame";
        nextFrame(scene);
        EXPECT_EQ(scene.blur->blurCount(), blurs + (shownByTheFrame ? 1 : 0));
        dvtest::HostHarness::settle();
        EXPECT_EQ(scene.blur->blurCount(), blurs + 1) << "once, after the frame at the latest";
        scene.blur->setAlpha(1);
        EXPECT_TRUE(nextFrame(scene) == atOnce) << "the picture of a blur made at once";
    }
}

// A picture the layout asks for is blurred once a frame shows it: asked again before any frame
// does (a turn lays the screen out, then its animation asks), the first is never blurred, and the
// frame is the one a picture blurred at once gives.
TEST(BlurView, APictureTakenAgainBeforeAnyFrameShowsItIsBlurredOnce) {
    const std::vector<std::uint32_t> atOnce = frameOfAPictureBlurredAtOnce();
    BlurScene scene;
    scene.screen->view()->addSubview(scene.holder);
    dvtest::HostHarness::settle();
    nextFrame(scene);
    const int blurs = scene.blur->blurCount();
    for (int asked = 0; asked < 2; ++asked) {
        scene.blur->setNeedsSnapshot();
        scene.platform.window()->runLayoutPass();
    }
    EXPECT_EQ(scene.blur->blurCount(), blurs) << "nothing blurred before a frame shows it";
    EXPECT_TRUE(nextFrame(scene) == atOnce);
    EXPECT_EQ(scene.blur->blurCount(), blurs + 1);
    dvtest::HostHarness::settle();
    EXPECT_EQ(scene.blur->blurCount(), blurs + 1) << "the picture replaced is not blurred after the frame";
}

// After the frame that does not show it, a fading-in blur's picture is made on the blur's own
// thread, beside the next frames, into the picture a blur made at once shows. One taken again
// meanwhile (what lies under it changed) stands: the picture being made is never shown.
TEST(BlurView, APictureForAFadeInIsMadeBesideTheNextFramesAsAtOnce) {
    const std::vector<std::uint32_t> atOnce = frameOfAPictureBlurredAtOnce();
    for (const bool takenAgain : {false, true}) {
        SCOPED_TRACE(takenAgain ? "taken again while it is made" : "made");
        BlurScene scene;
        scene.screen->view()->addSubview(scene.holder);
        dvtest::HostHarness::settle();
        const int blurs = scene.blur->blurCount();
        const int onTheMainThread = scene.blur->blurCountOnTheMainThread();
        scene.blur->setAlpha(0);
        scene.blur->updateSnapshotLaidOut(ui::BlurView::Blurring::AfterNextFrame);
        nextFrame(scene);
        EXPECT_FALSE(scene.blur->isBeingMadeElsewhere()) << "nothing begun before the frame is over";
        dvtest::HostHarness::settle(0.01);
        if (takenAgain) {
            scene.cards->setHidden(true);
            scene.blur->updateSnapshotLaidOut();
            EXPECT_FALSE(scene.blur->isBeingMadeElsewhere());
            EXPECT_LT(scene.greenInTheMiddle(), 10) << "what lies under it now";
            // Time for the picture dropped to be made, had it been.
            dvtest::HostHarness::waitFor([] { return false; }, 0.3);
            EXPECT_LT(scene.greenInTheMiddle(), 10) << "the dropped picture never replaces it";
            continue;
        }
        ASSERT_TRUE(dvtest::HostHarness::waitFor([&] { return !scene.blur->isBeingMadeElsewhere(); }));
        EXPECT_EQ(scene.blur->blurCount(), blurs + 1);
        EXPECT_EQ(scene.blur->blurCountOnTheMainThread(), onTheMainThread) << "made on the blur's thread";
        scene.blur->setAlpha(1);
        EXPECT_TRUE(nextFrame(scene) == atOnce) << "the picture of a blur made at once";
    }
}

// A screen that asks for its blur's picture again as its turn's animation begins, as the screens
// with a blur do.
class ScreenRedrawingItsBlurAtATurn : public ui::ViewController {
public:
    static std::shared_ptr<ScreenRedrawingItsBlurAtATurn> create() { return ui::make<ScreenRedrawingItsBlurAtATurn>(); }
    std::shared_ptr<ui::BlurView> blur;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override {
        ViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
        if (blur)
            blur->setNeedsSnapshot();
    }

protected:
    using ViewController::ViewController;
};

// A turn lays the screen out and its animation asks for the picture again: what lies under the
// blur is drawn once for it, at the turn's end, and shows as a picture taken at once would.
TEST(BlurView, ATurnDrawsWhatLiesUnderItOnceForItsPicture) {
    dvtest::HostHarness platform({gfx::Idiom::Pad});
    const auto screen = ScreenRedrawingItsBlurAtATurn::create();
    platform.showRoot(screen);
    const Rect whole = screen->view()->bounds();
    const auto cards = CardLaidOutLater::create(whole);
    const auto blur = ui::BlurView::create(whole);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{cards, blur}) {
        view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        screen->view()->addSubview(view);
    }
    blur->setTintColor(gfx::Color::black());
    screen->blur = blur;
    dvtest::HostHarness::settle();
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape ? "to landscape" : "back to portrait");
        const int snapshots = blur->snapshotCount();
        platform.setLandscape(landscape);
        const std::vector<std::uint32_t> afterTheTurn = nextFrame(platform);
        EXPECT_EQ(blur->snapshotCount(), snapshots + 1);
        ASSERT_TRUE(blur->snapshot());
        EXPECT_EQ(blur->snapshot()->size().width, blur->bounds().width());
        blur->updateSnapshot();
        EXPECT_TRUE(nextFrame(platform) == afterTheTurn) << "not the picture a picture taken at once shows";
    }
}

TEST(BlurView, ThePictureIsTakenAgainOnlyWhenAsked) {
    BlurScene scene;
    scene.screen->view()->addSubview(scene.holder);
    dvtest::HostHarness::settle();
    const auto first = scene.blur->snapshot();
    ASSERT_TRUE(first);
    for (int frame = 0; frame < 5; ++frame) {
        scene.platform.window()->setNeedsRedraw();
        dvtest::HostHarness::settle(0.1);
        scene.platform.host().render();
    }
    EXPECT_EQ(scene.blur->snapshot(), first) << "frames alone take no new picture";

    // Asked twice in a turn: one new picture, after the layout.
    scene.blur->setNeedsSnapshot();
    scene.blur->setNeedsSnapshot();
    EXPECT_EQ(scene.blur->snapshot(), first) << "not before the layout pass";
    dvtest::HostHarness::settle();
    const auto second = scene.blur->snapshot();
    EXPECT_NE(second, first);
    dvtest::HostHarness::settle();
    EXPECT_EQ(scene.blur->snapshot(), second);

    // A new size: a picture of that size.
    scene.blur->setFrame(Rect(0, 0, 200, 120));
    dvtest::HostHarness::settle();
    ASSERT_TRUE(scene.blur->snapshot());
    EXPECT_NE(scene.blur->snapshot(), second);
    EXPECT_EQ(scene.blur->snapshot()->size().height, 120);

    // Out of the window nothing is taken; back in, it is.
    scene.holder->removeFromSuperview();
    const auto away = scene.blur->snapshot();
    scene.blur->setNeedsSnapshot();
    dvtest::HostHarness::settle();
    EXPECT_EQ(scene.blur->snapshot(), away);
    scene.screen->view()->addSubview(scene.holder);
    dvtest::HostHarness::settle();
    EXPECT_NE(scene.blur->snapshot(), away);
}

} // namespace
