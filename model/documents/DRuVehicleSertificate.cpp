/*
 * Adds the vehicle and the certificate's joint serial and number to what the base document stores,
 * and formats that joint text for display.
 */
#include "model/documents/DRuVehicleSertificate.h"

#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

void DRuVehicleSertificate::readKindFields(stored::Reader& reader) {
    // The base goes first in both directions, and the table passed afterwards lists only this
    // class's own fields.
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuVehicleSertificate::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuVehicleSertificate::serialAndNumberWithMask() const {
    return DDocumentUtility::stringWithInputMask(m_serialAndNumber, maskForSerialAndNumber());
}

} // namespace model
