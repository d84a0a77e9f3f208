#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuPRegistration.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The Russian internal passport with its residence registration.
class DRuPassport : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruPassportType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The department code as "nnn-nnn"; it is stored as the digits alone.
    static std::string maskForCode() { return "nnn-nnn"; }
    std::string codeWithMask() const;
    // The serial's first two characters and its next two (fewer when it is shorter); none without
    // a serial.
    std::optional<std::string> serialPart1() const;
    std::optional<std::string> serialPart2() const;

    const std::optional<DRuPRegistration>& registration() const { return m_registration; }
    void setRegistration(std::optional<DRuPRegistration> value) { m_registration = std::move(value); }
    const std::optional<std::string>& code() const { return m_code; }
    void setCode(std::optional<std::string> value) { m_code = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::registration, &DRuPassport::m_registration),
            storedField(PKey::code, &DRuPassport::m_code),
        };
    }

    std::optional<DRuPRegistration> m_registration;
    std::optional<std::string> m_code;
};

} // namespace model
