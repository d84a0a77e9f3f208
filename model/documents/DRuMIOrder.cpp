/*
 * Implements conversion, hashing and comparison of the order by handing the whole value to the
 * shared stored:: helpers, so no field is named here.
 */
#include "model/documents/DRuMIOrder.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuMIOrder> DRuMIOrder::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuMIOrder>(dictionary);
}

nlohmann::json DRuMIOrder::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuMIOrder::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuMIOrder& a, const DRuMIOrder& b) {
    return stored::equalValues(a, b);
}

} // namespace model
