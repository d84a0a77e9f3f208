/*
 * Builds display strings from a series and a number or from a value and a mask, treating an empty
 * number like a missing one.
 */
#include "model/documents/DDocumentUtility.h"

#include "foundation/core/InputMask.h"

namespace model {

namespace {

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

std::optional<std::string> DDocumentUtility::defaultFormatSerial(const std::optional<std::string>& serial,
                                                                 const std::optional<std::string>& number) {
    // The blank is added even without a serial: no serial and number "123" give " 123".
    if (hasText(number))
        return serial.value_or("") + " " + *number;
    return serial;
}

std::string
DDocumentUtility::birthAndMarriageCertificatesFormatSerial(const std::optional<std::string>& serial,
                                                           const std::optional<std::string>& number) {
    // Serial "AB" and number "123" give "AB №123"; U+2116 is the numero sign, with no blank after
    // it.
    if (hasText(number))
        return serial.value_or("") + " \u2116" + *number;
    return serial.value_or("");
}

std::string DDocumentUtility::stringWithInputMask(const std::optional<std::string>& value,
                                                  std::string_view mask) {
    return value ? strings::stringWithInputMask(*value, mask) : std::string();
}

} // namespace model
