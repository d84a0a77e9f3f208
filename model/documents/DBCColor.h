#pragma once

#include "foundation/core/ZTEnumObject.h"

namespace gfx {
class Image;
}

#include <memory>
#include <optional>
#include <string_view>

namespace model {

// The colour a bank card is drawn in. The picker lists dark green (code 0) between green and light
// grey, not first.
class DBCColor final : public ZTEnum<DBCColor> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {
        {1, "Бирюзовый"},     {2, "Темно-голубой"}, {3, "Синий"},   {4, "Фиолетовый"}, {5, "Сиреневый"},
        {6, "Красный"},       {7, "Оранжевый"},     {8, "Желтый"},  {9, "Зеленый"},    {0, "Темно-зеленый"},
        {10, "Светло-серый"}, {11, "Темно-серый"},  {12, "Черный"},
    };

    // The name of the colour's picker image in the bundle; none for a code outside 0 to 12.
    std::optional<std::string_view> colorPickerImageName() const;
    // That image of the bundle; null when the code has none or the bundle lacks it.
    std::shared_ptr<const gfx::Image> colorPickerImage() const;
};

} // namespace model
