/*
 * Reads and writes the marriage date and the spouses on top of the base document's fields, formats
 * the serial with the number, and offers the spouses to a visitor.
 */
#include "model/documents/DRuMarriageCertificate.h"

#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

void DRuMarriageCertificate::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuMarriageCertificate::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuMarriageCertificate::serialAndNumber() const {
    return DDocumentUtility::birthAndMarriageCertificatesFormatSerial(serial(), number());
}

// The husband comes before the wife and an unset spouse is skipped, so the visitor runs from zero
// to two times.
void DRuMarriageCertificate::forEachSpecificPerson(const std::function<void(const DPerson&)>& visit) const {
    if (m_husband)
        visit(*m_husband);
    if (m_wife)
        visit(*m_wife);
}

} // namespace model
