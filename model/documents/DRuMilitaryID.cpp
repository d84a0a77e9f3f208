/*
 * Reads and writes the military fields after the base document's, and joins serial and number with
 * the shared default format.
 */
#include "model/documents/DRuMilitaryID.h"

#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

void DRuMilitaryID::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuMilitaryID::writeKindFields(stored::Writer& writer) const {
    // The base fields go first, matching the order in readKindFields().
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::optional<std::string> DRuMilitaryID::serialAndNumber() const {
    return DDocumentUtility::defaultFormatSerial(serial(), number());
}

} // namespace model
