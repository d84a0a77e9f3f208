/*
 * Passes a licence category entry whole to the shared stored helpers for reading, writing, hashing
 * and comparing.
 */
#include "model/documents/DRuDLNCategory.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuDLNCategory> DRuDLNCategory::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuDLNCategory>(dictionary);
}

nlohmann::json DRuDLNCategory::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuDLNCategory::hash() const {
    return stored::hashValue(*this);
}

// Change it only together with hash(), as equal entries must have equal hashes.
bool operator==(const DRuDLNCategory& a, const DRuDLNCategory& b) {
    return stored::equalValues(a, b);
}

} // namespace model
