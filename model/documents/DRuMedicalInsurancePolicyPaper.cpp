/*
 * Reads and writes the letterhead number after the base document's fields and formats it for
 * display.
 */
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"

#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

// DRuMedicalInsurancePolicyCard calls this method for its own base part, so a change here also
// alters how cards are read.
void DRuMedicalInsurancePolicyPaper::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuMedicalInsurancePolicyPaper::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuMedicalInsurancePolicyPaper::letterHeadNumberWithMask() const {
    return DDocumentUtility::stringWithInputMask(m_letterHeadNumber, maskForLetterHeadNumber());
}

} // namespace model
