#pragma once

#include "foundation/core/ZTEnumObject.h"

namespace gfx {
class Image;
}

#include <memory>
#include <optional>
#include <string_view>

namespace model {

// The payment system of a bank card, in code order; the names are the pickers' texts.
class DBCPaymentSystem final : public ZTEnum<DBCPaymentSystem> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {
        {0, "Maestro"}, {1, "MasterCard"},  {2, "VISA"},     {3, "VISA ELECTRON"}, {4, "American Express"},
        {5, "Cirrus"},  {6, "Diners Club"}, {7, "Discover"}, {8, "JCB"},           {9, "ПРО100"},
    };

    // The names of the logo drawn on the card page and of the picker row's icon in the bundle;
    // none for a code outside 0 to 9.
    std::optional<std::string_view> iconImageName() const;
    std::optional<std::string_view> colorPickerImageName() const;
    // Those images of the bundle; null when the code has none or the bundle lacks it.
    std::shared_ptr<const gfx::Image> iconImage() const;
    std::shared_ptr<const gfx::Image> colorPickerImage() const;
};

} // namespace model
