/*
 * Shows the password field with nothing typed and leaves this look on the first typed character or
 * on a rejection. A non-empty input goes along with the transition, so the next state can draw it
 * at once.
 */
#include "app/PasswordViewControllerEmptyState.h"

#include "app/PasswordEdit.h"
#include "app/PasswordViewController.h"
#include "foundation/ui/Theme.h"

void PasswordViewControllerEmptyState::update(PasswordViewController& controller) {
    PasswordViewControllerState::update(controller);
    // A minimum of 0 turns the button on for an empty field; with 1 or more it stays off here.
    controller.setRightBarButtonItemsEnabled(controller.minimumInputLength() < 1);
    if (const auto& edit = controller.editView()) {
        edit->setInvalidStyle(false);
        // Replaces the font the base has just set: with secure on that is size 40, too large for
        // the placeholder.
        edit->setFont(Theme::fontWithSize(kPlainFontSize));
        edit->setPlaceholderColor(Theme::textFieldPlaceholderColor());
        edit->setText("");
        edit->setPlaceholder(controller.placeholder());
        edit->setHintButtonHidden(true);
    }
}

void PasswordViewControllerEmptyState::updateInput(const std::string& input,
                                                   PasswordViewController& controller) {
    if (!input.empty())
        toNonEmptyState(controller, input);
}

void PasswordViewControllerEmptyState::updatePlaceholder(const std::string& placeholder,
                                                         PasswordViewController& controller) {
    if (const auto& edit = controller.editView())
        edit->setPlaceholder(placeholder);
}

void PasswordViewControllerEmptyState::updateInvalid(bool invalid, PasswordViewController& controller) {
    if (invalid)
        toInvalidState(controller);
}
