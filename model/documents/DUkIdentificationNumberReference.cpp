/*
 * Formats the two numbers of the document's service for display, each with its own mask; without a
 * service the result is an empty string and no mask is applied.
 */
#include "model/documents/DUkIdentificationNumberReference.h"

#include "model/documents/DDocumentUtility.h"

namespace model {

std::string DUkIdentificationNumberReference::numberNWithMask() const {
    return service() ? DDocumentUtility::stringWithInputMask(service()->number1(), maskForServiceNumber1())
                     : std::string();
}

std::string DUkIdentificationNumberReference::numberGWithMask() const {
    return service() ? DDocumentUtility::stringWithInputMask(service()->number2(), maskForServiceNumber2())
                     : std::string();
}

} // namespace model
