#include "platform/gfx/AttributedString.h"

#include <gtest/gtest.h>

namespace {

using gfx::AttributedString;
using gfx::Color;
using gfx::Font;
using gfx::TextAttributes;
using gfx::TextRange;

const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);

TEST(AttributedString, RunsSplitAndMerge) {
    AttributedString s("Серия 4510 номер", TextAttributes{.color = kBlue});
    s.addFont(Font("HelveticaNeue-Bold", 14), {6, 4});
    s.addColor(kRed, {6, 4});
    const auto runs = s.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].range, (TextRange{0, 6}));
    EXPECT_EQ(runs[1].range, (TextRange{6, 4}));
    EXPECT_EQ(runs[1].attributes.color, kRed);
    EXPECT_EQ(runs[1].attributes.font->name(), "HelveticaNeue-Bold");
    EXPECT_EQ(runs[2].attributes.color, kBlue);

    TextRange effective;
    EXPECT_EQ(s.attributesAt(8, &effective).color, kRed);
    EXPECT_EQ(effective, (TextRange{6, 4}));

    // Giving the middle the outer attributes again merges the three runs into one.
    s.setAttributes(TextAttributes{.color = kBlue}, {6, 4});
    EXPECT_EQ(s.runs().size(), 1u);
    // Ranges past the end are clamped.
    s.addUnderline({14, 100});
    EXPECT_EQ(s.runs().back().range, (TextRange{14, 2}));
}

TEST(AttributedString, ReplacementTakesTheAttributesOfWhatItReplaces) {
    const struct {
        TextRange range;
        const char* with;
        const char* expected;
        std::size_t runOfInsert; // index of the run that holds the new text
        Color colour;
    } cases[] = {
        {{3, 3}, "XYZW", "abcXYZWghi", 1, kRed}, // replaced red characters: red
        {{3, 0}, "+", "abc+defghi", 0, kBlue},   // insertion: the unit before it
        {{0, 0}, "+", "+abcdefghi", 0, kBlue},   // at the start: the unit after it
        {{8, 5}, "!", "abcdefgh!", 2, kBlue},    // clamped to the end
    };
    for (const auto& c : cases) {
        AttributedString s("abcdefghi", TextAttributes{.color = kBlue});
        s.addColor(kRed, {3, 3});
        s.replaceCharacters(c.range, c.with);
        EXPECT_EQ(s.string(), c.expected);
        EXPECT_EQ(s.length(), std::string(c.expected).size());
        const auto runs = s.runs();
        ASSERT_LT(c.runOfInsert, runs.size()) << c.expected;
        EXPECT_EQ(runs[c.runOfInsert].attributes.color, c.colour) << c.expected;
        std::size_t total = 0;
        for (const auto& run : runs)
            total += run.range.length;
        EXPECT_EQ(total, s.length()) << c.expected;
    }
}

TEST(AttributedString, SurrogatePairsAreNeverSplit) {
    AttributedString s("a😀b");
    ASSERT_EQ(s.length(), 4u);
    s.addColor(kRed, {2, 1}); // the second half of the pair: widened to the whole character
    EXPECT_EQ(s.attributesAt(1).color, kRed);
    EXPECT_EQ(s.attributesAt(3).color, std::nullopt);
    s.replaceCharacters({1, 1}, "-");
    EXPECT_EQ(s.string(), "a-b");
}

TEST(AttributedString, AppendAndParagraphStyle) {
    AttributedString s("Первая ", TextAttributes{.color = kRed});
    gfx::ParagraphStyle style{gfx::TextAlignment::Center, 4, gfx::LineBreakMode::TruncateTail};
    s.append("вторая", TextAttributes{.paragraphStyle = style});
    EXPECT_EQ(s.string(), "Первая вторая");
    EXPECT_EQ(s.runs().size(), 2u);
    EXPECT_EQ(s.paragraphStyle(), style);
    EXPECT_EQ(AttributedString("x").paragraphStyle(), gfx::ParagraphStyle{});
}

} // namespace
