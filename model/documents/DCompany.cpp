/*
 * Reads, writes, hashes and compares an organisation through the shared stored helpers, so the
 * fields are named only in the header's list.
 */
#include "model/documents/DCompany.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DCompany> DCompany::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DCompany>(dictionary);
}

nlohmann::json DCompany::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DCompany::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DCompany& a, const DCompany& b) {
    return stored::equalValues(a, b);
}

} // namespace model
