/*
 * Implements the storing, hashing and comparing of a vehicle passport by passing the value to the
 * shared stored helpers, which keeps field names out of this code.
 */
#include "model/documents/DRuVSPassport.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuVSPassport> DRuVSPassport::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuVSPassport>(dictionary);
}

nlohmann::json DRuVSPassport::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuVSPassport::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuVSPassport& a, const DRuVSPassport& b) {
    return stored::equalValues(a, b);
}

} // namespace model
