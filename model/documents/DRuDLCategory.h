#pragma once

#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>

namespace model {

// The five yes/no categories A to E of an old-format driving licence.
class DRuDLCategory final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuDLCategory> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuDLCategory& a, const DRuDLCategory& b);

    // Five characters: for A to E in order, the letter when set, else "*".
    std::string toString() const;

    bool A() const { return m_A; }
    void setA(bool value) { m_A = value; }
    bool B() const { return m_B; }
    void setB(bool value) { m_B = value; }
    bool C() const { return m_C; }
    void setC(bool value) { m_C = value; }
    bool D() const { return m_D; }
    void setD(bool value) { m_D = value; }
    bool E() const { return m_E; }
    void setE(bool value) { m_E = value; }

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::A, &DRuDLCategory::m_A), storedField(PKey::B, &DRuDLCategory::m_B),
            storedField(PKey::C, &DRuDLCategory::m_C), storedField(PKey::D, &DRuDLCategory::m_D),
            storedField(PKey::E, &DRuDLCategory::m_E),
        };
    }

    bool m_A{false};
    bool m_B{false};
    bool m_C{false};
    bool m_D{false};
    bool m_E{false};
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuDLCategory> : model::ValueHasher<model::DRuDLCategory> {};
