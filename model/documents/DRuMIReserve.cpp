/*
 * Passes the reserve data as a whole to the shared stored:: helpers for building, writing, hashing
 * and comparing, so these bodies name none of its fields.
 */
#include "model/documents/DRuMIReserve.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuMIReserve> DRuMIReserve::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuMIReserve>(dictionary);
}

nlohmann::json DRuMIReserve::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuMIReserve::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuMIReserve& a, const DRuMIReserve& b) {
    return stored::equalValues(a, b);
}

} // namespace model
