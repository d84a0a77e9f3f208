#pragma once

#include "foundation/ui/IconTextPicker.h"

// The payment systems of a card in code order, each with its picker logo and its name.
class PaymentSystemPicker final : public IconTextPicker {
public:
    static std::shared_ptr<PaymentSystemPicker> create() { return std::make_shared<PaymentSystemPicker>(); }

    std::vector<Object> objects() const override;
    std::shared_ptr<const gfx::Image> iconForObject(const Object& object) const override;
    std::optional<std::string> titleForObject(const Object& object) const override;
};
