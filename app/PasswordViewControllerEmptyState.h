#pragma once

#include "app/PasswordViewControllerState.h"

// Nothing typed: the placeholder, the right button only where an empty input may be confirmed.
class PasswordViewControllerEmptyState final : public PasswordViewControllerState {
public:
    void update(PasswordViewController& controller) override;
    void updateInput(const std::string& input, PasswordViewController& controller) override;
    void updatePlaceholder(const std::string& placeholder, PasswordViewController& controller) override;
    void updateInvalid(bool invalid, PasswordViewController& controller) override;
};
