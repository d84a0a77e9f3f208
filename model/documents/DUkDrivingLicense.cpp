/*
 * Each override runs the base class first and then this class's own table, so one reader or writer
 * passes over the inherited and the added fields.
 */
#include "model/documents/DUkDrivingLicense.h"

#include "model/documents/StoredFields.h"

namespace model {

void DUkDrivingLicense::readKindFields(stored::Reader& reader) {
    DRuDrivingLicenseNew::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DUkDrivingLicense::writeKindFields(stored::Writer& writer) const {
    DRuDrivingLicenseNew::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

} // namespace model
