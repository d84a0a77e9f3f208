/*
 * Lays typed text out by a mask and strips the mask's characters out again. The layout converts to
 * UTF-16, finds the mask's literals one after another with findLiteral, puts each into the text
 * with insertLiteral and converts back. A position in the mask is a position in the finished text,
 * so the literals must go in from left to right: each insertion moves the rest of the text to
 * where the next literal expects it.
 */
#include "foundation/core/InputMask.h"

#include <string>

namespace strings {
namespace {

// Every literal is a single UTF-16 unit, so masks are walked unit by unit.
bool isLiteralUnit(char16_t unit) {
    // Has to list the same characters as kMaskLiterals, from which the removal set is built; a
    // literal present here alone would be inserted but not stripped again.
    constexpr std::u16string_view literals = u"() -\u2116NG";
    return literals.find(unit) != std::u16string_view::npos;
}

bool isTrailSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::size_t findLiteral(std::u16string_view mask, std::size_t from) {
    // A start at or past the mask's end skips the loop and counts as not found, which lets callers
    // continue from k + 1 without a check.
    for (std::size_t k = from; k < mask.size(); ++k) {
        if (isLiteralUnit(mask[k]))
            return k;
    }
    return core::text::kNotFound;
}

void insertLiteral(std::u16string& text, std::u16string_view literal, std::size_t location) {
    for (std::size_t k = 0; k < literal.size(); ++k) {
        std::size_t at = location + k;
        // Nothing is added at the end of the text: under "nnn-nnn", "123" stays as it is, while
        // "1234" becomes "123-4".
        if (at >= text.size())
            return;
        if (at > 0 && isTrailSurrogate(text[at])) // never between the halves of a pair
            --at;
        // A unit that already matches is left alone, so laying out "123-4" again does not double
        // the hyphen.
        if (text[at] != literal[k])
            text.insert(at, 1, literal[k]);
    }
}

} // namespace

std::string stringWithLongLong(long long value) {
    return std::to_string(value);
}

std::string stringWithLongLongNumber(const std::optional<long long>& number) {
    return stringWithLongLong(number.value_or(0));
}

std::string stringCutToLength(std::string_view string, std::size_t n) {
    return core::text::cutToLength(string, n);
}

const core::text::CharacterSet& maskCharacterSet() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid; the language makes this initialisation happen once even with several threads.
    static const core::text::CharacterSet set = core::text::CharacterSet::fromCharacters(kMaskLiterals);
    return set;
}

core::text::Range rangeOfInputMaskCharacters(std::string_view mask, std::size_t location) {
    const std::size_t at = findLiteral(core::text::toUtf16(mask), location);
    return at == core::text::kNotFound ? core::text::Range::notFound() : core::text::Range{at, 1};
}

std::string stringByReplacingInputMaskSubscring(std::string_view string, std::string_view literal,
                                                core::text::Range range) {
    std::u16string text = core::text::toUtf16(string);
    // Only the range's location is used; its length is not read, since characters are inserted and
    // none are overwritten.
    if (range.location >= text.size() || literal.empty())
        return std::string(string);
    insertLiteral(text, core::text::toUtf16(literal), range.location);
    return core::text::fromUtf16(text);
}

std::string stringWithInputMask(std::string_view string, std::string_view mask, long maxLength) {
    std::u16string text = core::text::toUtf16(string);
    const std::u16string units = core::text::toUtf16(mask);
    // With "nnn-nnn-nnn", "123456789" becomes "123-456789" at k = 3 and "123-456-789" at k = 7.
    for (std::size_t k = findLiteral(units, 0); k != core::text::kNotFound; k = findLiteral(units, k + 1)) {
        // A literal whose place falls inside a character outside the basic plane has no place in
        // this text: put before the pair it would shift the pair onto its own place, and a second
        // layout would insert it again.
        if (k < text.size() && isTrailSurrogate(text[k]))
            continue;
        insertLiteral(text, std::u16string_view(units).substr(k, 1), k);
    }
    std::string out = core::text::fromUtf16(text);
    // The cut follows the layout, so inserted literals count towards the maximum: "1234567" under
    // "nnn-nn" is first "123-4567" and, cut to 6, "123-45". Zero or a negative maximum means no
    // cut.
    if (maxLength >= 1)
        out = stringCutToLength(out, static_cast<std::size_t>(maxLength));
    return out;
}

std::string stringWithInputMask(std::string_view string, std::string_view mask) {
    return stringWithInputMask(string, mask, static_cast<long>(core::text::length(mask)));
}

std::string stringWithoutMaskCharacters(std::string_view string) {
    return stringWithoutMaskCharacters(string, maskCharacterSet());
}

std::string stringWithoutMaskCharacters(std::string_view string, const core::text::CharacterSet& set) {
    return core::text::removeCharacters(string, set);
}

} // namespace strings
