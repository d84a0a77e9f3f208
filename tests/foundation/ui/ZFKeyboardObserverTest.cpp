/*
 * Drives a text field in a hosted window and checks what the shared keyboard observer reports: its
 * phase flags, the last keyboard frame, the calls its delegates get, and how much of a view the
 * keyboard covers. Gaining or losing first responder moves the band, the observer takes that in,
 * and the delegates hear it in order. The observer, run loop, band setting and animator are shared
 * by the whole process, so each fixture test starts from a reset and puts back what it changed.
 * The last two tests do without the fixture: one checks plain frame arithmetic, the other process
 * exit.
 */
#include "foundation/ui/ZFKeyboardObserver.h"

#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using gfx::Rect;

// Writes each phase down as a word in one list, so a single comparison checks both which calls
// came and their order. Will-show also carries the top edge of the frame, cut to a whole number,
// and its hint goes to a separate list.
class Listener : public ZFKeyboardObserverDelegate {
public:
    std::vector<std::string> heard;
    std::vector<bool> hints;
    void keyboardWillShow(ZFKeyboardObserver&, const ZFKeyboardProperties& p, bool hint) override {
        heard.push_back("will-show " + std::to_string(static_cast<int>(p.frame.y())));
        hints.push_back(hint);
    }
    void keyboardDidShow(ZFKeyboardObserver&, const ZFKeyboardProperties&) override {
        heard.push_back("did-show");
    }
    void keyboardWillHide(ZFKeyboardObserver&, const ZFKeyboardProperties&) override {
        heard.push_back("will-hide");
    }
    void keyboardDidHide(ZFKeyboardObserver&, const ZFKeyboardProperties&) override {
        heard.push_back("did-hide");
    }
};

// Overrides only will-hide.
class HideListener : public ZFKeyboardObserverDelegate {
public:
    int hides{0};
    void keyboardWillHide(ZFKeyboardObserver&, const ZFKeyboardProperties&) override { ++hides; }
};

// The host and both views are built before SetUp runs and destroyed after TearDown, so the
// observer is reset while the window still exists.
class KeyboardObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        // With an instant band, did-show and did-hide arrive without running the loop, which the
        // first test relies on. The setting is static, so TearDown has to switch it off again.
        ui::KeyboardBand::setInstant(true);
        observer.resetForTesting();
        observer.start();
        host.window()->addSubview(field);
        host.window()->addSubview(content);
    }
    void TearDown() override {
        observer.resetForTesting();
        ui::KeyboardBand::setInstant(false);
        loop.resetForTesting();
    }

    core::RunLoop& loop = core::RunLoop::main();
    ZFKeyboardObserver& observer = ZFKeyboardObserver::sharedKeyboardObserver();
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 1}};
    std::shared_ptr<ui::TextField> field = ui::TextField::create(Rect(0, 20, 320, 44));
    std::shared_ptr<ui::View> content = ui::View::create(Rect(0, 0, 320, 568));
};

TEST_F(KeyboardObserverTest, PhasesFollowTheBandAndTheCoveredPartIsNeverNegative) {
    EXPECT_FALSE(observer.keyboardWillShow() || observer.keyboardDidShow() || observer.keyboardWillHide() ||
                 observer.keyboardDidHide());
    EXPECT_EQ(observer.lastKeyboardProperties(), ZFKeyboardProperties{});
    auto listener = std::make_shared<Listener>();
    auto hideOnly = std::make_shared<HideListener>();
    observer.addDelegate(listener);
    observer.addDelegate(listener); // kept once
    observer.addDelegate(hideOnly);
    {
        // Its owner goes out of scope before the keyboard first shows, so every notification below
        // goes out with one added listener already let go.
        auto released = std::make_shared<Listener>();
        observer.addDelegate(released);
    }

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(observer.keyboardXShow());
    EXPECT_FALSE(observer.keyboardXHide());
    // The window is 568 high and the portrait band 216, so the band starts at 568 - 216 = 352.
    EXPECT_EQ(observer.lastKeyboardProperties().frame, Rect(0, 352, 320, 216));
    EXPECT_EQ(observer.lastKeyboardProperties().animationDuration, ui::KeyboardBand::kDuration);
    EXPECT_EQ(hideOnly->hides, 0);

    // The covered part of a view: a band along its bottom, in its own coordinates.
    const struct {
        Rect frame;
        // Second case: the view spans 100 to 400 in the window and the band starts at 352. The
        // overlap is 400 - 352 = 48, and it starts at 352 - 100 = 252 in the view.
        Rect covered;
    } cases[] = {
        {Rect(0, 0, 320, 568), Rect(0, 352, 320, 216)},  // fills the window
        {Rect(0, 100, 320, 300), Rect(0, 252, 320, 48)}, // ends 48 points into the band
        {Rect(0, 0, 320, 300), Rect(0, 300, 320, 0)},    // ends above it: nothing, never negative
    };
    for (const auto& c : cases) {
        content->setFrame(c.frame);
        EXPECT_EQ(observer.keyboardFrameInViewCoordinates(*content), c.covered);
    }

    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(observer.keyboardXShow());
    EXPECT_TRUE(observer.keyboardXHide());
    // With the keyboard hidden the answer is the empty rectangle, not a band of zero height at the
    // view's bottom as in the third case above.
    EXPECT_EQ(observer.keyboardFrameInViewCoordinates(*content), Rect());
    EXPECT_EQ(hideOnly->hides, 1);
    // Four entries although the listener was added twice; a duplicate registration would have
    // doubled them.
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"will-show 352", "did-show", "will-hide", "did-hide"}));

    // Gone listeners hear nothing more.
    observer.removeDelegate(listener.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(listener->heard.size(), 4u);
}

TEST_F(KeyboardObserverTest, TheRotationHintSwallowsHidesAndRidesOnTheNextShow) {
    auto listener = std::make_shared<Listener>();
    observer.addDelegate(listener);
    observer.interfaceOrientationWillChange(); // nothing showing: no hint
    EXPECT_FALSE(observer.isInterfaceOrientationWillChange());
    ASSERT_TRUE(field->becomeFirstResponder());
    observer.interfaceOrientationWillChange();
    // Losing first responder would normally send will-hide and did-hide. Under the hint the
    // observer still counts the keyboard as shown.
    ASSERT_TRUE(field->resignFirstResponder()); // ignored while turning
    EXPECT_TRUE(observer.keyboardXShow());
    ASSERT_TRUE(field->becomeFirstResponder());
    // The first show came before the hint was set, the second while it was. That second show also
    // uses the hint up.
    EXPECT_EQ(listener->hints, (std::vector<bool>{false, true}));
    EXPECT_FALSE(observer.isInterfaceOrientationWillChange());

    // Animations run with the band; the completion comes when it has arrived.
    bool done = false;
    double moved = 0;
    // The changes run inside this call, before the loop moves at all. The completion waits for the
    // band's duration, and the extra 0.01 carries the clock just past its end.
    observer.animateWithKeyboardProperties([&] { moved = 1; }, [&](bool finished) { done = finished; });
    EXPECT_EQ(moved, 1);
    EXPECT_FALSE(done);
    loop.runFor(ui::KeyboardBand::kDuration + 0.01);
    EXPECT_TRUE(done);
}

TEST_F(KeyboardObserverTest, InLandscapeTheBandAndTheCoveredPartAreInInterfaceCoordinates) {
    // A screen in the window's interface, turned with it.
    auto screen = ui::ViewController::create();
    host.window()->setRootViewController(screen);
    const auto& root = screen->view();
    auto form = ui::TextField::create(Rect(0, 100, 200, 44));
    root->addSubview(form);
    auto listener = std::make_shared<Listener>();
    observer.addDelegate(listener);

    for (const auto orientation :
         {ui::InterfaceOrientation::LandscapeRight, ui::InterfaceOrientation::LandscapeLeft}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        // Each pass starts from portrait, so the second turn is portrait to landscape as well, not
        // one landscape to the other.
        host.window()->deviceDidRotate(ui::InterfaceOrientation::Portrait);
        loop.runFor(1);
        ASSERT_TRUE(form->becomeFirstResponder());
        // Drops the portrait show, leaving only what the turn itself causes.
        listener->heard.clear();
        host.window()->deviceDidRotate(orientation);
        loop.runFor(1);
        EXPECT_EQ(observer.interfaceOrientation(), orientation);
        // The band turned with the interface: the landscape keyboard along the interface's bottom,
        // told again (no hide between).
        EXPECT_EQ(observer.lastKeyboardProperties().frame, Rect(0, 320 - 162, 568, 162));
        EXPECT_EQ(listener->heard, (std::vector<std::string>{"will-show 158", "did-show"}));
        const Rect interface = root->bounds();
        ASSERT_EQ(interface.size, (gfx::Size{568, 320}));
        EXPECT_EQ(observer.keyboardFrameInViewCoordinates(*root), Rect(0, 320 - 162, 568, 162));
        // The band's view stands at the interface's bottom edge on screen.
        const Rect bandInRoot = root->convertRectFromView(host.window()->keyboardBand().view()->bounds(),
                                                          host.window()->keyboardBand().view().get());
        EXPECT_NEAR(bandInRoot.y(), 158, 1e-6);
        EXPECT_NEAR(bandInRoot.height(), 162, 1e-6);
        EXPECT_NEAR(bandInRoot.width(), 568, 1e-6);
        // Hides the keyboard so that the next pass can show it afresh.
        ASSERT_TRUE(form->resignFirstResponder());
    }
}

TEST_F(KeyboardObserverTest, ChangesMoveWithTheBandsDurationAndCurve) {
    auto& animator = ui::Animator::main();
    animator.resetForTesting();
    animator.setInstant(true);
    // Earlier records are dropped, and the last one is read below, because showing the keyboard
    // may record timings too.
    animator.clearRecordedTimings();
    ASSERT_TRUE(field->becomeFirstResponder());
    bool done = false;
    observer.animateWithKeyboardProperties([&] { content->setFrame(Rect(0, 0, 320, 352)); },
                                           [&](bool finished) { done = finished; });
    loop.runUntilIdle();
    EXPECT_TRUE(done);
    ASSERT_FALSE(animator.recordedTimings().empty());
    const auto& timing = animator.recordedTimings().back();
    EXPECT_EQ(timing.duration, ui::KeyboardBand::kDuration);
    EXPECT_EQ(timing.curve, ui::AnimationCurve::EaseInOut);
    // The fixture's TearDown doesn't touch the animator, so the test restores it itself.
    animator.setInstant(false);
    animator.resetForTesting();
}

TEST(KeyboardObserverFrames, TurnIntoEachInterfaceOrientation) {
    const gfx::Size window{320, 480};
    // The frame ends at the window's bottom, 264 + 216 = 480. Upside down leaves it as it is; a
    // half turn about the window would give y 480 - 480 = 0. Landscape swaps x with y and width
    // with height.
    const Rect frame(0, 264, 320, 216);
    const struct {
        InterfaceOrientation orientation;
        Rect expected;
    } cases[] = {
        {InterfaceOrientation::Portrait, Rect(0, 264, 320, 216)},
        {InterfaceOrientation::PortraitUpsideDown, Rect(0, 264, 320, 216)},
        {InterfaceOrientation::LandscapeRight, Rect(264, 0, 216, 320)},
        {InterfaceOrientation::LandscapeLeft, Rect(264, 0, 216, 320)},
    };
    // The frame above is as wide as the window, so a mirrored x would go unnoticed. The 162 wide
    // band after the loop shows it: y stays 0 and does not become 320 - 162 = 158.
    for (const auto& c : cases)
        EXPECT_EQ(ZFKeyboardObserver::frameInOrientation(frame, c.orientation, window), c.expected)
            << static_cast<int>(c.orientation);
    // A band on the left edge of a landscape-left screen (x 0, width 162).
    EXPECT_EQ(ZFKeyboardObserver::frameInOrientation(Rect(0, 0, 162, 480),
                                                     InterfaceOrientation::LandscapeLeft, window),
              Rect(0, 0, 480, 162));
}

// The program's shared observer, asked for before anything touched the notification centre (as
// the application's start asks for it), is still there to leave the centre at exit: the process
// ends without touching a centre already gone.
TEST(KeyboardObserverLifetime, TheSharedObserverLeavesItsCentreAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, its statics not yet made
    // std::exit runs the destructors of static objects, which is the moment under test. A crash
    // there would change the exit status the parent process expects.
    EXPECT_EXIT(
        {
            ZFKeyboardObserver::sharedKeyboardObserver().start();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
