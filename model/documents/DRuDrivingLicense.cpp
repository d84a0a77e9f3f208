/*
 * Reads and writes the licence's category set after the fields of DDocument, with the same
 * storedFields() table in both directions.
 */
#include "model/documents/DRuDrivingLicense.h"

#include "model/documents/StoredFields.h"

namespace model {

void DRuDrivingLicense::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuDrivingLicense::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

} // namespace model
