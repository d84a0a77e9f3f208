/*
 * Reads, writes, hashes and compares a contract through the shared stored helpers, so the fields
 * are named only in the header's list.
 */
#include "model/documents/DContract.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DContract> DContract::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DContract>(dictionary);
}

nlohmann::json DContract::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DContract::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DContract& a, const DContract& b) {
    return stored::equalValues(a, b);
}

} // namespace model
