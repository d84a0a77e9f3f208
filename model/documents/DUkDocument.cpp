/*
 * Stores the service value shared by the Ukrainian documents, calling the base document first so
 * that its own fields are handled too.
 */
#include "model/documents/DUkDocument.h"

#include "model/documents/StoredFields.h"

namespace model {

void DUkDocument::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DUkDocument::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

} // namespace model
