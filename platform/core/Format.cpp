/*
 * Expands printf-style formats with a list of typed arguments, and reports which specifiers and
 * argument kinds a format calls for. The parsing functions and formatString start from split,
 * which cuts the text into literals and conversions and calls readConversion for one specifier at
 * a time, so a malformed format fails before any argument is looked at. formatString then checks
 * that each wanted argument is there and of the right kind, and render prints it through snprintf
 * with a specifier rebuilt from the parsed parts, never with the caller's own text. The number
 * conventions come in separately and change nothing but the decimal separator.
 */
#include "platform/core/Format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

namespace core {
namespace {

// Widths and precisions past this are refused rather than allocated.
constexpr std::size_t kMaxWidth = 512;

enum class Length { none, hh, h, l, ll };

// One parsed specifier: what callers get to see, and the parts render puts together again. The
// length is kept apart because render chooses a length to match the type it really passes.
struct Conversion {
    FormatSpecifier specifier;
    std::size_t formatOffset{0}; // where the specifier starts
    std::string flags;
    std::string width;
    std::string precision; // with its '.', or empty
    Length length{Length::none};
    char conversion{0};
    bool positional{false};
};

Error formatError(long code, std::string message) {
    return Error(kFormatErrorDomain, code, std::move(message));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Moves `i` past the digits and returns them, empty when there are none. The result is a view into
// `format`.
std::string_view digitsAt(std::string_view format, std::size_t& i) {
    const std::size_t start = i;
    while (i < format.size() && isDigit(format[i]))
        ++i;
    return format.substr(start, i - start);
}

// No digits count as 0, so a missing width or precision passes. The limit is tested after each
// digit, so the value never gets past 5129 and cannot overflow however long the run: "513" goes 5,
// 51, 513 and is refused.
std::optional<std::size_t> numberOf(std::string_view digits) {
    std::size_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::size_t>(c - '0');
        if (value > kMaxWidth)
            return std::nullopt;
    }
    return value;
}

// Reads the specifier starting at format[start] == '%' (not "%%").
Result<Conversion> readConversion(std::string_view format, std::size_t start, std::size_t& end) {
    Conversion c;
    c.formatOffset = start;
    std::size_t i = start + 1;
    // Holds `i` by reference, so the message quotes the specifier up to the character where
    // reading stopped: "%5y" fails with `i` at the 'y' and is quoted whole. At the end of the
    // format, substr cuts the extra character off.
    const auto invalid = [&](const char* why) {
        return formatError(kFormatErrorInvalidSpecifier,
                           std::string(why) + " in \"" + std::string(format.substr(start, i + 1 - start)) +
                               "\"");
    };

    // A position "N$" looks like a width until the '$'.
    std::size_t probe = i;
    // Read with `probe` so that `i` stays put when no '$' follows: the 12 of "%12d" is then read
    // again as a width.
    const std::string_view position = digitsAt(format, probe);
    if (!position.empty() && probe < format.size() && format[probe] == '$') {
        const auto n = numberOf(position);
        // Positions count from 1, so 0 would wrap round in the subtraction below. The limit of
        // numberOf holds here too and bounds the table formatArgumentKinds sizes by this index.
        if (!n || *n == 0)
            return invalid("bad argument position");
        c.positional = true;
        c.specifier.argumentIndex = *n - 1;
        i = probe + 1;
    }
    // A leading zero is taken here as a flag: "%08d" has the flag "0" and the width "8".
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
        c.flags.push_back(format[i++]);
    c.width = std::string(digitsAt(format, i));
    if (!numberOf(c.width))
        return invalid("width too large");
    if (i < format.size() && format[i] == '.') {
        ++i;
        const std::string_view digits = digitsAt(format, i);
        if (!numberOf(digits))
            return invalid("precision too large");
        // The point is kept even without digits, since C reads "%.f" as precision 0 and "%f" as
        // precision 6.
        c.precision.push_back('.');
        c.precision.append(digits);
    }
    // The digit runs above stop at a '*', so this one test catches it as a width ("%*d") and as a
    // precision ("%.*f").
    if (i < format.size() && format[i] == '*')
        return invalid("'*' widths are not supported");
    if (i < format.size()) {
        const char m = format[i];
        const bool doubled = i + 1 < format.size() && format[i + 1] == m;
        if (m == 'h') {
            c.length = doubled ? Length::hh : Length::h;
            i += doubled ? 2 : 1;
        } else if (m == 'l') {
            c.length = doubled ? Length::ll : Length::l;
            i += doubled ? 2 : 1;
        } else if (m == 'q' || m == 'z' || m == 't' || m == 'j') {
            // These lengths all count as ll, so a floating-point conversion refuses them as well.
            c.length = Length::ll;
            ++i;
        }
    }
    if (i >= format.size())
        return invalid("unfinished specifier");
    c.conversion = format[i];
    switch (c.conversion) {
    case '@':
    case 's':
        // render returns a text argument as it is, so anything that would have to shape it is
        // refused here rather than ignored.
        if (!c.flags.empty() || !c.width.empty() || !c.precision.empty() || c.length != Length::none)
            return invalid("text takes no flags, width, precision or length");
        c.specifier.kind = FormatArgumentKind::text;
        break;
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        c.specifier.kind = FormatArgumentKind::integer;
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        // A single l is let through, as C gives "%lf" the meaning of "%f"; render leaves it out.
        if (c.length == Length::h || c.length == Length::hh || c.length == Length::ll)
            return invalid("bad length for a floating-point value");
        c.specifier.kind = FormatArgumentKind::floating;
        break;
    default:
        return invalid("unknown conversion");
    }
    end = i + 1;
    c.specifier.text = std::string(format.substr(start, end - start));
    c.specifier.normalized = c.specifier.text;
    if (c.positional) {
        const std::size_t dollar = c.specifier.normalized.find('$');
        // The position starts at index 1, so the index of the '$' is also the number of characters
        // to drop: in "%2$08d" it is 2, and "%08d" remains.
        c.specifier.normalized.erase(1, dollar);
    }
    return c;
}

// A format cut at its specifiers.
struct Pieces {
    std::vector<Conversion> conversions;
    std::vector<std::string> literals; // literals[k] precedes conversions[k]; one more at the end
};

Result<Pieces> split(std::string_view format) {
    Pieces pieces;
    std::string literal;
    std::size_t next = 0;
    bool anyPositional = false;
    bool anyPlain = false;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            literal.push_back(format[i++]);
            continue;
        }
        // Must come before readConversion, which does not take "%%". It becomes one literal '%'
        // and uses up no argument.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            literal.push_back('%');
            i += 2;
            continue;
        }
        std::size_t end = i;
        Result<Conversion> c = readConversion(format, i, end);
        if (!c)
            return c.error();
        if (c->positional)
            anyPositional = true;
        else {
            anyPlain = true;
            // Plain specifiers take the arguments in order of appearance. This count knows nothing
            // of explicit positions, which is why a format that mixes the two is refused below.
            c->specifier.argumentIndex = next++;
        }
        if (anyPositional && anyPlain)
            return formatError(kFormatErrorInvalidSpecifier,
                               "positional and plain specifiers mixed in \"" + std::string(format) + "\"");
        pieces.literals.push_back(std::move(literal));
        // A moved-from string has no promised content, so it is emptied before the next literal is
        // gathered.
        literal.clear();
        pieces.conversions.push_back(std::move(*c));
        i = end;
    }
    // Added even when empty: formatString relies on a first literal and on one after each
    // conversion. "%d" gives two empty literals around one conversion.
    pieces.literals.push_back(std::move(literal));
    return pieces;
}

const char* kindName(FormatArgumentKind kind) {
    switch (kind) {
    case FormatArgumentKind::text:
        return "text";
    case FormatArgumentKind::integer:
        return "integer";
    case FormatArgumentKind::floating:
        return "floating-point";
    }
    return "?";
}

// Prints twice: first to measure, then into a buffer with one byte more for the terminating zero,
// which the resize drops. The length in `cFormat` must match T. An error and an empty result both
// give an empty string.
template <typename T> std::string printed(const std::string& cFormat, T value) {
    const int size = std::snprintf(nullptr, 0, cFormat.c_str(), value);
    if (size <= 0)
        return {};
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), cFormat.c_str(), value);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// The C library writes a point; hexadecimal floats keep it, being a programmer's notation.
std::string withDecimalSeparator(std::string number, char conversion, const NumberConventions& conventions) {
    // Values without a point, such as "inf" or the result of "%.0f", also pass unchanged. The
    // width has been applied by now, so a separator of several bytes makes the result longer in
    // bytes.
    if (conversion == 'a' || conversion == 'A' || conventions.decimalSeparator == ".")
        return number;
    if (const std::size_t point = number.find('.'); point != std::string::npos)
        number.replace(point, 1, conventions.decimalSeparator);
    return number;
}

std::string render(const Conversion& c, const FormatArgument& argument,
                   const NumberConventions& conventions) {
    // The position and the length are left out: snprintf gets exactly one value, and the branches
    // below add the length that fits it.
    const std::string head = "%" + c.flags + c.width + c.precision;
    switch (c.specifier.kind) {
    case FormatArgumentKind::text:
        return argument.text();
    case FormatArgumentKind::floating:
        return withDecimalSeparator(printed(head + c.conversion, argument.floating()), c.conversion,
                                    conventions);
    case FormatArgumentKind::integer:
        break;
    }
    const long long value = argument.integer();
    if (c.conversion == 'd' || c.conversion == 'i') {
        // Narrow lengths convert as the C library would; others print the full value.
        long long shown = value;
        // 70000 printed with "%hd" becomes 4464, and 200 with "%hhd" becomes -56.
        if (c.length == Length::h)
            shown = static_cast<short>(value);
        else if (c.length == Length::hh)
            shown = static_cast<signed char>(value);
        return printed(head + "lld", shown);
    }
    // Without a length the value is cut to 32 bits, so -1 prints as ffffffff with "%x"; with l or
    // ll it keeps all 64 bits and prints sixteen f's.
    auto bits = static_cast<unsigned long long>(value);
    if (c.length == Length::hh)
        bits &= 0xFFu;
    else if (c.length == Length::h)
        bits &= 0xFFFFu;
    else if (c.length == Length::none)
        bits &= 0xFFFFFFFFu;
    return printed(head + "ll" + c.conversion, bits);
}

} // namespace

// Falls back to the default conventions when ICU cannot make out a language or has no symbols to
// give. The view is copied into a string first because ICU needs a terminated one.
NumberConventions NumberConventions::forLanguage(std::string_view language) {
    NumberConventions conventions;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(std::string(language).c_str());
    if (locale.isBogus() || std::string_view(locale.getLanguage()).empty())
        return conventions;
    const icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status))
        return conventions;
    std::string separator;
    symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
    if (!separator.empty())
        conventions.decimalSeparator = std::move(separator);
    return conventions;
}

Result<std::vector<FormatSpecifier>> parseFormat(std::string_view format) {
    Result<Pieces> pieces = split(format);
    if (!pieces)
        return pieces.error();
    std::vector<FormatSpecifier> specifiers;
    for (const Conversion& c : pieces->conversions)
        specifiers.push_back(c.specifier);
    return specifiers;
}

// Lists the specifiers by argument rather than by place, without their positions, so a translation
// that reorders its arguments gives the same list: "%2$@ %1$d" yields "%d", "%@". The stable sort
// keeps repeated uses of one argument in order of appearance. A malformed format gives an empty
// list, just as one without specifiers does; parseFormat tells them apart.
std::vector<std::string> formatSpecifiers(std::string_view format) {
    Result<std::vector<FormatSpecifier>> parsed = parseFormat(format);
    if (!parsed)
        return {};
    std::vector<FormatSpecifier> ordered = std::move(*parsed);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.argumentIndex < b.argumentIndex; });
    std::vector<std::string> out;
    for (const FormatSpecifier& s : ordered)
        out.push_back(s.normalized);
    return out;
}

Result<std::vector<FormatArgumentKind>> formatArgumentKinds(std::string_view format) {
    Result<std::vector<FormatSpecifier>> parsed = parseFormat(format);
    if (!parsed)
        return parsed.error();
    std::vector<std::optional<FormatArgumentKind>> byIndex;
    for (const FormatSpecifier& s : *parsed) {
        if (byIndex.size() <= s.argumentIndex)
            byIndex.resize(s.argumentIndex + 1);
        // An argument may be used repeatedly as long as the kind agrees: "%1$d %1$x" passes, "%1$d
        // %1$@" does not.
        if (byIndex[s.argumentIndex] && *byIndex[s.argumentIndex] != s.kind)
            return formatError(kFormatErrorArgumentMismatch,
                               "argument " + std::to_string(s.argumentIndex + 1) +
                                   " used as two kinds in \"" + std::string(format) + "\"");
        byIndex[s.argumentIndex] = s.kind;
    }
    std::vector<FormatArgumentKind> kinds;
    for (std::size_t k = 0; k < byIndex.size(); ++k) {
        // A gap has no kind to report: "%3$d" alone makes three slots and fails on argument 1.
        if (!byIndex[k])
            return formatError(kFormatErrorMissingArgument, "argument " + std::to_string(k + 1) +
                                                                " is never used in \"" + std::string(format) +
                                                                "\"");
        kinds.push_back(*byIndex[k]);
    }
    return kinds;
}

// Arguments beyond those the format uses are ignored, and so are gaps: "%2$d" with two arguments
// prints the second.
Result<std::string> formatString(std::string_view format, const std::vector<FormatArgument>& arguments,
                                 const NumberConventions& conventions) {
    Result<Pieces> pieces = split(format);
    if (!pieces)
        return pieces.error();
    std::string out = pieces->literals.front();
    for (std::size_t k = 0; k < pieces->conversions.size(); ++k) {
        const Conversion& c = pieces->conversions[k];
        const std::size_t index = c.specifier.argumentIndex;
        if (index >= arguments.size())
            return formatError(kFormatErrorMissingArgument, "no argument " + std::to_string(index + 1) +
                                                                " for " + c.specifier.text + " in \"" +
                                                                std::string(format) + "\"");
        const FormatArgument& argument = arguments[index];
        // Has to come before render, which reads the argument by the specifier's kind without
        // checking it again.
        if (argument.kind() != c.specifier.kind)
            return formatError(kFormatErrorArgumentMismatch,
                               c.specifier.text + " takes " + kindName(c.specifier.kind) + ", argument " +
                                   std::to_string(index + 1) + " is " + kindName(argument.kind()));
        out += render(c, argument, conventions);
        out += pieces->literals[k + 1];
    }
    return out;
}

} // namespace core
