#pragma once

#include "foundation/ui/IconTextPicker.h"

// The colours of a card in the wheel's order (dark green between green and light grey), each with its swatch;
// the titles are the enumeration's Russian names, which an editor replaces by the names of its document
// language.
class BankCardColorPicker final : public IconTextPicker {
public:
    static std::shared_ptr<BankCardColorPicker> create() { return std::make_shared<BankCardColorPicker>(); }

    std::vector<Object> objects() const override;
    std::shared_ptr<const gfx::Image> iconForObject(const Object& object) const override;
    std::optional<std::string> titleForObject(const Object& object) const override;
};
