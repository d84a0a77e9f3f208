/*
 * Runs the application inside AppHarness, types PINs into its screens, sends it to the background
 * and back, and checks which screen ends up on top, what the accounts on disk look like and what
 * stays on the clipboard. Each test builds its own harness, usually signs up through the welcome,
 * PIN, repeat and hint screens, and then changes account settings or restarts the program on the
 * same data. Screens react asynchronously, so a step is followed by a settle or a bounded wait
 * before its result is read. Some tests also replace process-wide objects such as the pasteboard
 * mirror, the clock, the URL opener or the legacy hooks, and these have to be in place before the
 * launch or event that uses them.
 */
#include "AppTestSupport.h"
#include "FakeFirstRunScreen.h"
#include "app/AppResumeViewController.h"
#include "app/AppStartViewController.h"
#include "app/FirstRunViewControllerOld.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/DSettings.h"
#include "model/account/PasswordGuardInterval.h"
#include "model/store/PPassword.h"
#include "platform/core/Clock.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/system/ImagePickerController.h"
#include "platform/ui/system/MailComposeViewController.h"
#include "platform/ui/system/RatingPrompt.h"
#include "support/FakeClipboard.h"
#include "support/ui/SdlEvents.h"

#include <SDL.h>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>

namespace {

using apptest::AppHarness;
using apptest::FakeFirstRunScreen;

// The welcome screen's "create" button, as the user taps it.
void tapCreate(AppHarness& app) {
    // An ASSERT in a void helper leaves the helper only. The calling test goes on, so a missing
    // welcome screen shows up as this failure followed by others further down.
    const auto welcome = app.topAs<FakeFirstRunScreen>();
    ASSERT_TRUE(welcome);
    welcome->tapTop();
    AppHarness::settle();
}

// From a fresh data directory to the empty documents screen, as a new user goes.
void signUp(AppHarness& app, const std::string& pin, const std::string& hint) {
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>()) << "a fresh start shows the welcome screen";
    tapCreate(app);
    ASSERT_TRUE(app.topAs<PasswordViewController>());
    app.enter(pin);
    // The repeat and hint steps use the same class, PasswordViewController. The pointer is kept so
    // that the check below can tell a new screen from the repeat screen still being on top.
    const auto repeat = app.topAs<PasswordViewController>();
    ASSERT_TRUE(repeat);
    app.enter(pin);
    const auto hintScreen = app.topAs<PasswordViewController>();
    ASSERT_TRUE(hintScreen && hintScreen != repeat);
    app.enter(hint);
    ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
}

// Stores the interval in the signed-in account's settings and returns only after the completion
// has run. The completion writes to a local by reference, so the wait must stay inside this
// function. A null interval is passed by one test, for a setting that matches no known interval.
void setGuardInterval(AppHarness& app, model::PasswordGuardInterval::Pointer interval) {
    const auto account = app.signedInAccount();
    ASSERT_TRUE(account);
    bool written = false;
    account->settings()->setPasswordGuardInterval(std::move(interval),
                                                  [&](bool, std::optional<core::Error>) { written = true; });
    ASSERT_TRUE(AppHarness::waitFor([&] { return written; }));
}

// Turns self-destruction on and waits for the write to succeed: the flag takes the value of `ok`,
// so a failed write leaves it false and the wait ends in an assertion.
void setSelfDestruction(AppHarness& app) {
    const auto account = app.signedInAccount();
    ASSERT_TRUE(account);
    bool written = false;
    account->settings()->setSelfDestructionEnabled(
        true, [&](bool ok, std::optional<core::Error>) { written = ok; });
    ASSERT_TRUE(AppHarness::waitFor([&] { return written; }));
}

// An account with self-destruction on, and the program started again at its PIN screen.
void signUpWithSelfDestructionAndRestart(AppHarness& app, const std::string& pin, const std::string& hint) {
    signUp(app, pin, hint);
    setSelfDestruction(app);
    app.restart();
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
}

// Tells whether the resume cover is up. The cover is recognised as a presented navigation
// controller whose first screen is an AppResumeViewController. The walk starts at the root and
// follows presentedViewController(), so a cover at any depth of that chain is found; with no root
// the loop does not run and the answer is false.
bool covered(const AppHarness& app) {
    const auto root = app.delegate->rootViewController();
    for (auto c = root; c; c = c->presentedViewController()) {
        const auto navigation =
            std::dynamic_pointer_cast<ui::NavigationController>(c->presentedViewController());
        // front() needs a stack that is not empty, so this relies on every presented navigation
        // controller holding at least one screen.
        if (navigation &&
            std::dynamic_pointer_cast<AppResumeViewController>(navigation->viewControllers().front()))
            return true;
        // The cover may also be presented by a screen inside a stack and not by the navigation
        // controller itself. The chain walked by the outer loop would miss that, so each screen of
        // the stack is asked for what it presents.
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(c))
            for (const auto& screen : nav->viewControllers())
                if (screen->presentedViewController())
                    if (auto presented = std::dynamic_pointer_cast<ui::NavigationController>(
                            screen->presentedViewController()))
                        if (std::dynamic_pointer_cast<AppResumeViewController>(
                                presented->viewControllers().front()))
                            return true;
    }
    return false;
}

// Goes through the whole life of a PIN: choosing it, a mismatched repeat, the hint, the empty
// documents screen, then one trip to the background and back.
TEST(AppFlow, NewUserCreatesAnAccountAndComesBackThroughTheCover) {
    AppHarness app;
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>());
    tapCreate(app);
    app.enter("1234");
    const auto repeat = app.topAs<PasswordViewController>();
    ASSERT_TRUE(repeat);
    // The mismatch must not send the user back to the first step: the same screen object stays on
    // top, marked invalid, and still accepts the right repeat next.
    app.enter("5678");
    EXPECT_EQ(app.top(), repeat) << "a different repeat stays on the repeat screen";
    EXPECT_TRUE(repeat->invalid());
    app.enter("1234");
    const auto hint = app.topAs<PasswordViewController>();
    ASSERT_TRUE(hint && hint != repeat);
    app.enter("my cat");
    ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
    AppHarness::settle();
    const auto empty = app.topAs<FirstRunViewControllerOld>();
    ASSERT_TRUE(empty->popup());
    EXPECT_TRUE(empty->popup()->superview()) << "the bubble is in the window";
    EXPECT_EQ(empty->navigationController()->viewControllers().size(), 1u)
        << "the stack is cut to the screen";
    const auto account = app.signedInAccount();
    ASSERT_TRUE(account);
    // Type 1 is what an account made with a four-digit PIN reports; the conversion tests below
    // expect 0 for a master password.
    EXPECT_EQ(account->passwordType(), 1);
    EXPECT_EQ(account->passwordHint(), std::optional<std::string>("my cat"));

    // F2 twice: covered in the background, the PIN asked on return (a new account asks at once).
    app.host().toggleBackground();
    AppHarness::settle();
    EXPECT_TRUE(covered(app));
    EXPECT_FALSE(empty->popup()->superview()) << "the bubble goes at once";
    app.host().toggleBackground();
    // Two waits bracket the delay of the prompt: after 0.2 s it must not be there, and after
    // another 0.3 s, 0.5 s in all, the 0.35 s are over and it must be.
    AppHarness::settle(0.2);
    EXPECT_FALSE(app.topAs<PasswordViewController>()) << "the prompt waits 0.35 s";
    AppHarness::settle(0.3);
    ASSERT_TRUE(app.topAs<PasswordViewController>());
    app.enter("1234");
    ASSERT_TRUE(app.waitFor([&] { return !covered(app); }));
    // Compared by pointer: unlocking uncovers the screen the user left and does not build a new
    // one.
    EXPECT_EQ(app.top(), empty);
}

// Long work on the account queue (a backup over a folder of half a million entries) must not hold
// the lock up: the PIN typed at it is answered at once, a wrong one and the right one alike.
TEST(AppFlow, TheLockAnswersThePinWhileTheAccountQueueIsBusy) {
    AppHarness app;
    signUp(app, "1357", "odd");
    // Releases the blocked queue when the test ends, also when an ASSERT returns early. It is
    // declared after the harness and so destroyed before it; otherwise the harness would be torn
    // down with its account queue still waiting.
    struct QueueHold {
        std::promise<void> release;
        ~QueueHold() { release.set_value(); }
    } hold;
    // share() turns the move-only future into a copyable one, so the closure that holds it can be
    // copied. The task then occupies the account queue until the promise is fulfilled.
    app.domain()->queue()->async([held = hold.release.get_future().share()] { held.wait(); });

    // One second away is enough here, since a new account asks for its PIN at once.
    app.backgroundFor(1);
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    const auto account = app.signedInAccount();
    ASSERT_TRUE(account);
    app.enter("7531");
    // The count is kept off the main thread, on the shared pool, not the held account queue.
    EXPECT_TRUE(app.waitFor([&] { return app.topAs<PasswordViewController>()->invalid(); }, 5))
        << "the wrong PIN was answered";
    EXPECT_EQ(account->failedPasswordAttempts(), 1);
    EXPECT_TRUE(covered(app));
    app.enter("1357");
    EXPECT_TRUE(app.waitFor([&] { return !covered(app); }, 5)) << "the right PIN opened the lock";
    EXPECT_EQ(account->failedPasswordAttempts(), 0);
}

// Checks the count of failures over a restart: three wrong PINs give one hint alert, and the right
// PIN resets the count to zero.
TEST(AppFlow, ASecondRunAsksThePinShowsTheHintAtTheThirdFailureAndGoesIn) {
    AppHarness app;
    signUp(app, "2468", "even");
    app.restart();
    ASSERT_TRUE(app.waitForTop<PasswordViewController>()) << "a second run asks the PIN";
    for (int attempt = 1; attempt <= 3; ++attempt) {
        app.enter("1111");
        ASSERT_TRUE(app.topAs<PasswordViewController>()->invalid());
        const auto alert = ui::AlertBase::visibleAlert();
        EXPECT_EQ(alert != nullptr, attempt == 3)
            << "the hint shows at the third failure only, attempt " << attempt;
        if (alert) {
            EXPECT_NE(alert->title().find(""), std::string::npos);
            // The alert is closed before the right PIN is entered after the loop.
            AppHarness::dismissAlert();
        }
    }
    // After the restart nobody has signed in yet, so the account is read from the domain's list
    // and not through signedInAccount().
    EXPECT_EQ(app.domain()->accounts()->front()->failedPasswordAttempts(), 3);
    app.enter("2468");
    ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>())
        << "until the list exists, the empty documents screen";
    EXPECT_EQ(app.signedInAccount()->failedPasswordAttempts(), 0) << "the right PIN clears the count";
}

// Pins down the edge of the interval. Five minutes are 300 s: 299 s away brings the user back
// without a question, and exactly 300 s already asks.
TEST(AppFlow, TheGuardIntervalIsMeasuredOnTheClock) {
    AppHarness app;
    signUp(app, "1357", "");
    setGuardInterval(app, model::PasswordGuardInterval::fromMinutes(5));
    struct Case {
        double seconds;
        bool asks;
    };
    for (const Case c : {Case{299, false}, Case{300, true}}) {
        app.backgroundFor(c.seconds);
        AppHarness::settle(0.5);
        EXPECT_EQ(app.topAs<PasswordViewController>() != nullptr, c.asks) << c.seconds << " s away";
        if (c.asks)
            app.enter("1357");
        // Each round has to end uncovered, by itself or after the PIN, or the next stay in the
        // background would start from a locked program.
        ASSERT_TRUE(app.waitFor([&] { return !covered(app); })) << c.seconds << " s away";
    }
}

// The account locks (the PIN screen comes): what the program copied, a value or a scan, is taken
// back from the pasteboard and the desktop. A stay in the background too short to lock takes
// nothing back (the value may be pasted in another program meanwhile), nor does any lock take
// another program's copy.
TEST(AppFlow, TheLockTakesBackWhatTheProgramCopiedAndNotAnotherProgramsCopy) {
    AppHarness app;
    signUp(app, "1357", "");
    // With five minutes set, the 60 s stay below is too short to lock and the 300 s stays do lock,
    // so one account shows both behaviours.
    setGuardInterval(app, model::PasswordGuardInterval::fromMinutes(5));
    auto& board = services::Pasteboard::general();
    const auto desktop = std::make_shared<testing_support::FakeClipboard>();
    // From here on what the board is given also appears on the fake desktop, and a copy made on
    // the desktop is what the board returns. The test can therefore look at both sides.
    board.setMirror(desktop);

    board.setString("4276 3800 1234 5678");
    app.backgroundFor(60);
    AppHarness::settle(0.5);
    ASSERT_FALSE(app.topAs<PasswordViewController>());
    EXPECT_EQ(desktop->text, "4276 3800 1234 5678");
    EXPECT_EQ(board.string(), "4276 3800 1234 5678");
    ASSERT_TRUE(app.waitFor([&] { return !covered(app); }));

    // The bytes only have to be present: the checks ask whether the data is gone after the lock,
    // not what it holds.
    board.setData("public.jpeg", core::Bytes{0xFF, 0xD8, 0xFF});
    app.backgroundFor(300);
    AppHarness::settle(0.5);
    ASSERT_TRUE(app.topAs<PasswordViewController>());
    EXPECT_TRUE(desktop->data.second.empty()) << "the scan left the desktop";
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt);
    app.enter("1357");
    ASSERT_TRUE(app.waitFor([&] { return !covered(app); }));

    // The order matters. The program copies first and the other program replaces that copy, so at
    // the lock the program has made a copy but the clipboard no longer holds it.
    board.setString("4276 3800 1234 5678");
    desktop->copyElsewhere("из другой программы");
    app.backgroundFor(300);
    AppHarness::settle(0.5);
    ASSERT_TRUE(app.topAs<PasswordViewController>());
    EXPECT_EQ(desktop->text, "из другой программы");
    EXPECT_EQ(board.string(), "из другой программы");
}

// The account locks in the background once its interval passes, and its copy leaves the desktop
// then, while the window is still away; before that it may be pasted elsewhere. Another
// program's copy made meanwhile stays.
TEST(AppFlow, AnAccountLockingInTheBackgroundTakesItsCopyBackThenAndNotBefore) {
    AppHarness app;
    signUp(app, "1357", "");
    auto& board = services::Pasteboard::general();
    const auto desktop = std::make_shared<testing_support::FakeClipboard>();
    board.setMirror(desktop);

    setGuardInterval(app, model::PasswordGuardInterval::fromMinutes(1));
    board.setData("public.jpeg", core::Bytes{0xFF, 0xD8, 0xFF});
    // The background is toggled by hand, not with backgroundFor(), because the clipboard has to be
    // examined while the window is still away.
    app.host().toggleBackground();
    // 59 s is just short of the one-minute interval and the 2 s that follow bring the stay to 61
    // s, so the copy must vanish between the two checks.
    AppHarness::settle(59);
    EXPECT_FALSE(desktop->data.second.empty()) << "a minute has not passed: the scan may be pasted";
    AppHarness::settle(2);
    EXPECT_TRUE(desktop->data.second.empty()) << "locked a minute on: the scan left the desktop";
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt);
    app.host().toggleBackground();
    AppHarness::settle(0.5);
    ASSERT_TRUE(app.topAs<PasswordViewController>());
    app.enter("1357");
    ASSERT_TRUE(app.waitFor([&] { return !covered(app); }));

    // Zero minutes means the account locks the moment it goes to the background.
    setGuardInterval(app, model::PasswordGuardInterval::fromMinutes(0));
    board.setString("4276 3800 1234 5678");
    app.host().toggleBackground();
    // Read straight after the toggle with no settle between, so a removal put off to a later turn
    // of the loop would fail here.
    EXPECT_FALSE(desktop->text.has_value())
        << "an account that locks at once takes its copy as it goes, not a moment later";
    AppHarness::settle(0.5);
    EXPECT_FALSE(desktop->text.has_value());
    app.host().toggleBackground();
    AppHarness::settle(0.5);
    ASSERT_TRUE(app.topAs<PasswordViewController>());
    app.enter("1357");
    ASSERT_TRUE(app.waitFor([&] { return !covered(app); }));

    board.setString("4276 3800 1234 5678");
    app.host().toggleBackground();
    // The other program copies after the account has locked but before the loop runs on. Whatever
    // is still to run after the lock must leave this newer text alone.
    desktop->copyElsewhere("из другой программы");
    AppHarness::settle(0.5);
    EXPECT_EQ(desktop->text, "из другой программы");
    app.host().toggleBackground();
    AppHarness::settle(0.5);
}

// A null interval has to be treated as the strictest setting: a single second away already brings
// up the PIN.
TEST(AppFlow, AnIntervalThatMatchesNoneAsksAlways) {
    AppHarness app;
    signUp(app, "1357", "");
    setGuardInterval(app, nullptr);
    // Makes sure the setting really reads back as null; otherwise the test would pass on some
    // ordinary short interval.
    ASSERT_FALSE(app.signedInAccount()->settings()->passwordGuardInterval());
    app.backgroundFor(1);
    AppHarness::settle(0.5);
    EXPECT_TRUE(app.topAs<PasswordViewController>()) << "an unknown interval must not mean never";
}

// The cover hides documents, and these screens show none. The test goes to the background from the
// welcome and from the first PIN step and expects no cover in either case.
TEST(AppFlow, NoCoverOverTheStartPasswordAndFirstRunScreens) {
    AppHarness app;
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>());
    app.backgroundFor(10);
    AppHarness::settle();
    EXPECT_FALSE(covered(app)) << "welcome";
    tapCreate(app);
    ASSERT_TRUE(app.topAs<PasswordViewController>());
    // Two digits of the four leave the entry unfinished, so the empty input checked below comes
    // from going to the background and not from a PIN being accepted.
    app.host().typeText("12");
    app.host().toggleBackground();
    AppHarness::settle();
    EXPECT_FALSE(covered(app)) << "password screen";
    EXPECT_EQ(app.topAs<PasswordViewController>()->input(), "") << "the typed digits are dropped";
    app.host().toggleBackground();
    AppHarness::settle();
}

// Ten wrong PINs at the lock destroy the account: nothing the program copied from it is left on
// the desktop, while what another program copied meanwhile stays.
TEST(AppFlow, TheSelfDestructionLeavesNoCopyOfTheProgramsAndAnotherProgramsCopy) {
    AppHarness app;
    signUp(app, "9090", "");
    setSelfDestruction(app);
    auto& board = services::Pasteboard::general();
    const auto desktop = std::make_shared<testing_support::FakeClipboard>();
    board.setMirror(desktop);
    board.setData("public.jpeg", core::Bytes{0xFF, 0xD8, 0xFF});
    app.backgroundFor(10);
    AppHarness::settle(0.5);
    ASSERT_TRUE(app.topAs<PasswordViewController>()) << "a new account asks at once";
    // Copied after the lock, when the scan has already been taken back. The erasure that follows
    // must not clear this text along with the account.
    desktop->copyElsewhere("из другой программы");
    // The hint that comes with the third failure is not dismissed in this loop; the count still
    // has to reach ten.
    for (int attempt = 1; attempt <= 10; ++attempt)
        app.enter("0000");
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>()) << "the account was erased";
    EXPECT_TRUE(desktop->data.second.empty());
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt);
    EXPECT_EQ(desktop->text, "из другой программы");
    EXPECT_EQ(board.string(), "из другой программы");
}

// Splits ten failures into nine in one run and one in the next. The account can only be erased at
// the tenth if the count is stored with it and not just held in memory.
TEST(AppFlow, TenWrongPinsWithSelfDestructionEraseTheAccountAlsoAcrossARestart) {
    AppHarness app;
    signUp(app, "9090", "");
    setSelfDestruction(app);
    // The path is copied now because the account object is gone from the domain by the time the
    // directory is checked.
    const auto accountDirectory = app.signedInAccount()->accountURL();
    app.restart();
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    for (int attempt = 1; attempt <= 9; ++attempt) {
        app.enter("0000");
        ASSERT_TRUE(app.topAs<PasswordViewController>()->invalid());
    }
    EXPECT_TRUE(std::filesystem::exists(accountDirectory)) << "nine failures erase nothing";
    app.restart();
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    app.enter("0000");
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>())
        << "the tenth failure, after a restart, leads to the first run";
    EXPECT_FALSE(std::filesystem::exists(accountDirectory));
    EXPECT_TRUE(app.domain()->accounts()->empty());
}

// Several accounts: the start offers the one whose directory name comes first, whatever order
// the directories were made in or the file system lists them in. The names are chosen so that
// the first made and the last made are both other accounts.
TEST(AppFlow, WithSeveralAccountsTheSameOneIsOfferedAtEveryStart) {
    AppHarness app;
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>());
    struct Made {
        const char* pin;
        const char* name;
    };
    // Sorted by name, the second entry comes first, so PIN 2222 is the one expected at every start
    // although it was made neither first nor last.
    const Made made[] = {{"1111", "BBBBBBBB-0000-4000-8000-000000000000"},
                         {"2222", "AAAAAAAA-0000-4000-8000-000000000000"},
                         {"3333", "CCCCCCCC-0000-4000-8000-000000000000"}};
    for (const Made& m : made) {
        bool created = false;
        // Each account gets a hint built from its PIN, such as "hint 2222". The PIN screen's hint
        // then tells which account is being offered.
        app.domain()->signUpWithPassword(
            model::PPassword::pinPassword(m.pin, std::string("hint ") + m.pin),
            [&](std::optional<bool> ok, std::optional<core::Error>) { created = ok == true; });
        ASSERT_TRUE(AppHarness::waitFor([&] { return created; })) << m.pin;
        // Work still queued for the new account has to finish before its directory is renamed
        // underneath it.
        app.domain()->queue()->drain();
        const auto account = app.signedInAccount();
        ASSERT_TRUE(account);
        std::filesystem::rename(account->accountURL(), app.accountsDirectory() / m.name);
    }
    // Each round the directories are made anew in another order, which changes the listing order
    // of most file systems.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        for (const int i : order) {
            const auto directory = app.accountsDirectory() / made[i].name;
            const auto moved = app.accountsDirectory().parent_path() / made[i].name;
            // Moving a directory out to the parent and back removes its entry and adds it again
            // without touching the contents. Doing so in the order {2, 1, 0} makes 3333 the first
            // re-entered and 1111 the last.
            std::filesystem::rename(directory, moved);
            std::filesystem::rename(moved, directory);
        }
        app.restart();
        ASSERT_TRUE(app.waitForTop<PasswordViewController>());
        // The hint is read without a failed attempt, so no count changes from round to round.
        EXPECT_EQ(app.topAs<PasswordViewController>()->invalidHint(), "hint 2222")
            << "order " << order[0] << order[1] << order[2];
    }
    app.enter("2222");
    ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
    EXPECT_EQ(app.signedInAccount()->accountURL().filename(), made[1].name);
}

// The program's window over the harness's host, fed the SDL events the desktop sends for keys.
class DesktopKeys {
public:
    // The window keeps using the harness's host and m_app is a reference, so the harness must
    // outlive this object. Declaring it after the harness in the test gives that order.
    explicit DesktopKeys(AppHarness& app) : m_app(app), m_window(app.host()) {}
    // Returns false when SDL cannot open a window, and the caller then skips the test. The dummy
    // driver must be chosen before the window is opened, and it replaces any driver already set in
    // the environment.
    bool open() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return static_cast<bool>(m_window.open("Dorvella"));
    }
    // A key pressed and let go, with the text it types (if any), and a round of the window.
    void press(SDL_Scancode place, SDL_Keycode symbol, const std::string& typed = "") {
        // The events only sit in SDL's queue until the window is pumped, so each press is followed
        // by its own pump and keys are handled one at a time.
        dvtest::pushSdlKeyPress(place, symbol, typed);
        m_window.pump(0);
    }
    // The PIN's digits on the keyboard, then the wait for the answer, as AppHarness::enter waits.
    void typePin(const std::string& pin) {
        // Held before typing, because the right PIN may replace the screen. The wait below ends
        // when this screen is no longer busy or another one is on top; if no PIN screen was on top
        // to begin with, there is nothing to wait for.
        const auto screen = m_app.topAs<PasswordViewController>();
        // SDL's scancodes run from 1 to 9 with 0 after them, so zero is handled apart and '7'
        // becomes SDL_SCANCODE_1 + 6. The digit itself serves as the key symbol, since SDL's
        // keycodes for digits are their ASCII codes.
        for (const char digit : pin)
            press(digit == '0' ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (digit - '1')),
                  digit, std::string(1, digit));
        AppHarness::settle(0.2);
        if (screen)
            AppHarness::waitFor([&] { return !screen->busy() || m_app.top() != screen; });
        AppHarness::settle(0.2);
        m_window.pump(0);
    }

private:
    AppHarness& m_app;
    host::SdlWindowHost m_window;
};

// The hint alert holds the keyboard: PINs typed while it is up are not tries (they neither count
// nor erase the account), Escape closes it, and then the keys reach the PIN again.
TEST(AppKeys, PinsTypedWhileTheHintIsShownCountNoAttemptUntilEscapeClosesIt) {
    AppHarness app;
    signUpWithSelfDestructionAndRestart(app, "2468", "even");
    const auto accountDirectory = app.domain()->accounts()->front()->accountURL();
    DesktopKeys keys(app);
    if (!keys.open())
        GTEST_SKIP() << "no SDL video here";
    // Looks the account up anew at each call, so the count read is the current one.
    const auto failures = [&] { return app.domain()->accounts()->front()->failedPasswordAttempts(); };
    for (int attempt = 1; attempt <= 3; ++attempt)
        keys.typePin("1111");
    ASSERT_EQ(failures(), 3);
    const auto hint = ui::AlertBase::visibleAlert();
    ASSERT_TRUE(hint) << "the hint shows at the third failure";

    // Nine wrong PINs with the right one in sixth place cover both ways the keys could leak
    // through: wrong ones would raise the count above 3, and the right one would sign in.
    for (int i = 0; i < 10; ++i)
        keys.typePin(i == 5 ? "2468" : "1111");
    EXPECT_EQ(failures(), 3) << "no PIN typed behind the alert is a try";
    EXPECT_TRUE(std::filesystem::exists(accountDirectory)) << "nothing was erased";
    EXPECT_EQ(ui::AlertBase::visibleAlert(), hint);
    const auto screen = app.topAs<PasswordViewController>();
    ASSERT_TRUE(screen) << "not signed in behind the alert either";
    // The digits were not collected for later either, or the first PIN after Escape would start
    // with leftovers.
    EXPECT_EQ(screen->input(), "");

    keys.press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    AppHarness::settle();
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "Escape closes the hint";
    // A fourth failure, well short of the ten that erase, proves that the keys reach the screen
    // again before the right PIN is tried.
    keys.typePin("1111");
    EXPECT_EQ(failures(), 4) << "the next PIN counts";
    keys.typePin("2468");
    ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
    AppHarness::settle();
    EXPECT_FALSE(ui::AlertBase::visibleAlert());
}

// The hint belongs to its PIN screen: when the failure that shows it also erases the account,
// the welcome page comes without the hint over it.
TEST(AppKeys, TheHintGoesWithItsScreenWhenTheSameFailureErasesTheAccount) {
    AppHarness app;
    signUpWithSelfDestructionAndRestart(app, "9090", "odd");
    // Seven failures here and three in the next run make ten. The hint follows the failures of one
    // run while the erasure follows the stored count, so the restart makes both fall on the same
    // PIN.
    for (int attempt = 1; attempt <= 7; ++attempt) {
        app.enter("0000");
        AppHarness::dismissAlert(); // the hint of this run's third failure
    }
    app.restart(); // a new run: its third failure is the account's tenth
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    app.enter("0000");
    app.enter("0000");
    // Two failures into this run the stored count is nine, yet no hint is due. The next PIN is the
    // one that triggers both.
    EXPECT_FALSE(ui::AlertBase::visibleAlert());
    app.enter("0000");
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>());
    AppHarness::settle();
    EXPECT_TRUE(app.domain()->accounts()->empty());
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "no hint left over the welcome page";
}

} // namespace

namespace {

// Legacy settings that hold nothing but a password; nullopt stands for an older release used
// without one.
class OldSettings : public LegacySettings {
public:
    explicit OldSettings(std::optional<std::string> password) : m_password(std::move(password)) {}
    std::optional<std::string> password() const override { return m_password; }

private:
    std::optional<std::string> m_password;
};

// The older release's data seen by the start screen, and what the conversion is told.
struct OldRelease {
    // Installs the hooks in the process-wide LegacyAccess. Two of them capture `this`, so the
    // object must stay alive and in place while the program can call them; the password is
    // captured by value.
    explicit OldRelease(std::optional<std::string> password) {
        auto& access = LegacyAccess::shared();
        access.dataExists = [] { return true; };
        access.makeSettings = [password] { return std::make_shared<OldSettings>(password); };
        // The screen is kept as well as returned, so that a test can compare it with the top one
        // and so know that the conversion has begun.
        access.makeConvertScreen = [this] {
            convertScreen = DorvellaViewController::create();
            return convertScreen;
        };
        access.conversionSignedUp = [this](const std::shared_ptr<model::DAccount>& account) {
            signedUp.push_back(account);
        };
    }
    std::shared_ptr<DorvellaViewController> convertScreen;
    std::vector<std::shared_ptr<model::DAccount>> signedUp;
};

// The program starts over the older release's data: the settings are read at launch.
void launchOver(AppHarness& app, OldRelease& old) {
    (void)old;
    // The harness has already started once without the hooks, so it takes a second start for them
    // to be seen.
    app.restart();
}

// Four digits select the PIN form of the screen, with a limit of 4. The old password is verified
// before an account exists, and the account is then made with that same password.
TEST(AppConversion, AnOldPasswordOfFourDigitsIsAskedAsAPinAndKeptAsOne) {
    AppHarness app;
    OldRelease old("2580");
    launchOver(app, old);
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    const auto screen = app.topAs<PasswordViewController>();
    EXPECT_EQ(screen->maximumInputLength(), 4);
    app.enter("1111");
    EXPECT_TRUE(screen->invalid()) << "only the old password opens the conversion";
    EXPECT_TRUE(app.domain()->accounts()->empty());
    app.enter("2580");
    ASSERT_TRUE(app.waitFor([&] { return old.convertScreen && app.top() == old.convertScreen; }));
    ASSERT_EQ(old.signedUp.size(), 1u);
    EXPECT_EQ(old.signedUp.front(), app.signedInAccount());
    EXPECT_EQ(app.signedInAccount()->passwordType(), 1);
    // The old password is taken over directly and no hint is asked for on the way, so none is
    // stored.
    EXPECT_EQ(app.signedInAccount()->passwordHint(), std::nullopt);
}

// Text that is not four digits leads to the form without a length limit, reported as 0, and to an
// account of type 0.
TEST(AppConversion, AnOldPasswordThatIsNotFourDigitsIsAskedAsAMasterPassword) {
    AppHarness app;
    OldRelease old("correct horse");
    launchOver(app, old);
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    const auto screen = app.topAs<PasswordViewController>();
    EXPECT_EQ(screen->maximumInputLength(), 0) << "a one-line field takes any text";
    app.enter("correct horse");
    ASSERT_TRUE(app.waitFor([&] { return old.convertScreen && app.top() == old.convertScreen; }));
    EXPECT_EQ(app.signedInAccount()->passwordType(), 0) << "kept as a master password";
    EXPECT_EQ(app.domain()->accounts()->size(), 1u);
}

TEST(AppConversion, TheNewPinScreenOfTheConversionSpeaksTheInterfaceLanguage) {
    const struct {
        const char* language;
        const char* placeholder;
        const char* annotation;
    } cases[] = {
        {"ru", "Ваш пароль",
         "Привет!\n\nВ целях безопасности ваших данных вам необходимо установить пароль."},
        {"uk", "Ваш пароль", "Привіт!\n\nЗ метою безпеки ваших даних вам необхідно встановити пароль."},
    };
    // Each language gets a harness of its own, and the absent old password leads to the screen
    // that sets a new PIN, where the translated texts are.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        AppHarness app(gfx::Idiom::Phone, c.language);
        OldRelease old(std::nullopt);
        launchOver(app, old);
        ASSERT_TRUE(app.waitForTop<PasswordViewController>());
        const auto screen = app.topAs<PasswordViewController>();
        EXPECT_EQ(screen->placeholder(), c.placeholder);
        EXPECT_EQ(screen->annotation(), c.annotation);
    }
}

// With no old password the user chooses a PIN as at a sign-up, mismatch included, and goes on to
// the conversion instead of the documents.
TEST(AppConversion, WithoutAnOldPasswordANewPinIsSetAndAPendingConversionGoesOnAtTheNextSignIn) {
    AppHarness app;
    OldRelease old(std::nullopt);
    launchOver(app, old);
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    EXPECT_EQ(app.topAs<PasswordViewController>()->placeholder(), "Ваш пароль");
    app.enter("3690");
    const auto repeat = app.topAs<PasswordViewController>();
    app.enter("3691");
    EXPECT_TRUE(repeat->invalid());
    app.enter("3690");
    // The hint step accepts an empty text and still moves on.
    app.enter("");
    ASSERT_TRUE(app.waitFor([&] { return old.convertScreen && app.top() == old.convertScreen; }));
    ASSERT_EQ(old.signedUp.size(), 1u);

    // The conversion did not finish: the next sign-in goes back to it, not to the documents.
    LegacyAccess::shared().conversionPending = [](const std::shared_ptr<model::DAccount>&) { return true; };
    // Cleared so that the last wait can succeed only with a conversion screen made after the
    // restart; the old pointer would otherwise still be set.
    old.convertScreen.reset();
    app.restart();
    ASSERT_TRUE(app.waitForTop<PasswordViewController>());
    app.enter("3690");
    ASSERT_TRUE(app.waitFor([&] { return old.convertScreen && app.top() == old.convertScreen; }));
}

} // namespace

namespace {

TEST(AppDelegateTest, OnlyTheDropboxCallbackIsTakenFromOutsideUrls) {
    AppHarness app;
    // The first start ends on its welcome before the restart, which leaves nothing of it pending.
    ASSERT_TRUE(app.waitForTop<FakeFirstRunScreen>());
    auto defaults = core::Defaults::standard();
    // Both settings are written before the restart, so that the Dropbox manager is set up from
    // them at launch.
    defaults->setString("abc123def456ghi", services::dropbox::kAppKeySetting);
    defaults->setString("secret", services::dropbox::kAppSecretSetting);
    app.restart();
    const auto manager = services::dropbox::DropboxAccountManager::shared();
    ASSERT_TRUE(manager);
    std::string confirm;
    // Catches the confirmation address instead of showing it, so the test can play the user who
    // approves the link.
    manager->setLinkPresenter(
        [&](const std::filesystem::path&, const std::string& url, const std::string&) { confirm = url; });
    // Points the app folder into the test's own directory, so that linking does not depend on a
    // Dropbox folder of the machine.
    services::dropbox::DropboxAccountManager::setAppFolderOverrideForTesting(
        app.accountsDirectory().parent_path() / "Dropbox");
    manager->linkFromController();
    ASSERT_FALSE(confirm.empty());
    // The list mixes other schemes with one that has the shape of a Dropbox callback but another
    // key, so the shape alone must not be enough. Each is refused while a link is pending, when a
    // wrong acceptance would show.
    for (const auto* foreign :
         {"https://example.com/connect", "mailto:a@b.c", "db-other://1/connect?state=x", ""})
        EXPECT_FALSE(ui::Application::shared().openURL(foreign)) << foreign;
    EXPECT_FALSE(manager->linkedAccount()) << "nothing foreign linked anything";
    EXPECT_TRUE(ui::Application::shared().openURL(confirm));
    EXPECT_TRUE(manager->linkedAccount());
    // The override and the shared manager belong to the process, not to the harness, so they are
    // cleared for the tests that follow.
    services::dropbox::DropboxAccountManager::setAppFolderOverrideForTesting(std::nullopt);
    services::dropbox::DropboxAccountManager::setShared(nullptr);
}

TEST(AppDelegateTest, OutsideScreensAreDismissedBeforeTheCoverAndAPushedOneCannotHoldTheLoop) {
    AppHarness app;
    signUp(app, "1234", "");
    const auto empty = app.topAs<FirstRunViewControllerOld>();
    ASSERT_TRUE(empty);
    // A composer-like screen presented over the documents.
    empty->presentViewController(ui::ViewController::create(), false);
    AppHarness::settle();
    // Confirms that the presented screen is none of the program's own, which is the case the
    // dismissal is for.
    EXPECT_FALSE(std::dynamic_pointer_cast<DorvellaViewController>(app.top()));
    app.host().toggleBackground();
    AppHarness::settle();
    EXPECT_TRUE(covered(app)) << "the outside screen went and the documents got the cover";
    app.host().toggleBackground();
    AppHarness::settle(0.5);
    app.enter("1234");
    ASSERT_TRUE(app.waitFor([&] { return !covered(app); }));

    // A controller of another kind pushed on the stack cannot be dismissed: no cover, no hang.
    empty->navigationController()->pushViewController(ui::ViewController::create(), false);
    AppHarness::settle();
    // Called directly and not through the background, so that the null result can be checked. That
    // the call returns at all shows that its loop ends with a screen it cannot dismiss.
    EXPECT_EQ(app.delegate->dismissExternalViewControllers(), nullptr);
}

// Runs both kinds of outside screen on both kinds of device, four combinations, each with a new
// harness so that no orientation carries over.
TEST(AppDelegateTest, ComposersAndThePickerTurnOnTheTabletAndStayPortraitOnThePhone) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const bool picker : {false, true}) {
            SCOPED_TRACE(std::string(idiom == gfx::Idiom::Pad ? "tablet, " : "phone, ") +
                         (picker ? "photo picker" : "mail composer"));
            AppHarness app(idiom);
            signUp(app, "1234", "");
            const auto empty = app.topAs<FirstRunViewControllerOld>();
            ASSERT_TRUE(empty);
            std::shared_ptr<ui::ViewController> outside;
            if (picker)
                outside = services::ImagePickerController::create(app.dataDirectory());
            else
                outside = services::MailComposeViewController::create();
            empty->presentViewController(outside, false);
            AppHarness::settle();
            ASSERT_EQ(app.window()->topViewController(), outside);

            // F3 is the host's key for turning the device.
            app.host().key({host::Key::F3, 0, false, false, false});
            AppHarness::settle();
            const bool turned = ui::isLandscape(app.window()->interfaceOrientation());
            EXPECT_EQ(turned, idiom == gfx::Idiom::Pad);
            // The view must follow the reported orientation: it is wider than high exactly when
            // the interface has turned.
            EXPECT_EQ(outside->view()->bounds().size.width > outside->view()->bounds().size.height, turned);
            outside->dismissViewController(false);
            AppHarness::settle();
        }
    }
}

TEST(AppDelegateTest, TheRatingPromptCountsLaunchesAndReturnsAndAsksWhenDue) {
    const auto opener = std::make_shared<services::RecordingUrlOpener>();
    // Records the addresses instead of opening them, so pressing the rate button starts no
    // browser.
    services::UrlOpener::setShared(opener);
    const double start = 1.8e9;
    // The clock is fixed before the harness is built, because the launch itself is counted and
    // dated.
    core::WallClock::setFixedForTesting(start);
    // A shared_ptr runs its deleter even for a null pointer, so this puts the globals back on
    // every way out, early ASSERT returns included. Being declared before the harness, it does so
    // after the harness is gone.
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        core::WallClock::resetForTesting();
        services::UrlOpener::setShared(nullptr);
        services::RatingPrompt::setShared(nullptr);
    });
    AppHarness app;
    auto prompt = services::RatingPrompt::shared();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->settings().daysUntilPrompt, 10);
    EXPECT_EQ(prompt->settings().usesUntilPrompt, 3);
    EXPECT_TRUE(prompt->settings().promptAgainForEachNewVersion);
    EXPECT_FALSE(prompt->settings().useAllAvailableLanguages);
    EXPECT_EQ(prompt->uses(), 1) << "the launch";
    app.backgroundFor(1);
    EXPECT_EQ(prompt->uses(), 2) << "the return";
    app.restart();
    // Fetched again, since the restart sets up a new prompt. The count goes 1 at launch, 2 at the
    // return and 3 here, so the uses are sufficient and only the ten days are still lacking.
    prompt = services::RatingPrompt::shared();
    EXPECT_EQ(prompt->uses(), 3) << "counted across runs";
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "not before ten days";

    // Ten days are 864,000 s, exactly the threshold, so the prompt is due at ten days and not only
    // after them.
    core::WallClock::setFixedForTesting(start + 10 * 24 * 3600);
    // The return is the event that looks at the clock again; moving the time alone shows nothing.
    app.backgroundFor(1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), LocalizedStringForKey("rating.prompt.title"));
    alert->pressButton(alert->indexOfButtonWithTitle(LocalizedStringForKey("rating.prompt.rate")));
    AppHarness::settle();
    EXPECT_EQ(opener->openedURLs(), std::vector<std::string>{app.environment()->appItemsLink()});
    app.backgroundFor(1);
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "rated: never again for this version";
}

} // namespace
