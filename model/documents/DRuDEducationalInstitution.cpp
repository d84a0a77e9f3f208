/*
 * Turns an institution into its stored form and back, and hashes and compares it, by handing the
 * whole object to the shared stored helpers.
 */
#include "model/documents/DRuDEducationalInstitution.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuDEducationalInstitution>
DRuDEducationalInstitution::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuDEducationalInstitution>(dictionary);
}

nlohmann::json DRuDEducationalInstitution::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuDEducationalInstitution::hash() const {
    return stored::hashValue(*this);
}

// Keep in step with hash(), since two equal institutions must hash alike to be found in an
// unordered container.
bool operator==(const DRuDEducationalInstitution& a, const DRuDEducationalInstitution& b) {
    return stored::equalValues(a, b);
}

} // namespace model
