/*
 * Leads the user through a password change by chaining screens: each positive action works on its
 * own screen's input and then pushes the next screen, until the hint screen starts the change
 * itself. A Run carries the account, the typed new password, the stop flag and the running
 * operations from step to step. The sequence owns the Run, while screens and callbacks hold it
 * weakly, so buttons of an earlier run do nothing once its Run is gone. Both success and
 * cancelling pop back to the initiator and clear the active state.
 */
#include "app/ChangePasswordSequence.h"

#include "app/DorvellaAlerts.h"
#include "app/PasswordViewController.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/BlockOperation.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/store/PPassword.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Plural.h"
#include "platform/core/Text.h"
#include "platform/ui/NavigationController.h"

#include <string>

// What one run shares between its screens' actions.
struct ChangePasswordSequence::Run {
    // Weak because the sequence owns the run through m_run; a strong pointer back would keep both
    // alive for good.
    std::weak_ptr<ChangePasswordSequence> sequence;
    std::weak_ptr<ui::ViewController> initiator;
    std::shared_ptr<model::DAccount> account;
    int newPasswordType{0};
    bool animated{true};
    // Set by screen 2, compared by screen 3 and used by changePassword once the hint is given.
    std::string newPassword;
    std::shared_ptr<ChangePasswordCancelFlag> cancelFlag = std::make_shared<ChangePasswordCancelFlag>();
    // Both operations are kept so that cancelAnimated can reach one that is still running; their
    // callbacks let go of them when a real answer is handled.
    std::shared_ptr<model::BlockOperation> checkOldPasswordOp;
    std::shared_ptr<model::BlockOperation> changePasswordOp;
};

namespace {

using Run = ChangePasswordSequence::Run;
using PasswordScreen = PasswordViewController;

void trackButton(const char* label) {
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackButtonTapEventWithLabel(label);
}

// Does nothing when `over` is null or has no navigation controller; the new screen is then
// dropped.
void push(const std::shared_ptr<ui::ViewController>& over, std::shared_ptr<PasswordScreen> screen) {
    if (const auto navigation = over ? over->navigationController() : nullptr)
        navigation->pushViewController(std::move(screen), true);
}

// Takes off all screens above the initiator in one step, however far the run has come. An
// initiator that no longer exists leaves the stack as it is.
void popToInitiator(const Run& run, bool animated) {
    const auto initiator = run.initiator.lock();
    if (const auto navigation = initiator ? initiator->navigationController() : nullptr)
        navigation->popToViewController(initiator, animated);
}

// The cancel button of every screen: the stop request first, so that a running re-encryption
// sees it at its next picture, then the run ends.
void cancelRun(const std::shared_ptr<Run>& run) {
    run->cancelFlag->set();
    if (const auto sequence = run->sequence.lock())
        sequence->cancelAnimated(run->animated);
}

// Gives a screen of the run the common background style and cancel action. The action holds the
// run weakly, so a screen that outlives the run does not keep the typed password in memory.
std::shared_ptr<PasswordScreen> makeScreen(const std::shared_ptr<Run>& run,
                                           std::shared_ptr<PasswordScreen> screen, int style) {
    screen->setStyle(style);
    const std::weak_ptr<Run> weakRun = run;
    screen->setNegative([weakRun](const std::shared_ptr<PasswordScreen>&) {
        if (const auto run = weakRun.lock())
            cancelRun(run);
    });
    return screen;
}

// The new password is in force, but scans that were damaged before (an earlier build could leave
// one empty) could not be opened to take it: they stay as they were, and the user is told how many.
void sayPicturesLeftAsTheyWere(const core::Error& error) {
    core::logLine("password changed; " + error.message);
    alerts::showPicturesLeftAlertView(
        LocalizedStringForKey("screens.settings.security.password.change.damaged.scans"), error);
}

void changePassword(const std::shared_ptr<Run>& run, const std::shared_ptr<PasswordScreen>& hintScreen) {
    hintScreen->setBusy(true);
    const auto hint = hintScreen->input();
    // An empty input becomes nullopt, so the account gets no hint rather than an empty one.
    const model::PPassword password(run->newPassword, run->newPasswordType,
                                    hint.empty() ? std::nullopt : std::optional<std::string>(hint));
    // The run stores the operation, so a strong capture of the run in the operation's callback
    // could keep the two alive through each other.
    const std::weak_ptr<Run> weakRun = run;
    const std::weak_ptr<PasswordScreen> weakScreen = hintScreen;
    // The account queue reads only the flag, which it holds by its own reference.
    auto progress = [flag = run->cancelFlag](std::size_t, std::size_t, double, bool& stop) {
        // The flag only ever raises `stop`; a stop that is already set is left alone.
        if (flag->isSet())
            stop = true;
    };
    run->changePasswordOp = run->account->changePassword(
        password, std::move(progress),
        [weakRun, weakScreen](std::optional<bool> changed, std::optional<core::Error> error) {
            const auto run = weakRun.lock();
            const auto screen = weakScreen.lock();
            // Cancelling is handled before the run is looked at, so the screen becomes usable
            // again even if the run is gone. It shows no alert, and the popping is left to
            // cancelAnimated.
            if (error && error->isUserCancelled()) {
                if (screen)
                    screen->setBusy(false);
                return;
            }
            if (!run)
                return;
            // The operation has ended, so a later cancelAnimated must not find it.
            run->changePasswordOp.reset();
            // An empty optional compares unequal to true, so a missing answer takes the failure
            // path below together with false.
            if (changed == true) {
                trackButton("ChangePasswordComplete");
                // Locked before the pop, so that the sequence lives until setActive even if
                // popping releases its last other owner.
                const auto sequence = run->sequence.lock();
                popToInitiator(*run, true);
                if (sequence)
                    sequence->setActive(false);
                // The password has changed at this point, and an error beside a true answer does
                // not undo that. The message comes after the pop, when the password screens have
                // been told to go.
                if (error &&
                    error->is(model::DAccount::kErrorDomain, model::DAccount::kPicturesLeftAsTheyWere))
                    sayPicturesLeftAsTheyWere(*error);
                return;
            }
            // The account went back to the old password: say so and let the user try again or cancel.
            core::logLine("password change failed: " +
                          (error ? error->describe() : std::string("no answer")));
            // The screen may be gone by now; the alert does not depend on it and is shown either
            // way.
            if (screen)
                screen->setBusy(false);
            alerts::showErrorAlertView(
                errors::failureMessage("screens.settings.security.password.change.error", error));
        });
}

void pushHintScreen(const std::shared_ptr<Run>& run, const std::shared_ptr<PasswordScreen>& over, int style) {
    auto screen = makeScreen(run, PasswordScreen::hintPasswordViewController(), style);
    screen->setPositive(
        [weakRun = std::weak_ptr<Run>(run)](const std::shared_ptr<PasswordScreen>& hintScreen) {
            if (const auto run = weakRun.lock())
                changePassword(run, hintScreen);
        });
    push(over, std::move(screen));
}

// Uses the same kind of screen as screen 2, so a PIN is repeated as a PIN and a master password as
// a master password.
void pushRepeatScreen(const std::shared_ptr<Run>& run, const std::shared_ptr<PasswordScreen>& over,
                      int style) {
    auto screen = makeScreen(
        run, PasswordScreen::repeatPasswordViewControllerWithPasswordType(run->newPasswordType), style);
    screen->setPositive(
        [weakRun = std::weak_ptr<Run>(run), style](const std::shared_ptr<PasswordScreen>& repeat) {
            const auto run = weakRun.lock();
            if (!run)
                return;
            // The two inputs must be equal byte for byte. A mismatch only marks this screen
            // invalid: run->newPassword stays, and the user can repeat it again without going back
            // to screen 2.
            if (repeat->input() == run->newPassword)
                pushHintScreen(run, repeat, style);
            else
                repeat->setInvalid(true);
        });
    push(over, std::move(screen));
}

void pushNewPasswordScreen(const std::shared_ptr<Run>& run, const std::shared_ptr<PasswordScreen>& over,
                           int style) {
    auto screen =
        makeScreen(run, PasswordScreen::passwordViewControllerWithPasswordType(run->newPasswordType), style);
    screen->setAnnotation(LocalizedStringForKey("screens.password.annotation.5"));
    screen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.6"));
    screen->setPositive(
        [weakRun = std::weak_ptr<Run>(run), style](const std::shared_ptr<PasswordScreen>& newScreen) {
            const auto run = weakRun.lock();
            if (!run)
                return;
            // Must be stored before the repeat screen can be used, since that screen compares its
            // input with this value.
            run->newPassword = newScreen->input();
            pushRepeatScreen(run, newScreen, style);
        });
    push(over, std::move(screen));
}

// Screen 1 stays busy while the check runs, so a second Next cannot start a second check.
void checkOldPassword(const std::shared_ptr<Run>& run, const std::shared_ptr<PasswordScreen>& oldScreen,
                      int style) {
    oldScreen->setBusy(true);
    const std::weak_ptr<Run> weakRun = run;
    const std::weak_ptr<PasswordScreen> weakScreen = oldScreen;
    run->checkOldPasswordOp = run->account->checkPassword(
        oldScreen->input(),
        [weakRun, weakScreen, style](std::optional<bool> matches, std::optional<core::Error> error) {
            const auto run = weakRun.lock();
            const auto screen = weakScreen.lock();
            // Without the screen there is nothing to mark and nothing to push from. Where it
            // exists it stops being busy before the other tests, so none of the early returns
            // below leaves it locked.
            if (!screen)
                return;
            screen->setBusy(false);
            // A cancelled check says nothing about the password, so the input is not marked
            // invalid.
            if (error && error->isUserCancelled())
                return;
            if (!run)
                return;
            run->checkOldPasswordOp.reset();
            if (matches == true)
                pushNewPasswordScreen(run, screen, style);
            else
                screen->setInvalid(true);
        });
}

} // namespace

// Reads the kind of password from the account and passes it to the other overload. The account has
// its own pointer here, so moving the domain in the same call does not affect reading the kind.
void ChangePasswordSequence::performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                                  std::shared_ptr<model::Domain> domain, bool animated) {
    const auto account = domain ? domain->signedInAccount() : nullptr;
    if (!account)
        return;
    performWithInitiator(initiator, std::move(domain), account->passwordType(), animated);
}

void ChangePasswordSequence::performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                                  std::shared_ptr<model::Domain> domain, int newPasswordType,
                                                  bool animated) {
    auto account = domain ? domain->signedInAccount() : nullptr;
    // Tested before anything is changed: a call that cannot show its first screen leaves active()
    // and the previous run as they were.
    if (!account || !initiator || !initiator->navigationController())
        return;
    auto run = std::make_shared<Run>();
    // This needs the sequence to be owned by a shared_ptr, as create() provides. Otherwise the
    // weak pointer is empty, and the cancel button sets the flag without popping the screens.
    run->sequence = weak_from_this();
    run->initiator = initiator;
    run->account = std::move(account);
    run->newPasswordType = newPasswordType;
    run->animated = animated;
    // This is the owning reference. Assigning it releases the previous run, and the screens that
    // run left behind then find their weak pointers expired.
    m_run = run;
    m_active = true;

    // Read once and handed from screen to screen, so a setting changed during the run does not
    // give its later screens another background.
    const int style = m_passwordViewControllerStyle;
    auto screen = makeScreen(
        run, PasswordScreen::passwordViewControllerWithPasswordType(run->account->passwordType()), style);
    screen->setAnnotation(LocalizedStringForKey("screens.password.annotation.4"));
    screen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.4"));
    screen->setInvalidHint(run->account->passwordHint().value_or(std::string()));
    screen->setReturnKeyType(ui::ReturnKeyType::Next);
    screen->setPositive(
        [weakRun = std::weak_ptr<Run>(run), style](const std::shared_ptr<PasswordScreen>& oldScreen) {
            if (const auto run = weakRun.lock())
                checkOldPassword(run, oldScreen, style);
        });
    push(initiator, std::move(screen));
}

// Runs for the cancel button and for callers that know only CancellableSequence. Running
// operations are cancelled before the pop, and the local copy of m_run keeps the run alive
// throughout. Without a run only the active state is cleared.
void ChangePasswordSequence::cancelAnimated(bool animated) {
    if (const auto run = m_run) {
        if (run->checkOldPasswordOp)
            run->checkOldPasswordOp->cancel();
        if (run->changePasswordOp)
            run->changePasswordOp->cancel();
        popToInitiator(*run, animated);
    }
    m_active = false;
}
