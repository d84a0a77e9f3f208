/*
 * Works on UTF-8 text while callers count positions in UTF-16 units, the way ICU strings do.
 * Positions are converted by decoding the text from its start, one code point at a time, so each
 * conversion costs time in proportion to the text. Ranges are turned into byte ranges that never
 * split a code point, and the slicing and replacing functions cut the original bytes there.
 * Casing, character and word boundaries and collation go through a temporary ICU string instead.
 * The locale and the titlecasing iterator are cached per thread, so threads share no mutable state
 * here.
 */
#include "platform/core/Text.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace core::text {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point of UTF-8 text: its value (U+FFFD for a malformed sequence) and its bytes.
struct CodePoint {
    char32_t value;
    std::size_t byteLength;
    // Code points above U+FFFF take a surrogate pair in UTF-16, the rest one unit; U+FFFD
    // therefore counts as one.
    std::size_t utf16Length() const { return value > 0xFFFF ? 2 : 1; }
};

// The offset must be below text.size(), since U8_NEXT reads a byte before it checks for the end.
// It moves i past the sequence, by at least one byte even when that is malformed, so a loop adding
// byteLength always ends.
CodePoint decodeAt(std::string_view text, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(text.size());
    auto i = static_cast<int32_t>(offset);
    UChar32 c = 0;
    U8_NEXT(bytes, i, size, c);
    return {c < 0 ? kReplacementCharacter : static_cast<char32_t>(c), static_cast<std::size_t>(i) - offset};
}

// Calls visit(codePoint, byteOffset, utf16Index) for each code point until it returns false.
template <typename Visit> void forEachCodePoint(std::string_view text, Visit&& visit) {
    // Both counters advance together: the byte offset says where to cut the text, the index is the
    // position callers know.
    std::size_t offset = 0;
    std::size_t index = 0;
    while (offset < text.size()) {
        const CodePoint cp = decodeAt(text, offset);
        if (!visit(cp, offset, index))
            return;
        offset += cp.byteLength;
        index += cp.utf16Length();
    }
}

icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// An unpaired surrogate has no UTF-8 form, and ICU writes U+FFFD for it.
std::string utf8Of(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The ICU locale of the identifier, valid until the thread's next call. Casing runs once per
// stored value when the suggestions are counted, and parsing an identifier costs more than casing
// a name, so the thread keeps the last one it made.
const icu::Locale& localeOf(std::string_view identifier) {
    // Starts as the root locale, the one of an empty identifier.
    thread_local std::string madeFor;
    // The empty name matters: a default-constructed Locale would be the process's default one. It
    // has to agree with the empty madeFor, because a first call with an empty identifier skips the
    // branch below.
    thread_local icu::Locale locale("");
    if (madeFor != identifier) {
        // The view need not end in a null, which ICU's constructor requires, hence the string
        // copy.
        locale = icu::Locale(std::string(identifier).c_str());
        madeFor = identifier;
    }
    return locale;
}

// Throws unless the range lies within the text; an empty range at the very end passes. The length
// is compared with what remains after the location, because location + length could wrap: {2,
// huge} in "abc" leaves 1 unit, and huge > 1 throws.
void requireInside(std::string_view text, Range range) {
    const std::size_t total = length(text);
    if (range.location > total || range.length > total - range.location)
        throw std::out_of_range("text range outside the string");
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Range& range) {
    return out << "{" << range.location << ", " << range.length << "}";
}

std::u16string toUtf16(std::string_view utf8) {
    const icu::UnicodeString u = unicodeOf(utf8);
    // The buffer need not be null-terminated, so the length is passed along.
    return std::u16string(u.getBuffer(), static_cast<std::size_t>(u.length()));
}

std::string fromUtf16(std::u16string_view utf16) {
    return utf8Of(icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())));
}

// The length in UTF-16 units, not bytes or visible characters: "a😀" gives 1 + 2 = 3.
std::size_t length(std::string_view text) {
    std::size_t units = 0;
    forEachCodePoint(text, [&](const CodePoint& cp, std::size_t, std::size_t) {
        units += cp.utf16Length();
        return true;
    });
    return units;
}

// The byte where the UTF-16 index falls. An index at or past the end gives text.size(). An index
// between the halves of a surrogate pair moves to one edge of the code point: in "a😀b" the emoji
// holds bytes 1 to 4 and indexes 1 and 2, so index 2 gives byte 1, or byte 5 with roundUp.
std::size_t byteOffset(std::string_view text, std::size_t utf16Index, bool roundUp) {
    std::size_t result = text.size();
    forEachCodePoint(text, [&](const CodePoint& cp, std::size_t offset, std::size_t index) {
        if (index >= utf16Index) {
            result = offset;
            return false;
        }
        if (index + cp.utf16Length() > utf16Index) { // inside a surrogate pair
            result = roundUp ? offset + cp.byteLength : offset;
            return false;
        }
        return true;
    });
    return result;
}

// The reverse of byteOffset. A byte inside a code point gives the index where that code point
// starts, so byte 1 of "é" gives 0; a byte at or past the end gives the whole length.
std::size_t utf16Index(std::string_view text, std::size_t byteOffset) {
    std::size_t result = 0;
    bool stopped = false;
    forEachCodePoint(text, [&](const CodePoint& cp, std::size_t offset, std::size_t index) {
        if (offset + cp.byteLength > byteOffset) {
            result = index;
            stopped = true;
            return false;
        }
        return true;
    });
    return stopped ? result : length(text);
}

// Widens the range to whole code points: the start rounds down and the end up. In "a😀b" the range
// {2, 1} covers half of the emoji and becomes bytes {1, 4}, all of it.
ByteRange byteRange(std::string_view text, Range range) {
    const std::size_t start = byteOffset(text, range.location);
    if (range.length == 0) // an insertion point: widening it would select a whole character
        return {start, 0};
    // An end that would pass kNotFound is held there, so a huge length cannot wrap round to a
    // small index.
    const std::size_t endIndex = range.length > kNotFound - range.location ? kNotFound : range.end();
    const std::size_t end = byteOffset(text, endIndex, true);
    return {start, end - start};
}

// Bytes past the end are clamped away first. The start is then the first code point that ends
// after startByte, and the end is that of the last one beginning before endByte, so a code point
// covered in part is counted whole.
Range utf16Range(std::string_view text, ByteRange range) {
    const std::size_t startByte = std::min(range.offset, text.size());
    const std::size_t endByte = startByte + std::min(range.length, text.size() - startByte);
    std::size_t start = kNotFound;
    std::size_t end = 0;
    std::size_t total = 0;
    forEachCodePoint(text, [&](const CodePoint& cp, std::size_t offset, std::size_t index) {
        if (start == kNotFound && offset + cp.byteLength > startByte)
            start = index;
        if (offset < endByte)
            end = index + cp.utf16Length();
        total = index + cp.utf16Length();
        return true;
    });
    // No code point ends after startByte when the range begins at the end of the text; the result
    // is then an empty range there.
    if (start == kNotFound)
        start = total;
    return {start, std::max(end, start) - start};
}

// Throws std::out_of_range for a range outside the text. A range that cuts a surrogate pair
// returns the whole code point, so the result can be longer than range.length.
std::string substring(std::string_view text, Range range) {
    requireInside(text, range);
    const ByteRange bytes = byteRange(text, range);
    return std::string(text.substr(bytes.offset, bytes.length));
}

std::string substringFrom(std::string_view text, std::size_t location) {
    // Checked here and not left to substring, as total - location would wrap for a location past
    // the end.
    const std::size_t total = length(text);
    if (location > total)
        throw std::out_of_range("text index outside the string");
    return substring(text, {location, total - location});
}

// A location inside a surrogate pair keeps the whole code point, and so does substringFrom: for
// "a😀b" at 2 they give "a😀" and "😀b", which overlap.
std::string substringTo(std::string_view text, std::size_t location) {
    return substring(text, {0, location});
}

// Clamps where substring throws: {1, 10} in "abc" has 2 units available and gives "bc", and a
// location at or past the end gives an empty string.
std::string safeSubstring(std::string_view text, Range range) {
    const std::size_t total = length(text);
    if (range.location >= total)
        return {};
    const std::size_t available = total - range.location;
    return substring(text, {range.location, std::min(range.length, available)});
}

// Gives one code point, not a whole visible character: a base letter comes without the combining
// accent that follows it. Either index of a surrogate pair gives the full code point.
std::string characterAt(std::string_view text, std::size_t index) {
    if (index >= length(text))
        throw std::out_of_range("text index outside the string");
    const std::size_t start = byteOffset(text, index);
    return std::string(text.substr(start, decodeAt(text, start).byteLength));
}

// An empty range inserts the replacement. A code point that the range covers in part is replaced
// whole, as byteRange widens the range.
std::string replaceRange(std::string_view text, Range range, std::string_view replacement) {
    requireInside(text, range);
    const ByteRange bytes = byteRange(text, range);
    std::string out;
    out.reserve(text.size() - bytes.length + replacement.size());
    out.append(text.substr(0, bytes.offset));
    out.append(replacement);
    out.append(text.substr(bytes.offset + bytes.length));
    return out;
}

// Cuts to about n UTF-16 units without splitting a visible character. The cut moves forward, so
// the result may exceed n: "e" with a combining accent, then "x", cut to 1 keeps 2 units. Text
// that already fits is returned with its bytes unchanged.
std::string cutToLength(std::string_view text, std::size_t n) {
    const icu::UnicodeString u = unicodeOf(text);
    if (static_cast<std::size_t>(u.length()) <= n)
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> graphemes(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    auto cut = static_cast<int32_t>(n);
    if (U_SUCCESS(status)) {
        graphemes->setText(u);
        // cut is below the text's length here, so following() finds a boundary, at the latest the
        // end of the text.
        if (!graphemes->isBoundary(cut))
            cut = graphemes->following(cut);
    } else if (U16_IS_TRAIL(u.charAt(cut))) {
        ++cut; // without break rules, at least keep surrogate pairs whole
    }
    return utf8Of(u.tempSubString(0, cut));
}

namespace {

enum class BreakKind { Character, Word };

// Runs `use` with a break iterator of the kind over the text; falls back to code points (or
// nothing) when ICU cannot make one.
template <typename Use>
std::size_t withBreaks(std::string_view text, BreakKind kind, std::size_t fallback, Use&& use) {
    const icu::UnicodeString u = unicodeOf(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        kind == BreakKind::Character
            ? icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status)
            : icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return fallback;
    // The iterator refers to u without copying it, so u has to live until `use` has returned.
    breaks->setText(u);
    const int32_t at = use(*breaks, u.length());
    // DONE is negative and would turn into a huge index if cast.
    return at == icu::BreakIterator::DONE ? fallback : static_cast<std::size_t>(at);
}

} // namespace

// The first character boundary strictly after the index, so from inside a character it is that
// character's end. At or past the end it stays at the length.
std::size_t nextCharacterBoundary(std::string_view text, std::size_t index) {
    const std::size_t n = length(text);
    if (index >= n)
        return n;
    return withBreaks(text, BreakKind::Character, n, [&](icu::BreakIterator& b, int32_t) {
        return b.following(static_cast<int32_t>(index));
    });
}

// The last boundary strictly before the index, with an index past the end treated as the end. For
// "e" with a combining accent, then "x", 3 gives 2 and 2 gives 0.
std::size_t previousCharacterBoundary(std::string_view text, std::size_t index) {
    const std::size_t n = length(text);
    if (index == 0)
        return 0;
    return withBreaks(text, BreakKind::Character, 0, [&](icu::BreakIterator& b, int32_t) {
        return b.preceding(static_cast<int32_t>(std::min(index, n)));
    });
}

namespace {

// A word segment is one with letters or digits (not spaces or punctuation).
bool isWordSegment(const icu::BreakIterator& b) {
    // ICU gives spaces and punctuation statuses below UBRK_WORD_NUMBER; numbers, letters, kana and
    // ideographs have that value or higher.
    return b.getRuleStatus() >= UBRK_WORD_NUMBER;
}

} // namespace

// The end of the first word that ends after the index, passing over spaces and punctuation. "foo,
// bar" breaks at 0, 3, 4, 5 and 8: from 1 the result is 3, and from 3 it is 8, since the segments
// ending at 4 and 5 are no words. With no word left it is the end of the text.
std::size_t nextWordBoundary(std::string_view text, std::size_t index) {
    const std::size_t n = length(text);
    if (index >= n)
        return n;
    return withBreaks(text, BreakKind::Word, n, [&](icu::BreakIterator& b, int32_t end) {
        // The rule status tells what the segment ending at the boundary is.
        for (int32_t e = b.following(static_cast<int32_t>(index)); e != icu::BreakIterator::DONE;
             e = b.next())
            if (isWordSegment(b))
                return e;
        return end;
    });
}

// The start of the nearest word that begins before the index. In "foo, bar", 5 steps back over the
// space at 4 and the comma at 3 and gives 0. With no word before the index it is 0.
std::size_t previousWordBoundary(std::string_view text, std::size_t index) {
    const std::size_t n = length(text);
    if (index == 0)
        return 0;
    return withBreaks(text, BreakKind::Word, 0, [&](icu::BreakIterator& b, int32_t) {
        for (int32_t s = b.preceding(static_cast<int32_t>(std::min(index, n))); s != icu::BreakIterator::DONE;
             s = b.preceding(s)) {
            // After preceding() the status describes the segment that ends at s. Stepping forward
            // again makes it describe the one that starts at s; the loop then goes on from s, not
            // from the iterator's position.
            b.following(s);
            if (isWordSegment(b))
                return s;
        }
        return 0;
    });
}

// The segment around the index, which may be a space or punctuation mark and not a word: in "foo,
// bar" index 3 gives {3, 1}. An index at or past the end takes the last segment. Without a break
// iterator the range is the whole text.
Range wordRangeAt(std::string_view text, std::size_t index) {
    const std::size_t n = length(text);
    if (n == 0)
        return {0, 0};
    const std::size_t at = std::min(index, n - 1);
    std::size_t start = 0;
    const std::size_t end = withBreaks(text, BreakKind::Word, n, [&](icu::BreakIterator& b, int32_t) {
        // preceding() looks strictly before its argument, so an index already on a boundary must
        // serve as its own start.
        const int32_t s = b.isBoundary(static_cast<int32_t>(at)) ? static_cast<int32_t>(at)
                                                                 : b.preceding(static_cast<int32_t>(at));
        start = s == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(s);
        return b.following(static_cast<int32_t>(at));
    });
    return {start, end - start};
}

// The locale matters: a Turkish one turns "i" into a dotted capital. The length may change too, as
// "ß" becomes "SS", so positions in the old text may not fit the result.
std::string uppercase(std::string_view text, std::string_view locale) {
    icu::UnicodeString u = unicodeOf(text);
    return utf8Of(u.toUpper(localeOf(locale)));
}

std::string lowercase(std::string_view text, std::string_view locale) {
    icu::UnicodeString u = unicodeOf(text);
    return utf8Of(u.toLower(localeOf(locale)));
}

namespace {

// The word break iterator that titlecasing walks, made once per thread and locale: making one
// reads the break rules afresh, which costs far more than casing a short name (the suggestion
// lists titlecase every stored value on each keystroke). Null when ICU cannot make one.
icu::BreakIterator* titleBreakIterator(const icu::Locale& locale) {
    thread_local std::string madeFor;
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    if (!iterator || madeFor != locale.getName()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createWordInstance(locale, status));
        // The cached iterator and its name stay a matching pair on failure, and the next call for
        // this locale tries again.
        if (U_FAILURE(status) || !made)
            return nullptr;
        iterator = std::move(made);
        madeFor = locale.getName();
    }
    // The thread's cache keeps ownership: the pointer holds until this thread asks for another
    // locale, and the caller must not delete it.
    return iterator.get();
}

} // namespace

// Capitalizes each word and lowercases the rest of it: "hELLO wORLD" becomes "Hello World".
// toTitle gives the iterator its new text itself, so what an earlier call left in the cached one
// has no effect.
std::string titlecase(std::string_view text, std::string_view locale) {
    icu::UnicodeString u = unicodeOf(text);
    const icu::Locale loc = localeOf(locale);
    // With no iterator ICU makes a word iterator of the locale itself, as this one is.
    return utf8Of(u.toTitle(titleBreakIterator(loc), loc));
}

// Unlike titlecase, touches one capital for the whole text: "hELLO WORLD" becomes "Hello world".
std::string capitalizeFirstLetter(std::string_view text, std::string_view locale) {
    if (text.empty())
        return {};
    const icu::Locale loc = localeOf(locale);
    icu::UnicodeString lower = unicodeOf(text);
    lower.toLower(loc);
    // Two units when the text begins with a surrogate pair, which must be cased as one.
    const int32_t firstLength = U16_LENGTH(lower.char32At(0));
    icu::UnicodeString first(lower, 0, firstLength);
    first.toUpper(loc);
    // The tail is measured by firstLength, taken before uppercasing, because `first` may have
    // grown.
    return utf8Of(first.append(lower, firstLength, lower.length() - firstLength));
}

// Follows Unicode's White_Space property, so a no-break space counts as well.
bool isWhitespaceOrNewline(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
    // Starting from a reversed pair makes text that is empty or all whitespace end with start >=
    // end, and so give an empty string.
    std::size_t start = text.size();
    std::size_t end = 0;
    forEachCodePoint(text, [&](const CodePoint& cp, std::size_t offset, std::size_t) {
        if (!isWhitespaceOrNewline(cp.value)) {
            start = std::min(start, offset);
            end = offset + cp.byteLength;
        }
        return true;
    });
    return start < end ? std::string(text.substr(start, end - start)) : std::string();
}

CharacterSet CharacterSet::fromCharacters(std::string_view characters) {
    CharacterSet set;
    forEachCodePoint(characters, [&](const CodePoint& cp, std::size_t, std::size_t) {
        set.m_sorted.push_back(cp.value);
        return true;
    });
    // contains() searches by halves, so the values have to be sorted; duplicates are dropped.
    std::sort(set.m_sorted.begin(), set.m_sorted.end());
    set.m_sorted.erase(std::unique(set.m_sorted.begin(), set.m_sorted.end()), set.m_sorted.end());
    return set;
}

// Holds no list: the flag makes contains() ask isWhitespaceOrNewline.
CharacterSet CharacterSet::whitespaceAndNewlines() {
    CharacterSet set;
    set.m_whitespace = true;
    return set;
}

bool CharacterSet::contains(char32_t c) const {
    if (m_whitespace && isWhitespaceOrNewline(c))
        return true;
    return std::binary_search(m_sorted.begin(), m_sorted.end(), c);
}

// Copies the kept code points as their original bytes. A malformed sequence is looked up as
// U+FFFD, and stays as it was unless the set has that character.
std::string removeCharacters(std::string_view text, const CharacterSet& set) {
    std::string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](const CodePoint& cp, std::size_t offset, std::size_t) {
        if (!set.contains(cp.value))
            out.append(text.substr(offset, cp.byteLength));
        return true;
    });
    return out;
}

// The search begins at a UTF-16 index, and a code point that starts before it is passed over even
// if its second half lies at `from`. The range found is 1 or 2 units long.
Range findCharacter(std::string_view text, const CharacterSet& set, std::size_t from) {
    Range found = Range::notFound();
    forEachCodePoint(text, [&](const CodePoint& cp, std::size_t, std::size_t index) {
        if (index >= from && set.contains(cp.value)) {
            found = {index, cp.utf16Length()};
            return false;
        }
        return true;
    });
    return found;
}

// Orders by UTF-16 unit, which differs from UTF-8 byte order above U+FFFF: U+1F600 begins with the
// unit 0xD83D and so sorts before U+FF5E.
std::strong_ordering compareLiteral(std::string_view a, std::string_view b) {
    const std::u16string ua = toUtf16(a);
    const std::u16string ub = toUtf16(b);
    return ua <=> ub;
}

// Compares ASCII digit runs by value and other units literally: "file2" comes before "file10",
// since a run of 1 digit is shorter than one of 2. Nothing is converted to a number, so long runs
// cannot overflow. "a01" and "a1" are equivalent though their texts differ, hence the weak
// ordering.
std::weak_ordering compareNumeric(std::string_view a, std::string_view b) {
    const std::u16string ua = toUtf16(a);
    const std::u16string ub = toUtf16(b);
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < ua.size() && j < ub.size()) {
        if (isDigit(ua[i]) && isDigit(ub[j])) {
            // Compare the two digit runs by value: skip leading zeros, then longer is larger,
            // then the first differing digit decides.
            while (i < ua.size() && ua[i] == u'0')
                ++i;
            while (j < ub.size() && ub[j] == u'0')
                ++j;
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < ua.size() && isDigit(ua[endA]))
                ++endA;
            while (endB < ub.size() && isDigit(ub[endB]))
                ++endB;
            if (endA - i != endB - j)
                return (endA - i) < (endB - j) ? std::weak_ordering::less : std::weak_ordering::greater;
            for (; i < endA; ++i, ++j) {
                if (ua[i] != ub[j])
                    return ua[i] < ub[j] ? std::weak_ordering::less : std::weak_ordering::greater;
            }
            // Both runs were equal and i and j stand just past them; either text may have ended,
            // so the loop condition is tested again.
            continue;
        }
        if (ua[i] != ub[j])
            return ua[i] < ub[j] ? std::weak_ordering::less : std::weak_ordering::greater;
        ++i;
        ++j;
    }
    // Everything up to here was equal, so the text with units left is the greater: "a" comes
    // before "a1".
    const bool aLeft = i < ua.size();
    const bool bLeft = j < ub.size();
    if (aLeft == bLeft)
        return std::weak_ordering::equivalent;
    return aLeft ? std::weak_ordering::greater : std::weak_ordering::less;
}

struct CaseInsensitiveCollator::Impl {
    // Null when ICU could not make a collator; compare() then takes its fallback.
    std::unique_ptr<icu::Collator> collator;
};

CaseInsensitiveCollator::CaseInsensitiveCollator(std::string_view locale) : m_impl(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    m_impl->collator.reset(icu::Collator::createInstance(localeOf(locale), status));
    if (U_FAILURE(status))
        m_impl->collator.reset();
    // Secondary strength: letters and accents count, case does not.
    if (m_impl->collator)
        m_impl->collator->setStrength(icu::Collator::SECONDARY);
}

CaseInsensitiveCollator::~CaseInsensitiveCollator() = default;

std::weak_ordering CaseInsensitiveCollator::compare(std::string_view a, std::string_view b) const {
    // The fallback ignores case and still tells accents apart, but orders by UTF-16 unit and not
    // by the rules of a language.
    if (!m_impl->collator)
        return compareLiteral(lowercase(a), lowercase(b));
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        m_impl->collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (r == UCOL_LESS)
        return std::weak_ordering::less;
    if (r == UCOL_GREATER)
        return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

// Makes a collator for each call; a sort should make one CaseInsensitiveCollator and reuse it.
std::weak_ordering compareCaseInsensitive(std::string_view a, std::string_view b, std::string_view locale) {
    return CaseInsensitiveCollator(locale).compare(a, b);
}

// Searches bytes, so case and composition must match exactly, then reports the place in UTF-16
// units. A `from` past the end finds nothing, and neither does an empty needle.
Range find(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty())
        return Range::notFound();
    const std::size_t start = byteOffset(text, from);
    const std::size_t at = text.find(needle, start);
    if (at == std::string_view::npos)
        return Range::notFound();
    return {utf16Index(text, at), length(needle)};
}

bool contains(std::string_view text, std::string_view needle) {
    return find(text, needle).found();
}

Replacement replaceFirst(std::string_view text, std::string_view search, std::string_view replacement) {
    if (search.empty())
        return {std::string(text), Range::notFound()};
    const std::size_t at = text.find(search);
    if (at == std::string_view::npos)
        return {std::string(text), Range::notFound()};
    std::string out(text.substr(0, at));
    out.append(replacement);
    out.append(text.substr(at + search.size()));
    // The text before the match is unchanged, so its index in the old text also holds in the new
    // one. Replacing "b" by "xy" in "a😀b" matches at byte 5 and gives the range {3, 2}.
    return {std::move(out), {utf16Index(text, at), length(replacement)}};
}

std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search would match at `from` without moving it, and the loop would not end.
    if (search.empty())
        return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(search); at != std::string_view::npos; at = text.find(search, from)) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
        // Goes on after the match in the source text, so replacements are not searched again and
        // matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        from = at + search.size();
    }
    out.append(text.substr(from));
    return out;
}

} // namespace core::text
