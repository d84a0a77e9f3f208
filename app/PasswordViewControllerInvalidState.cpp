/*
 * Clears the field after a rejection and keeps the rejected look until the user types or the
 * rejection is withdrawn. Typing leads to the non-empty state together with the typed text, a
 * withdrawn rejection to the empty state. Both of those states take back the invalid style and
 * hide the hint button in their own update.
 */
#include "app/PasswordViewControllerInvalidState.h"

#include "app/PasswordEdit.h"
#include "app/PasswordViewController.h"
#include "foundation/ui/Theme.h"

void PasswordViewControllerInvalidState::update(PasswordViewController& controller) {
    PasswordViewControllerState::update(controller);
    controller.setRightBarButtonItemsEnabled(false);
    // The hint may have been set before the rejection, so it is read from the controller here
    // instead of waiting for a change.
    updateInvalidHint(controller.invalidHint(), controller);
    if (const auto& edit = controller.editView()) {
        edit->setInvalidStyle(true);
        edit->setFont(Theme::fontWithSize(kPlainFontSize));
        edit->setPlaceholder(controller.invalidPlaceholder());
        edit->setPlaceholderColor(Theme::textFieldPlaceholderColorInvalid());
        edit->setText("");
    }
}

void PasswordViewControllerInvalidState::updateInput(const std::string& input,
                                                     PasswordViewController& controller) {
    // An empty input leaves the rejection on screen.
    if (!input.empty())
        toNonEmptyState(controller, input);
}

void PasswordViewControllerInvalidState::updateInvalidPlaceholder(const std::string& placeholder,
                                                                  PasswordViewController& controller) {
    if (const auto& edit = controller.editView())
        edit->setPlaceholder(placeholder);
}

void PasswordViewControllerInvalidState::updateInvalid(bool invalid, PasswordViewController& controller) {
    // A repeated true changes nothing, as this state already shows the rejection.
    if (!invalid)
        toEmptyState(controller);
}

// Shown for a hint of at least one character and never hidden here: the rejection stays until
// the user types again.
void PasswordViewControllerInvalidState::updateInvalidHint(const std::string& hint,
                                                           PasswordViewController& controller) {
    if (!hint.empty())
        if (const auto& edit = controller.editView())
            edit->setHintButtonHidden(false);
}
