/*
 * Hands reading, writing, hashing and comparison to the field-table engine, which walks
 * storedFields() for each of them; the calls sit here because the engine needs the whole JSON
 * header.
 */
#include "model/documents/DUkDocumentService.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DUkDocumentService> DUkDocumentService::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DUkDocumentService>(dictionary);
}

nlohmann::json DUkDocumentService::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DUkDocumentService::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DUkDocumentService& a, const DUkDocumentService& b) {
    return stored::equalValues(a, b);
}

} // namespace model
