/*
 * Layers the card's PIN and PUK on the paper policy's stored fields and formats the number and the
 * expiry for display.
 */
#include "model/documents/DRuMedicalInsurancePolicyCard.h"

#include "foundation/core/DateExtensions.h"
#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"
#include "platform/core/Text.h"

namespace model {

void DRuMedicalInsurancePolicyCard::readKindFields(stored::Reader& reader) {
    // Calls the paper policy rather than DDocument, because that method reads DDocument's fields
    // in turn; going straight to DDocument would lose the letterhead number.
    DRuMedicalInsurancePolicyPaper::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuMedicalInsurancePolicyCard::writeKindFields(stored::Writer& writer) const {
    DRuMedicalInsurancePolicyPaper::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuMedicalInsurancePolicyCard::numberWithMask() const {
    return DDocumentUtility::stringWithInputMask(number(), maskForNumber());
}

std::string DRuMedicalInsurancePolicyCard::expirationShort() const {
    if (!dates() || !dates()->expiration())
        return {};
    const core::Date expiration = *dates()->expiration();
    // Before :: only namespaces and types are looked up, so dates:: here is the namespace despite
    // the dates() method used above.
    const std::string year = dates::gmtYear(expiration);
    // Drops the first two characters: "2027" gives "27", and with the month "05" the result is
    // "05/27". A year of two characters or fewer leaves nothing after the slash.
    const std::string shortYear = year.size() > 2 ? year.substr(2) : std::string();
    return core::text::trimWhitespaceAndNewlines(dates::gmtMonthNumber(expiration) + "/" + shortYear);
}

} // namespace model
