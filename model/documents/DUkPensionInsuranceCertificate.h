/*
 * Extends the common Ukrainian document with one optional text, stored through a field table, and
 * reports its own document type.
 */
#pragma once

#include "model/documents/DDocumentType.h"
#include "model/documents/DUkDocument.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The Ukrainian pension insurance certificate.
class DUkPensionInsuranceCertificate final : public DUkDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ukPensionInsuranceCertificateType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    // Goes through the static type(), as defaultName() does, so the type and the name seen on an
    // instance cannot drift apart from those asked of the class.
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    const std::optional<std::string>& certificateNumber() const { return m_certificateNumber; }
    void setCertificateNumber(std::optional<std::string> value) { m_certificateNumber = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    // The key and member pair drives both directions, so what writeKindFields stores under a key
    // is what readKindFields looks for. A new field needs a row here to be stored at all.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::certificateNumber, &DUkPensionInsuranceCertificate::m_certificateNumber),
        };
    }

    std::optional<std::string> m_certificateNumber;
};

} // namespace model
