/*
 * Delegates the rank's conversion both ways, its hash and its equality to the shared stored::
 * helpers; its fields are listed in the header, not here.
 */
#include "model/documents/DRuMIRank.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuMIRank> DRuMIRank::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuMIRank>(dictionary);
}

nlohmann::json DRuMIRank::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuMIRank::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuMIRank& a, const DRuMIRank& b) {
    return stored::equalValues(a, b);
}

} // namespace model
