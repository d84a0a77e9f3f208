#pragma once

#include "foundation/ui/DorvellaViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {
class DAccount;
}
class AskPasswordSequence;
class PasswordViewController;

// The root of the window's stack, which decides where the program goes each time it comes on
// screen: lists the accounts off the main thread; with one, asks its password, signs in, runs the
// template update when the recorded run version is below 1.4 and opens the documents; with none,
// converts the older release's data after setting up a password, or starts the first run. Never
// covered on return from the background.
class AppStartViewController final : public DorvellaViewController {
public:
    static std::shared_ptr<AppStartViewController> create() { return ui::make<AppStartViewController>(); }
    ~AppStartViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool shouldAskPasswordOnResume() const override { return false; }

    // Asks the account's password and signs in; the completion runs after a successful sign-in
    // (after the update sequence when that runs).
    void signInWithAccount(const std::shared_ptr<model::DAccount>& account, std::function<void()> completion);
    // The conversion branch with or without the older release's password.
    void performConvertSequence();
    void performConvertSequenceWithOldPassword(const std::string& oldPassword);
    void performConvertSequenceWithoutOlPassword();

    // The account offered for sign-in among several: the first by directory name, so that it is
    // the same one at every start.
    static std::shared_ptr<model::DAccount>
    accountToSignIn(const std::vector<std::shared_ptr<model::DAccount>>& accounts);
    // An older release's password that is four ASCII digits is asked on a PIN screen and kept as a
    // PIN; any other on a master-password screen.
    static bool isPinPassword(const std::string& password);

    std::shared_ptr<AskPasswordSequence> askPasswordSequence() const;

    static constexpr const char* kUpdateBelowVersion = "1.4";

private:
    friend ui::MakeAccess;
    AppStartViewController() = default;

    void decide(std::optional<std::vector<std::shared_ptr<model::DAccount>>> accounts, bool oldDataExists);
    void didSignIn(const std::shared_ptr<model::DAccount>& account);
    // Creates the account of a conversion once (busy meanwhile; a failure is shown) and opens the
    // conversion screen.
    void signUpForConversion(const std::shared_ptr<PasswordViewController>& screen, bool pin,
                             const std::string& password, std::optional<std::string> hint);

    // The way on from an account whose store cannot be read: after the user agrees, its folder is
    // set aside whole (renamed, nothing deleted) and the start decides again, over the accounts
    // that are left (the first run when none).
    void offerToSetDamagedAccountAside(const std::shared_ptr<model::DAccount>& account);
    void setDamagedAccountAside(const std::shared_ptr<model::DAccount>& account);

    bool m_convertSignUpRunning{false};
};
