/*
 * Reads and writes the diploma's own fields after those of DDocument, using one storedFields()
 * table for both, and supplies the texts for honours and for the serial with its number.
 */
#include "model/documents/DRuDiploma.h"

#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

void DRuDiploma::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuDiploma::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuDiploma::cumLaudeAsString() const {
    return m_cumLaude ? "С отличием" : "";
}

// The class has no serial or number of its own; both come from the base document.
std::optional<std::string> DRuDiploma::serialAndNumber() const {
    return DDocumentUtility::defaultFormatSerial(serial(), number());
}

} // namespace model
