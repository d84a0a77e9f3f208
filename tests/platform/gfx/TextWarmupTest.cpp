/*
 * Checks that TextWarmup lays waiting fonts out one a step and passes over those already used.
 * Whether a font was used is remembered by the shared FontSystem, so the tests that take steps
 * need sizes nobody laid out before them. The fonts wait only as long as the Request that warm
 * returns, which is why each test keeps it in a variable.
 */
#include "platform/gfx/TextWarmup.h"

#include "platform/gfx/FontSystem.h"
#include "platform/gfx/TextLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Font;
using gfx::FontSystem;
using gfx::TextWarmup;

// Sizes no other test lays text out in, so each starts cold in this program.
Font cold(const char* face, double size) {
    return Font(face, size);
}

// The layout itself is thrown away; what stays is that the font system now counts the font as
// used.
void layOut(const Font& font) {
    gfx::TextLayoutOptions options;
    options.defaultFont = font;
    gfx::TextLayout layout(gfx::AttributedString("Ёлка 2026"), options);
}

TEST(TextWarmup, EachStepLaysOneFontOutAndThoseUsedArePassedOver) {
    auto& fonts = FontSystem::shared();
    const Font first = cold("HelveticaNeue-Medium", 61.25);
    const Font second = cold("OCR A Extended", 62.25);
    const Font used = cold("Times New Roman", 63.25);
    const Font last = cold("ArialMT", 64.25);
    layOut(used);
    ASSERT_TRUE(fonts.wasUsed(used));
    ASSERT_FALSE(fonts.wasUsed(first));

    TextWarmup warmup;
    // The first font is asked for twice and keeps its earlier place. The used one is still listed,
    // since it is passed over only when a step reaches it.
    const auto request = warmup.warm({first, second, first, used, last});
    EXPECT_EQ(warmup.waiting(), (std::vector<Font>{first, second, used, last})) << "in order, once each";

    EXPECT_TRUE(warmup.step());
    EXPECT_TRUE(fonts.wasUsed(first));
    EXPECT_FALSE(fonts.wasUsed(second)) << "one font a step";
    EXPECT_EQ(warmup.waiting(), (std::vector<Font>{second, used, last}));
    // The font laid out before costs no step: after the second, the last one is next.
    EXPECT_TRUE(warmup.step());
    EXPECT_TRUE(fonts.wasUsed(second));
    EXPECT_FALSE(fonts.wasUsed(last));
    EXPECT_EQ(warmup.waiting(), (std::vector<Font>{last}));
    // The result tells whether work remains, not whether this step did any: the last font is laid
    // out here and the answer is already false.
    EXPECT_FALSE(warmup.step()) << "nothing remains once the last is laid out";
    EXPECT_TRUE(fonts.wasUsed(last));
    EXPECT_FALSE(warmup.hasWork());
    EXPECT_FALSE(warmup.step());
}

TEST(TextWarmup, FontsWaitingThatWereUsedMeanNoMoreWork) {
    const Font warm = cold("HelveticaNeue", 65.25);
    layOut(warm);
    TextWarmup warmup;
    const auto request = warmup.warm({warm});
    // The step finds only a used font, drops it and has nothing left to lay out.
    EXPECT_FALSE(warmup.step());
    EXPECT_FALSE(warmup.hasWork());
}

TEST(TextWarmup, ARequestIsBoundedAndItsEndTakesAwayOnlyWhatItAskedFor) {
    TextWarmup warmup;
    std::vector<Font> many;
    for (int size = 1; size <= 100; ++size)
        many.emplace_back("HelveticaNeue", 200.0 + size);
    {
        const auto request = warmup.warm(many);
        const auto waiting = warmup.waiting();
        // Stops the test here on a mismatch, as the lines below read the first and last elements.
        ASSERT_EQ(waiting.size(), TextWarmup::kMostFonts);
        EXPECT_EQ(waiting.front(), many.front());
        EXPECT_EQ(waiting.back(), many[TextWarmup::kMostFonts - 1]) << "the first ones asked for are kept";
    }
    EXPECT_FALSE(warmup.hasWork()) << "the request's end takes its fonts away";

    auto older = warmup.warm({many[0]});
    auto newer = warmup.warm({many[1], many[2]});
    EXPECT_EQ(warmup.waiting(), (std::vector<Font>{many[1], many[2]})) << "a request replaces what waited";
    // Assigning an empty request ends the one held before, as leaving its scope would.
    older = {};
    EXPECT_EQ(warmup.waiting().size(), 2u) << "an older request's end leaves the newer one's fonts";
    TextWarmup::Request moved = std::move(newer);
    // The variable was emptied by the move, so ending it must take nothing away.
    newer = {};
    EXPECT_EQ(warmup.waiting().size(), 2u) << "a moved request still holds them";
    moved = {};
    EXPECT_FALSE(warmup.hasWork());
}

} // namespace
