#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace model {

// The display forms of a series followed by a number, shared by several document kinds and pages.
class DDocumentUtility final {
public:
    DDocumentUtility() = delete;

    // "serial number" when the number is non-empty (a missing serial reads as ""); otherwise the
    // serial itself, which may be missing.
    static std::optional<std::string> defaultFormatSerial(const std::optional<std::string>& serial,
                                                          const std::optional<std::string>& number);
    // "serial №number" when the number is non-empty, otherwise the serial ("" when missing).
    // The value laid into an input mask (cut to the mask's length); "" for no value.
    static std::string stringWithInputMask(const std::optional<std::string>& value, std::string_view mask);
    static std::string birthAndMarriageCertificatesFormatSerial(const std::optional<std::string>& serial,
                                                                const std::optional<std::string>& number);
};

} // namespace model
