/*
 * Formats the foreign passport's number by laying it into the class's own mask.
 */
#include "model/documents/DRuForeignPassport.h"

#include "model/documents/DDocumentUtility.h"

namespace model {

std::string DRuForeignPassport::numberWithMask() const {
    return DDocumentUtility::stringWithInputMask(number(), maskForNumber());
}

} // namespace model
