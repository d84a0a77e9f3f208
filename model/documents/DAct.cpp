/*
 * Passes reading, writing, hashing and comparing of the act record to the shared stored-field
 * functions, so no field is named here.
 */
#include "model/documents/DAct.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DAct> DAct::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DAct>(dictionary);
}

nlohmann::json DAct::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DAct::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DAct& a, const DAct& b) {
    return stored::equalValues(a, b);
}

} // namespace model
