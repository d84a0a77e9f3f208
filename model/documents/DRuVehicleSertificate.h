/*
 * Extends the common document with a nested vehicle and one joint serial and number text. The base
 * class drives storing through the two protected overrides, which handle the base's fields and
 * then the table kept here. The joint text is independent of the base's serial and number: setting
 * one does not update the other.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuVSVehicle.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The vehicle registration certificate. Its own serial and number is one text beside the document's serial
// and number.
class DRuVehicleSertificate final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruVehicleCertificateType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The certificate's serial and number as "nn nn nnnnnn".
    static std::string maskForSerialAndNumber() { return "nn nn nnnnnn"; }
    // The mask has 2 + 2 + 6 places, so a stored "1234567890" is shown as "12 34 567890".
    std::string serialAndNumberWithMask() const;

    const std::optional<DRuVSVehicle>& vehicle() const { return m_vehicle; }
    void setVehicle(std::optional<DRuVSVehicle> value) { m_vehicle = std::move(value); }
    const std::optional<std::string>& serialAndNumber() const { return m_serialAndNumber; }
    void setSerialAndNumber(std::optional<std::string> value) { m_serialAndNumber = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::vehicle, &DRuVehicleSertificate::m_vehicle),
            storedField(PKey::serialAndNumber, &DRuVehicleSertificate::m_serialAndNumber),
        };
    }

    // Unset means that the certificate has no vehicle at all, which differs from a vehicle whose
    // fields are all unset.
    std::optional<DRuVSVehicle> m_vehicle;
    std::optional<std::string> m_serialAndNumber;
};

} // namespace model
