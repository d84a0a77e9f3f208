/*
 * Gives a degree its stored form, hash and equality by passing the whole object to the shared
 * stored helpers; no function here names a field itself.
 */
#include "model/documents/DRuDDegree.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuDDegree> DRuDDegree::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuDDegree>(dictionary);
}

nlohmann::json DRuDDegree::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuDDegree::hash() const {
    return stored::hashValue(*this);
}

// Must agree with hash(): equal degrees need equal hashes in unordered containers.
bool operator==(const DRuDDegree& a, const DRuDDegree& b) {
    return stored::equalValues(a, b);
}

} // namespace model
