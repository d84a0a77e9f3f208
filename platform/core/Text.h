#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core::text {

// Strings are UTF-8 std::string everywhere; every length, index and range the program counts is in
// UTF-16 code units, as the phone's strings count them. Malformed UTF-8 reads as U+FFFD.
//
// A boundary that falls between the two halves of a surrogate pair is moved so the pair stays
// whole: a start moves back to the pair's first unit, an end moves forward past its second unit.

// The location of a range that was not found.
inline constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

struct Range {
    std::size_t location{0};
    std::size_t length{0};

    static constexpr Range notFound() { return {kNotFound, 0}; }
    constexpr bool found() const { return location != kNotFound; }
    constexpr std::size_t end() const { return location + length; }
    friend constexpr bool operator==(const Range&, const Range&) = default;
};
// For test messages.
std::ostream& operator<<(std::ostream& out, const Range& range);

// A byte range of the UTF-8 text.
struct ByteRange {
    std::size_t offset{0};
    std::size_t length{0};
    friend constexpr bool operator==(const ByteRange&, const ByteRange&) = default;
};

// --- UTF-16 view -----------------------------------------------------------------------------

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);

// Number of UTF-16 units of the text.
std::size_t length(std::string_view text);

// Byte offset of a UTF-16 index (clamped to the end; inside a surrogate pair it moves back to
// the pair's start, or forward past it with roundUp).
std::size_t byteOffset(std::string_view text, std::size_t utf16Index, bool roundUp = false);
// UTF-16 index of a byte offset (clamped to the end; inside a character it moves to its start).
std::size_t utf16Index(std::string_view text, std::size_t byteOffset);

// A UTF-16 range as bytes, clamped to the text.
ByteRange byteRange(std::string_view text, Range range);
// A byte range as UTF-16 units, clamped to the text.
Range utf16Range(std::string_view text, ByteRange range);

// The units of the range; the range must lie inside the text: one outside is a programmer error
// (std::out_of_range), as are the indexes and ranges outside the text below.
std::string substring(std::string_view text, Range range);
std::string substringFrom(std::string_view text, std::size_t location);
std::string substringTo(std::string_view text, std::size_t location);
// Clamped: empty when the location is at or past the end, else up to the range's end or the
// text's end, whichever comes first.
std::string safeSubstring(std::string_view text, Range range);
// The one character (code point) covering the index; the index must lie inside the text.
std::string characterAt(std::string_view text, std::size_t index);

// The text with the units of the range replaced; the range must lie inside the text.
std::string replaceRange(std::string_view text, Range range, std::string_view replacement);

// The text when it has at most n units; else its start up to n units, widened so it never splits
// a user-perceived character (surrogate pair, letter with combining marks, emoji sequence): the
// result can be longer than n.
std::string cutToLength(std::string_view text, std::size_t n);

// --- Boundaries, for moving a caret ---------------------------------------------------------

// The next and previous boundary of a user-perceived character (a letter with its combining
// marks, a surrogate pair, an emoji sequence) from a UTF-16 index; clamped to 0 and the length.
std::size_t nextCharacterBoundary(std::string_view text, std::size_t index);
std::size_t previousCharacterBoundary(std::string_view text, std::size_t index);
// The end of the next word after the index and the start of the word before it (word rules of
// the root locale, right for Russian and Ukrainian), skipping spaces and punctuation; clamped
// like the above.
std::size_t nextWordBoundary(std::string_view text, std::size_t index);
std::size_t previousWordBoundary(std::string_view text, std::size_t index);
// The word (or run of spaces or punctuation) that covers the index, as a double click selects it;
// at the end of the text the last one.
Range wordRangeAt(std::string_view text, std::size_t index);

// --- Case ------------------------------------------------------------------------------------

// Locale-aware case mapping; an empty locale means the root rules (right for Russian and
// Ukrainian).
std::string uppercase(std::string_view text, std::string_view locale = {});
std::string lowercase(std::string_view text, std::string_view locale = {});
// Every word's first letter upper-cased and its other letters lower-cased.
std::string titlecase(std::string_view text, std::string_view locale = {});
// The whole text lower-cased, then its first character upper-cased; empty stays empty.
std::string capitalizeFirstLetter(std::string_view text, std::string_view locale = {});

// --- White space and character sets ----------------------------------------------------------

// Unicode white space: blanks, tabs, line and paragraph separators, newlines.
bool isWhitespaceOrNewline(char32_t c);
std::string trimWhitespaceAndNewlines(std::string_view text);

// A set of code points given by example, or all white space and newlines.
class CharacterSet {
public:
    // Every character of the UTF-8 text is a member.
    static CharacterSet fromCharacters(std::string_view characters);
    static CharacterSet whitespaceAndNewlines();

    bool contains(char32_t c) const;

private:
    std::u32string m_sorted;
    bool m_whitespace{false};
};

// The text without any character of the set.
std::string removeCharacters(std::string_view text, const CharacterSet& set);
// UTF-16 range of the first character of the set at or after `from`; notFound when there is none.
Range findCharacter(std::string_view text, const CharacterSet& set, std::size_t from = 0);

// --- Comparison ------------------------------------------------------------------------------

// UTF-16 unit order, as the phone's literal comparison.
std::strong_ordering compareLiteral(std::string_view a, std::string_view b);
// Runs of ASCII digits compare by their numeric value, everything else literally:
// "1.10" > "1.4", "1.4" < "1.4.1", "07" == "7".
std::weak_ordering compareNumeric(std::string_view a, std::string_view b);
// Case-insensitive collation in a locale (default "ru"), for sorting names a person reads.
std::weak_ordering compareCaseInsensitive(std::string_view a, std::string_view b,
                                          std::string_view locale = "ru");

// Keeps one collator for many comparisons (sorting a list); not shared between threads. Where the
// system's collation data cannot serve (a broken installation) it compares the lower-cased texts
// literally: a list in a plainer order, never a failure.
class CaseInsensitiveCollator {
public:
    explicit CaseInsensitiveCollator(std::string_view locale = "ru");
    ~CaseInsensitiveCollator();
    CaseInsensitiveCollator(const CaseInsensitiveCollator&) = delete;
    CaseInsensitiveCollator& operator=(const CaseInsensitiveCollator&) = delete;

    std::weak_ordering compare(std::string_view a, std::string_view b) const;
    bool less(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// --- Search and replace ----------------------------------------------------------------------

// UTF-16 range of the first occurrence (case-sensitive, literal) at or after `from`; an empty
// needle is never found.
Range find(std::string_view text, std::string_view needle, std::size_t from = 0);
bool contains(std::string_view text, std::string_view needle);

struct Replacement {
    std::string text;
    // Where the replacement now stands (location, replacement's length); notFound when the
    // search text did not occur and nothing changed.
    Range range;
};
Replacement replaceFirst(std::string_view text, std::string_view search, std::string_view replacement);
std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement);

} // namespace core::text
