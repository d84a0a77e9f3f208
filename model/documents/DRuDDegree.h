/*
 * Holds a diploma's kind, qualification and discipline as one value, any of which may be unset. It
 * travels to and from JSON as a whole, and its hash, equality and std::hash specialization let it
 * serve as a key in unordered containers.
 */
#pragma once

#include "model/documents/DRuDKind.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The kind of a diploma with its qualification and discipline.
class DRuDDegree final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DRuDDegree> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DRuDDegree& a, const DRuDDegree& b);

    // Null while no kind is set, so test it before asking for its titles.
    const std::shared_ptr<const DRuDKind>& kind() const { return m_kind; }
    void setKind(std::shared_ptr<const DRuDKind> value) { m_kind = std::move(value); }
    const std::optional<std::string>& qualification() const { return m_qualification; }
    void setQualification(std::optional<std::string> value) { m_qualification = std::move(value); }
    const std::optional<std::string>& discipline() const { return m_discipline; }
    void setDiscipline(std::optional<std::string> value) { m_discipline = std::move(value); }

private:
    // storedFields() and the members are private; this friendship is what lets StoredAccess reach
    // them.
    friend struct StoredAccess;
    // The kind goes under PKey::code, not under a key named after the member.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::code, &DRuDDegree::m_kind),
            storedField(PKey::qualification, &DRuDDegree::m_qualification),
            storedField(PKey::discipline, &DRuDDegree::m_discipline),
        };
    }

    // The pointee is const: copies of a degree share one kind object and cannot alter it through
    // this pointer.
    std::shared_ptr<const DRuDKind> m_kind;
    std::optional<std::string> m_qualification;
    std::optional<std::string> m_discipline;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DRuDDegree> : model::ValueHasher<model::DRuDDegree> {};
