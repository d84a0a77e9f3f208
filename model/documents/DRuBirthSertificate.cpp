/*
 * Reads and writes the two parents of a birth certificate and hands them to a visitor. Both
 * directions run the DDocument step first and then use the same storedFields() table, so one entry
 * there serves reading and writing.
 */
#include "model/documents/DRuBirthSertificate.h"

#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

void DRuBirthSertificate::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuBirthSertificate::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuBirthSertificate::serialAndNumber() const {
    return DDocumentUtility::birthAndMarriageCertificatesFormatSerial(serial(), number());
}

// Father first, then mother; an unset parent is skipped, so visit runs at most twice.
void DRuBirthSertificate::forEachSpecificPerson(const std::function<void(const DPerson&)>& visit) const {
    if (m_father)
        visit(*m_father);
    if (m_mother)
        visit(*m_mother);
}

} // namespace model
