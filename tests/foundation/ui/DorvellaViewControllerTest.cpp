/*
 * Runs the base screen controller in a navigation stack inside a window, once as a phone and once
 * as a tablet. The hooks of the shared DorvellaScreens are replaced by lambdas that make recording
 * screens, so closings, restarts and reloads end up as lines in one log. A test calls a
 * controller, lets the main run loop finish transitions and timers, and then checks what is
 * presented, what the stack holds and what was logged. Where the idioms behave differently, pad()
 * picks the expected result.
 */
#include "foundation/ui/DorvellaViewController.h"

#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/Window.h"
#include "support/ui/HostHarness.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class Screen : public DorvellaViewController {
public:
    std::string name;
    // Shared with the fixture, and dereferenced by didClose(), so it must be set before the screen
    // can close; the fixture's screen() sees to that.
    std::shared_ptr<Log> log;
    bool asksPassword{true};
    void didClose() override { log->push_back(name + ":closed"); }
    bool shouldAskPasswordOnResume() const override { return asksPassword; }
};

class BaseScreen : public ::testing::TestWithParam<gfx::Idiom> {
protected:
    void SetUp() override {
        Environment::setSharedEnvironment(nullptr);
        window = platform.window();
        auto& screens = DorvellaScreens::shared();
        // Starts from empty hooks, so nothing set by an earlier test is still called.
        screens = {};
        // Keeps the screen it makes, so tests can press its buttons. The delegate passed in is
        // ignored, which is why tests call the settings callbacks on a themselves.
        screens.makeSettings = [this](std::weak_ptr<SettingsViewControllerDelegate>) {
            return settings = screen("S");
        };
        screens.makeResumeScreen = [this] { return screen("R"); };
        screens.makeDocumentsList = [this] { return list = screen("L"); };
        // Logs who started the sequence: S for the settings screen, A for the root screen, a
        // question mark for any other.
        screens.performStartSequence = [this](const std::shared_ptr<ui::ViewController>& initiator, bool) {
            log->push_back(std::string("start from ") + (initiator == settings ? "S"
                                                         : initiator == a      ? "A"
                                                                               : "?"));
        };
        // Answers true just for the screen a test has put in reloadable. That pointer is null by
        // default, and no screen's address equals it, so normally nothing counts as the documents
        // list.
        screens.reloadIfDocumentsList = [this](ui::ViewController& c) {
            if (&c != reloadable)
                return false;
            log->push_back("reload");
            return true;
        };
        a = screen("A");
        root = DorvellaNavigationController::create(a);
        window->setRootViewController(root);
        settle();
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are dropped before it is destroyed.
        DorvellaScreens::shared() = {};
        window.reset();
    }

    std::shared_ptr<Screen> screen(const std::string& name) {
        auto s = ui::make<Screen>();
        s->name = name;
        s->log = log;
        return s;
    }
    // One second of run loop lets animated transitions end; state read sooner could belong to a
    // transition still under way.
    static void settle() { core::RunLoop::main().runFor(1); }
    bool pad() const { return GetParam() == gfx::Idiom::Pad; }

    std::shared_ptr<Log> log{std::make_shared<Log>()};
    dvtest::HostHarness platform{{GetParam()}};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Screen> a, settings, list;
    std::shared_ptr<DorvellaNavigationController> root;
    ui::ViewController* reloadable{nullptr};
};

TEST_P(BaseScreen, SettingsDoneClosesTheSheetAndTheBlur) {
    a->toSettings();
    settle();
    ASSERT_TRUE(settings);
    const auto stack = settings->navigationController();
    ASSERT_TRUE(stack);
    EXPECT_EQ(root->presentedViewController(), stack);
    EXPECT_EQ(stack->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
    EXPECT_EQ(a->isContainBlurView(), pad()) << "the presenter is blurred on the tablet only";
    const auto& done = settings->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(done.size(), 1u);
    done.front()->performAction();
    settle();
    EXPECT_EQ(*log, (Log{"S:closed"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(a->isContainBlurView());
}

TEST_P(BaseScreen, DeletingAllDataRestartsTheFirstRun) {
    a->toSettings();
    settle();
    const auto stack = settings->navigationController();
    // Stands for the settings screen's report. The tablet closes the sheet and restarts from A,
    // still under the old root; the phone makes the settings stack the window's root and restarts
    // from S. The exact log also shows that the settings screen was not told it closed.
    a->settingsViewControllerDidDeleteAllData(settings);
    settle();
    if (pad()) {
        EXPECT_EQ(window->rootViewController(), root);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(*log, (Log{"start from A"}));
    } else {
        EXPECT_EQ(window->rootViewController(), stack) << "the settings stack becomes the whole window";
        EXPECT_EQ(stack->presentingViewController(), nullptr);
        EXPECT_EQ(*log, (Log{"start from S"}));
    }
}

TEST_P(BaseScreen, RestoringShowsTheDocuments) {
    a->toSettings();
    settle();
    const auto stack = settings->navigationController();
    // The list goes on whichever stack remains: on the tablet above A once the sheet is gone, on
    // the phone above the settings screen.
    a->settingsViewControllerDidRestorefromBackup(settings);
    settle();
    if (pad()) {
        EXPECT_EQ(root->presentedViewController(), nullptr);
        ASSERT_EQ(root->viewControllers().size(), 2u);
        EXPECT_EQ(root->viewControllers().back(), list);
        EXPECT_FALSE(a->isContainBlurView());
    } else {
        EXPECT_EQ(window->rootViewController(), stack);
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_EQ(stack->viewControllers().back(), list);
    }
}

TEST_P(BaseScreen, RestoringOnTheDocumentsListReloadsIt) {
    if (!pad())
        GTEST_SKIP() << "the phone always shows the list on the settings stack";
    // Makes A count as the documents list, so the reload hook accepts it and no second list is
    // pushed; the stack stays at one screen.
    reloadable = a.get();
    a->toSettings();
    settle();
    a->settingsViewControllerDidRestorefromBackup(settings);
    settle();
    EXPECT_EQ(*log, (Log{"reload"}));
    EXPECT_EQ(root->viewControllers().size(), 1u);
}

TEST_P(BaseScreen, BackgroundCoversTheScreenUnlessItSaysNo) {
    a->didEnterIntoBackground();
    settle();
    const auto cover = root->presentedViewController();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(std::dynamic_pointer_cast<DorvellaNavigationController>(cover));
    // Dismissing through the presenter takes an ordinary sheet down, as the next test does with
    // its own; the cover has to withstand it.
    root->dismissViewController(false);
    settle();
    EXPECT_EQ(root->presentedViewController(), cover) << "the covered screens cannot take the cover away";
    cover->dismissViewController(false);
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr) << "it goes by its own dismissal";

    a->asksPassword = false;
    a->didEnterIntoBackground();
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// The program goes away while a sheet closes (its save ended a moment before): its screen is
// still the top one, but the cover must stand over what stays, not over the leaving sheet, where it
// would never show.
TEST_P(BaseScreen, TheCoverShowsOverWhatStaysWhenTheTopSheetIsClosing) {
    const auto editor = screen("E");
    const auto sheet = DorvellaNavigationController::create(editor);
    root->presentViewController(sheet, false);
    settle();
    ASSERT_EQ(root->presentedViewController(), sheet);
    root->dismissViewController(true); // animated: the sheet is still there when the program goes
    // There is no settle() after the dismissal on purpose: it would finish the closing, and the
    // editor would no longer be on a leaving sheet.
    editor->didEnterIntoBackground();
    settle();
    EXPECT_EQ(sheet->presentingViewController(), nullptr) << "the sheet went";
    const auto cover = root->presentedViewController();
    ASSERT_TRUE(cover) << "the cover stands over the screens";
    // Being presented is not enough; the cover's view must also be in a window to hide anything.
    EXPECT_TRUE(cover->view()->window());
    cover->dismissViewController(false);
    settle();
}

TEST_P(BaseScreen, PoppedScreenIsClosedAndFlagsFollowAppearance) {
    auto b = screen("B");
    root->pushViewController(b, true);
    settle();
    // B has just appeared for the first time. A did so in SetUp, so its flag is already down, and
    // it counts as disappearing until the pop brings it back.
    EXPECT_TRUE(b->willAppearFirstTime());
    EXPECT_FALSE(a->willAppearFirstTime());
    EXPECT_TRUE(a->willDisappear());
    root->popViewController(true);
    settle();
    EXPECT_EQ(*log, (Log{"B:closed"})) << "a popped screen has no parent by its did-disappear";
    EXPECT_FALSE(a->willDisappear());
}

TEST_P(BaseScreen, OrientationPolicyByIdiom) {
    EXPECT_EQ(a->shouldAutorotate(), pad());
    EXPECT_EQ(root->supportedInterfaceOrientations(),
              pad() ? ui::OrientationMask::AllButUpsideDown : ui::OrientationMask::Portrait);
    // A plain screen on top of a program stack turns on the tablet only.
    root->pushViewController(ui::ViewController::create(), false);
    settle();
    EXPECT_EQ(root->shouldAutorotate(), pad());
    EXPECT_EQ(root->supportedInterfaceOrientations(),
              pad() ? ui::OrientationMask::AllButUpsideDown : ui::OrientationMask::Portrait);
}

TEST_P(BaseScreen, CompletionMessageWaitsThenShowsTheMessageAlone) {
    a->showProgressHUDWithText("Сохранение");
    const auto hud = a->progressHUD();
    EXPECT_EQ(hud->mode(), ui::ProgressOverlayMode::Indeterminate);
    a->showCompleteProgressHUDWithMessage("Готово");
    // The message comes up between 0.6 and 0.8 seconds after the call. Before that the label is
    // blank, and after 2 more seconds the overlay has hidden by itself.
    core::RunLoop::main().runFor(0.6);
    EXPECT_EQ(hud->labelText(), "");
    core::RunLoop::main().runFor(0.2);
    EXPECT_EQ(hud->mode(), ui::ProgressOverlayMode::Text);
    EXPECT_EQ(hud->labelText(), "Готово");
    EXPECT_EQ(hud->detailsLabelText(), "");
    core::RunLoop::main().runFor(2);
    EXPECT_FALSE(hud->isShown());

    a->hideProgressHUD();
    EXPECT_FALSE(a->hasProgressHUD());
    a->showProgressHUDWithText("Снова");
    EXPECT_NE(a->progressHUD(), hud) << "a fresh overlay";
    EXPECT_EQ(a->progressHUD()->minSize(), (gfx::Size{120, 120}));
}

// The overlay takes itself off the screen when it hides; every later use puts it back, so each
// piece of work shows its activity and its outcome, the second as the first.
TEST_P(BaseScreen, EveryUseShowsTheOverlayAgainAfterItHid) {
    // Searches A's view tree anew on each call instead of keeping a pointer, so it finds whichever
    // overlay is in use. The result is empty both when the overlay was removed and when it is
    // merely hidden.
    const auto shownOverlay = [this] {
        for (const auto& overlay : dvtest::ViewFinder(*a).allOfClass<ui::ProgressOverlay>())
            if (overlay->isShown())
                return overlay;
        return std::shared_ptr<ui::ProgressOverlay>();
    };
    for (int use = 1; use <= 3; ++use) {
        a->showProgressHUD();
        core::RunLoop::main().runFor(0.4);
        const auto working = shownOverlay();
        ASSERT_TRUE(working) << "use " << use << ": the activity";
        EXPECT_EQ(working->mode(), ui::ProgressOverlayMode::Indeterminate) << "use " << use;
        a->showCompleteProgressHUDWithMessage("Готово");
        // Long enough for the delayed message to replace the activity, and short enough that it
        // has not hidden yet.
        core::RunLoop::main().runFor(0.8);
        const auto done = shownOverlay();
        ASSERT_TRUE(done) << "use " << use << ": the outcome";
        EXPECT_EQ(done->labelText(), "Готово") << "use " << use;
        core::RunLoop::main().runFor(3);
        EXPECT_FALSE(shownOverlay()) << "use " << use << ": gone";
    }
}

// A failure is read at leisure: the overlay goes and the alert stays until its button is pressed.
TEST_P(BaseScreen, AFailureAlertStaysUntilClosed) {
    a->showProgressHUD();
    settle();
    const auto shown = a->showFailureAlert("Не удалось сохранить");
    // Far longer than a completion message lasts, so an alert that closed on a timer would be gone
    // by now.
    core::RunLoop::main().runFor(30);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert, shown);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "Не удалось сохранить");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    // Checks for any overlay in the tree, shown or not: the failure removes it rather than hiding
    // it.
    EXPECT_TRUE(dvtest::ViewFinder(*a).allOfClass<ui::ProgressOverlay>().empty());
    alert->pressButton(0);
    settle();
    EXPECT_FALSE(ui::AlertBase::visibleAlert());
}

// Runs every test above twice, index 0 as the phone and 1 as the tablet; the reload test skips
// itself on the phone.
INSTANTIATE_TEST_SUITE_P(Idioms, BaseScreen, ::testing::Values(gfx::Idiom::Phone, gfx::Idiom::Pad));

} // namespace
