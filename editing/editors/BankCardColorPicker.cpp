/*
 * Offers the DBCColor values to the icon wheel in the order allObjects gives, with the image and
 * name of each.
 */
#include "editing/editors/BankCardColorPicker.h"

#include "model/documents/DBCColor.h"

std::vector<IconTextPicker::Object> BankCardColorPicker::objects() const {
    const auto& all = model::DBCColor::allObjects();
    return {all.begin(), all.end()};
}

std::shared_ptr<const gfx::Image> BankCardColorPicker::iconForObject(const Object& object) const {
    // An empty object, or one of another enumeration, gets no icon.
    const auto* value = dynamic_cast<const model::DBCColor*>(object.get());
    return value ? value->colorPickerImage() : nullptr;
}

std::optional<std::string> BankCardColorPicker::titleForObject(const Object& object) const {
    if (!object)
        return std::nullopt;
    return object->name();
}
