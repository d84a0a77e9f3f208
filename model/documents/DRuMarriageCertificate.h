/*
 * Defines the document kind that adds a marriage date and two persons to DDocument. storedFields()
 * lists the three once, and both the read and the write override pass that list on after calling
 * the base. The spouses are whole DPerson values owned by the certificate, and
 * forEachSpecificPerson() hands them out through a virtual method, so the caller need not know the
 * document's kind.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DPerson.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Dates.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace model {

// The Russian marriage certificate with the spouses.
class DRuMarriageCertificate final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruMarriageCertificateType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // "serial №number", or the serial alone without a number ("" for neither).
    std::string serialAndNumber() const;

    const std::optional<core::Date>& marriageDate() const { return m_marriageDate; }
    void setMarriageDate(std::optional<core::Date> value) { m_marriageDate = std::move(value); }
    const std::optional<DPerson>& husband() const { return m_husband; }
    void setHusband(std::optional<DPerson> value) { m_husband = std::move(value); }
    const std::optional<DPerson>& wife() const { return m_wife; }
    void setWife(std::optional<DPerson> value) { m_wife = std::move(value); }

protected:
    // The visitor receives references to the stored persons, not copies; a reference must not be
    // kept beyond the certificate's life, and a later setHusband() or setWife() changes or ends
    // what it refers to.
    void forEachSpecificPerson(const std::function<void(const DPerson&)>& visit) const override;
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    // Adding a stored field takes a member and an entry here; the overrides need no change.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::marriageDate, &DRuMarriageCertificate::m_marriageDate),
            storedField(PKey::husband, &DRuMarriageCertificate::m_husband),
            storedField(PKey::wife, &DRuMarriageCertificate::m_wife),
        };
    }

    std::optional<core::Date> m_marriageDate;
    std::optional<DPerson> m_husband;
    std::optional<DPerson> m_wife;
};

} // namespace model
