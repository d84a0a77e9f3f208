/*
 * Pins down with literal examples how typed text is laid out by an input mask, how mask characters
 * are stripped again, and how the smaller helpers for ranges, numbers and cuts behave. In these
 * masks a small n takes a typed character, while spaces, brackets, dashes, №, N and G are
 * literals. Text goes in as UTF-8, but positions and lengths count UTF-16 units, so several cases
 * use Cyrillic letters or emoji to catch counting in bytes. The tests share just the two constants
 * below and can run in any order.
 */
#include "foundation/core/InputMask.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Nineteen characters: four groups of four, with literal spaces at positions 4, 9 and 14. The
// range tests below rely on those positions.
const std::string kCard = "nnnn nnnn nnnn nnnn";
// It takes two UTF-16 units but four UTF-8 bytes, so a limit or a literal's position can fall in
// its middle.
const std::string kEmoji = "\xF0\x9F\x98\x80"; // a surrogate pair

// A literal appears once a typed character follows it: "12345" gains a space before the 5, while
// "1234" gains none. Surplus input is dropped at the mask's length, so "1234567" under "N nnnnnn"
// loses its 7.
TEST(InputMask, LaysOutTextByTheMask) {
    struct Case {
        std::string text;
        std::string mask;
        std::string expected;
    };
    const Case cases[] = {
        {"1234567890123456", kCard, "1234 5678 9012 3456"},
        {"12345", kCard, "1234 5"},
        {"1234", kCard, "1234"}, // no literal after the last typed character
        {"", kCard, ""},
        {"1234 5", kCard, "1234 5"},                            // literals already in place stay single
        {"12345678901234567890", kCard, "1234 5678 9012 3456"}, // cut to the mask's 19 characters
        {"1234567", "G nnnnnnn", "G 1234567"},
        {"1234567", "N nnnnnn", "N 123456"},
        {"12345678901", "nnn-nnn-nnn nn", "123-456-789 01"},
        {"1234123456", "nn nn nnnnnn", "12 34 123456"},
        {"4512", "(nn) nn", "(45) 12"},
        {"АБ123", "nn №nnn", "АБ №123"},
        // A literal's place inside a character outside the basic plane: no literal there, and a
        // second layout changes nothing.
        {"\U0001BEDB", "n nn \U0001BEDB fo/nn", "\U0001BEDB"},
        {kEmoji + "ab", "x -nn", kEmoji + "-ab"},
        {kEmoji + "12", "x nnn", kEmoji + "12"},
    };
    for (const Case& c : cases) {
        const std::string masked = strings::stringWithInputMask(c.text, c.mask);
        EXPECT_EQ(masked, c.expected) << c.text << " / " << c.mask;
        // The result is laid out again by the same mask, as happens when a field is reformatted
        // after each edit. A literal already in its place must be recognised, or "1234 5" would
        // gain a second space.
        EXPECT_EQ(strings::stringWithInputMask(masked, c.mask), masked) << "not idempotent: " << masked;
    }
}

// With an explicit limit the mask's own length no longer cuts: twelve digits under "nnnn nnnn"
// keep their tail after the second group. A positive limit counts inserted literals too, so 6
// leaves "1234 5", five digits and a space.
TEST(InputMask, MaximumLengthCutsOnlyWhenPositive) {
    EXPECT_EQ(strings::stringWithInputMask("12345678", "nnnn nnnn", 0), "1234 5678");
    EXPECT_EQ(strings::stringWithInputMask("123456789012", "nnnn nnnn", 0), "1234 56789012");
    EXPECT_EQ(strings::stringWithInputMask("123456789012", "nnnn nnnn", -1), "1234 56789012");
    EXPECT_EQ(strings::stringWithInputMask("123456789012", "nnnn nnnn", 6), "1234 5");
    // The emoji fills units 2 and 3, so a cut at 3 would split it. The result keeps it whole and
    // is four units long, one over the limit.
    EXPECT_EQ(strings::stringWithInputMask("12" + kEmoji, "nnn", 3), "12" + kEmoji); // pair kept whole
}

TEST(InputMask, RemovesLiterals) {
    EXPECT_EQ(strings::stringWithoutMaskCharacters("G 1234567"), "1234567");
    EXPECT_EQ(strings::stringWithoutMaskCharacters("(12) 3-4 №5"), "12345");
    // Literal characters typed as data go too.
    EXPECT_EQ(strings::stringWithoutMaskCharacters("AN-G1"), "A1");
    EXPECT_EQ(strings::stringWithoutMaskCharacters("ng"), "ng"); // small letters are not literals
    // The second argument names the characters to remove, here a dot and a comma.
    EXPECT_EQ(strings::stringWithoutMaskCharacters("a.b,c", core::text::CharacterSet::fromCharacters(".,")),
              "abc");
    EXPECT_TRUE(strings::maskCharacterSet().contains(U'№'));
    EXPECT_FALSE(strings::maskCharacterSet().contains(U'n'));
}

// The search starts at the given position and answers the first literal from there on. From 5 in
// the card mask it skips the space at 4 and finds the one at 9; from 15 nothing is left, as the
// last literal stands at 14.
TEST(InputMask, FindsAndInsertsLiteralCharacters) {
    EXPECT_EQ(strings::rangeOfInputMaskCharacters(kCard, 0), (core::text::Range{4, 1}));
    EXPECT_EQ(strings::rangeOfInputMaskCharacters(kCard, 5), (core::text::Range{9, 1}));
    EXPECT_EQ(strings::rangeOfInputMaskCharacters(kCard, 15), core::text::Range::notFound());
    EXPECT_EQ(strings::rangeOfInputMaskCharacters("№ nn", 0), (core::text::Range{0, 1}));
    EXPECT_EQ(strings::rangeOfInputMaskCharacters("nnnn", 0), core::text::Range::notFound());

    // The literal is inserted at the range's start and overwrites nothing: "1234" with ") " at 1
    // becomes "1) 234". Nothing is added if the literal is already there, or if the text ends at
    // that position, which matches the layout leaving out a trailing literal.
    EXPECT_EQ(strings::stringByReplacingInputMaskSubscring("12345", " ", {2, 1}), "12 345");
    EXPECT_EQ(strings::stringByReplacingInputMaskSubscring("12 345", " ", {2, 1}), "12 345");
    EXPECT_EQ(strings::stringByReplacingInputMaskSubscring("12", " ", {2, 1}), "12");
    EXPECT_EQ(strings::stringByReplacingInputMaskSubscring("12", "", {0, 0}), "12");
    EXPECT_EQ(strings::stringByReplacingInputMaskSubscring("1234", ") ", {1, 2}), "1) 234");
    // Unit 2 is the second half of the emoji, so the dash goes in front of the whole character.
    EXPECT_EQ(strings::stringByReplacingInputMaskSubscring("1" + kEmoji, "-", {2, 1}), "1-" + kEmoji);
}

TEST(InputMask, NumberTextAndCuts) {
    // LLONG_MIN has no positive counterpart in long long, so code that negates a value before
    // printing its digits would overflow on it.
    const std::pair<long long, const char*> numbers[] = {{0, "0"},
                                                         {42, "42"},
                                                         {-7, "-7"},
                                                         {LLONG_MAX, "9223372036854775807"},
                                                         {LLONG_MIN, "-9223372036854775808"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(strings::stringWithLongLong(value), text);
    EXPECT_EQ(strings::stringWithLongLongNumber(std::nullopt), "0");
    EXPECT_EQ(strings::stringWithLongLongNumber(LLONG_MIN), "-9223372036854775808");

    // The emoji occupies units 3 and 4. A limit of 4 falls inside it and keeps it whole, while a
    // limit of 3 ends just before it.
    EXPECT_EQ(strings::stringCutToLength("abc" + kEmoji, 4), "abc" + kEmoji);
    EXPECT_EQ(strings::stringCutToLength("abc" + kEmoji, 3), "abc");
    EXPECT_EQ(strings::stringCutToLength("Паспорт", 100), "Паспорт");
    EXPECT_EQ(strings::stringCutToLength("Паспорт", 4), "Пасп");
}

} // namespace
