/*
 * Checks how a drawer lays text, rules and a picture onto a 300 by 400 page, by reading back the
 * views it adds. Text is flowed over lines given by a start, an end and a baseline, and there is
 * one label for each line, even for a line left empty. The tests share a fixture that fixes the
 * text measure, so widths can be worked out by hand: a character is half the point size wide.
 * Pictures may arrive later, through the account's queue and then the main run loop, so those
 * tests drain both, in that order, before they look.
 */
#include "templates/pages/ZTTextDraw.h"

#include "model/documents/DImage.h"
#include "model/store/ModelTestSupport.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "templates/PageTextTestSupport.h"

#include <gtest/gtest.h>

namespace {
namespace text_draw {

using templates::TextLineMake;
using templates::TextLineMakeAligned;
using templates::ZTTextDraw;
using templates::ZTTextLine;

// Collects the text of each label in drawing order, so a whole flow can be compared with one list.
// An empty label stays in the result as "", which lets the tests tell an empty line from a missing
// one.
std::vector<std::string> textsOf(const std::vector<std::shared_ptr<ui::Label>>& labels) {
    std::vector<std::string> texts;
    for (const auto& label : labels)
        texts.push_back(label->text());
    return texts;
}

// The width serves as the picture's identity: tests draw pictures 3, 5, 7 or 9 pixels wide and
// later read pixelWidth() to learn which of them is on the page.
std::shared_ptr<const gfx::Image> picture(int width) {
    return gfx::Image::create(width, 4, 1.0);
}

// GoogleTest builds a new fixture for each test, so no label, rule or font range carries over. The
// run loop is the exception: it belongs to the process and has to be reset by hand.
class ZTTextDrawTest : public ::testing::Test {
protected:
    // The main loop is bound to the test's thread so that runUntilIdle() can be called from it.
    // Resetting before and after keeps work queued by one test from running in the next.
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // Declared before the page and the drawer, so it is in force when they are built and is
    // destroyed after them.
    template_tests::ScopedHalfSizeMeasurer measurer;
    std::shared_ptr<ui::View> page = ui::View::create(gfx::Rect(0, 0, 300, 400));
    std::shared_ptr<ZTTextDraw> draw = ZTTextDraw::create(page, gfx::Font("HelveticaNeue", 10));
};

// Words flow over the lines by their running widths (5 points a character at 10 points, the
// separating space included); only the last line takes the word that overflows it.
TEST_F(ZTTextDrawTest, FlowsWordsOverLines) {
    // In the second case "aaa bbb " takes 40 of 45 points, then "ccc " fills its 20-point line
    // exactly, which closes that line. The last line has to end the text, so "ddd" gets the
    // ellipsis that stands for "eee fff ggg". The third case keeps its double space: a single line
    // takes the string as it is, not as words joined again.
    const struct {
        const char* what;
        std::optional<std::string> text;
        std::vector<double> widths;
        std::vector<std::string> expected;
    } cases[] = {
        // "aaa bbb " is 40 points: two words fit below 45, the third reaches it.
        {"five words, the first line holds two",
         "aaa bbb ccc ddd eee",
         {45, 45, 45},
         {"aaa bbb ", "ccc ddd ", "eee "}},
        {"the last line grabs its overflow and marks the rest left out",
         "aaa bbb ccc ddd eee fff ggg",
         {45, 20, 20},
         {"aaa bbb ", "ccc ", "ddd…"}},
        {"one line takes the text whole", "aaa  bbb ccc", {10}, {"aaa  bbb ccc"}},
        {"no text leaves every line empty", std::nullopt, {45, 45}, {"", ""}},
    };
    for (const auto& c : cases) {
        // Starts each case on an empty page, so the labels compared below are those of this case
        // alone.
        draw->clear();
        std::vector<ZTTextLine> lines;
        // A line is given by its two ends, not by its width: 45 becomes a line from 10 to 55. The
        // baselines 20, 40, 60 lie further apart than the 10-point font is high.
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            lines.push_back(TextLineMake(10, 10 + c.widths[i], 20.0 + 20 * i));
        draw->drawText(c.text, lines);
        EXPECT_EQ(textsOf(draw->labels()), c.expected) << c.what;
    }
}

// Each label lies on its line: x..endX wide, first baseline on the line's baseline.
TEST_F(ZTTextDrawTest, PlacesLabelsByTheirFirstBaseline) {
    // Both words fit the first line, 35 points of its 68, so the second label is empty. It is
    // still created and placed, which is why two labels are expected.
    draw->drawText("aaa bbb",
                   {TextLineMakeAligned(12, 80, 30, gfx::TextAlignment::Right), TextLineMake(4, 90, 55.5)});
    ASSERT_EQ(draw->labels().size(), 2u);
    const auto& first = *draw->labels()[0];
    EXPECT_EQ(first.frame().origin.x, 12);
    // The second argument is the right end, not a width: 80 - 12 = 68.
    EXPECT_EQ(first.frame().size.width, 68);
    EXPECT_DOUBLE_EQ(first.frame().origin.y + 8, 30); // ascender 0.8 of 10 points
    EXPECT_EQ(first.textAlignment(), gfx::TextAlignment::Right);
    EXPECT_DOUBLE_EQ(draw->labels()[1]->frame().origin.y + 8, 55.5);
    EXPECT_EQ(first.superview(), page);
}

// The range is a smallest size and how far above it the text may start: {8, 4} begins at 12 and
// goes down to 8 at the lowest. With 0 as the second number there is nothing to step through, and
// {0, 0} leaves the drawer's own font. The 32-character text needs 128 points even at 8, so it
// stays at the lower limit although it does not fit.
TEST_F(ZTTextDrawTest, FontRangeSetsTheSizeAndTheShrinking) {
    const struct {
        const char* what;
        templates::pages::FontRange range;
        std::string text;
        double expectedSize;
    } cases[] = {
        {"{0, 0} keeps the drawer's font", {0, 0}, "a long text that is cut", 10},
        {"{8, 4} draws a short text at 12", {8, 4}, "ab", 12},
        // 14 characters: 84 points at 12, 70 at 10, fits the 72-point line at 10.
        {"{8, 4} shrinks a point at a time until it fits", {8, 4}, "abcdefghijklmn", 10},
        {"{8, 4} never below 8", {8, 4}, "a text far too wide for its line", 8},
        {"{13, 0} is a fixed 13", {13, 0}, "a text far too wide for its line", 13},
    };
    for (const auto& c : cases) {
        draw->clear().setFontRange(c.range);
        draw->drawText(c.text, {TextLineMake(0, 72, 20)});
        ASSERT_EQ(draw->labels().size(), 1u);
        EXPECT_EQ(draw->labels()[0]->font()->pointSize(), c.expectedSize) << c.what;
        EXPECT_EQ(draw->labels()[0]->font()->name(), "HelveticaNeue") << c.what;
        // The label moves as the font shrinks: with an ascender of 0.8, its top is at 10.4 for 12
        // points and at 13.6 for 8, and both put the baseline on 20. The tolerance absorbs
        // rounding in the product.
        EXPECT_NEAR(draw->labels()[0]->frame().origin.y + 0.8 * c.expectedSize, 20, 1e-9)
            << c.what << ": the baseline stays";
    }
}

// A fixed size leaves room for faces a few hundredths wider than the ones the sizes were chosen
// for: a text up to 6% too wide is drawn at the largest tenth of a point that fits; a text wider
// than that keeps its size and is cut, as a fixed size always was.
TEST_F(ZTTextDrawTest, AFixedSizeGivesWayOnlyForANearMiss) {
    // The sizes are bounds, not one value, because 15 characters at 9.6 points are exactly 72
    // points wide. Whether that counts as fitting can hang on rounding, so the next tenth down,
    // 9.5, is accepted too. The 75-point text is about 4% too wide and shrinks; the 80-point text
    // is about 11% too wide and keeps its 10 points.
    const struct {
        const char* what;
        std::string text;
        double lowest;
        double highest;
    } cases[] = {
        {"70 points fit the 72-point line", "abcdefghijklmn", 10, 10},
        {"75 points fit at 9.6", "abcdefghijklmno", 9.5, 9.6},
        {"80 points would need 9: cut at 10", "abcdefghijklmnop", 10, 10},
    };
    for (const auto& c : cases) {
        draw->clear().setFontRange({10, 0});
        draw->drawText(c.text, {TextLineMake(0, 72, 20)});
        ASSERT_EQ(draw->labels().size(), 1u);
        const auto& label = *draw->labels()[0];
        const double size = label.font()->pointSize();
        EXPECT_GE(size, c.lowest - 1e-9) << c.what;
        EXPECT_LE(size, c.highest + 1e-9) << c.what;
        EXPECT_NEAR(label.frame().origin.y + 0.8 * size, 20, 1e-9) << c.what << ": the baseline stays";
    }
}

TEST_F(ZTTextDrawTest, CompletionsCountWhatWasDrawn) {
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    // "aaa " measures 20 points and fills a line, so each word gets a line of its own and two of
    // the four lines stay empty. The completion still runs for all four labels, with indexes 0 to
    // 3, while the count is 2 and not 4. Code that looks for the last text must therefore compare
    // the index with count - 1 and expect higher indexes.
    draw->drawText(
        "aaa bbb",
        {TextLineMake(0, 20, 10), TextLineMake(0, 20, 30), TextLineMake(0, 20, 50), TextLineMake(0, 20, 70)},
        [&calls](ui::Label&, std::size_t index, std::size_t count) { calls.emplace_back(index, count); });
    EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));

    std::vector<bool> last;
    std::vector<gfx::Rect> frames;
    // The rule already has its frame when the completion runs, so the frames can be read there.
    // The second rule runs from 5 to 60, hence a width of 55, with its top edge at y 20 and the
    // thickness of 0.5 as its height.
    draw->drawLines({TextLineMake(5, 50, 10), TextLineMake(5, 60, 20), TextLineMake(0, 70, 30)}, 0.5,
                    gfx::Color::hex(0xCC0000), [&](ui::View& rule, std::size_t, bool isLast) {
                        last.push_back(isLast);
                        frames.push_back(rule.frame());
                    });
    EXPECT_EQ(last, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(frames[1], gfx::Rect(5, 20, 55, 0.5)) << "a rule hangs below its line's y";
    EXPECT_EQ(draw->lines().size(), 3u);
}

// One label, one rule and one picture make the three subviews. After the clear both the page and
// the drawer's own lists are checked, since either could keep a view the other has dropped.
TEST_F(ZTTextDrawTest, ClearRemovesEverythingItDrew) {
    draw->drawText("aaa", {TextLineMake(0, 50, 10)});
    draw->drawLines({TextLineMake(0, 50, 20)}, 1, gfx::Color::black());
    draw->drawImage(model::DImage::initWithImage(picture(3)), gfx::Rect(0, 30, 10, 10));
    EXPECT_EQ(page->subviews().size(), 3u);
    draw->clear();
    EXPECT_TRUE(page->subviews().empty());
    EXPECT_TRUE(draw->labels().empty());
    EXPECT_TRUE(draw->lines().empty());
    EXPECT_EQ(draw->imageView(), nullptr);
}

TEST_F(ZTTextDrawTest, ImagesAndPlaceholders) {
    const auto placeholder = picture(7);
    // Picture and placeholder differ in width, so the 3 read below shows that a picture which is
    // at hand is used instead of the 7-pixel placeholder.
    draw->drawImage(model::DImage::initWithImage(picture(3)), gfx::Rect(1, 2, 30, 40), placeholder, 4);
    const auto first = draw->imageView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->image()->pixelWidth(), 3);
    EXPECT_EQ(first->cornerRadius(), 4);
    EXPECT_EQ(first->frame(), gfx::Rect(1, 2, 30, 40));

    draw->drawImage(nullptr, gfx::Rect(1, 2, 30, 40), placeholder);
    EXPECT_EQ(first->superview(), nullptr) << "a second image call removes the first view at once";
    EXPECT_EQ(draw->imageView()->image(), placeholder);
    EXPECT_EQ(draw->imageView()->cornerRadius(), 0) << "a placeholder is not rounded";

    draw->drawImage(std::make_shared<model::DImage>(), gfx::Rect(), placeholder);
    EXPECT_EQ(draw->imageView()->image(), placeholder) << "an image without a picture leaves the placeholder";
    // Three image calls leave one view, since each call takes away the view of the call before it.
    EXPECT_EQ(page->subviews().size(), 1u);
}

// A picture still being decrypted for an earlier call must not replace the one drawn since.
TEST_F(ZTTextDrawTest, ALateAnswerOfAnEarlierCallIsDropped) {
    storetest::Account account;
    auto stored = model::DImage::initWithImage(picture(5));
    // Saving ties the picture to the account's context, so drawing it has to wait for the queue,
    // while the unsaved 9-pixel picture is there at once.
    ASSERT_TRUE(*stored->saveWithContext(account.context));

    draw->drawImage(stored, gfx::Rect(0, 0, 10, 10));
    draw->drawImage(model::DImage::initWithImage(picture(9)), gfx::Rect(0, 0, 10, 10));
    // Draining runs the work waiting on the account's queue, and the idle run then delivers its
    // answer on the main loop. With only one of the two steps the late answer might never arrive,
    // and the check would pass without testing anything.
    account.queue->drain();
    core::RunLoop::main().runUntilIdle();
    ASSERT_NE(draw->imageView(), nullptr);
    EXPECT_EQ(draw->imageView()->image()->pixelWidth(), 9);

    draw->drawImage(stored, gfx::Rect(0, 0, 10, 10));
    draw->clear();
    account.queue->drain();
    core::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(page->subviews().empty()) << "nor an answer that arrives after a clear";

    // The same stored picture with no later call does appear. This shows that the two cases above
    // passed because the answer was dropped, not because it never came.
    draw->drawImage(stored, gfx::Rect(0, 0, 10, 10));
    account.queue->drain();
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(draw->imageView()->image()->pixelWidth(), 5) << "the current call's answer is placed";
}

// A drawer without a page accepts every call and keeps no views. The block given to draw() still
// runs, with a size of 0 by 0, so callers must be able to lay out in no space.
TEST_F(ZTTextDrawTest, WithoutAViewNothingIsDrawn) {
    const auto orphan = ZTTextDraw::create(nullptr);
    orphan->drawText("aaa", {TextLineMake(0, 50, 10)});
    orphan->drawLines({TextLineMake(0, 50, 20)}, 1, gfx::Color::black());
    orphan->drawImage(model::DImage::initWithImage(picture(3)), gfx::Rect(0, 0, 1, 1));
    bool called = false;
    orphan->draw([&called](ZTTextDraw&, double width, double height) {
        called = true;
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    });
    EXPECT_TRUE(called);
    EXPECT_TRUE(orphan->labels().empty());
    EXPECT_TRUE(orphan->lines().empty());
    EXPECT_EQ(orphan->imageView(), nullptr);
}

} // namespace text_draw
} // namespace
