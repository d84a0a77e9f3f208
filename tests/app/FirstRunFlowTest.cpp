/*
 * Drives the real first-run page through its three uses: the welcome on a fresh start, the update
 * offer after an upgrade, and the install step after a restore. The first tests run a whole app in
 * AppHarness, and the later ones start a single sequence on a StackHarness and count its
 * completions. The page's maker, the reachability and the template host address are shared by the
 * process, so they are set before a sequence starts. Taps go to the page's button panel once the
 * page has settled.
 */
#include "AppScreenTestSupport.h"
#include "AppTestSupport.h"
#include "app/AppStartSequence.h"
#include "app/AppUpdateSequence.h"
#include "app/FirstRunButtonPanelView.h"
#include "app/FirstRunView.h"
#include "app/FirstRunViewController.h"
#include "app/FirstRunViewControllerOld.h"
#include "app/PasswordViewController.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/SettingsButton.h"
#include "platform/services/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "templates/core/DocumentPackage.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/packages/TemplateHost.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using apptest::AppHarness;
using apptest::StackHarness;

// Gives null when the screen is null, is of another class or has no first-run view yet, so a
// caller can assert on the panel alone.
std::shared_ptr<FirstRunButtonPanelView> panelOf(const std::shared_ptr<ui::ViewController>& screen) {
    const auto page = std::dynamic_pointer_cast<FirstRunViewController>(screen);
    return page && page->firstRunView() ? page->firstRunView()->buttonPanelView() : nullptr;
}

TEST(FirstRunFlow, AFreshStartShowsTheWelcomePageAndCreateLeadsToThePin) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Phone ? "phone" : "tablet");
        AppHarness app(idiom, "ru", AppHarness::FirstRunPage::Real);
        ASSERT_TRUE(app.waitForTop<FirstRunViewController>()) << "a fresh start shows the welcome page";
        const auto welcome = app.top();
        EXPECT_TRUE(welcome->navigationItem()->hidesBackButton()) << "no way back from the welcome";
        const auto panel = panelOf(welcome);
        ASSERT_TRUE(panel && panel->topButton());
        // Gives the page time to come to rest: a tap during its slide is not taken, as the double
        // tap test below shows.
        AppHarness::settle(0.5);
        app.user().tap(panel->topButton());
        AppHarness::settle();
        const auto pin = app.topAs<PasswordViewController>();
        ASSERT_TRUE(pin) << "create leads on to the PIN";
        EXPECT_EQ(pin->navigationController()->viewControllers().size(), 3u) << "start, welcome, PIN";
    }
}

TEST(FirstRunFlow, AFastDoubleTapOnCreateShowsOnePin) {
    const auto pins = [](const std::vector<std::shared_ptr<ui::ViewController>>& stack) {
        return std::count_if(stack.begin(), stack.end(), [](const auto& c) {
            return std::dynamic_pointer_cast<PasswordViewController>(c) != nullptr;
        });
    };
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Phone ? "phone" : "tablet");
        AppHarness app(idiom, "ru", AppHarness::FirstRunPage::Real);
        ASSERT_TRUE(app.waitForTop<FirstRunViewController>());
        AppHarness::settle(0.5);
        // With instant animations there would be no slide for the second tap to fall into.
        ui::Animator::main().setInstant(false); // real slides
        const auto welcome = app.top();
        const auto navigation = welcome->navigationController();
        const auto button = panelOf(welcome)->topButton();
        int taps = 0;
        // A second target beside the page's own: it counts the taps the button really takes, while
        // the host sends many more.
        button->addTarget([&taps] { ++taps; });
        // Worked out once, while the page is at rest, in window coordinates. The same spot is then
        // tapped whatever screen lies there, as a finger would do.
        const auto point = button->convertPointToView(button->bounds().center(), nullptr);
        // Seconds between the two taps: 0 sends them back to back, the others let the slide get
        // under way first.
        for (const double gap : {0.0, 0.05, 0.15}) {
            SCOPED_TRACE(gap);
            // The second tap lands while the PIN slides in.
            app.host().tap(point);
            AppHarness::settle(gap);
            app.host().tap(point);
            AppHarness::settle(1);
            const auto pin = app.topAs<PasswordViewController>();
            ASSERT_TRUE(pin);
            EXPECT_TRUE(pin->input().empty()) << "the second tap typed nothing";
            EXPECT_EQ(pins(navigation->viewControllers()), 1);
            // Back on the welcome page, a double tap while the page slides in is not taken.
            navigation->popViewController(true);
            // The two taps come about 0.05 and 0.1 seconds into the slide back; the longer settle
            // after them would let a wrongly opened PIN arrive and be seen.
            AppHarness::settle(0.05);
            app.host().tap(point);
            AppHarness::settle(0.05);
            app.host().tap(point);
            AppHarness::settle(1);
            EXPECT_TRUE(app.top() == welcome) << "still the welcome page";
            EXPECT_EQ(pins(navigation->viewControllers()), 0);
        }
        // Each gap sends four taps, two at rest and two during the slide back, and one of them
        // counts: 12 taps over three gaps give 3.
        EXPECT_EQ(taps, 3) << "one tap taken for each double tap on the page at rest";
        // The animator is shared, so instant mode is put back before the next harness is built.
        ui::Animator::main().setInstant(true);
    }
}

// An account made through the real welcome page.
void signUpThroughTheWelcomePage(AppHarness& app, const std::string& pin) {
    // A failed assertion here leaves this helper but not the calling test, which then fails at its
    // own next wait.
    ASSERT_TRUE(app.waitForTop<FirstRunViewController>());
    AppHarness::settle(0.5);
    app.user().tap(panelOf(app.top())->topButton());
    AppHarness::settle();
    ASSERT_TRUE(app.topAs<PasswordViewController>());
    // The PIN is entered twice and then the hint, and the documents screen follows.
    app.enter(pin);
    app.enter(pin);
    app.enter("hint");
    ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
}

TEST(FirstRunFlow, ASignInAfterAnUpgradeOffersThePackagesAndLaterGoesOn) {
    AppHarness app(gfx::Idiom::Phone, "ru", AppHarness::FirstRunPage::Real);
    signUpThroughTheWelcomePage(app, "1234");
    // The version an older release recorded.
    app.environment()->setLastRunAppVersion(std::string("1.3"));
    // The older version has to be recorded before the restart, as the offer is decided in the run
    // that follows.
    app.restart();
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    app.enter("1234");
    ASSERT_TRUE(app.waitForTop<FirstRunViewController>()) << "the update offer";
    const auto offer = app.top();
    EXPECT_EQ(offer->title(), LocalizedStringForKey("screens.update.1.title"));
    const auto panel = panelOf(offer);
    ASSERT_TRUE(panel && panel->bottomButton());
    AppHarness::settle(0.5);
    app.user().tap(panel->bottomButton());
    ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>()) << "later opens the documents";
    // Going on with "later" records the running version in place of 1.3, and this is what keeps
    // the offer from coming back at the next sign-in.
    EXPECT_EQ(app.environment()->lastRunAppVersion(),
              std::optional<std::string>(app.environment()->version()))
        << "the offer is not made again";
}

// The update offer on the real page, over a template host that has nothing: every install fails.
class UpdatePage : public ::testing::Test {
protected:
    // Sets up the page's maker and the host before the sequence starts, as it builds the page at
    // once. The host address is a folder that is never created, and reachability reports a
    // connection, so an install gets as far as the host and fails there. A fatal failure here
    // makes the framework skip the test body.
    void SetUp() override {
        FirstRunScreen::factory() = [] {
            return std::static_pointer_cast<FirstRunScreen>(FirstRunViewController::create());
        };
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
        templates::DocumentTemplateInstaller::Options options;
        options.hostBaseURL = "file://" + (stack.dataDirectory() / "no-host").string();
        manager = templates::DocumentPackageManager::create(options);
        AppUpdateSequence::performWithInitiator(stack.stackRoot(), manager, [this] { ++completions; });
        StackHarness::settle();
        step1 = std::dynamic_pointer_cast<FirstRunViewController>(stack.navigation()->topViewController());
        ASSERT_TRUE(step1);
        panel = panelOf(step1);
        ASSERT_TRUE(panel && panel->topButton() && panel->bottomButton());
    }
    // The harness empties the first-run slot at its end, after the run's last answers.
    void TearDown() override { services::Reachability::setShared(nullptr); }

    // Declared first and so destroyed last: the fixture drops its manager, page and panel while
    // the harness still stands.
    StackHarness stack;
    std::shared_ptr<templates::DocumentPackageManager> manager;
    std::shared_ptr<FirstRunViewController> step1;
    std::shared_ptr<FirstRunButtonPanelView> panel;
    int completions{0};
};

TEST_F(UpdatePage, LaterTappedOnThePageEndsTheOffer) {
    stack.user().tap(panel->bottomButton());
    StackHarness::settle();
    EXPECT_EQ(completions, 1);
    // The sequence reports its end but leaves the page on the stack; moving on is up to the
    // completion, which here only counts.
    EXPECT_EQ(stack.navigation()->topViewController(), step1);
}

TEST_F(UpdatePage, InstallShowsTheProgressRowAndAFailureBringsTheButtonsBack) {
    const std::string title = panel->topButton()->title();
    stack.user().tap(panel->topButton());
    // Checked straight after the tap, with no settling, since the failure soon takes the row away
    // again.
    EXPECT_TRUE(panel->progressCancelButton()) << "the progress row while it downloads";
    ASSERT_TRUE(AppHarness::waitFor([] { return ui::AlertBase::visibleAlert() != nullptr; }));
    AppHarness::dismissAlert();
    StackHarness::settle(1);
    // The button is asked for anew, as the panel swaps its content between the buttons and the
    // progress row.
    ASSERT_TRUE(panel->topButton()) << "the buttons are back";
    EXPECT_FALSE(panel->progressCancelButton());
    EXPECT_EQ(panel->topButton()->title(), title);
    // A failed install does not end the offer: the user may still try again or choose later.
    EXPECT_EQ(completions, 0);
}

// The install step after a restore, for the templates the restored documents lack, over a
// template host that has nothing.
TEST(RestoreInstallStep, AFailedInstallIsShownTheButtonsComeBackAndSkipGoesOn) {
    StackHarness stack;
    // Put back whatever way the test ends.
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        // A shared_ptr runs its deleter even for a null pointer, so this happens also when a
        // failed assertion returns early. Being declared after the harness, it runs before the
        // harness goes.
        templates::TemplateHost::setBaseURL("");
        services::Reachability::setShared(nullptr);
    });
    FirstRunScreen::factory() = [] {
        return std::static_pointer_cast<FirstRunScreen>(FirstRunViewController::create());
    };
    services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
    // Set before the manager is created: this one gets no options of its own, unlike the fixture's
    // manager.
    templates::TemplateHost::setBaseURL("file://" + (stack.dataDirectory() / "no-host").string());
    const auto manager = templates::DocumentPackageManager::create();
    int completions = 0;
    const auto sequence = AppStartSequence::create();
    sequence->performSyncInInstallTemplatesStepWithInitiator(
        stack.stackRoot(),
        manager->packageWithType(templates::DocumentPackage::kUkrainian)->documentTemplates(),
        [&] { ++completions; });
    StackHarness::settle();
    const auto step = stack.navigation()->topViewController();
    const auto panel = panelOf(step);
    ASSERT_TRUE(panel && panel->topButton() && panel->bottomButton());

    stack.user().tap(panel->topButton());
    EXPECT_TRUE(panel->progressCancelButton()) << "the progress row while it downloads";
    // A host folder that is not there is no fault of the internet connection: the refusal, and why.
    const auto failure = LocalizedStringForKey("screens.update.error.refused.message") + " " +
                         LocalizedStringForKey("screens.update.error.cause.missing");
    // Waits for this very message, so an alert with another cause does not pass.
    ASSERT_TRUE(AppHarness::waitFor([&] {
        const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
        return alert && alert->message() == failure;
    }));
    AppHarness::dismissAlert();
    StackHarness::settle(1);
    ASSERT_TRUE(panel->topButton()) << "the buttons are back for another try";
    EXPECT_FALSE(panel->progressCancelButton());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(stack.navigation()->topViewController(), step);
    EXPECT_FALSE(manager->packageWithType(templates::DocumentPackage::kUkrainian)->installed());

    // Skipping goes on to the documents without the templates.
    bool listMade = false;
    // Replaced only now, after the failed install, so the flag tells of the skip alone. What the
    // maker returns matters little, as long as it is a different screen from the step.
    DorvellaScreens::shared().makeDocumentsList = [&] {
        listMade = true;
        return std::static_pointer_cast<DorvellaViewController>(FirstRunViewControllerOld::create());
    };
    stack.user().tap(panel->bottomButton());
    StackHarness::settle();
    EXPECT_TRUE(listMade);
    EXPECT_NE(stack.navigation()->topViewController(), step);
}

} // namespace
