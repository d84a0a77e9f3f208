/*
 * Reads and writes the certificate's one extra field after the base document's fields, and formats
 * it for display.
 */
#include "model/documents/DRuInnSertificate.h"

#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

void DRuInnSertificate::readKindFields(stored::Reader& reader) {
    // Overriding replaces the base method, so without this call the fields DDocument handles would
    // not be read.
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuInnSertificate::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuInnSertificate::innWithMask() const {
    return DDocumentUtility::stringWithInputMask(m_inn, "n n n n n n n n n n n n n n n");
}

} // namespace model
