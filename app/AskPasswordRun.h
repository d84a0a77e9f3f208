#pragma once

#include "app/AskPasswordSequence.h"
#include "model/account/DAccount.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

class PasswordViewController;

// One run of AskPasswordSequence: what its screen's positive action works with. It is held by
// that action and holds the screen weakly.
class AskPasswordRun final : public std::enable_shared_from_this<AskPasswordRun> {
public:
    AskPasswordRun(std::shared_ptr<model::DAccount> account, std::weak_ptr<ui::ViewController> initiator,
                   AskPasswordSequence::PasswordOperation operation,
                   AskPasswordSequence::Completion completion, bool busyDuringOperation,
                   std::optional<std::string> hint);

    void setScreen(std::weak_ptr<PasswordViewController> screen) { m_screen = std::move(screen); }
    void setUnreadableStoreHandler(AskPasswordSequence::UnreadableStoreHandler handler) {
        m_unreadableStoreHandler = std::move(handler);
    }
    // The screen's positive action; ignored while the erasure runs. A screen that stays usable
    // during the check (not busy) is emptied for the next attempt at once, and an attempt made
    // there while a check runs is checked next, in turn: every attempt typed counts.
    void submit(const std::shared_ptr<PasswordViewController>& screen);

    // Failures of this run (the hint rule counts them; the account keeps its own count).
    int failures() const { return m_failures; }

private:
    void check(std::string password);
    void answer(std::optional<bool> correct, std::optional<core::Error> error);
    // The failure kept (off the main thread): the rejection shows, then self-destruction or the
    // next attempt typed meanwhile.
    void rejected(const model::DAccount::RecordedAttempt& recorded);
    void selfDestruct();
    void erase();

    std::shared_ptr<model::DAccount> m_account;
    std::weak_ptr<ui::ViewController> m_initiator;
    AskPasswordSequence::PasswordOperation m_operation;
    AskPasswordSequence::Completion m_completion;
    bool m_busyDuringOperation{false};
    std::optional<std::string> m_hint;
    std::weak_ptr<PasswordViewController> m_screen;
    AskPasswordSequence::UnreadableStoreHandler m_unreadableStoreHandler;
    int m_failures{0};
    bool m_checking{false};
    // Attempts made while a check ran, oldest first.
    std::deque<std::string> m_waitingAttempts;
    bool m_erasing{false};
};
