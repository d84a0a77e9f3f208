#pragma once

#include "platform/core/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace model {
class DAccount;
}
namespace ui {
class ViewController;
}

// Asks for an existing account's password on a password screen and hands every typed password
// to the caller's operation (the sign-in at start, the check behind the resume cover). Only a
// genuine mismatch counts as a failed attempt: it is kept with the account (so ending the process
// does not reset it) before the rejection shows, and cleared by the right password. The hint shows
// at the third failure of a run; when the account's self-destruction is on, the failure that
// reaches the limit erases the account and both template packages.
//
// One object serves both callers; they set the four presentation settings before every run.
class AskPasswordSequence final {
public:
    // (answer, error) on the main thread: true for the right password, false without an error for
    // a wrong one; an error for a check that could not be made.
    using Result = std::function<void(std::optional<bool>, std::optional<core::Error>)>;
    using PasswordOperation = std::function<void(const std::shared_ptr<model::DAccount>& account,
                                                 const std::string& password, Result)>;
    // true after the right password; false once self-destruction has erased the account. Not
    // called after an ordinary failure.
    using Completion = std::function<void(bool)>;

    const std::string& annotation() const { return m_annotation; }
    void setAnnotation(std::string annotation) { m_annotation = std::move(annotation); }
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    const std::optional<std::string>& hint() const { return m_hint; }
    void setHint(std::optional<std::string> hint) { m_hint = std::move(hint); }
    bool busyDuringPasswordOperation() const { return m_busyDuringPasswordOperation; }
    void setBusyDuringPasswordOperation(bool busy) { m_busyDuringPasswordOperation = busy; }
    // Shown instead of the plain unreadable-store message when a password could not be checked
    // (the account's data cannot be read): the caller's way on, given the error. It serves the
    // next run only, so a caller that sets none shows the plain message.
    using UnreadableStoreHandler = std::function<void(const core::Error&)>;
    void setUnreadableStoreHandler(UnreadableStoreHandler handler) {
        m_unreadableStoreHandler = std::move(handler);
    }

    // Pushes the screen for the account's kind of password on the initiator's navigation stack,
    // without a cancel button: it is left only through the right password or self-destruction.
    void performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                              std::shared_ptr<model::DAccount> account, PasswordOperation operation,
                              bool animated, Completion completion);

    // The per-run count at which the hint shows.
    static constexpr int kHintAttempt = 3;

private:
    std::string m_annotation;
    std::string m_placeholder;
    std::optional<std::string> m_hint;
    bool m_busyDuringPasswordOperation{false};
    UnreadableStoreHandler m_unreadableStoreHandler;
};
