/*
 * Formats the certificate number as one masked text or cuts it into four pieces, working from the
 * base document's number each time and keeping no copy.
 */
#include "model/documents/DRuPensionInsuranceSertificate.h"

#include "foundation/core/SharedFunctions.h"
#include "model/documents/DDocumentUtility.h"

namespace model {

std::string DRuPensionInsuranceSertificate::numberWithMask() const {
    return DDocumentUtility::stringWithInputMask(number(), maskForNumber());
}

std::optional<std::string> DRuPensionInsuranceSertificate::numberPart1() const {
    return SafeSubstring(number(), {0, 3});
}

std::optional<std::string> DRuPensionInsuranceSertificate::numberPart2() const {
    return SafeSubstring(number(), {3, 3});
}

std::optional<std::string> DRuPensionInsuranceSertificate::numberPart3() const {
    return SafeSubstring(number(), {6, 3});
}

// The pieces are 3 + 3 + 3 + 2 characters, so "12345678901" ends with "01" from position 9.
std::optional<std::string> DRuPensionInsuranceSertificate::numberPart4() const {
    return SafeSubstring(number(), {9, 2});
}

} // namespace model
