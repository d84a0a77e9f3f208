/*
 * Checks text functions that take UTF-8 strings but state positions and lengths in UTF-16 units,
 * so an emoji of four bytes counts as two. Tables of cases cover conversion, substrings, cutting,
 * caret movement, casing, comparison and search. The shared samples are easy to split wrongly: a
 * surrogate pair, a joined emoji sequence, a letter with a separate accent. Depending on the
 * function, a position inside such a character is moved or widened, and a range outside the text
 * is clamped or throws.
 */
#include "platform/core/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using core::text::Range;

// Folds an ordering to -1, 0 or 1, so a table of cases can hold the expected result as a plain
// number.
int sign(std::weak_ordering order) {
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Text samples: Cyrillic (2 bytes, 1 unit), an emoji (4 bytes, 2 units: a surrogate pair), a letter
// with a combining accent (2 units, one user-perceived character).
const std::string kEmoji = "\xF0\x9F\x98\x80"; // U+1F600
const std::string kFamily = "👨\u200D👩\u200D👧"; // 8 units joined by ZWJ
const std::string kAcuteE = "e\xCC\x81";       // e + U+0301

TEST(TextUtf16, LengthCountsUtf16Units) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},      {"abc", 3}, {"Привет", 6},           {kEmoji, 2},
        {kAcuteE, 2}, {"№ 5", 3}, {"a" + kEmoji + "b", 4}, {kFamily, 8},
        {"\xFF", 1}, // a malformed byte reads as one replacement character
    };
    for (const auto& [text, units] : cases)
        EXPECT_EQ(core::text::length(text), units) << text;
}

TEST(TextUtf16, RoundTripsThroughUtf16) {
    for (const std::string& text : std::vector<std::string>{"", "abc", "Ёлка №5", "a" + kEmoji + kAcuteE}) {
        EXPECT_EQ(core::text::fromUtf16(core::text::toUtf16(text)), text);
        EXPECT_EQ(core::text::toUtf16(text).size(), core::text::length(text));
    }
}

TEST(TextUtf16, SafeSubstringClampsAndKeepsPairsWhole) {
    struct Case {
        std::string text;
        Range range;
        std::string expected;
    };
    // In "a", emoji, "b" the pair takes units 1 and 2 and b is at 3. So {1, 1} would end between
    // the halves and grows to the whole pair, while {2, 1} starts at the second half and steps
    // back to 1.
    const Case cases[] = {
        {"Hello", {5, 1}, ""},    // location at the end
        {"Hello", {9, 1}, ""},    // location past the end
        {"Hello", {3, 10}, "lo"}, // length cut to what is left
        {"Hello", {0, 0}, ""},
        {"Привет", {2, 3}, "иве"},
        {"a" + kEmoji + "b", {1, 2}, kEmoji},
        {"a" + kEmoji + "b", {1, 1}, kEmoji}, // the end inside the pair moves past it
        {"a" + kEmoji + "b", {2, 1}, kEmoji}, // the start inside the pair moves back
        {"a" + kEmoji + "b", {2, 0}, ""},     // an empty range selects nothing, even inside a pair
        {"a" + kEmoji + "b", {3, 5}, "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::text::safeSubstring(c.text, c.range), c.expected)
            << c.text << " @" << c.range.location << "+" << c.range.length;
}

TEST(TextUtf16, ExactSubstringRejectsRangesOutside) {
    EXPECT_EQ(core::text::substring("Привет", {1, 2}), "ри");
    EXPECT_EQ(core::text::substringFrom("Привет", 4), "ет");
    EXPECT_EQ(core::text::substringTo("Привет", 2), "Пр");
    // {2, 2} ends at 4 in a text of 3 units. Where safeSubstring clamps, these throw; characterAt
    // throws at 3 already, since no character starts at the end.
    EXPECT_THROW((void)core::text::substring("abc", {2, 2}), std::out_of_range);
    EXPECT_THROW((void)core::text::substringFrom("abc", 4), std::out_of_range);
    EXPECT_THROW((void)core::text::characterAt("abc", 3), std::out_of_range);
}

TEST(TextUtf16, ConvertsRangesBetweenUnitsAndBytes) {
    // "a" 1 byte, "П" 2, "б" 2, the emoji 4: units 0 | 1 | 2 | 3-4, bytes 0 | 1-2 | 3-4 | 5-8.
    const std::string text = "aПб" + kEmoji;
    struct Case {
        Range units;
        core::text::ByteRange bytes;
    };
    // {1, 2} covers П and б, two bytes each, hence 4 bytes from offset 1. These ranges lie on
    // character edges, so they convert both ways without change; {5, 0} is the end of the text and
    // still valid.
    const Case cases[] = {
        {{0, 1}, {0, 1}}, {{1, 2}, {1, 4}}, {{3, 2}, {5, 4}}, {{0, 5}, {0, 9}}, {{5, 0}, {9, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(core::text::byteRange(text, c.units), c.bytes) << c.units.location;
        EXPECT_EQ(core::text::utf16Range(text, c.bytes), c.units) << c.bytes.offset;
    }
    // Inside a character: widened to the whole character.
    EXPECT_EQ(core::text::byteRange(text, {4, 1}), (core::text::ByteRange{5, 4}));
    // Unit 4 is the second half of the emoji; the empty range falls back to the emoji's first
    // byte, 5.
    EXPECT_EQ(core::text::byteRange(text, {4, 0}), (core::text::ByteRange{5, 0}))
        << "an empty range stays empty";
    EXPECT_EQ(core::text::utf16Range(text, {2, 1}), (Range{1, 1}));
    // Unit 4 lies inside the emoji. Without the flag the offset is the emoji's start, 5; with it,
    // its end, 5 + 4 = 9.
    EXPECT_EQ(core::text::byteOffset(text, 4), 5u);
    EXPECT_EQ(core::text::byteOffset(text, 4, true), 9u);
    EXPECT_EQ(core::text::utf16Index(text, 6), 3u);
    EXPECT_EQ(core::text::utf16Index(text, 100), 5u);
}

TEST(TextUtf16, ReplacesRangesAndReadsCharacters) {
    EXPECT_EQ(core::text::replaceRange("Привет", {0, 1}, "Н"), "Нривет");
    EXPECT_EQ(core::text::replaceRange("a" + kEmoji + "b", {1, 2}, "xy"), "axyb");
    EXPECT_EQ(core::text::replaceRange("abc", {3, 0}, "!"), "abc!");
    // An insertion inside a pair goes in front of it and removes nothing.
    EXPECT_EQ(core::text::replaceRange("a" + kEmoji + "b", {2, 0}, "x"), "ax" + kEmoji + "b");
    EXPECT_EQ(core::text::characterAt("a" + kEmoji + "b", 1), kEmoji);
    EXPECT_EQ(core::text::characterAt("a" + kEmoji + "b", 2), kEmoji);
    EXPECT_EQ(core::text::characterAt("Пр", 1), "р");
}

TEST(TextCut, NeverSplitsAUserPerceivedCharacter) {
    struct Case {
        std::string text;
        std::size_t n;
        std::string expected;
    };
    // The limit counts units, but a character that begins before it is kept whole, so the result
    // can be longer than asked: the family sequence cut to 2 comes back with 8 units. In "Ёлка"
    // plus é, 5 falls between the e and its accent, and 6 units are kept.
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 3, "abc"},
        {"abcdef", 3, "abc"},
        {"abc", 0, ""},
        {"Привет", 3, "При"},
        {"ab" + kEmoji + "c", 3, "ab" + kEmoji}, // cut inside the pair keeps it
        {"ab" + kEmoji + "c", 2, "ab"},          // cut before the pair
        {kAcuteE + kAcuteE, 1, kAcuteE},         // the accent stays with its letter
        {"Ёлка" + kAcuteE, 5, "Ёлка" + kAcuteE},
        {kFamily + "x", 2, kFamily},                           // a joined emoji sequence stays whole
        {"й" + std::string("\xCC\x86") + "z", 1, "й\xCC\x86"}, // a second combining mark too
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::text::cutToLength(c.text, c.n), c.expected) << c.text << " to " << c.n;
}

TEST(TextBoundaries, CaretStepsOverWholeCharactersAndWords) {
    // "a", a family emoji joined by ZWJ, a decomposed é (2 units), "б".
    const std::string text = "a" + kFamily + kAcuteE + "б";
    const std::size_t family = core::text::length(kFamily);
    struct Case {
        std::size_t from, next, previous;
    };
    // With family = 8 the boundaries are 0, 1, 9, 11 and 12. From 1 the caret crosses the whole
    // sequence to 9, and from 9 the letter and its accent together to 11. At the ends it stays
    // put: previous of 0 is 0, next of 12 is 12.
    const Case cases[] = {
        {0, 1, 0},
        {1, 1 + family, 0},
        {1 + family, 3 + family, 1},
        {3 + family, 4 + family, 1 + family},
        {4 + family, 4 + family, 3 + family},
        {99, 4 + family, 3 + family}, // past the end: clamped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::text::nextCharacterBoundary(text, c.from), c.next) << c.from;
        EXPECT_EQ(core::text::previousCharacterBoundary(text, c.from), c.previous) << c.from;
    }

    const std::string words = "Иван  Петрович, г. Київ";
    struct WordCase {
        std::size_t from, next, previous;
        core::text::Range word;
    };
    // Иван takes units 0 to 3, the spaces 4 and 5, Петрович 6 to 13, the comma 14, г 16, Київ 19
    // to 22. Going forward stops at a word's end and going back at a word's start, passing over
    // spaces and punctuation: from the comma, next is 17, just after г, and previous is 6.
    // wordRangeAt instead selects the comma or the run of spaces itself.
    const WordCase wordCases[] = {
        {0, 4, 0, {0, 4}},                         // inside "Иван"
        {2, 4, 0, {0, 4}},     {4, 14, 0, {4, 2}}, // at the double space: next word end, the spaces as a run
        {6, 14, 0, {6, 8}},                        // at "Петрович"
        {14, 17, 6, {14, 1}},                      // at the comma
        {19, 23, 16, {19, 4}},                     // at "Київ"
        {23, 23, 19, {19, 4}},                     // the end: the last word
    };
    for (const WordCase& c : wordCases) {
        EXPECT_EQ(core::text::nextWordBoundary(words, c.from), c.next) << c.from;
        EXPECT_EQ(core::text::previousWordBoundary(words, c.from), c.previous) << c.from;
        EXPECT_EQ(core::text::wordRangeAt(words, c.from), c.word) << c.from;
    }
    EXPECT_EQ(core::text::wordRangeAt("", 0), (core::text::Range{0, 0}));
}

TEST(TextCase, MapsCyrillicLettersBothWays) {
    struct Case {
        std::string text, upper, lower;
    };
    // Upper case can be longer than the source, as ß becomes SS, so lowering the result need not
    // give the text back.
    const Case cases[] = {
        {"ёлка", "ЁЛКА", "ёлка"},        {"Єнот і їжак", "ЄНОТ І ЇЖАК", "єнот і їжак"},
        {"ґанок", "ҐАНОК", "ґанок"},     {"Паспорт № 5", "ПАСПОРТ № 5", "паспорт № 5"},
        {"straße", "STRASSE", "straße"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::text::uppercase(c.text), c.upper) << c.text;
        EXPECT_EQ(core::text::lowercase(c.text), c.lower) << c.text;
    }
}

// Titles of several locales one after the other: each keeps its own casing rules.
TEST(TextCase, TitlesFollowTheLocaleOfEachCall) {
    // Turkish turns i into a dotted İ, and Dutch raises i and j together. The locale changes from
    // one row to the next, so a rule kept from the previous call would show.
    const struct {
        const char* text;
        const char* locale;
        const char* title;
    } cases[] = {
        {"istanbul ili", "tr", "İstanbul İli"}, {"istanbul ili", "en", "Istanbul Ili"},
        {"ijsland", "nl", "IJsland"},           {"ijsland", "ru", "Ijsland"},
        {"istanbul", "tr", "İstanbul"},         {"анна-мария", "ru", "Анна-Мария"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::text::titlecase(c.text, c.locale), c.title) << c.text << " in " << c.locale;
}

TEST(TextCase, TitlesWordsAndCapitalisesTheFirstLetter) {
    const std::pair<const char*, const char*> titles[] = {
        {"иван петров", "Иван Петров"}, {"ЇЖАК ЄГОР", "Їжак Єгор"}, {"ёжик в тумане", "Ёжик В Тумане"}};
    for (const auto& [text, title] : titles)
        EXPECT_EQ(core::text::titlecase(text), title) << text;

    // Unlike titlecase, this lowers later words entirely. A first character without case, such as
    // № or an emoji, is not skipped to find a letter: "ABC" behind the emoji becomes "abc".
    const std::pair<std::string, std::string> firsts[] = {
        {"ИВАНОВ", "Иванов"},
        {"ёлка", "Ёлка"},
        {"ІВАН-ФРАНКІВСЬК", "Іван-франківськ"}, // only the very first letter
        {"№ ДОКУМЕНТА", "№ документа"},
        {"", ""},
        {kEmoji + "ABC", kEmoji + "abc"},
    };
    for (const auto& [text, expected] : firsts)
        EXPECT_EQ(core::text::capitalizeFirstLetter(text), expected) << text;
}

TEST(TextWhitespace, TrimsUnicodeWhitespaceAndNewlines) {
    const std::pair<std::string, std::string> cases[] = {
        {"  \t\nПривет \u00A0\u2028", "Привет"},
        {"\u3000x\u3000", "x"},
        {"a b", "a b"},
        {" \r\n ", ""},
        {"", ""},
        {"\u200Bx", "\u200Bx"}, // a zero-width space is not white space
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(core::text::trimWhitespaceAndNewlines(text), expected) << text;
}

TEST(TextCharacterSet, RemovesAndFindsMembers) {
    // The hyphen is a member, not a range from space to №, which would have taken the digits too.
    // Case counts: N and G go, n stays.
    const auto literals = core::text::CharacterSet::fromCharacters("() -№NG");
    EXPECT_EQ(core::text::removeCharacters("(12) 3-4 №5 NG n", literals), "12345n");
    EXPECT_EQ(core::text::removeCharacters("Ёж" + kEmoji, literals), "Ёж" + kEmoji);
    // The emoji takes units 0 and 1 and the digits 2 and 3, so the space is at 4.
    EXPECT_EQ(core::text::findCharacter(kEmoji + "12 34", literals), (Range{4, 1}));
    EXPECT_EQ(core::text::findCharacter("12 34", literals, 3), Range::notFound());
    EXPECT_EQ(core::text::findCharacter("ab№", literals), (Range{2, 1}));

    const auto blanks = core::text::CharacterSet::whitespaceAndNewlines();
    EXPECT_EQ(core::text::removeCharacters("a b\tc\nd\u00A0e", blanks), "abcde");
}

TEST(TextCompare, LiteralOrderIsUtf16UnitOrder) {
    EXPECT_EQ(sign(core::text::compareLiteral("a", "b")), -1);
    EXPECT_EQ(sign(core::text::compareLiteral("", "a")), -1);
    EXPECT_EQ(sign(core::text::compareLiteral("Я", "А")), 1);
    EXPECT_EQ(sign(core::text::compareLiteral("Ёж", "Ёж")), 0);
    EXPECT_EQ(sign(core::text::compareLiteral("B", "a")), -1);
    // U+1F600 is D83D DE00 in UTF-16, below U+FF61; in UTF-8 bytes the order is the other way.
    EXPECT_EQ(sign(core::text::compareLiteral(kEmoji, "\uFF61")), -1);
}

TEST(TextCompare, NumericComparisonReadsDigitRunsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Digit runs compare by value, so 10 is above 4 and "07" equals "7". A text that runs out
    // first is the smaller, and after equal numbers the letters decide, as in "2b" and "2a".
    const Case cases[] = {
        {"1.10", "1.4", 1}, {"1.4", "1.4.1", -1}, {"1.4", "1.4", 0}, {"7.0", "6.1.3", 1}, {"10", "9", 1},
        {"a2", "a10", -1},  {"07", "7", 0},       {"1.5", "1.4", 1}, {"", "1", -1},       {"2b", "2a", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(core::text::compareNumeric(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(TextCompare, RussianCollationIgnoresCase) {
    EXPECT_EQ(sign(core::text::compareCaseInsensitive("россия", "РОССИЯ")), 0);
    EXPECT_EQ(sign(core::text::compareCaseInsensitive("Австрия", "беларусь")), -1);
    // By code unit Я (U+042F) would come before а (U+0430); collation goes by the alphabet, where
    // Я is last.
    EXPECT_EQ(sign(core::text::compareCaseInsensitive("Япония", "армения")), 1);
    EXPECT_EQ(sign(core::text::compareCaseInsensitive("Украина", "Эстония")), -1);

    const core::text::CaseInsensitiveCollator collator;
    std::vector<std::string> names = {"япония", "Австрия", "Россия", "беларусь"};
    std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return collator.less(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"Австрия", "беларусь", "Россия", "япония"}));
}

TEST(TextSearch, FindsAndReplacesTheFirstOccurrence) {
    EXPECT_EQ(core::text::find("абвабв", "в"), (Range{2, 1}));
    // The search starts at unit 3, but the range found is still measured from the beginning of the
    // text.
    EXPECT_EQ(core::text::find("абвабв", "в", 3), (Range{5, 1}));
    EXPECT_EQ(core::text::find("a" + kEmoji + "b", "b"), (Range{3, 1}));
    // An empty search text counts as not found, not as a match at 0; replaceFirst and replaceAll
    // leave the text unchanged for it.
    EXPECT_EQ(core::text::find("abc", ""), Range::notFound());
    EXPECT_EQ(core::text::find("abc", "d"), Range::notFound());
    EXPECT_TRUE(core::text::contains("Паспорт РФ", "РФ"));

    struct Case {
        std::string text, search, replacement, expected;
        Range range;
    };
    // The range marks the replacement in the new text, not what was removed: the emoji took 2
    // units, but its "!" gives {1, 1}. The 10 units of "три четыре" start at 5, hence {5, 10}.
    const Case cases[] = {
        {"мама мыла раму", "ма", "па", "пама мыла раму", {0, 2}},
        {"x" + kEmoji + "y" + kEmoji, kEmoji, "!", "x!y" + kEmoji, {1, 1}},
        {"один два", "два", "три четыре", "один три четыре", {5, 10}},
        {"abc", "z", "y", "abc", Range::notFound()},
        {"abc", "", "y", "abc", Range::notFound()},
    };
    for (const Case& c : cases) {
        const auto r = core::text::replaceFirst(c.text, c.search, c.replacement);
        EXPECT_EQ(r.text, c.expected) << c.text;
        EXPECT_EQ(r.range, c.range) << c.text;
    }
    EXPECT_EQ(core::text::replaceAll("a\nb\nc", "\n", " "), "a b c");
    // Matches are taken from the left without overlap: the first two letters become b, and the
    // last a is left without a partner.
    EXPECT_EQ(core::text::replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(core::text::replaceAll("abc", "", "x"), "abc");
}

} // namespace
