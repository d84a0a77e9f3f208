/*
 * Stores the passport's own fields after the base document's and cuts its code and serial into the
 * pieces shown.
 */
#include "model/documents/DRuPassport.h"

#include "foundation/core/SharedFunctions.h"
#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

void DRuPassport::readKindFields(stored::Reader& reader) {
    // This override replaces the base version, so without this call the base's kind fields would
    // be skipped.
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuPassport::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuPassport::codeWithMask() const {
    return DDocumentUtility::stringWithInputMask(m_code, maskForCode());
}

std::optional<std::string> DRuPassport::serialPart1() const {
    return SafeSubstring(serial(), {0, 2});
}

// The pair is start and length, not start and end: "1234" gives "34".
std::optional<std::string> DRuPassport::serialPart2() const {
    return SafeSubstring(serial(), {2, 2});
}

} // namespace model
