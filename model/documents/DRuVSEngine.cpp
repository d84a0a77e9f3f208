/*
 * Carries out the engine's reading, writing, hashing and comparing by handing the whole value to
 * the shared stored helpers, with no rule of its own.
 */
#include "model/documents/DRuVSEngine.h"

#include "model/documents/StoredFields.h"

namespace model {

core::Result<DRuVSEngine> DRuVSEngine::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuVSEngine>(dictionary);
}

nlohmann::json DRuVSEngine::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuVSEngine::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuVSEngine& a, const DRuVSEngine& b) {
    return stored::equalValues(a, b);
}

} // namespace model
