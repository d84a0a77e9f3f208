/*
 * Supplies a picker with the known payment systems, and for a given one its logo and its title.
 * The icon needs the concrete type and so casts, while the title works through the object's
 * general interface.
 */
#include "editing/editors/PaymentSystemPicker.h"

#include "model/documents/DBCPaymentSystem.h"

std::vector<IconTextPicker::Object> PaymentSystemPicker::objects() const {
    const auto& all = model::DBCPaymentSystem::allObjects();
    return {all.begin(), all.end()};
}

std::shared_ptr<const gfx::Image> PaymentSystemPicker::iconForObject(const Object& object) const {
    // A dynamic_cast of a null pointer gives null, so an empty object and one of another type both
    // end up without an icon.
    const auto* value = dynamic_cast<const model::DBCPaymentSystem*>(object.get());
    return value ? value->colorPickerImage() : nullptr;
}

std::optional<std::string> PaymentSystemPicker::titleForObject(const Object& object) const {
    if (!object)
        return std::nullopt;
    return object->name();
}
