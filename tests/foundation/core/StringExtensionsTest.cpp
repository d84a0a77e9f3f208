/*
 * Checks helpers for joining, cutting, repeating, surrounding and capitalising strings, mainly at
 * their edges: missing or empty elements, ranges past the end, counts below one. Positions count
 * UTF-16 units, as the Cyrillic samples show.
 */
#include "foundation/core/StringExtensions.h"

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<std::optional<std::string>>;

// A missing element is skipped together with its separator; a present one is followed by a
// separator unless it is last in the array. So {"a", nothing} first gives "a, ", and trimming the
// whole leaves "a,".
TEST(StringExtensions, JoinsTrimmedElementsSkippingPlaceholders) {
    struct Case {
        Parts parts;
        std::string separator;
        std::string expected;
    };
    const Case cases[] = {
        {{"  Иванов ", std::nullopt, "Иван"}, " ", "Иванов Иван"},
        {{"a", "", "b"}, ", ", "a, , b"},  // an empty element still brings its separator
        {{"a", std::nullopt}, ", ", "a,"}, // the separator stays; the final trim takes the blank
        {{"a", std::nullopt}, " ", "a"},
        {{std::nullopt, "b"}, ", ", "b"},
        {{"\nПетров\t", "Пётр ", " Петрович"}, " ", "Петров Пётр Петрович"},
        {{}, " ", ""},
        {{"   "}, "-", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strings::stringWithStringArray(c.parts, c.separator), c.expected);
    EXPECT_EQ(strings::stringWithStringArray({"a", "b"}), "a b");
}

// A start at the very end gives an empty string, and a length that is too long is shortened: {3,
// 10} of "Hello" leaves "lo".
TEST(StringExtensions, SafeSubstringsClampToTheText) {
    EXPECT_EQ(strings::safeSubstringWithRange("Hello", {5, 1}), "");
    EXPECT_EQ(strings::safeSubstringWithRange("Hello", {3, 10}), "lo");
    EXPECT_EQ(strings::safeSubstringWithRange("Ёлочка", {1, 3}), "лоч");
    EXPECT_EQ(strings::safeSubstringForCharacterWithLocation("Ёж№", 2), "№");
}

// A count of zero or below gives an empty string. The flag of the surrounding call decides whether
// empty text stays empty or becomes a bare pair of marks; the same mark goes on both sides, with
// no matching closing form. Capitalising also lowers the remaining letters, Ukrainian ones
// included.
TEST(StringExtensions, RepeatsSurroundsAndCapitalises) {
    EXPECT_EQ(strings::stringWithRepeatingString("ab", 3), "ababab");
    EXPECT_EQ(strings::stringWithRepeatingString("ab", 0), "");
    EXPECT_EQ(strings::stringWithRepeatingString("ab", -2), "");
    EXPECT_EQ(strings::stringWithRepeatingString("•", 4), "••••");

    EXPECT_EQ(strings::stringBySurroundingByString("", "\"", true), "");
    EXPECT_EQ(strings::stringBySurroundingByString("", "\"", false), "\"\"");
    EXPECT_EQ(strings::stringBySurroundingByString("текст", "«", true), "«текст«");

    EXPECT_EQ(strings::capitalizedFirstLetterString("ИВАНОВ"), "Иванов");
    EXPECT_EQ(strings::capitalizedFirstLetterString("ЄВГЕНІЯ"), "Євгенія");
    EXPECT_EQ(strings::capitalizedFirstLetterString(""), "");
}

} // namespace
