/*
 * Puts a password screen on the initiator's navigation stack and ties its positive action to a new
 * AskPasswordRun. The run gets its own operation, completion, hint and busy setting, so this
 * object can be set up again for another caller.
 */
#include "app/AskPasswordSequence.h"

#include "app/AskPasswordRun.h"
#include "app/PasswordViewController.h"
#include "model/account/DAccount.h"
#include "platform/ui/NavigationController.h"

#include <utility>

void AskPasswordSequence::performWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                               std::shared_ptr<model::DAccount> account,
                                               PasswordOperation operation, bool animated,
                                               Completion completion) {
    // With no navigation stack or no account nothing is shown, the completion is not called, and
    // the unreadable-store handler stays set for a later call.
    const auto navigation = initiator ? initiator->navigationController() : nullptr;
    if (!navigation || !account)
        return;
    auto screen = PasswordViewController::passwordViewControllerWithPasswordType(account->passwordType());
    if (!screen)
        return;
    screen->setAnnotation(m_annotation);
    screen->setPlaceholder(m_placeholder);
    screen->setInvalidHint(m_hint.value_or(std::string()));
    screen->setNegativeButtonHidden(true);
    auto run = std::make_shared<AskPasswordRun>(std::move(account), initiator, std::move(operation),
                                                std::move(completion), m_busyDuringPasswordOperation, m_hint);
    run->setScreen(screen);
    run->setUnreadableStoreHandler(std::exchange(m_unreadableStoreHandler, nullptr));
    // This capture keeps the run alive after the function returns.
    screen->setPositive([run](const std::shared_ptr<PasswordViewController>& s) { run->submit(s); });
    navigation->pushViewController(std::move(screen), animated);
}
