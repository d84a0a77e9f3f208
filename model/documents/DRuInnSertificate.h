/*
 * Defines the document kind that adds a taxpayer number to DDocument. storedFields() ties the
 * number to its key, and the read and write overrides both pass on that one list, so the two
 * directions use the same key. innWithMask() builds the display text on each call and leaves the
 * stored value unformatted.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The Russian taxpayer-number certificate.
class DRuInnSertificate final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruInnCertificateType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The taxpayer number with a blank between characters; "" without one.
    std::string innWithMask() const;

    const std::optional<std::string>& inn() const { return m_inn; }
    void setInn(std::optional<std::string> value) { m_inn = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    // Each entry pairs a store key with a member; a member not listed here is not passed to the
    // read and write helpers.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::inn, &DRuInnSertificate::m_inn),
        };
    }

    std::optional<std::string> m_inn;
};

} // namespace model
