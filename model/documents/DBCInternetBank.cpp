/*
 * Passes reading, writing, hashing and comparing of the internet banking record to the shared
 * stored-field functions, which find its members through the table in the class.
 */
#include "model/documents/DBCInternetBank.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DBCInternetBank> DBCInternetBank::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DBCInternetBank>(dictionary);
}

nlohmann::json DBCInternetBank::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DBCInternetBank::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DBCInternetBank& a, const DBCInternetBank& b) {
    return stored::equalValues(a, b);
}

} // namespace model
