#include "templates/pages/PageFonts.h"

#include "PageTestSupport.h"
#include "platform/gfx/FontSystem.h"
#include "templates/pages/PageTables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using gfx::Font;

bool holds(const std::vector<Font>& fonts, const Font& font) {
    return std::find(fonts.begin(), fonts.end(), font) != fonts.end();
}

std::string names(const std::vector<Font>& fonts) {
    std::string text;
    for (const auto& font : fonts)
        text += font.name() + " " + std::to_string(font.pointSize()) + "; ";
    return text;
}

// What a kind's drawn pages, filled with a full sample (values long enough to be fitted smaller
// and to flow over their slots), lay text out in is among its page fonts: every face (a new face
// costs several milliseconds at its first use), and every size but the odd one a label fits its own
// text to (a fraction of a point that depends on the value, a millisecond at most).
TEST(PageFonts, ThePagesOfEveryKindLayTextOutInTheirPageFonts) {
    std::set<int> kinds;
    for (const auto& page : templates::pages::kAllPages)
        kinds.insert(page.templateId);
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        page_tests::PageHarness harness(idiom);
        for (const int kind : kinds) {
            SCOPED_TRACE(harness.idiomWord() + " " + std::to_string(kind));
            harness.install(kind);
            const auto expected = templates::pageFonts(kind, idiom == UserInterfaceIdiom::Pad);
            ASSERT_FALSE(expected.empty());
            std::set<std::string> faces;
            for (const auto& font : expected)
                faces.insert(font.name());
            const auto before = gfx::FontSystem::shared().usedFonts();
            for (const auto& page : harness.filledPages(page_tests::sample(std::to_string(kind) + "-full")))
                page_tests::renderPage(*page);
            std::vector<Font> missing;
            for (const auto& font : gfx::FontSystem::shared().usedFonts()) {
                if (holds(before, font) || holds(expected, font))
                    continue;
                EXPECT_TRUE(faces.contains(font.name())) << "a face the page fonts lack: " << font.name();
                missing.push_back(font);
            }
            EXPECT_LE(missing.size(), 2u) << names(missing);
        }
    }
}

// The bank card's number and name are fitted a point at a time from their largest size down to
// their smallest: each of those sizes is a font of its pages, the largest first, and no other.
TEST(PageFonts, ASlotsFontsRunFromItsLargestSizeToItsSmallest) {
    struct Case {
        bool pad;
        double largest, smallest; // the number's
        double nameLargest, nameSmallest;
    };
    for (const auto& c : {Case{false, 23, 21, 16, 12}, Case{true, 34, 30, 24, 18}}) {
        SCOPED_TRACE(c.pad ? "tablet" : "phone");
        const auto fonts = templates::pageFonts(0, c.pad);
        std::vector<double> ocr;
        for (const auto& font : fonts)
            if (font.name() == "OCR A Extended")
                ocr.push_back(font.pointSize());
        std::vector<double> expected;
        for (double size = c.largest; size >= c.smallest; --size)
            expected.push_back(size);
        expected.push_back(c.pad ? 22 : 16); // the expiry, fixed (the phone's is the name's largest)
        for (double size = c.nameLargest; size >= c.nameSmallest; --size)
            if (std::find(expected.begin(), expected.end(), size) == expected.end())
                expected.push_back(size);
        ASSERT_FALSE(ocr.empty());
        EXPECT_EQ(ocr.front(), c.largest) << "the largest size first";
        std::sort(expected.begin(), expected.end());
        std::sort(ocr.begin(), ocr.end());
        EXPECT_EQ(ocr, expected);
        EXPECT_TRUE(holds(fonts, Font("HelveticaNeue-Bold", c.pad ? 24 : 17))) << "the bank's name";
    }
    EXPECT_TRUE(templates::pageFonts(1, false).empty()) << "a note has no drawn pages";
    EXPECT_TRUE(templates::pageFonts(999, true).empty());
}

} // namespace
