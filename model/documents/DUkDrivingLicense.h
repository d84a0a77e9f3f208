/*
 * Adds one optional text to the inherited licence fields and answers type questions from a single
 * static type(), which the virtual methods share.
 */
#pragma once

#include "model/documents/DDocumentType.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The Ukrainian driving licence: the new-format licence with its restrictions.
class DUkDrivingLicense final : public DRuDrivingLicenseNew {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ukDrivingLicense(); }
    // Static, so the name can be had without a document at hand; documentDefaultName() gives the
    // same answer through a base pointer.
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    const std::optional<std::string>& restrictions() const { return m_restrictions; }
    void setRestrictions(std::optional<std::string> value) { m_restrictions = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    // Lists the field added here and no inherited ones: those are handled by the base call in
    // readKindFields and writeKindFields, and a row for them here would read and write them twice.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::restrictions, &DUkDrivingLicense::m_restrictions),
        };
    }

    std::optional<std::string> m_restrictions;
};

} // namespace model
