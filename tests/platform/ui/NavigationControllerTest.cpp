/*
 * Drives a navigation controller inside a window and checks its stack, the order of appearance
 * callbacks, the bar, the edge drag and the layout guides. Pages made by the fixture write their
 * callbacks as "name:event" into one shared log, and shown() clears that log once the first screen
 * has settled, so a test sees only what it causes itself. The loop's clock is manual, so a slide
 * moves on only when a test runs the loop, and checks can be made in the middle of one. Touches go
 * to the window with their own timestamps instead of being handed to the controller.
 */
#include "platform/ui/NavigationController.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs its appearance callbacks in the order they come. The log pointer is used without a check,
// so it must be set before the page is shown, as the fixture's page() does.
class Page : public ui::ViewController {
public:
    std::string name;
    std::shared_ptr<Log> log;
    // Recorded during the callback, because asking for the parent after everything has settled
    // would not tell when it was removed.
    bool hadParentAtDidDisappear{false};

    void viewWillAppear(bool) override { add("willAppear"); }
    void viewDidAppear(bool) override { add("didAppear"); }
    void viewWillDisappear(bool) override { add("willDisappear"); }
    void viewDidDisappear(bool) override {
        hadParentAtDidDisappear = parentViewController() != nullptr;
        add("didDisappear");
    }

private:
    void add(const std::string& what) { log->push_back(name + ":" + what); }
};

class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        window = ui::Window::create(gfx::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        core::RunLoop::main().resetForTesting();
    }

    std::shared_ptr<Page> page(const std::string& name) {
        auto p = ui::make<Page>();
        p->name = name;
        p->log = log;
        p->setTitle(name);
        return p;
    }
    // Makes a controller with this root the window's root, in place of the one before when a test
    // calls it in a loop. The log is cleared last, so the root's own first appearance stays out of
    // later comparisons.
    std::shared_ptr<ui::NavigationController> shown(std::shared_ptr<Page> root) {
        auto navigation = ui::NavigationController::create(root);
        window->setRootViewController(navigation);
        settle();
        log->clear();
        return navigation;
    }
    // One second of manual time is what the tests allow for slides to end; 0.1 seconds after a
    // push the slide is still running.
    static void settle() { core::RunLoop::main().runFor(1); }
    // The lift is stamped 0.05 seconds after the touch, but the loop's clock does not move, so
    // several taps can fall within one slide.
    void tap(gfx::Point p) {
        window->sendTouch(ui::TouchPhase::Began, p, core::RunLoop::main().now());
        window->sendTouch(ui::TouchPhase::Ended, p, core::RunLoop::main().now() + 0.05);
    }

    std::shared_ptr<Log> log{std::make_shared<Log>()};
    std::shared_ptr<ui::Window> window;
};

TEST_F(Navigation, PushAndPopSlideWithAppearanceAfterTheTransition) {
    auto a = page("A");
    auto navigation = shown(a);
    auto b = page("B");
    navigation->pushViewController(b, true);
    // The "will" calls come during the push itself, before the loop has run; the "did" calls wait
    // for the end of the slide.
    EXPECT_EQ(*log, (Log{"A:willDisappear", "B:willAppear"}));
    // Half way the new screen is on its way in from the right.
    core::RunLoop::main().runFor(0.1);
    EXPECT_EQ(log->size(), 2u);
    settle();
    EXPECT_EQ(*log, (Log{"A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(b->view()->frame(), navigation->view()->bounds());
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(b->navigationController(), navigation);
    // 64 is 20 for the status band plus 44 for the bar; HiddenBarAndToolbarMoveTheGuides takes
    // them away one at a time.
    EXPECT_EQ(b->topLayoutGuideLength(), 64) << "status band and bar";
    EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), std::optional<std::string>("A"));
    log->clear();

    // The back button pops, as a tap on it.
    window->runLayoutPass();
    const auto back = navigation->navigationBar()->backButtonView();
    ASSERT_TRUE(back);
    // The layout pass above comes first so that the button has its place when its centre is turned
    // into a point for the window's touch.
    tap(back->convertPointToView(back->bounds().center(), nullptr));
    settle();
    EXPECT_EQ(*log, (Log{"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    EXPECT_FALSE(b->hadParentAtDidDisappear) << "a popped screen has left the stack by its did-disappear";
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(navigation->navigationBar()->backButtonTitle());
}

TEST_F(Navigation, RequestsDuringATransitionApplyAfterItInOrder) {
    auto a = page("A");
    auto navigation = shown(a);
    auto b = page("B");
    auto c = page("C");
    navigation->pushViewController(b, true);
    navigation->pushViewController(c, true);
    // B is still sliding in and C is waiting, yet the pop already returns C: the stack to come is
    // A, B, C, and the pop leaves A, B.
    EXPECT_EQ(navigation->popViewController(true), c) << "judged against the stack as it will be";
    settle();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{a, b}));
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_EQ(b->appearance(), ui::Appearance::Appeared);
    EXPECT_EQ(c->appearance(), ui::Appearance::Disappeared);
}

TEST_F(Navigation, TheStackTakesNoTouchesWhileItChanges) {
    auto a = page("A");
    auto navigation = shown(a);
    // A's button pushes a new screen on every tap, as a careless screen would.
    auto button = ui::Control::create({60, 300, 200, 60});
    a->view()->addSubview(button);
    // The button's action holds the controller weakly. The controller owns A, and A's view owns
    // the button, so a strong pointer would close a ring that is never freed.
    std::weak_ptr<ui::NavigationController> weak = navigation;
    int pushes = 0;
    button->addAction(
        [&, weak](ui::Control&) {
            ++pushes;
            if (const auto stack = weak.lock())
                stack->pushViewController(page("P" + std::to_string(pushes)), true);
        },
        ui::ControlEvent::TouchUpInside);
    // The middle of the button: 60 + 200 / 2 is 160, and 300 + 60 / 2 is 330.
    const gfx::Point point{160, 330};

    // A double tap: the second lands while the push slides.
    tap(point);
    EXPECT_TRUE(navigation->isChangingStack());
    core::RunLoop::main().runFor(0.1);
    tap(point);
    settle();
    // The count is raised in the button's action, before the controller is asked for anything, so
    // 1 means that the second tap never reached the button, not that a second push was refused.
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_FALSE(navigation->isChangingStack());

    // Back to A: taps while A slides in (the pop waiting behind a running slide, then sliding) are
    // not taken; once it is in place a tap works again.
    navigation->pushViewController(page("B"), true);
    // The stack is A, P1 before these two requests, so the push of B makes it three high and the
    // waiting pop then takes two screens off at once.
    navigation->popToViewController(a, true);
    for (int i = 0; i < 5; ++i) {
        tap(point);
        core::RunLoop::main().runFor(0.1);
    }
    EXPECT_EQ(pushes, 1);
    settle();
    EXPECT_EQ(navigation->topViewController(), a);
    tap(point);
    settle();
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(Navigation, ScreensDroppedWhileHiddenHearNothing) {
    auto a = page("A");
    auto navigation = shown(a);
    auto b = page("B");
    auto c = page("C");
    navigation->setViewControllers({a, b, c}, false);
    settle();
    log->clear();
    // C is on top both before and after, so its own appearance does not change either.
    navigation->setViewControllers({c}, false);
    settle();
    EXPECT_EQ(*log, Log{}) << "the top stays; A and B were hidden";
    // Leaving without a callback still means leaving: the dropped screens must lose their parent.
    EXPECT_EQ(a->parentViewController(), nullptr);
    EXPECT_EQ(b->parentViewController(), nullptr);

    // Popping to the root of a longer stack: only the top and the root hear.
    auto d = page("D");
    auto e = page("E");
    navigation->setViewControllers({c, d, e}, false);
    settle();
    log->clear();
    navigation->popToRootViewController(true);
    settle();
    EXPECT_EQ(*log, (Log{"E:willDisappear", "C:willAppear", "E:didDisappear", "C:didAppear"}));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(Navigation, BarItemsAndTheBackItemTitle) {
    auto a = page("A");
    a->navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(""));
    auto navigation = shown(a);
    auto b = page("B");
    auto right = ui::BarButtonItem::withTitle("Готово");
    b->navigationItem()->setRightBarButtonItem(right);
    navigation->pushViewController(b, false);
    settle();
    EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), std::optional<std::string>(""))
        << "an empty back item shows only the arrow";
    EXPECT_EQ(right->view()->superview(), navigation->navigationBar());

    // Left items take the back button's place; hiding it removes it too.
    b->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle("Отмена"));
    // Read straight after the change, with no layout pass and no loop time, so the bar must follow
    // the shown screen's item at once.
    EXPECT_FALSE(navigation->navigationBar()->backButtonTitle());
    // The left items are taken off first, so that in the last check only the hiding can account
    // for the missing back button.
    b->navigationItem()->setLeftBarButtonItems({});
    b->navigationItem()->setHidesBackButton(true);
    EXPECT_FALSE(navigation->navigationBar()->backButtonTitle());
}

// A bar item changed after the bar placed it (enabled, a new title, a tint) keeps the bar's full
// height and stays clear of the bar's edge: the bar lays its items out again.
TEST_F(Navigation, ABarItemChangedInPlaceIsLaidOutAgain) {
    const struct {
        const char* what;
        std::function<void(ui::BarButtonItem&)> change;
    } cases[] = {
        {"enabled", [](ui::BarButtonItem& item) { item.setEnabled(true); }},
        {"a longer title", [](ui::BarButtonItem& item) { item.setTitle("Сохранить и выйти"); }},
        {"a tint", [](ui::BarButtonItem& item) { item.setTintColor(gfx::Color::hex(0xD0021B)); }},
    };
    for (const auto& c : cases) {
        auto a = page("A");
        auto right = ui::BarButtonItem::withTitle("Далее");
        // Starts disabled, so that enabling it in the first case is a real change.
        right->setEnabled(false);
        a->navigationItem()->setRightBarButtonItem(right);
        auto navigation = shown(a);
        settle();
        const auto bar = navigation->navigationBar();
        const gfx::Rect placed = right->view()->frame();
        c.change(*right);
        window->runLayoutPass();
        const gfx::Rect now = right->view()->frame();
        EXPECT_EQ(now.height(), placed.height()) << c.what;
        EXPECT_EQ(now.y(), placed.y()) << c.what;
        // The gap to the right edge is compared instead of x, because a longer title may widen the
        // item to the left.
        EXPECT_NEAR(bar->bounds().width() - now.maxX(), bar->bounds().width() - placed.maxX(), 1e-9)
            << c.what;
    }
}

TEST_F(Navigation, ADragFromTheLeftEdgePopsWhenLetGoPastHalfway) {
    // Speed counts as well as distance. The throw ends at 80, only 20 further than the slow drag,
    // but covers 75 points in 0.05 seconds, which is 1500 a second against 55.
    const struct {
        const char* what;
        double to;
        double seconds;
        bool pops;
    } cases[] = {
        {"past half the width", 250, 1.0, true},
        {"a short slow drag", 60, 1.0, false},
        {"a short throw", 80, 0.05, true},
    };
    for (const auto& c : cases) {
        auto a = page("A");
        auto navigation = shown(a);
        navigation->pushViewController(page("B"), false);
        settle();
        auto& loop = core::RunLoop::main();
        const double start = loop.now();
        window->sendTouch(ui::TouchPhase::Began, {5, 300}, start);
        // Five even steps from x 5: for a drag to 250 they land at 54, 103, 152, 201 and 250. The
        // loop does not run in between, so the speed lies in the timestamps alone.
        for (int step = 1; step <= 5; ++step)
            window->sendTouch(ui::TouchPhase::Moved, {5 + (c.to - 5) * step / 5, 300},
                              start + c.seconds * step / 5);
        window->sendTouch(ui::TouchPhase::Ended, {c.to, 300}, start + c.seconds);
        settle();
        EXPECT_EQ(navigation->viewControllers().size(), c.pops ? 1u : 2u) << c.what;
        if (!c.pops) {
            // A drag that does not pop must bring the screen back to the left edge, not leave it
            // where the finger lifted.
            EXPECT_EQ(navigation->topViewController()->view()->frame().x(), 0) << c.what;
        }
    }
}

TEST_F(Navigation, HiddenBarAndToolbarMoveTheGuides) {
    auto a = page("A");
    auto navigation = shown(a);
    navigation->setNavigationBarHidden(true, false);
    EXPECT_EQ(a->topLayoutGuideLength(), 20);
    navigation->setToolbar(ui::View::create());
    navigation->setToolbarHidden(false, false);
    EXPECT_EQ(a->bottomLayoutGuideLength(), 44);
    window->statusBar().setHidden(true);
    navigation->setNavigationBarHidden(false, false);
    EXPECT_EQ(a->topLayoutGuideLength(), 44);
    // The guides above are right as soon as the bar or the band changes, but the bar's own frame
    // is read only after a layout pass.
    window->runLayoutPass();
    EXPECT_EQ(navigation->navigationBar()->frame().y(), 0) << "the bar moves up when the band hides";
}

} // namespace

namespace {

// A drag from the left edge pops the top screen, unless the stack's back swipe is switched off;
// switched off halfway, the screen slides back.
TEST_F(Navigation, TheBackSwipePopsUnlessSwitchedOff) {
    // Drags in ten steps and runs the loop between them, unlike the drag test above, so the caller
    // can step in through atStep while the drag is under way.
    const auto swipe = [&](double to, const std::function<void(int)>& atStep = {}) {
        auto& loop = core::RunLoop::main();
        double t = loop.now();
        window->sendTouch(ui::TouchPhase::Began, {2, 300}, t);
        for (int i = 1; i <= 10; ++i) {
            loop.runFor(0.03);
            // t grows by the 0.03 seconds the loop has just run, which keeps the touch times level
            // with the clock.
            window->sendTouch(ui::TouchPhase::Moved, {2 + (to - 2) * i / 10, 300}, t += 0.03);
            if (atStep)
                atStep(i);
        }
        loop.runFor(0.3); // rests before lifting: no throw
        window->sendTouch(ui::TouchPhase::Ended, {to, 300}, t + 0.3);
        settle();
    };
    const struct {
        const char* name;
        bool enabled;
        bool switchOffHalfway;
        std::size_t left;
    } cases[] = {
        {"on", true, false, 1},
        {"off", false, false, 2},
        {"switched off halfway", true, true, 2},
    };
    for (const auto& c : cases) {
        auto a = page("A");
        auto b = page("B");
        auto navigation = shown(a);
        navigation->pushViewController(b, false);
        settle();
        navigation->setBackSwipeEnabled(c.enabled);
        swipe(250, [&](int step) {
            // Step 5 of a drag from 2 to 250 stands at x 126. The other five moves and the lift
            // are still sent, and they must not pop the screen any more.
            if (c.switchOffHalfway && step == 5)
                navigation->setBackSwipeEnabled(false);
        });
        EXPECT_EQ(navigation->viewControllers().size(), c.left) << c.name;
        if (c.left == 2) {
            EXPECT_EQ(b->view()->frame().x(), 0) << c.name << ": the screen stands where it was";
        }
    }
}

} // namespace
