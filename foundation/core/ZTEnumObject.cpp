/*
 * Supplies the base enumeration's copy and its empty look-ups; ZTEnum declares static functions of
 * the same names that hide these for concrete enumerations.
 */
#include "foundation/core/ZTEnumObject.h"

std::shared_ptr<const ZTEnumObject> ZTEnumObject::copy() const {
    return std::shared_ptr<const ZTEnumObject>(new ZTEnumObject(*this)); // the copy constructor is not public
}

const std::vector<std::shared_ptr<const ZTEnumObject>>& ZTEnumObject::allObjects() {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<std::shared_ptr<const ZTEnumObject>> none;
    return none;
}

std::shared_ptr<const ZTEnumObject> ZTEnumObject::objectForCode(std::int64_t) {
    return nullptr;
}

std::shared_ptr<const ZTEnumObject> ZTEnumObject::objectForCodeNumber(std::optional<core::Number>) {
    return nullptr;
}

std::shared_ptr<const ZTEnumObject> ZTEnumObject::objectForName(std::optional<std::string_view>) {
    return nullptr;
}
