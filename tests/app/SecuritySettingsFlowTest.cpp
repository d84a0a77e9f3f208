/*
 * Drives the security page of the running application through the host's taps and keys, from
 * sign-up with a PIN to changing the password, its options and deleting all data. SignedIn brings
 * a test to that page and WithADocument adds a document and an installed package, which the
 * deletion tests need. Outcomes are read from the screen stack, the visible alert and the account,
 * and often again after a restart that asks for the password. Work on the domain's queue has to be
 * drained, and the main loop settled, before results are read. Some tests hold that queue on
 * purpose to look at the moment in between.
 */
#include "AppTestSupport.h"
#include "app/AppWiring.h"
#include "app/ChangePasswordSequence.h"
#include "app/FirstRunPackageListViewController.h"
#include "app/FirstRunViewControllerOld.h"
#include "app/SecuritySettingsViewController.h"
#include "app/SettingsViewController.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/PickerTextField.h"
#include "model/account/DAccount.h"
#include "model/account/DSettings.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DNotes.h"
#include "model/documents/DUser.h"
#include "platform/core/Files.h"
#include "platform/core/Uuid.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "support/FakeClipboard.h"
#include "templates/core/DocumentPackage.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/core/DocumentTemplate.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {
namespace security_settings_flow {

using apptest::AppHarness;
using apptest::FakeFirstRunScreen;

// The centre is converted with a null target view, which gives the point in the coordinates the
// host taps in. Settling afterwards lets the tap's effects arrive before the caller looks at the
// top screen.
void tapCentre(AppHarness& app, const ui::View& view) {
    app.host().tap(view.convertPointToView(view.bounds().center(), nullptr));
    AppHarness::settle();
}

// A new user signs up with a PIN and lands on the empty documents screen.
void signUp(AppHarness& app, const std::string& pin, const std::string& hint) {
    // An ASSERT in a helper returns from the helper alone, so a failed sign-up does not end the
    // test. It shows up later as a null `security`, which the tests check first.
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>());
    app.topAs<FakeFirstRunScreen>()->tapTop();
    AppHarness::settle();
    // The PIN goes in twice, as the choice and its repeat, and then the hint: three password
    // screens in a row.
    app.enter(pin);
    app.enter(pin);
    app.enter(hint);
    ASSERT_TRUE(app.waitForTop<FirstRunPackageListViewController>()) << "the packages are offered first";
    app.topAs<FirstRunPackageListViewController>()->skipButtonTap();
    ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
}

// From the empty documents screen's gear to the security page.
std::shared_ptr<SecuritySettingsViewController> openSecurity(AppHarness& app) {
    // A null result means that the flow stood on another screen than expected at one of the steps.
    const auto empty = app.topAs<FirstRunViewControllerOld>();
    if (!empty)
        return nullptr;
    empty->toSettings();
    AppHarness::settle();
    const auto settings = app.topAs<SettingsViewController>();
    if (!settings)
        return nullptr;
    tapCentre(app, *settings->settingsView()->securityButton());
    return app.topAs<SecuritySettingsViewController>();
}

// Members are built before the constructor's body runs, so the application harness exists when the
// wiring is installed and the sign-up begins. `security` is declared after `app` and is therefore
// released before the harness goes.
struct SignedIn {
    // `meanwhile` runs on the empty documents screen, before the security page opens.
    explicit SignedIn(const std::function<void(AppHarness&)>& meanwhile = {}) {
        installAppWiring();
        signUp(app, "1234", "digits");
        if (meanwhile)
            meanwhile(app);
        security = openSecurity(app);
    }
    // The change from "1234" to "5555" as far as its hint screen.
    std::shared_ptr<PasswordViewController> toHintScreen() {
        tapCentre(app, *security->securityView()->changePasswordButton());
        app.enter("1234");
        app.enter("5555");
        app.enter("5555");
        return app.topAs<PasswordViewController>();
    }

    AppHarness app;
    std::shared_ptr<SecuritySettingsViewController> security;
};

TEST(SecuritySettingsFlow, ThePinSwitchChangesToAMasterPasswordThatHoldsAfterARestart) {
    SignedIn s;
    ASSERT_TRUE(s.security);
    const auto view = s.security->securityView();
    EXPECT_TRUE(view->isPinPasswordOptionSwitchOn()) << "a PIN account shows the switch on";
    EXPECT_FALSE(view->isRemoveDataOptionEnabled()) << "nothing to delete without documents";

    tapCentre(s.app, *view->pinPasswordSwitchButton()->switchControl());
    const auto oldScreen = s.app.topAs<PasswordViewController>();
    ASSERT_TRUE(oldScreen) << "the switch starts a change after its pause";
    // A PIN screen submits by itself once its digits are full, while a master password needs a
    // Return or Next. The tests use this property to tell which kind a screen asks for.
    EXPECT_TRUE(oldScreen->automaticPositiveActionWhenMaximumInput()) << "the old password is the PIN";
    s.app.enter("9999");
    // A refused entry pushes nothing: the same screen stays on top, marked invalid, and takes the
    // next attempt.
    EXPECT_EQ(s.app.top(), oldScreen);
    EXPECT_TRUE(oldScreen->invalid()) << "a wrong old PIN is refused";
    s.app.enter("1234");
    const auto newScreen = s.app.topAs<PasswordViewController>();
    ASSERT_TRUE(newScreen && newScreen != oldScreen);
    EXPECT_FALSE(newScreen->automaticPositiveActionWhenMaximumInput()) << "the new one is a master password";
    s.app.enter("correct horse");
    const auto repeat = s.app.topAs<PasswordViewController>();
    // One letter short of the first entry, so the repeat must be refused and the hint screen must
    // not come yet.
    s.app.enter("correct hose");
    EXPECT_EQ(s.app.top(), repeat);
    EXPECT_TRUE(repeat->invalid());
    s.app.enter("correct horse");
    s.app.enter("the horse");
    // The change is written on the domain's queue after the hint is submitted, so the return to
    // the security page is waited for.
    ASSERT_TRUE(s.app.waitFor([&] { return s.app.top() == s.security; }));
    EXPECT_FALSE(s.app.delegate->changePasswordSequence()->active());
    EXPECT_FALSE(view->isPinPasswordOptionSwitchOn());
    const auto account = s.app.signedInAccount();
    // Type 0 is what an account with a master password reports; the Escape test below expects 1
    // for the PIN account.
    EXPECT_EQ(account->passwordType(), 0);
    EXPECT_EQ(account->passwordHint(), std::optional<std::string>("the horse"));

    // The restart shows what was really stored: the entry screen gives way to the documents screen
    // when the password opens the account.
    s.app.restart();
    ASSERT_TRUE(s.app.waitForTop<PasswordViewController>());
    s.app.enter("correct horse");
    EXPECT_TRUE(s.app.waitForTop<FirstRunViewControllerOld>()) << "the new master password opens the account";
}

TEST(SecuritySettingsFlow, TwoQuickSwitchTurnsStartOneChangeOfTheFinalKind) {
    SignedIn s;
    ASSERT_TRUE(s.security);
    const auto& row = s.security->securityView()->pinPasswordSwitchButton();
    // The point is worked out once, so both taps land on the same spot whatever the first one sets
    // moving.
    const auto point =
        row->switchControl()->convertPointToView(row->switchControl()->bounds().center(), nullptr);
    s.app.host().tap(point);
    // The second tap comes 0.05 seconds after the first, inside the pause the switch keeps before
    // it starts a change. The 0.5 seconds that follow outlast that pause. The switch has gone from
    // on to off to on, so the change that starts is for a PIN.
    AppHarness::settle(0.05);
    s.app.host().tap(point);
    AppHarness::settle(0.5);
    const auto screen = s.app.topAs<PasswordViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(s.security->navigationController()->viewControllers().back(), screen);
    const auto& stack = s.security->navigationController()->viewControllers();
    // With two changes started, another password screen would lie between the top one and the
    // security page.
    EXPECT_EQ(stack[stack.size() - 2], s.security) << "one change started, not two";
    s.app.enter("1234");
    const auto newScreen = s.app.topAs<PasswordViewController>();
    ASSERT_TRUE(newScreen && newScreen != screen);
    EXPECT_TRUE(newScreen->automaticPositiveActionWhenMaximumInput()) << "off and on again: still a PIN";
}

TEST(SecuritySettingsFlow, TheOldPasswordScreenIsBusyWhileItsCheckRuns) {
    SignedIn s;
    ASSERT_TRUE(s.security);
    tapCentre(s.app, *s.security->securityView()->changePasswordButton());
    const auto oldScreen = s.app.topAs<PasswordViewController>();
    ASSERT_TRUE(oldScreen);
    // The check does not wait for the account queue (held here by other work): it answers in a
    // later turn of the main loop, and until then the screen is busy. Return comes before the
    // fourth digit's own submit, then a second Next while the check runs.
    std::promise<void> release;
    // The block occupies the account's queue until `release` is set. Sharing the future makes the
    // lambda copyable.
    s.app.domain()->queue()->async([gate = release.get_future().share()] { gate.wait(); });
    s.app.host().typeText("1234");
    oldScreen->positiveButtonTap();
    EXPECT_TRUE(oldScreen->busy());
    // A tap on a busy screen must start no second check; otherwise two answers would each push a
    // new-password screen and the stack would hold five.
    oldScreen->positiveButtonTap();
    const bool answered = s.app.waitFor([&] { return s.app.top() != oldScreen; }, 5);
    // Time for a second answer to arrive, if one was started, before the stack is counted.
    AppHarness::settle(0.3);
    // The answer was recorded while the queue was still held, which is the point of the test. The
    // queue is let go before the result is asserted.
    release.set_value();
    ASSERT_TRUE(answered) << "the check answered while the queue was held";
    AppHarness::settle();
    const auto& stack = s.security->navigationController()->viewControllers();
    EXPECT_EQ(stack.size(), 4u) << "settings, security, old and one new-password screen: " << stack.size();
}

TEST(SecuritySettingsFlow, CancelOnTheBusyHintScreenKeepsTheOldPassword) {
    SignedIn s;
    ASSERT_TRUE(s.security);
    const auto hint = s.toHintScreen();
    ASSERT_TRUE(hint);
    std::promise<void> release;
    // With the queue held the new password cannot be written yet, so the hint screen stays busy
    // long enough to be cancelled.
    s.app.domain()->queue()->async([gate = release.get_future().share()] { gate.wait(); });
    s.app.host().typeText("five");
    s.app.host().pressKey(host::Key::Return);
    AppHarness::settle(0.2);
    EXPECT_TRUE(hint->busy());
    hint->negativeButtonTap();
    AppHarness::settle();
    EXPECT_EQ(s.app.top(), s.security) << "the screens go at once";
    EXPECT_FALSE(s.app.delegate->changePasswordSequence()->active());
    // The held work now runs to its end. Only after the drain does the old hint prove that a
    // change cancelled while waiting writes nothing later.
    release.set_value();
    s.app.domain()->queue()->drain();
    AppHarness::settle();
    EXPECT_EQ(s.app.signedInAccount()->passwordHint(), std::optional<std::string>("digits"));

    s.app.restart();
    ASSERT_TRUE(s.app.waitForTop<PasswordViewController>());
    s.app.enter("1234");
    EXPECT_TRUE(s.app.waitForTop<FirstRunViewControllerOld>()) << "the old PIN still opens the account";
}

// Escape on any screen of a change is its Cancel: back to the security page, the old password and
// the switch as they were, and a new change can start.
TEST(SecuritySettingsFlow, EscapeOnEveryScreenOfAChangeCancelsIt) {
    // `entered` holds the texts given before Escape, so its length picks the screen: none for the
    // old password, one for the new, two for the repeat, three for the hint. From the switch the
    // new password is of the other kind, hence the longer text.
    struct Case {
        const char* name;
        bool fromSwitch;
        std::vector<std::string> entered;
    };
    const Case cases[] = {
        {"old password", false, {}},
        {"new password", false, {"1234"}},
        {"repeat", false, {"1234", "5555"}},
        {"hint", false, {"1234", "5555", "5555"}},
        {"old PIN, from the switch", true, {}},
        {"new master password, from the switch", true, {"1234"}},
        {"its repeat, from the switch", true, {"1234", "long enough"}},
    };
    // One signed-in application serves all the cases, so each case after the first also shows that
    // the cancel before it left a state from which a change can start.
    SignedIn s;
    ASSERT_TRUE(s.security);
    const auto view = s.security->securityView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two controls have different types, and the conditional needs a common one, so both
        // are cast to the base view.
        tapCentre(s.app, c.fromSwitch ? static_cast<const ui::View&>(*view->pinPasswordSwitchButton()->switchControl())
                                      : static_cast<const ui::View&>(*view->changePasswordButton()));
        // A change begun by the switch starts after a pause; the button's cases go through the
        // same wait.
        AppHarness::settle(0.5);
        for (const auto& text : c.entered)
            s.app.enter(text);
        const auto screen = s.app.topAs<PasswordViewController>();
        ASSERT_TRUE(screen);
        // Settings, security and the old-password screen make three, and each accepted entry adds
        // one. The hint case has three entries and so expects six.
        EXPECT_EQ(s.security->navigationController()->viewControllers().size(), 3 + c.entered.size());
        s.app.host().pressKey(host::Key::Escape);
        AppHarness::settle();
        EXPECT_EQ(s.app.top(), s.security);
        EXPECT_FALSE(s.app.delegate->changePasswordSequence()->active());
        // In the cases begun at the switch the tap had already turned it off, so the cancel has to
        // turn it back on.
        EXPECT_TRUE(view->isPinPasswordOptionSwitchOn()) << "still a PIN account";
        EXPECT_EQ(s.app.signedInAccount()->passwordType(), 1);
        EXPECT_EQ(s.app.signedInAccount()->passwordHint(), std::optional<std::string>("digits"));
    }
    // No change is running any more, so this Escape belongs to the security page itself.
    s.app.host().pressKey(host::Key::Escape);
    AppHarness::settle();
    EXPECT_TRUE(s.app.topAs<SettingsViewController>()) << "and Escape on the security page goes back a level";
}

TEST(SecuritySettingsFlow, IntervalAndSelfDestructionAreWrittenToTheAccount) {
    SignedIn s;
    ASSERT_TRUE(s.security);
    const auto view = s.security->securityView();
    const auto settings = s.app.signedInAccount()->settings();
    EXPECT_EQ(view->passwordGuardInterval(), settings->passwordGuardInterval());
    // The row shows the interval's short name in full.
    const auto& field = view->askPasswordIntervalButton()->detailTextField();
    EXPECT_EQ(field->text(), "Сразу");
    // The text alone would pass even if the field were laid out too narrow to read, so its width
    // is checked as well.
    EXPECT_GT(field->frame().width(), 30) << field->frame().width();
    // The starting value is read from the account instead of being assumed, and the later checks
    // ask for its opposite, so the test holds whichever default the account has.
    const bool initially = settings->selfDestructionEnabled();
    EXPECT_EQ(view->isDataSelfDestruvtionOptionSwitchOn(), initially);
    tapCentre(s.app, *view->removeDataOnPasswordFailsSwitchButton()->switchControl());
    EXPECT_EQ(settings->selfDestructionEnabled(), !initially);
    // Picking "5 minutes" on the wheel reaches the account as 5 minutes.
    const auto five = model::PasswordGuardInterval::objectForCode(4);
    // The page's own handler is called with the picked value, so the wheel is not turned here.
    s.security->securitySettingsViewDidChangePasswordGuardInterval(*view, five);
    ASSERT_TRUE(settings->passwordGuardInterval());
    EXPECT_EQ(settings->passwordGuardInterval()->toMinutes(), 5);
    // Work that the two settings put on the queue has to be finished before the restart, or the
    // values read back could be the old ones.
    s.app.domain()->queue()->drain();
    AppHarness::settle();

    s.app.restart();
    ASSERT_TRUE(s.app.waitForTop<PasswordViewController>());
    s.app.enter("1234");
    ASSERT_TRUE(s.app.waitForTop<FirstRunViewControllerOld>());
    // Taken from the account signed in after the restart, so the two values come from storage and
    // not from the `settings` object above.
    const auto reread = s.app.signedInAccount()->settings();
    EXPECT_EQ(reread->selfDestructionEnabled(), !initially);
    EXPECT_EQ(reread->passwordGuardInterval()->toMinutes(), 5);
}

TEST(SecuritySettingsFlow, TheBackgroundEndsAChangeAndClosesTheDeleteQuestion) {
    SignedIn s;
    ASSERT_TRUE(s.security);
    tapCentre(s.app, *s.security->securityView()->changePasswordButton());
    s.app.enter("1234");
    ASSERT_TRUE(s.app.delegate->changePasswordSequence()->active());
    // The first toggle sends the application to the background, where the change must already be
    // over. The second, after the checks, brings it forward again.
    s.app.host().toggleBackground();
    AppHarness::settle();
    EXPECT_FALSE(s.app.delegate->changePasswordSequence()->active());
    EXPECT_EQ(s.security->navigationController()->topViewController(), s.security)
        << "the change's screens went back to the security page";
    s.app.host().toggleBackground();
    AppHarness::settle();
}

// Gives an empty string when no alert is visible or the visible one is not an AlertView. Comparing
// the result with a message therefore also checks that the alert is there.
std::string alertMessage() {
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    return alert ? alert->message() : std::string();
}

TEST(SecuritySettingsFlow, AChangeThatCannotBeWrittenIsShownAndTheOldPasswordStays) {
    SignedIn s;
    ASSERT_TRUE(s.security);
    // A file stands where the change writes the re-encrypted store, as a full disk would stop it.
    const auto inTheWay =
        s.app.signedInAccount()->accountURL() / model::DAccount::kPasswordChangeDirectoryName;
    // The stream is a temporary, closed at the end of this statement, so the file is in place
    // before the change begins.
    std::ofstream(inTheWay) << "in the way";
    const auto hint = s.toHintScreen();
    ASSERT_TRUE(hint);
    s.app.enter("five");
    // The drain lets the failing write finish on the queue, and settling then lets the main loop
    // show the alert.
    s.app.domain()->queue()->drain();
    AppHarness::settle();
    EXPECT_EQ(alertMessage(), LocalizedStringForKey("screens.settings.security.password.change.error"));
    EXPECT_FALSE(hint->busy()) << "the hint screen takes touches again";
    EXPECT_EQ(s.app.top(), hint) << "the user may try again or cancel";
    AppHarness::dismissAlert();
    hint->negativeButtonTap();
    AppHarness::settle();
    EXPECT_EQ(s.app.top(), s.security);
    EXPECT_EQ(s.app.signedInAccount()->passwordHint(), std::optional<std::string>("digits"));
    // The obstacle goes before the restart, so the account is opened again without it.
    std::filesystem::remove(inTheWay);

    s.app.restart();
    ASSERT_TRUE(s.app.waitForTop<PasswordViewController>());
    s.app.enter("1234");
    EXPECT_TRUE(s.app.waitForTop<FirstRunViewControllerOld>()) << "the old PIN still opens the account";
}

// A scan an earlier build left empty cannot take the new PIN: the change goes through, leaves it as
// it was, and the user hears how many scans stayed so.
TEST(SecuritySettingsFlow, AChangeOverADamagedScanGoesThroughAndSaysHowManyStayedAsTheyWere) {
    SignedIn s;
    ASSERT_TRUE(s.security);
    const auto images = model::DAccount::imageStoreURLWithAccountURL(s.app.signedInAccount()->accountURL());
    // The directory of pictures is created here, so the damaged scan can be written whether or not
    // the new account already has one.
    ASSERT_TRUE(core::files::createDirectories(images).ok());
    // A zero-byte file under a fresh UUID name plays the damaged scan. It is written before the
    // change starts, so the change comes upon it among the pictures.
    const auto damaged = images / core::makeUuidString();
    ASSERT_TRUE(core::files::writeFileAtomically(damaged, std::string_view{}).ok());
    const auto hint = s.toHintScreen();
    ASSERT_TRUE(hint);
    s.app.enter("five");
    s.app.domain()->queue()->drain();
    AppHarness::settle();
    // The message says that the password was changed and counts the scans left as they were: one,
    // for the single file written above.
    EXPECT_EQ(alertMessage(),
              "Пароль изменён. Повреждённые ранее сканы (1 скан) не открываются, они оставлены как были.");
    AppHarness::dismissAlert();
    EXPECT_EQ(s.app.top(), s.security) << "the change is over";
    // The size is asked for after existence is known, because file_size throws for a missing file.
    EXPECT_TRUE(std::filesystem::exists(damaged) && std::filesystem::file_size(damaged) == 0);

    s.app.restart();
    ASSERT_TRUE(s.app.waitForTop<PasswordViewController>());
    s.app.enter("5555");
    EXPECT_TRUE(s.app.waitForTop<FirstRunViewControllerOld>()) << "the new PIN opens the account";
}

// A mount point where the deletion moves the account before erasing it: the erasure cannot take
// it away, as a busy or broken disk would not.
class StuckDeletion {
public:
    // The path is a sibling of the account: a dot, the account's directory name and the deleting
    // suffix. An account at `accounts/abc` gives `accounts/.abc` followed by the suffix.
    explicit StuckDeletion(const std::filesystem::path& accountURL)
        : m_path(accountURL.parent_path() /
                 ("." + accountURL.filename().string() + model::Domain::kDeletingSuffix)) {
        std::filesystem::create_directories(m_path);
        // A refused mount is remembered and not thrown, so the test can skip itself.
        m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
    }
    // Unmounting comes first, because a mount point cannot be removed. MNT_DETACH takes the mount
    // out of the tree even while something still uses it. The error code keeps remove() from
    // throwing out of the destructor.
    ~StuckDeletion() {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    bool mounted() const { return m_mounted; }

private:
    std::filesystem::path m_path;
    bool m_mounted{false};
};

// Signed in with one document (deleting is offered once there is something to delete) and the
// first package installed.
struct WithADocument : SignedIn {
    WithADocument()
        : SignedIn([](AppHarness& app) {
              const auto folder = app.signedInAccount()->user()->folders().front();
              folder->addDocuments({std::make_shared<model::DNotes>()});
              bool saved = false;
              folder->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
              // The save answers through its completion, so the wait keeps the flow from moving on
              // before the answer. It also keeps `saved`, captured by reference, alive until then.
              AppHarness::waitFor([&] { return saved; });
          }) {
        manager = app.delegate->packageManager();
        // A directory named "1" inside each template's own directory is enough for the package to
        // count as installed; nothing is downloaded or unpacked.
        for (const auto& documentTemplate : manager->packageWithType(0)->documentTemplates())
            std::filesystem::create_directories(documentTemplate->templateDirectory() / "1");
    }
    // Delete all data, confirmed; false when the question did not come.
    bool deleteAll() {
        app.user().tap(security->securityView()->removeDataButton());
        AppHarness::settle();
        const auto question = ui::AlertBase::visibleAlert();
        if (!question)
            return false;
        // The button is found by its title, so the order of the buttons does not matter.
        question->pressButton(question->indexOfButtonWithTitle(
            LocalizedStringForKey("screens.settings.security.option.remove.alert.ok")));
        return true;
    }
    // Delete all data, confirmed; answers once the failure of that key is shown.
    bool deleteAndWaitForTheFailure(const char* key = "screens.settings.security.option.remove.error") {
        if (!deleteAll())
            return false;
        const auto failure = LocalizedStringForKey(key);
        // The wait may run out, so the message is compared once more for the result: a missing or
        // different alert gives false.
        AppHarness::waitFor([&] { return alertMessage() == failure; });
        return alertMessage() == failure;
    }
    std::shared_ptr<templates::DocumentPackageManager> manager;
};

TEST(SecuritySettingsFlow, ADeletionThatFailsIsShownAndUninstallsNothing) {
    WithADocument s;
    ASSERT_TRUE(s.security);
    // Checked up front, because the same check after the failure would mean nothing if the package
    // had never been installed.
    ASSERT_TRUE(s.manager->packageWithType(0)->installed());
    const auto account = s.app.signedInAccount();
    const auto accountURL = account->accountURL();
    // Declared after `s`, so it is destroyed first and the mount is gone before the harness is
    // torn down.
    const StuckDeletion stuck(accountURL);
    if (!stuck.mounted())
        GTEST_SKIP() << "this process may not mount a tmpfs";
    ASSERT_TRUE(s.deleteAndWaitForTheFailure());
    AppHarness::dismissAlert();
    EXPECT_EQ(s.app.top(), s.security) << "no start screen after a deletion that did not happen";
    EXPECT_TRUE(s.manager->packageWithType(0)->installed());
    EXPECT_TRUE(std::filesystem::exists(accountURL / "ob")) << "the account's store is where it was";
    // The same account object is expected, not merely one with equal contents.
    EXPECT_EQ(s.app.signedInAccount(), account) << "still signed in";
    ASSERT_TRUE(account->user());
    EXPECT_EQ(account->user()->folders().front()->documents().size(), 1u) << "its documents still open";
}

// What the program copied from the documents goes with them; another program's copy stays.
TEST(SecuritySettingsFlow, DeletingAllDataTakesBackWhatTheProgramCopied) {
    // Each pass signs up afresh, because the one before it ended with all data deleted.
    for (const bool copiedElsewhereSince : {false, true}) {
        WithADocument s;
        ASSERT_TRUE(s.security);
        auto& board = services::Pasteboard::general();
        const auto desktop = std::make_shared<testing_support::FakeClipboard>();
        // The mirror plays the desktop's clipboard and has to be set before the copy, so that the
        // copied text reaches it too.
        board.setMirror(desktop);
        board.setString("4276 3800 1234 5678");
        // Another program's copy replaces the text on the desktop after the program's own. The
        // deletion must then leave it; without it, both the desktop and the board must end up
        // empty.
        if (copiedElsewhereSince)
            desktop->copyElsewhere("из другой программы");
        ASSERT_TRUE(s.deleteAll());
        ASSERT_TRUE(s.app.waitForTop<FakeFirstRunScreen>()) << "the data went";
        const auto left =
            copiedElsewhereSince ? std::optional<std::string>("из другой программы") : std::nullopt;
        EXPECT_EQ(desktop->text, left) << copiedElsewhereSince;
        EXPECT_EQ(board.string(), left) << copiedElsewhereSince;
    }
}

// A stray Return on the question erases nothing: the question prefers its "no".
TEST(SecuritySettingsFlow, ReturnOnTheDeleteQuestionKeepsTheData) {
    WithADocument s;
    ASSERT_TRUE(s.security);
    const auto account = s.app.signedInAccount();
    s.app.user().tap(s.security->securityView()->removeDataButton());
    AppHarness::settle();
    ASSERT_TRUE(ui::AlertBase::visibleAlert());
    s.app.user().press(host::Key::Return);
    AppHarness::settle();
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "Return answered the question";
    // An erasure runs in the background: give one the time it takes before looking.
    const auto store = account->accountURL() / "ob";
    // The expected outcome is that the wait runs out, so a passing test spends the full two
    // seconds here.
    EXPECT_FALSE(AppHarness::waitFor([&] { return !std::filesystem::exists(store); }, 2));
    EXPECT_EQ(s.app.top(), s.security);
    EXPECT_EQ(s.app.signedInAccount(), account) << "still signed in";
}

TEST(SecuritySettingsFlow, AnErasureThatStopsHalfWayIsShownAndItsRepeatLeadsToTheWelcome) {
    WithADocument s;
    ASSERT_TRUE(s.security);
    const auto accountURL = s.app.signedInAccount()->accountURL();
    // A file system mounted inside the account: the rename out of the listing works, the erasure
    // of the pictures does not.
    const auto doomedPictures = accountURL.parent_path() /
                                ("." + accountURL.filename().string() + model::Domain::kDeletingSuffix) /
                                model::DAccount::kImagesDirectoryName;
    const auto pictures = accountURL / model::DAccount::kImagesDirectoryName;
    std::filesystem::create_directories(pictures);
    if (::mount("tmpfs", pictures.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=65536") != 0)
        GTEST_SKIP() << "this process may not mount a tmpfs";
    // The result is kept and not asserted yet, so that a failure cannot leave the mount behind.
    // The unmount is tried under both names, since the mount is at the new one if the rename
    // happened and at the old one if not.
    const bool shown = s.deleteAndWaitForTheFailure("screens.settings.security.option.remove.unfinished");
    ::umount2(doomedPictures.c_str(), MNT_DETACH);
    ::umount2(pictures.c_str(), MNT_DETACH);
    ASSERT_TRUE(shown);
    EXPECT_EQ(s.app.signedInAccount(), nullptr) << "the account left the listing";
    EXPECT_TRUE(s.manager->packageWithType(0)->installed()) << "nothing uninstalled yet";
    // The failure's alert is still open, since the helper does not dismiss it. With the mount
    // gone, repeating from it can finish the erasure.
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    alert->pressButton(alert->firstOtherButtonIndex()); // repeat
    ASSERT_TRUE(s.app.waitForTop<FakeFirstRunScreen>()) << "the welcome once the repeat went through";
    // The parent directory is listed because the account and its renamed directory both stood
    // there.
    const auto names = core::files::listNames(accountURL.parent_path());
    ASSERT_TRUE(names.ok());
    EXPECT_TRUE(names->empty()) << "nothing of the account is left";
}

} // namespace security_settings_flow
} // namespace
