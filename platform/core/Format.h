#pragma once

#include "platform/core/Result.h"

#include <concepts>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

// printf-like formatting of the string tables' texts, filled from typed arguments. Supported:
// "%@" (text), "%d" "%i" "%u" "%x" "%X" "%o" with the length modifiers h hh l ll q z t j
// ("%ld", "%qi", ...), "%f" "%e" "%g" "%a" (and capitals) with flags, width and precision
// ("%.2f", "%05.1f"), "%%", and positional forms ("%1$@", "%2$ld"). A specifier whose argument is
// missing or of another kind, an unknown specifier, or positional and plain forms mixed, give an
// Error instead of undefined behaviour. Arguments no specifier uses are ignored, as printf does.

inline constexpr const char* kFormatErrorDomain = "DVFormatErrorDomain";
enum FormatErrorCode : long {
    kFormatErrorInvalidSpecifier = 1,
    kFormatErrorMissingArgument = 2,
    kFormatErrorArgumentMismatch = 3,
};

// What a specifier consumes.
enum class FormatArgumentKind { text, integer, floating };

class FormatArgument {
public:
    FormatArgument(std::string text) : m_value(std::move(text)) {}
    FormatArgument(std::string_view text) : m_value(std::string(text)) {}
    FormatArgument(const char* text) : m_value(std::string(text)) {}
    template <std::integral T> FormatArgument(T value) : m_value(static_cast<long long>(value)) {}
    template <std::floating_point T> FormatArgument(T value) : m_value(static_cast<double>(value)) {}

    FormatArgumentKind kind() const { return static_cast<FormatArgumentKind>(m_value.index()); }
    const std::string& text() const { return std::get<std::string>(m_value); }
    long long integer() const { return std::get<long long>(m_value); }
    double floating() const { return std::get<double>(m_value); }

private:
    std::variant<std::string, long long, double> m_value;
};

// One conversion of a format, as written.
struct FormatSpecifier {
    std::size_t argumentIndex{0}; // 0-based, after positions are resolved
    FormatArgumentKind kind{FormatArgumentKind::text};
    std::string text;       // as written, e.g. "%2$ld"
    std::string normalized; // without the position, e.g. "%ld"
};

// The conversions of a format in order of appearance ("%%" is not one).
Result<std::vector<FormatSpecifier>> parseFormat(std::string_view format);

// The conversions ordered by the argument they take, without positions: "%2$d of %1$@" and
// "%@ ... %d" both give {"%@", "%d"}. Two translations of one text must give the same list.
// A format that does not parse gives an empty list.
std::vector<std::string> formatSpecifiers(std::string_view format);

// The argument kinds a format takes, by position; an Error for an invalid format or one that uses
// an argument with two different kinds or leaves a gap between positions.
Result<std::vector<FormatArgumentKind>> formatArgumentKinds(std::string_view format);

// How a language writes numbers that the formats fill in: its decimal separator ("16,4" in Russian
// and Ukrainian). The default is the C library's, as a machine reads it.
struct NumberConventions {
    std::string decimalSeparator{"."};

    // The conventions of a language identifier ("ru", "uk_UA"); an unknown one gives the default.
    static NumberConventions forLanguage(std::string_view language);
};

// Floating-point values are written with the conventions' decimal separator; integers as they are
// (they are counts, page numbers and percentages here, which no language groups below 1,000).
Result<std::string> formatString(std::string_view format, const std::vector<FormatArgument>& arguments,
                                 const NumberConventions& conventions = {});

} // namespace core
