/*
 * Draws the typed input as text or bullets and leaves for the empty state when it is deleted, or
 * for the invalid one on a rejection. The whole field is rewritten from the full input at each
 * change.
 */
#include "app/PasswordViewControllerNonEmptyState.h"

#include "app/PasswordEdit.h"
#include "app/PasswordViewController.h"
#include "foundation/ui/Theme.h"
#include "platform/core/Text.h"

namespace {

// A count of 3 gives three bullets, 0 an empty string.
std::string bullets(std::size_t count) {
    std::string shown;
    for (std::size_t i = 0; i < count; ++i)
        shown += "\u2022";
    return shown;
}

} // namespace

void PasswordViewControllerNonEmptyState::update(PasswordViewController& controller) {
    PasswordViewControllerState::update(controller);
    // Settled right afterwards: toNonEmptyState follows setState with updateInput, which sets the
    // button by the input's length.
    controller.setRightBarButtonItemsEnabled(true);
    if (const auto& edit = controller.editView()) {
        edit->setInvalidStyle(false);
        edit->setHintButtonHidden(true);
    }
}

void PasswordViewControllerNonEmptyState::updateInput(const std::string& input,
                                                      PasswordViewController& controller) {
    if (input.empty()) {
        toEmptyState(controller);
        // The field now belongs to the empty state; going on would draw over its look.
        return;
    }
    const auto length = core::text::length(input);
    // With a minimum of 4, a length of 3 keeps the button off and 4 turns it on.
    controller.setRightBarButtonItemsEnabled(static_cast<long>(length) >= controller.minimumInputLength());
    const auto& edit = controller.editView();
    if (!edit)
        return;
    if (controller.secure()) {
        edit->setFont(Theme::fontWithSize(kSecureFontSize));
        edit->setText(bullets(length));
    } else {
        edit->setFont(Theme::fontWithSize(kPlainFontSize));
        edit->setText(input);
    }
}

void PasswordViewControllerNonEmptyState::updateSecure(bool, PasswordViewController& controller) {
    // The flag itself is not used: updateInput asks controller.secure(), so the controller must
    // hold the new value before it calls this.
    updateInput(controller.input(), controller);
}

void PasswordViewControllerNonEmptyState::updateInvalid(bool invalid, PasswordViewController& controller) {
    if (invalid)
        toInvalidState(controller);
}
