/*
 * Reads, writes, hashes and compares a period through the shared stored helpers, so no field is
 * handled by hand here.
 */
#include "model/documents/DPeriod.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DPeriod> DPeriod::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DPeriod>(dictionary);
}

nlohmann::json DPeriod::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DPeriod::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DPeriod& a, const DPeriod& b) {
    return stored::equalValues(a, b);
}

} // namespace model
