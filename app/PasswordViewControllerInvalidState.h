#pragma once

#include "app/PasswordViewControllerState.h"

// A rejected input: the field cleared, the rejection placeholder in its colour, the invalid look,
// the right button off and, for an account with a hint, the hint button.
class PasswordViewControllerInvalidState final : public PasswordViewControllerState {
public:
    void update(PasswordViewController& controller) override;
    void updateInput(const std::string& input, PasswordViewController& controller) override;
    void updateInvalidPlaceholder(const std::string& placeholder,
                                  PasswordViewController& controller) override;
    void updateInvalid(bool invalid, PasswordViewController& controller) override;
    void updateInvalidHint(const std::string& hint, PasswordViewController& controller) override;
};
