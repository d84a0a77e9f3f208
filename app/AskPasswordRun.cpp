#include "app/AskPasswordRun.h"

#include "app/DorvellaAlerts.h"
#include "app/PasswordViewController.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/DAccount.h"
#include "platform/core/Log.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "templates/core/DocumentPackageManager.h"

AskPasswordRun::AskPasswordRun(std::shared_ptr<model::DAccount> account,
                               std::weak_ptr<ui::ViewController> initiator,
                               AskPasswordSequence::PasswordOperation operation,
                               AskPasswordSequence::Completion completion, bool busyDuringOperation,
                               std::optional<std::string> hint)
    : m_account(std::move(account)), m_initiator(std::move(initiator)), m_operation(std::move(operation)),
      m_completion(std::move(completion)), m_busyDuringOperation(busyDuringOperation),
      m_hint(std::move(hint)) {}

void AskPasswordRun::submit(const std::shared_ptr<PasswordViewController>& screen) {
    if (m_erasing || !screen || !m_operation)
        return;
    if (m_busyDuringOperation) {
        // A second Next while the check runs would count the same text twice.
        if (m_checking)
            return;
        screen->setBusy(true);
        check(screen->input());
        return;
    }
    // The screen stays open to typing: what it holds now is this attempt's, and a second Next
    // finds it empty rather than counting the same text twice.
    std::string password = screen->input();
    screen->setInput("");
    if (m_checking)
        m_waitingAttempts.push_back(std::move(password));
    else
        check(std::move(password));
}

void AskPasswordRun::check(std::string password) {
    m_checking = true;
    const std::weak_ptr<AskPasswordRun> weak = weak_from_this();
    m_operation(m_account, password, [weak](std::optional<bool> correct, std::optional<core::Error> error) {
        if (const auto self = weak.lock())
            self->answer(correct, std::move(error));
    });
}

void AskPasswordRun::answer(std::optional<bool> correct, std::optional<core::Error> error) {
    const auto screen = m_screen.lock();
    if (correct == true) {
        m_checking = false;
        m_waitingAttempts.clear();
        if (auto reset = m_account->resetFailedPasswordAttempts(); !reset)
            core::logLine("failed attempts not cleared: " + reset.error().describe());
        if (m_completion)
            m_completion(true);
        return;
    }
    if (!screen) {
        m_checking = false;
        return;
    }
    if (correct == false && !error) {
        // Still checking until the failure is kept: an attempt typed meanwhile waits its turn.
        const std::weak_ptr<AskPasswordRun> weak = weak_from_this();
        m_account->recordFailedPasswordAttempt([weak](model::DAccount::RecordedAttempt recorded) {
            if (const auto self = weak.lock())
                self->rejected(recorded);
        });
        return;
    }
    m_checking = false;
    // The user is told below and tries again: attempts made meanwhile are not checked.
    m_waitingAttempts.clear();
    // The password could not be checked (an unreadable store, a cancelled check): not a failed
    // attempt, and the user is told rather than shown a rejection.
    screen->setBusy(false);
    screen->setInput("");
    if (error && !error->isUserCancelled()) {
        core::logLine("password not checked: " + error->describe());
        // Said by the password screen, over the cover when there is one.
        const ui::ModalHold::Exemption overTheCover;
        if (m_unreadableStoreHandler)
            m_unreadableStoreHandler(*error);
        else
            alerts::showErrorAlertView(LocalizedStringForKey("screens.password.error.message"));
    }
}

void AskPasswordRun::rejected(const model::DAccount::RecordedAttempt& recorded) {
    m_checking = false;
    if (recorded.error)
        core::logLine("failed attempt not kept: " + recorded.error->describe());
    const auto screen = m_screen.lock();
    if (!screen)
        return;
    ++m_failures;
    screen->setBusy(false);
    // Digits typed since the attempt (a screen that stays usable) are the next one's: kept.
    const std::string typedSince = m_busyDuringOperation ? std::string() : screen->input();
    screen->setInvalid(true);
    if (!typedSince.empty())
        screen->setInput(typedSince);
    if (m_failures == AskPasswordSequence::kHintAttempt && m_hint && !m_hint->empty())
        screen->showInvalidHint();
    if (m_account->shouldSelfDestructAfterPasswordAttempts(recorded.attempts)) {
        selfDestruct();
        return;
    }
    if (!m_waitingAttempts.empty()) {
        std::string next = std::move(m_waitingAttempts.front());
        m_waitingAttempts.pop_front();
        check(std::move(next));
    }
}

void AskPasswordRun::selfDestruct() {
    m_erasing = true;
    // What the program copied from the documents goes with them.
    services::Pasteboard::general().withdrawOwnCopy();
    if (const auto initiator = m_initiator.lock()) {
        // The covered screens go; on the start screen the stack already is the root.
        const auto navigation = initiator->navigationController();
        const auto window = ui::Window::keyWindow();
        if (navigation && window && window->rootViewController() != navigation)
            window->setRootViewController(navigation);
    }
    if (const auto screen = m_screen.lock())
        screen->setBusy(true);
    erase();
}

void AskPasswordRun::erase() {
    const std::weak_ptr<AskPasswordRun> weak = weak_from_this();
    m_account->deleteWithCompletion([weak](std::optional<bool> deleted, std::optional<core::Error> error) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (deleted != true) {
            // The data is still there: say so and try again rather than report it gone.
            core::logLine("account not erased: " + (error ? error->describe() : std::string("no answer")));
            const ui::ModalHold::Exemption overTheCover;
            alerts::showErrorAlertViewWithRepeat(
                LocalizedStringForKey("screens.password.delete.error.message"), [weak] {
                    if (const auto again = weak.lock())
                        again->erase();
                });
            return;
        }
        const auto screen = self->m_screen.lock();
        auto manager = screen ? screen->packageManager() : nullptr;
        if (!manager)
            manager = DorvellaServices::shared().packageManager();
        if (manager)
            manager->uninstallAllPackages();
        if (self->m_completion)
            self->m_completion(false);
    });
}
