/*
 * Builds account creation as a chain of password screens on the initiator's navigation stack. The
 * positive block of one screen creates and pushes the next: PIN, then repeat, then hint, whose
 * button starts the sign-up in the domain. A shared SignUpRun carries the PIN and the running
 * operation from block to block. One cancel block serves the three screens: it stops the
 * operation, if there is one, and pops back to the initiator.
 */
#include "app/SignUpSequence.h"

#include "app/DorvellaAlerts.h"
#include "app/FirstRunViewControllerOld.h"
#include "app/PasswordViewController.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/BlockOperation.h"
#include "model/account/Domain.h"
#include "model/store/PPassword.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"

namespace {

// What the blocks of one run share.
struct SignUpRun {
    std::weak_ptr<ui::ViewController> initiator;
    std::shared_ptr<model::Domain> domain;
    // Written by the PIN screen, compared by the repeat screen and read again when the account is
    // created.
    std::string pin;
    // Set while a creation is under way and reset by its completion, so cancel can tell whether
    // there is something to stop.
    std::shared_ptr<model::BlockOperation> operation;
};

void pushEmptyDocumentsScreen(const std::weak_ptr<ui::ViewController>& initiator) {
    const auto screen = initiator.lock();
    if (const auto navigation = screen ? screen->navigationController() : nullptr)
        navigation->pushViewController(FirstRunViewControllerOld::create(), true);
}

// The package list, whose two ways out lead to the empty documents screen; that screen itself
// while the package list is not provided.
void signedUp(const std::shared_ptr<SignUpRun>& run, PasswordViewController& hintScreen) {
    const auto navigation = hintScreen.navigationController();
    if (!navigation)
        return;
    // Captures the weak initiator and not the run, so the list's buttons still work after the run
    // has been released.
    auto next = [initiator = run->initiator] { pushEmptyDocumentsScreen(initiator); };
    std::shared_ptr<ui::ViewController> list = DorvellaScreens::shared().makeFirstRunPackageList(next, next);
    if (!list)
        list = FirstRunViewControllerOld::create();
    navigation->pushViewController(std::move(list), true);
}

void signUp(const std::shared_ptr<SignUpRun>& run,
            const std::shared_ptr<PasswordViewController>& hintScreen) {
    hintScreen->setBusy(true);
    const std::weak_ptr<PasswordViewController> weakScreen = hintScreen;
    // The run holds this operation, so the completion refers to the run weakly: a strong reference
    // could keep both alive for good.
    run->operation = run->domain->signUpWithPassword(
        model::PPassword::pinPassword(run->pin, hintScreen->input()),
        [weakRun = std::weak_ptr<SignUpRun>(run), weakScreen](std::optional<bool> created,
                                                              std::optional<core::Error> error) {
            const auto run = weakRun.lock();
            const auto screen = weakScreen.lock();
            // Popping the screens may release the run, so a late answer can find nothing left to
            // update.
            if (!run || !screen)
                return;
            run->operation.reset();
            if (error && error->isUserCancelled()) {
                screen->setBusy(false);
                return;
            }
            // The result is optional: both false and no value fall through to the failure branch
            // below.
            if (created == true) {
                signedUp(run, *screen);
                return;
            }
            // Nothing was created: the hint screen stays for another try or a cancel.
            screen->setBusy(false);
            core::logLine("sign-up failed: " + (error ? error->describe() : std::string("no answer")));
            alerts::showErrorAlertView(errors::failureMessage("screens.signup.error.message", error));
        });
}

} // namespace

void SignUpSequence::performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                          std::shared_ptr<model::Domain> domain) {
    const auto navigation = initiator ? initiator->navigationController() : nullptr;
    if (!navigation || !domain)
        return;
    auto run = std::make_shared<SignUpRun>();
    run->initiator = initiator;
    run->domain = std::move(domain);
    // Held weakly by the run's blocks: the screens hold the blocks.
    const std::weak_ptr<SignUpRun> weakRun = run;
    // The run is alive while the PIN screen's positive block holds it. The operation is cancelled
    // before the pop, while the run can still be reached.
    const auto cancel = [weakRun](const std::shared_ptr<PasswordViewController>&) {
        const auto run = weakRun.lock();
        if (!run)
            return;
        if (run->operation)
            run->operation->cancel();
        const auto initiator = run->initiator.lock();
        if (const auto stack = initiator ? initiator->navigationController() : nullptr)
            stack->popToViewController(initiator, true);
    };

    auto pinScreen = PasswordViewController::pinPasswordViewController();
    pinScreen->setAnnotation(LocalizedStringForKey("screens.password.annotation.5"));
    pinScreen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.6"));
    pinScreen->setNegative(cancel);
    // This strong capture keeps the run alive once performWithInitiator() has returned; the local
    // pointer there ends with the call.
    pinScreen->setPositive([run, cancel](const std::shared_ptr<PasswordViewController>& pin) {
        // Stored at each tap, so going back and choosing another PIN replaces the earlier one
        // before a new repeat is compared.
        run->pin = pin->input();
        auto repeat = PasswordViewController::repeatPinPasswordViewController();
        repeat->setNegative(cancel);
        repeat->setPositive([run, cancel](const std::shared_ptr<PasswordViewController>& repeat) {
            // With 1234 stored, a repeat of 1243 marks this screen invalid and pushes nothing;
            // only 1234 leads on to the hint.
            if (repeat->input() != run->pin) {
                repeat->setInvalid(true);
                return;
            }
            auto hint = PasswordViewController::hintPasswordViewController();
            hint->setPositiveButtonTitle(LocalizedStringForKey("option.next"));
            hint->setReturnKeyType(ui::ReturnKeyType::Next);
            hint->setNegative(cancel);
            hint->setPositive(
                [run](const std::shared_ptr<PasswordViewController>& hint) { signUp(run, hint); });
            if (const auto stack = repeat->navigationController())
                stack->pushViewController(std::move(hint), true);
        });
        if (const auto stack = pin->navigationController())
            stack->pushViewController(std::move(repeat), true);
    });
    navigation->pushViewController(std::move(pinScreen), true);
}
