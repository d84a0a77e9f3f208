/*
 * Hands the specialty's conversion, hash and equality to the shared stored:: helpers and adds one
 * display method.
 */
#include "model/documents/DRuMIVus.h"

#include "foundation/core/InputMask.h"
#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuMIVus> DRuMIVus::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuMIVus>(dictionary);
}

nlohmann::json DRuMIVus::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuMIVus::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuMIVus& a, const DRuMIVus& b) {
    return stored::equalValues(a, b);
}

std::string DRuMIVus::codeWithMask() const {
    // The check comes first because dereferencing an unset optional is undefined behaviour; the
    // code "12345678" comes out as "1234567-8".
    return m_code ? strings::stringWithInputMask(*m_code, maskForCode()) : std::string();
}

} // namespace model
