/*
 * Reads and writes the fields of DUkDocument first and the certificate's own table second, both
 * through the reader or writer passed in by the caller.
 */
#include "model/documents/DUkPensionInsuranceCertificate.h"

#include "model/documents/StoredFields.h"

namespace model {

void DUkPensionInsuranceCertificate::readKindFields(stored::Reader& reader) {
    DUkDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DUkPensionInsuranceCertificate::writeKindFields(stored::Writer& writer) const {
    DUkDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

} // namespace model
