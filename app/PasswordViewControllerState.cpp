/*
 * Gives the states their common look and swaps one for another through the controller. Changes
 * reach the current state as update calls, and a state overrides those it reacts to. States hold
 * no data, so a new one reads what it needs from the controller or is passed the input.
 */
#include "app/PasswordViewControllerState.h"

#include "app/PasswordEdit.h"
#include "app/PasswordViewController.h"
#include "app/PasswordViewControllerEmptyState.h"
#include "app/PasswordViewControllerInvalidState.h"
#include "app/PasswordViewControllerNonEmptyState.h"
#include "foundation/ui/Theme.h"

// The states call this first and then put their own look on top, so a font set here may be
// replaced.
void PasswordViewControllerState::update(PasswordViewController& controller) {
    if (const auto& edit = controller.editView())
        edit->setFont(Theme::fontWithSize(controller.secure() ? kSecureFontSize : kPlainFontSize));
}

// Empty defaults: a change that the current state does not override is dropped.
void PasswordViewControllerState::updateInput(const std::string&, PasswordViewController&) {}
void PasswordViewControllerState::updatePlaceholder(const std::string&, PasswordViewController&) {}
void PasswordViewControllerState::updateInvalidPlaceholder(const std::string&, PasswordViewController&) {}
void PasswordViewControllerState::updateSecure(bool, PasswordViewController&) {}
void PasswordViewControllerState::updateInvalid(bool, PasswordViewController&) {}
void PasswordViewControllerState::updateInvalidHint(const std::string&, PasswordViewController&) {}

void PasswordViewControllerState::updateBusy(bool busy, PasswordViewController& controller) {
    if (const auto& edit = controller.editView())
        edit->setTextColor(busy ? Theme::textFieldPlaceholderColor() : Theme::blueTintColor());
}

void PasswordViewControllerState::toEmptyState(PasswordViewController& controller) {
    controller.setState(std::make_shared<PasswordViewControllerEmptyState>());
}

void PasswordViewControllerState::toNonEmptyState(PasswordViewController& controller,
                                                  const std::string& input) {
    auto next = std::make_shared<PasswordViewControllerNonEmptyState>();
    // The state becomes current before it draws the input, so that its general look does not
    // overwrite the result. The calling state may be released here, and nothing below uses its
    // members.
    controller.setState(next);
    next->updateInput(input, controller);
}

void PasswordViewControllerState::toInvalidState(PasswordViewController& controller) {
    controller.setState(std::make_shared<PasswordViewControllerInvalidState>());
}
