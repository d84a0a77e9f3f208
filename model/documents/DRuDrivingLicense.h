/*
 * Adds a single optional set of category flags to DDocument. The type and default name are
 * available both statically and through the virtual overrides, and the set is stored as one nested
 * value.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuDLCategory.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The old-format Russian driving licence with its five categories A to E.
class DRuDrivingLicense final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruDrivingLicenseType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // Unset means that no category set is recorded, which differs from a set whose five flags are
    // all false; the latter prints as "*****".
    const std::optional<DRuDLCategory>& category() const { return m_category; }
    void setCategory(std::optional<DRuDLCategory> value) { m_category = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    // One entry still makes a std::tuple, so the table has the same form as in the other
    // documents.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::category, &DRuDrivingLicense::m_category),
        };
    }

    std::optional<DRuDLCategory> m_category;
};

} // namespace model
