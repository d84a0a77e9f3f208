#include "platform/ui/ViewController.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace view_controller {

using gfx::Rect;
using ui::InterfaceOrientation;
using ui::ModalPresentationStyle;
using ui::ViewController;
using Log = std::vector<std::string>;

// Writes every life-cycle callback as "name:callback".
class Recorder : public ViewController {
public:
    std::string name;
    std::shared_ptr<Log> log;
    unsigned orientations{ui::OrientationMask::All};
    bool autorotates{true};
    Rect boundsAtWillAnimate;

    void viewDidLoad() override { add("load"); }
    void viewWillAppear(bool animated) override { add(animated ? "willAppear+" : "willAppear"); }
    void viewDidAppear(bool) override { add("didAppear"); }
    void viewWillDisappear(bool animated) override { add(animated ? "willDisappear+" : "willDisappear"); }
    void viewDidDisappear(bool) override { add("didDisappear"); }
    void viewWillLayoutSubviews() override { add("willLayout"); }
    void viewDidLayoutSubviews() override { add("didLayout"); }
    bool shouldAutorotate() const override { return autorotates; }
    unsigned supportedInterfaceOrientations() const override { return orientations; }
    void willRotateToInterfaceOrientation(InterfaceOrientation o, double) override {
        add("willRotate" + std::to_string(static_cast<int>(o)));
    }
    void willAnimateRotationToInterfaceOrientation(InterfaceOrientation, double) override {
        boundsAtWillAnimate = view()->bounds();
        add("willAnimateRotation");
    }
    void didRotateFromInterfaceOrientation(InterfaceOrientation from) override {
        add("didRotate" + std::to_string(static_cast<int>(from)));
    }

private:
    void add(const std::string& what) { log->push_back(name + ":" + what); }
};

class Controllers : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        makeWindow();
    }
    void TearDown() override {
        window.reset();
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        core::RunLoop::main().resetForTesting();
    }

    void makeWindow() { window = ui::Window::create(gfx::Screen::main().bounds()); }

    // A screen pushed on the stack, settled, whose way out goes back a level.
    std::shared_ptr<Recorder> pushWithWayBack(ui::NavigationController& stack) {
        auto pushed = recorder("P");
        std::weak_ptr<ui::NavigationController> held =
            std::static_pointer_cast<ui::NavigationController>(stack.shared_from_this());
        pushed->setEscapeAction([held] {
            if (const auto nav = held.lock())
                nav->popViewController(true);
        });
        stack.pushViewController(pushed, false);
        settle();
        return pushed;
    }
    std::shared_ptr<Recorder> recorder(const std::string& name) {
        auto c = ui::make<Recorder>();
        c->name = name;
        c->log = log;
        return c;
    }

    // Callbacks recorded since the last call, without the layout ones.
    Log take() {
        Log out;
        for (const auto& line : *log)
            if (line.find("Layout") == std::string::npos)
                out.push_back(line);
        log->clear();
        return out;
    }

    // The root shown and settled, its log dropped.
    std::shared_ptr<Recorder> shownRoot() {
        auto root = recorder("A");
        window->setRootViewController(root);
        core::RunLoop::main().runUntilIdle();
        take();
        return root;
    }

    static void settle() { core::RunLoop::main().runFor(1.0); }

    std::shared_ptr<Log> log{std::make_shared<Log>()};
    std::shared_ptr<ui::Window> window;
};

TEST_F(Controllers, RootLoadsLazilyAndAppearsAfterTheTurn) {
    auto a = recorder("A");
    EXPECT_FALSE(a->isViewLoaded());
    window->setRootViewController(a);
    EXPECT_EQ(take(), (Log{"A:load", "A:willAppear"}));
    EXPECT_EQ(a->view()->superview().get(), window.get());
    EXPECT_EQ(a->view()->frame(), window->bounds());
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(take(), (Log{"A:didAppear"}));
    EXPECT_EQ(a->appearance(), ui::Appearance::Appeared);
}

TEST_F(Controllers, FullScreenPresentationCoversAndUncoversThePresenter) {
    auto a = shownRoot();
    auto b = recorder("B");
    int presented = 0;
    int dismissed = 0;
    a->presentViewController(b, true, [&] { ++presented; });
    EXPECT_EQ(take(), (Log{"B:load", "B:willAppear+", "A:willDisappear+"}));
    core::RunLoop::main().runFor(0.1);
    EXPECT_EQ(presented, 0) << "the completion waits for the transition";
    settle();
    EXPECT_EQ(take(), (Log{"B:didAppear", "A:didDisappear"}));
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentingViewController(), a);
    EXPECT_EQ(a->view()->superview(), nullptr) << "a covered presenter leaves the window";
    EXPECT_EQ(b->view()->frame(), window->bounds());

    b->dismissViewController(true, [&] { ++dismissed; });
    EXPECT_EQ(take(), (Log{"B:willDisappear+", "A:willAppear+"}));
    EXPECT_EQ(a->view()->superview().get(), window.get());
    settle();
    EXPECT_EQ(take(), (Log{"B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(b->view()->superview(), nullptr);
}

TEST_F(Controllers, FormSheetIsACentredPanelOnTheTabletAndFullScreenOnThePhone) {
    const struct {
        gfx::Idiom idiom;
        Rect frame;
        Log presentLog;
    } cases[] = {
        {gfx::Idiom::Pad, Rect(114, 202, 540, 620), {"B:load", "B:willAppear", "B:didAppear"}},
        {gfx::Idiom::Phone,
         Rect(0, 0, 320, 568),
         {"B:load", "B:willAppear", "A:willDisappear", "B:didAppear", "A:didDisappear"}},
    };
    for (const auto& c : cases) {
        gfx::Screen::main().configure(c.idiom, 2);
        makeWindow();
        auto a = shownRoot();
        auto b = recorder("B");
        b->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
        a->presentViewController(b, false);
        settle();
        EXPECT_EQ(take(), c.presentLog);
        EXPECT_EQ(b->view()->frame(), c.frame);
        EXPECT_EQ(b->topLayoutGuideLength(), c.idiom == gfx::Idiom::Pad ? 0 : 20);
        a->dismissViewController(false);
        settle();
        const Log dismissLog = c.idiom == gfx::Idiom::Pad
                                   ? Log{"B:willDisappear", "B:didDisappear"}
                                   : Log{"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"};
        EXPECT_EQ(take(), dismissLog);
        // Only the root's view is left in the window: no dimming view stays behind.
        ASSERT_EQ(window->subviews().size(), 1u);
        EXPECT_EQ(window->subviews().front(), a->view());
    }
}

// A sheet's root names its close and a screen pushed in it the way back: Escape takes them one
// level at a time, on either idiom, whether a field inside holds the keys or none does. The
// Escape meant for an alert over the sheet closes the alert only, and a screen that names no way
// out hears nothing.
TEST_F(Controllers, EscapeTakesTheWayOutOfASheetALevelAtATime) {
    for (const auto idiom : {gfx::Idiom::Pad, gfx::Idiom::Phone}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        gfx::Screen::main().configure(idiom, 2);
        makeWindow();
        window->makeKeyAndVisible();
        auto a = shownRoot();
        auto root = recorder("S");
        auto stack = ui::NavigationController::create(root);
        stack->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
        std::weak_ptr<Recorder> presenter = a;
        root->setEscapeAction([presenter] {
            if (const auto shown = presenter.lock())
                shown->dismissViewController(true);
        });
        a->presentViewController(stack, false);
        settle();
        ASSERT_TRUE(root->isFirstResponder()) << "nothing inside held the keys, so the screen does";

        auto pushed = pushWithWayBack(*stack);
        EXPECT_FALSE(root->isFirstResponder()) << "the pushed screen hears its own keys";
        ASSERT_TRUE(pushed->isFirstResponder());
        // A field of the pushed screen holds the keys: its Escape travels up to the screen.
        auto field = ui::TextField::create(Rect(10, 80, 200, 30));
        pushed->view()->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_TRUE(window->sendKey({ui::Key::Escape}));
        settle();
        EXPECT_EQ(stack->topViewController(), root);
        EXPECT_TRUE(root->isFirstResponder()) << "back on the root, it takes the keys again";

        // An alert over the sheet: its Escape is the alert's cancel, and the sheet stays.
        auto alert = ui::AlertView::create("", "Текст", "Отмена", {"Да"});
        alert->show();
        settle();
        ASSERT_TRUE(ui::AlertBase::visibleAlert());
        EXPECT_TRUE(window->sendKey({ui::Key::Escape}));
        settle();
        EXPECT_FALSE(ui::AlertBase::visibleAlert());
        EXPECT_EQ(a->presentedViewController(), stack);
        // Ctrl+Escape is not the way out.
        EXPECT_FALSE(window->sendKey({.key = ui::Key::Escape, .control = true}));
        EXPECT_EQ(a->presentedViewController(), stack);

        EXPECT_TRUE(window->sendKey({ui::Key::Escape}));
        settle();
        EXPECT_EQ(a->presentedViewController(), nullptr) << "Escape on the sheet's root closed it";
        EXPECT_FALSE(root->isFirstResponder());
        EXPECT_FALSE(window->sendKey({ui::Key::Escape})) << "the screen under names no way out";
    }
}

// A field that gives the keys up while its screen stays shown (a wheel put away by Escape or its
// Done) leaves them to the screen: the next Escape takes the screen's way out, not nothing.
TEST_F(Controllers, AFieldThatGivesUpTheKeysLeavesThemToItsScreen) {
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
    makeWindow();
    window->makeKeyAndVisible();
    auto a = shownRoot();
    auto root = recorder("S");
    auto stack = ui::NavigationController::create(root);
    int rootEscapes = 0;
    root->setEscapeAction([&rootEscapes] { ++rootEscapes; });
    a->presentViewController(stack, false);
    settle();
    auto pushed = pushWithWayBack(*stack);
    auto field = ui::TextField::create(Rect(10, 80, 200, 30));
    pushed->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->resignFirstResponder());
    {
        // While the screens are held behind the cover, a key nobody holds reaches none of them.
        auto hold = window->modalHold().hold();
        EXPECT_FALSE(window->sendKey({ui::Key::Escape}));
        settle();
        EXPECT_EQ(stack->topViewController(), pushed) << "a held screen went back";
    }
    EXPECT_TRUE(window->sendKey({ui::Key::Escape}));
    settle();
    EXPECT_EQ(stack->topViewController(), root) << "the pushed screen went back";
    EXPECT_EQ(rootEscapes, 0);
    EXPECT_TRUE(window->sendKey({ui::Key::Escape}));
    EXPECT_EQ(rootEscapes, 1);
}

// A screen with a way out under a sheet stays shown while the sheet is up, so no appearance gives
// it the keys back when the sheet goes: it takes them then, on either idiom, whether the sheet
// closed by its own Escape or by its presenter; a field that holds the keys keeps them.
TEST_F(Controllers, TheScreenUnderASheetTakesTheKeysBackWhenTheSheetGoes) {
    for (const auto idiom : {gfx::Idiom::Pad, gfx::Idiom::Phone}) {
        for (const bool byEscape : {true, false}) {
            SCOPED_TRACE(std::string(idiom == gfx::Idiom::Pad ? "tablet" : "phone") +
                         (byEscape ? ", closed by Escape" : ", closed by a tap"));
            gfx::Screen::main().configure(idiom, 2);
            makeWindow();
            window->makeKeyAndVisible();
            auto a = recorder("A");
            int underEscapes = 0;
            a->setEscapeAction([&underEscapes] { ++underEscapes; });
            window->setRootViewController(a);
            settle();
            ASSERT_TRUE(a->isFirstResponder());
            auto sheet = recorder("S");
            sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
            std::weak_ptr<Recorder> presenter = a;
            sheet->setEscapeAction([presenter] {
                if (const auto shown = presenter.lock())
                    shown->dismissViewController(true);
            });
            a->presentViewController(sheet, false);
            settle();
            ASSERT_TRUE(sheet->isFirstResponder());
            if (byEscape)
                EXPECT_TRUE(window->sendKey({ui::Key::Escape}));
            else
                a->dismissViewController(true);
            settle();
            ASSERT_EQ(a->presentedViewController(), nullptr);
            EXPECT_EQ(underEscapes, 0) << "the Escape that closed the sheet went no further";
            EXPECT_TRUE(window->sendKey({ui::Key::Escape})) << "the screen under hears Escape again";
            EXPECT_EQ(underEscapes, 1);

            if (idiom == gfx::Idiom::Phone)
                continue;
            // On the tablet the screen under stays in view: a field of it that holds the keys as a
            // sheet without a way out comes and goes keeps them.
            auto field = ui::TextField::create(Rect(10, 80, 200, 30));
            a->view()->addSubview(field);
            ASSERT_TRUE(field->becomeFirstResponder());
            auto plain = recorder("T");
            plain->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
            a->presentViewController(plain, false);
            settle();
            a->dismissViewController(false);
            settle();
            EXPECT_TRUE(field->isFirstResponder());
        }
    }
}

// A form sheet that covers itself with a full-screen controller (a photo picker) comes back as
// the same centred panel, over its dimming, when that controller leaves.
TEST_F(Controllers, AFormSheetKeepsItsFrameAfterAFullScreenControllerItPresentedLeaves) {
    gfx::Screen::main().configure(gfx::Idiom::Pad, 2);
    makeWindow();
    auto a = shownRoot();
    auto sheet = recorder("B");
    sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    a->presentViewController(sheet, false);
    settle();
    const Rect sheetFrame = sheet->view()->frame();
    ASSERT_EQ(sheetFrame, Rect(114, 202, 540, 620));
    for (const bool animated : {false, true}) {
        auto picker = recorder("C");
        sheet->presentViewController(picker, animated);
        settle();
        EXPECT_EQ(sheet->view()->superview(), nullptr) << animated;
        picker->dismissViewController(animated);
        settle();
        EXPECT_EQ(sheet->view()->superview(), window) << animated;
        EXPECT_EQ(sheet->view()->frame(), sheetFrame) << animated;
        // The root, the sheet's dimming and the sheet, in that order.
        ASSERT_EQ(window->subviews().size(), 3u) << animated;
        EXPECT_EQ(window->subviews().front(), a->view()) << animated;
        EXPECT_EQ(window->subviews().back(), sheet->view()) << animated;
    }
}

TEST_F(Controllers, RequestsDuringATransitionRunAfterIt) {
    auto a = shownRoot();
    auto b = recorder("B");
    a->presentViewController(b, true);
    a->dismissViewController(true);
    // The dismissal waits: nothing of it is heard before the presentation ended.
    EXPECT_EQ(take(), (Log{"B:load", "B:willAppear+", "A:willDisappear+"}));
    core::RunLoop::main().runFor(0.31);
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(take(), (Log{"B:didAppear", "A:didDisappear", "B:willDisappear+", "A:willAppear+"}));
    settle();
    EXPECT_EQ(take(), (Log{"B:didDisappear", "A:didAppear"}));
}

TEST_F(Controllers, DismissingAChainRemovesEverythingAboveThePresenter) {
    auto a = shownRoot();
    auto b = recorder("B");
    auto c = recorder("C");
    a->presentViewController(b, false);
    settle();
    b->presentViewController(c, false);
    settle();
    take();
    a->dismissViewController(true);
    settle();
    // B was covered already: only the top leaves visibly and the presenter comes back.
    EXPECT_EQ(take(), (Log{"C:willDisappear+", "A:willAppear+", "C:didDisappear", "A:didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentedViewController(), nullptr);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    EXPECT_EQ(b->view()->superview(), nullptr);
    EXPECT_EQ(c->view()->superview(), nullptr);
}

TEST_F(Controllers, APresentedControllerBecomesTheRootWithoutCallbacks) {
    auto a = shownRoot();
    auto s = recorder("S");
    a->presentViewController(s, false);
    settle();
    take();
    window->setRootViewController(s);
    settle();
    EXPECT_EQ(take(), Log{}) << "S stays on screen; A was covered already";
    EXPECT_EQ(window->rootViewController(), s);
    EXPECT_EQ(s->presentingViewController(), nullptr);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(s->view()->frame(), window->bounds());

    // Replacing a shown root sends it away with its callbacks.
    auto d = recorder("D");
    window->setRootViewController(d);
    settle();
    EXPECT_EQ(take(), (Log{"D:load", "D:willAppear", "S:willDisappear", "S:didDisappear", "D:didAppear"}));
    EXPECT_EQ(s->view()->superview(), nullptr);
}

TEST_F(Controllers, ChildrenInTheParentsViewFollowItsAppearance) {
    auto parent = recorder("P");
    auto shown = recorder("C");
    auto notInView = recorder("N");
    parent->addChildViewController(shown);
    parent->view()->addSubview(shown->view());
    shown->didMoveToParentViewController(parent.get());
    parent->addChildViewController(notInView);
    take();
    window->setRootViewController(parent);
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(take(), (Log{"P:willAppear", "C:willAppear", "P:didAppear", "C:didAppear"}));
    EXPECT_EQ(shown->parentViewController(), parent);
    shown->removeFromParentViewController();
    EXPECT_EQ(shown->parentViewController(), nullptr);
    EXPECT_EQ(parent->childViewControllers().size(), 1u);
}

TEST_F(Controllers, LayoutCallbacksSurroundEveryLayoutOfTheView) {
    auto a = shownRoot();
    log->clear();
    a->view()->setNeedsLayout();
    window->runLayoutPass();
    EXPECT_EQ(*log, (Log{"A:willLayout", "A:didLayout"}));
    log->clear();
    window->runLayoutPass();
    EXPECT_TRUE(log->empty()) << "no layout asked, none run";
}

TEST_F(Controllers, InterfaceTurnsOnlyWhereTheTopControllerAllows) {
    const struct {
        const char* what;
        gfx::Idiom idiom;
        unsigned mask;
        bool autorotates;
        InterfaceOrientation device;
        bool turns;
    } cases[] = {
        {"tablet, all", gfx::Idiom::Pad, ui::OrientationMask::All, true, InterfaceOrientation::LandscapeLeft,
         true},
        {"phone, portrait only", gfx::Idiom::Phone, ui::OrientationMask::Portrait, true,
         InterfaceOrientation::LandscapeLeft, false},
        {"no autorotation", gfx::Idiom::Pad, ui::OrientationMask::All, false,
         InterfaceOrientation::LandscapeRight, false},
        {"phone, landscape allowed", gfx::Idiom::Phone, ui::OrientationMask::AllButUpsideDown, true,
         InterfaceOrientation::LandscapeRight, true},
    };
    for (const auto& c : cases) {
        gfx::Screen::main().configure(c.idiom, 2);
        makeWindow();
        auto a = recorder("A");
        a->orientations = c.mask;
        a->autorotates = c.autorotates;
        window->setRootViewController(a);
        settle();
        take();
        const Rect portrait = window->bounds();
        window->deviceDidRotate(c.device);
        settle();
        if (!c.turns) {
            EXPECT_EQ(take(), Log{}) << c.what;
            EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait) << c.what;
            continue;
        }
        const std::string to = std::to_string(static_cast<int>(c.device));
        EXPECT_EQ(take(), (Log{"A:willRotate" + to, "A:willAnimateRotation", "A:didRotate1"})) << c.what;
        EXPECT_EQ(window->interfaceOrientation(), c.device) << c.what;
        EXPECT_EQ(a->boundsAtWillAnimate, Rect(0, 0, portrait.height(), portrait.width())) << c.what;
        // Turned about the window's centre, the view covers the portrait window exactly.
        const Rect f = a->view()->frame();
        EXPECT_NEAR(f.x(), 0, 1e-9) << c.what;
        EXPECT_NEAR(f.y(), 0, 1e-9) << c.what;
        EXPECT_NEAR(f.width(), portrait.width(), 1e-9) << c.what;
        EXPECT_NEAR(f.height(), portrait.height(), 1e-9) << c.what;
    }
}

// The interface follows the top screen's policy as soon as the top changes or its policy does:
// a viewer left in landscape turns the phone back to the portrait list, and a screen that turns
// with the device comes up in the device's orientation.
TEST_F(Controllers, TheInterfaceTurnsWithTheTopScreensPolicyWithoutWaitingForTheDevice) {
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
    makeWindow();
    auto list = recorder("A");
    list->orientations = ui::OrientationMask::Portrait;
    list->autorotates = false;
    window->setRootViewController(list);
    settle();

    // The device turns under the portrait list: nothing turns.
    window->deviceDidRotate(InterfaceOrientation::LandscapeRight);
    settle();
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait);

    // A viewer that turns comes up: the interface takes the device's orientation at once.
    auto viewer = recorder("B");
    viewer->orientations = ui::OrientationMask::AllButUpsideDown;
    list->presentViewController(viewer, true);
    settle();
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight);

    // Its policy changes to portrait only and it asks for a re-check: the interface turns back,
    // the device still on its side.
    viewer->orientations = ui::OrientationMask::Portrait;
    take();
    window->attemptRotationToDeviceOrientation();
    settle();
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(take(), (Log{"A:willRotate1", "B:willRotate1", "A:willAnimateRotation", "B:willAnimateRotation",
                           "A:didRotate3", "B:didRotate3"}));
    viewer->orientations = ui::OrientationMask::AllButUpsideDown;
    window->attemptRotationToDeviceOrientation();
    settle();
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::LandscapeRight);

    // The viewer is closed in landscape: the list below turns the phone back.
    list->dismissViewController(true);
    settle();
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(window->deviceOrientation(), InterfaceOrientation::LandscapeRight);
    const Rect f = list->view()->frame();
    EXPECT_NEAR(f.width(), window->bounds().width(), 1e-9);
    EXPECT_NEAR(f.height(), window->bounds().height(), 1e-9);
}

TEST_F(Controllers, WindowLevelsKeepAlertsAboveLaterViews) {
    auto a = shownRoot();
    window->showStatusBand();
    auto alert = ui::View::create(Rect(0, 0, 10, 10));
    auto popup = ui::View::create(Rect(0, 0, 10, 10));
    auto band = ui::View::create(Rect(0, 0, 10, 10));
    auto plain = ui::View::create(Rect(0, 0, 10, 10));
    window->addSubviewAtLevel(alert, ui::WindowLevel::Alert);
    window->addSubviewAtLevel(band, ui::WindowLevel::KeyboardBand);
    window->addSubviewAtLevel(popup, ui::WindowLevel::Popup);
    window->addSubview(plain);
    window->bringSubviewToFront(*plain);
    const auto& order = window->subviews();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0], a->view());
    EXPECT_EQ(order[1], plain);
    EXPECT_EQ(order[2], popup);
    EXPECT_EQ(order[3], band);
    EXPECT_EQ(order[4], alert);
    EXPECT_EQ(order[5], window->statusBar().view());
    EXPECT_EQ(window->levelOf(*plain), ui::WindowLevel::Normal);
}

TEST_F(Controllers, TopLayoutGuideFollowsTheStatusBand) {
    auto a = shownRoot();
    EXPECT_EQ(a->topLayoutGuideLength(), 20);
    window->statusBar().setHidden(true);
    EXPECT_EQ(a->topLayoutGuideLength(), 0);
    EXPECT_TRUE(window->statusBar().view()->isHidden());
}

} // namespace view_controller
} // namespace
