/*
 * Lets the shared stored:: helpers build, write, hash and compare a registration, so the four
 * bodies hold no knowledge of its fields.
 */
#include "model/documents/DRuPRegistration.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuPRegistration> DRuPRegistration::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuPRegistration>(dictionary);
}

nlohmann::json DRuPRegistration::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuPRegistration::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuPRegistration& a, const DRuPRegistration& b) {
    return stored::equalValues(a, b);
}

} // namespace model
