#include "foundation/core/PickerValue.h"

// Builds and compares picker values by kind; a null enumeration pointer leaves the value as none,
// so a stored pointer is non-null on construction.
PickerValue::PickerValue(std::shared_ptr<const ZTEnumObject> object) {
    if (object)
        m_value = std::move(object);
}

std::shared_ptr<const ZTEnumObject> PickerValue::enumObject() const {
    const auto* object = std::get_if<std::shared_ptr<const ZTEnumObject>>(&m_value);
    return object ? *object : nullptr;
}

bool operator==(const PickerValue& a, const PickerValue& b) {
    if (a.m_value.index() != b.m_value.index())
        return false;
    // Objects are compared by content, since the variant's own == would compare pointers and tell
    // a copy from its original.
    if (const auto object = a.enumObject())
        return *object == *b.enumObject();
    return a.m_value == b.m_value;
}
