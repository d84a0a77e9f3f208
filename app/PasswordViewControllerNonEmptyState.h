#pragma once

#include "app/PasswordViewControllerState.h"

// Something typed: the input (or one bullet per character), the right button once the minimum
// is reached.
class PasswordViewControllerNonEmptyState final : public PasswordViewControllerState {
public:
    void update(PasswordViewController& controller) override;
    void updateInput(const std::string& input, PasswordViewController& controller) override;
    void updateSecure(bool secure, PasswordViewController& controller) override;
    void updateInvalid(bool invalid, PasswordViewController& controller) override;
};
