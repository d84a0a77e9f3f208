#pragma once

#include "app/CancellableSequence.h"

#include <memory>
#include <mutex>

namespace model {
class BlockOperation;
class Domain;
} // namespace model
namespace ui {
class ViewController;
}

// The stop request of one password change: set by the cancel button on the main thread, read by
// the re-encryption on the account queue, both under its lock.
class ChangePasswordCancelFlag final {
public:
    void set() {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    bool isSet() const {
        std::lock_guard lock(m_mutex);
        return m_set;
    }

private:
    mutable std::mutex m_mutex;
    bool m_set{false};
};

// Changes the signed-in account's password: the old password (screen 1), the new one of the kind
// asked for (screen 2), its repetition (screen 3) and a hint (screen 4), then the account is
// re-encrypted while screen 4 is busy. The screens are pushed on the initiator's stack; the run
// ends by popping back to the initiator. A change that fails is shown on screen 4 and leaves the
// old password in force; the cancel button on any screen ends the run and stops a running
// re-encryption at its next picture.
class ChangePasswordSequence final : public CancellableSequence,
                                     public std::enable_shared_from_this<ChangePasswordSequence> {
public:
    static std::shared_ptr<ChangePasswordSequence> create() {
        return std::make_shared<ChangePasswordSequence>();
    }

    // Keeps the signed-in account's kind of password.
    void performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                              std::shared_ptr<model::Domain> domain, bool animated);
    // `newPasswordType`: 0 master password, 1 PIN.
    void performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                              std::shared_ptr<model::Domain> domain, int newPasswordType, bool animated);

    // -- CancellableSequence
    bool active() const override { return m_active; }
    void cancelAnimated(bool animated) override;
    void setActive(bool active) { m_active = active; }

    // The background of every password screen of a run (0 picture, 1 plain).
    int passwordViewControllerStyle() const { return m_passwordViewControllerStyle; }
    void setPasswordViewControllerStyle(int style) { m_passwordViewControllerStyle = style; }

    struct Run;

private:
    int m_passwordViewControllerStyle{0};
    bool m_active{false};
    std::shared_ptr<Run> m_run;
};
