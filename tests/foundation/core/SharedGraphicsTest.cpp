/*
 * Checks two sets of drawing helpers: building colours and scaling sizes from plain numbers, and
 * replacing a piece of attributed text without losing its formatting. Colour components are
 * compared one by one within floating-point tolerance, and the text test reads both the characters
 * and the colours at chosen positions. The text test edits a single string step by step, so its
 * later checks depend on the earlier replacements.
 */
#include "foundation/core/SharedGraphics.h"

#include "foundation/core/AttributedTextExtensions.h"

#include <gtest/gtest.h>

namespace {

// Each component picks its scale on its own. Up to and including 1 it is a fraction; above 1 a
// colour is divided by 255 and alpha by 100. So {0.2, 128, 0, 100} mixes both scales in one call,
// and the result jumps at the border: 1 is full strength, but 2 is 2/255.
TEST(SharedGraphics, ColourComponentsReadOnTwoScales) {
    const struct {
        double r, g, b, a;
        gfx::Color expected;
    } cases[] = {
        {1, 1, 1, 1, gfx::Color::rgb(1, 1, 1, 1)},
        {2, 2, 2, 1, gfx::Color::rgb(2 / 255.0, 2 / 255.0, 2 / 255.0, 1)},
        {255, 255, 255, 1, gfx::Color::rgb(1, 1, 1, 1)},
        {0, 0, 0, 50, gfx::Color::rgb(0, 0, 0, 0.5)},
        {0, 0, 0, 0.5, gfx::Color::rgb(0, 0, 0, 0.5)},
        {0.2, 128, 0, 100, gfx::Color::rgb(0.2, 128 / 255.0, 0, 1)},
        {1.5, 0, 0, 1.5, gfx::Color::rgb(1.5 / 255, 0, 0, 0.015)},
    };
    for (const auto& c : cases) {
        const gfx::Color colour = ColorRGBA(c.r, c.g, c.b, c.a);
        EXPECT_DOUBLE_EQ(colour.red, c.expected.red) << c.r;
        EXPECT_DOUBLE_EQ(colour.green, c.expected.green) << c.g;
        EXPECT_DOUBLE_EQ(colour.blue, c.expected.blue) << c.b;
        EXPECT_DOUBLE_EQ(colour.alpha, c.expected.alpha) << c.a;
    }
    EXPECT_EQ(ColorRGB(255, 255, 255), gfx::Color::white());
    EXPECT_EQ(ColorRGB(0, 0, 0).alpha, 1);
}

TEST(SharedGraphics, SizeScaleMultipliesBothSides) {
    EXPECT_EQ(SizeScale({21, 30}, 2), (gfx::Size{42, 60}));
    EXPECT_EQ(SizeScale({10, 4}, 0.5), (gfx::Size{5, 2}));
    EXPECT_EQ(SizeScale({10, 4}, 0), (gfx::Size{0, 0}));
}

// The first "$" stands at 14 and the five letters put in its place fill 14 to 18, all in the red
// of the character they replace. Position 20, past the new text, keeps black. The second "$"
// stays.
TEST(AttributedTextExtensions, ReplacesOnlyTheFirstOccurrenceKeepingItsAttributes) {
    const gfx::Color red = gfx::Color::rgb(1, 0, 0);
    gfx::AttributedString text("Скопировано в $ из $", gfx::TextAttributes{.color = gfx::Color::black()});
    text.addColor(red, {14, 1}); // the first "$"
    const auto range = attributedStrings::replaceFirstOccurenceOfString(text, "$", "буфер");
    EXPECT_EQ(range, (core::text::Range{14, 5}));
    EXPECT_EQ(text.string(), "Скопировано в буфер из $");
    EXPECT_EQ(text.attributesAt(14).color, red);
    EXPECT_EQ(text.attributesAt(18).color, red);
    EXPECT_EQ(text.attributesAt(20).color, gfx::Color::black());

    const struct {
        const char* search;
        const char* replacement;
    } absent[] = {{"%", "x"}, {"", "x"}, {"буфер!", ""}};
    // Text that does not occur, and an empty search string, give a not-found range and leave both
    // characters and attributes as they were.
    for (const auto& c : absent) {
        const auto before = text;
        EXPECT_FALSE(attributedStrings::replaceFirstOccurenceOfString(text, c.search, c.replacement).found());
        EXPECT_EQ(text, before);
    }
    // An empty replacement removes the text and answers an empty range where it stood.
    EXPECT_EQ(attributedStrings::replaceFirstOccurenceOfString(text, " из $", ""),
              (core::text::Range{19, 0}));
    EXPECT_EQ(text.string(), "Скопировано в буфер");
}

} // namespace
