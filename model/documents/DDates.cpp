/*
 * Reads, writes, hashes and compares the dates through the shared stored helpers, so the fields
 * are named only in the header's list.
 */
#include "model/documents/DDates.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DDates> DDates::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DDates>(dictionary);
}

nlohmann::json DDates::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DDates::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DDates& a, const DDates& b) {
    return stored::equalValues(a, b);
}

} // namespace model
