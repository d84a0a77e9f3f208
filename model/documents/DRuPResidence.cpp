/*
 * Converts a residence to and from a JSON dictionary, hashes it and compares it, each by one call
 * to the shared stored:: helpers.
 */
#include "model/documents/DRuPResidence.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuPResidence> DRuPResidence::initWithDictionary(const nlohmann::json& dictionary) {
    // The template argument has to be spelled out, since the dictionary alone does not tell
    // readValue() which type to build.
    return stored::readValue<DRuPResidence>(dictionary);
}

nlohmann::json DRuPResidence::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuPResidence::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuPResidence& a, const DRuPResidence& b) {
    return stored::equalValues(a, b);
}

} // namespace model
