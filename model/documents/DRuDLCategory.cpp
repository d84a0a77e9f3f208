/*
 * Stores, hashes and compares the five category flags through the shared stored helpers, and
 * renders them as a fixed-width text.
 */
#include "model/documents/DRuDLCategory.h"

#include "model/documents/StoredFields.h"

#include <string_view>

namespace model {

core::Result<DRuDLCategory> DRuDLCategory::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DRuDLCategory>(dictionary);
}

nlohmann::json DRuDLCategory::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DRuDLCategory::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DRuDLCategory& a, const DRuDLCategory& b) {
    return stored::equalValues(a, b);
}

// With only B and C set the result is "*BC**".
std::string DRuDLCategory::toString() const {
    constexpr std::string_view letters = "ABCDE";
    // Must keep the order and length of letters, because the loop uses one index for both; a
    // letter without a flag would read past this array.
    const bool flags[] = {m_A, m_B, m_C, m_D, m_E};
    std::string text;
    for (std::size_t i = 0; i < letters.size(); ++i)
        text += flags[i] ? letters[i] : '*';
    return text;
}

} // namespace model
