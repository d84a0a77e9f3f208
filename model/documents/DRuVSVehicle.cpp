/*
 * Turns a vehicle into its dictionary and back, and hashes and compares it, through the same
 * shared helpers that its nested passport and engine use.
 */
#include "model/documents/DRuVSVehicle.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuVSVehicle> DRuVSVehicle::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuVSVehicle>(dictionary);
}

nlohmann::json DRuVSVehicle::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuVSVehicle::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuVSVehicle& a, const DRuVSVehicle& b) {
    return stored::equalValues(a, b);
}

} // namespace model
