#include "foundation/ui/LabelFontFitting.h"

#include "foundation/ui/ViewExtensions.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

using gfx::Font;
using gfx::Rect;
using LabelList = std::vector<std::shared_ptr<ui::Label>>;

LabelList makeLabels(std::size_t count, double width, const Font& font = Font("HelveticaNeue", 14)) {
    LabelList labels;
    for (std::size_t i = 0; i < count; ++i) {
        labels.push_back(ui::Label::create(Rect(0, 20.0 * i, width, 18)));
        labels.back()->setFont(font);
    }
    return labels;
}

std::vector<std::string> textsOf(const LabelList& labels) {
    std::vector<std::string> texts;
    for (const auto& label : labels)
        texts.push_back(label->text());
    return texts;
}

// Advances of the worked examples: every word 30 points, a space 5, an empty word nothing.
class WordMeasurer final : public gfx::TextMeasurer {
public:
    gfx::FontMetrics metrics(const Font& font) override {
        return {font.pointSize(), -font.pointSize() / 4, 0, font.pointSize() * 1.25};
    }
    double singleLineWidth(std::string_view text, const Font&) override {
        return text.empty() ? 0 : text == " " ? 5 : 30;
    }
    gfx::Size boundingSize(const gfx::AttributedString& text, gfx::Size,
                           const gfx::TextLayoutOptions&) override {
        return {singleLineWidth(text.string(), Font()), 17.5};
    }
};

class FixedWidths : public ::testing::Test {
protected:
    void SetUp() override { gfx::TextMeasurer::setShared(std::make_shared<WordMeasurer>()); }
    void TearDown() override { gfx::TextMeasurer::setShared(nullptr); }
};

TEST_F(FixedWidths, SpreadsWordsByRunningWholePointWidths) {
    const struct {
        const char* what;
        std::optional<std::string> text;
        std::size_t labels;
        double width;
        std::vector<std::string> expected;
    } cases[] = {
        // 35, 70, 100: reaching the width counts as overflowing.
        {"100-point labels", "aa bb cc", 2, 100, {"aa bb ", "cc "}},
        // 35, then 70 overflows: the first label keeps one word; the last one grabs its overflow.
        {"60-point labels", "aa bb cc", 2, 60, {"aa ", "bb cc "}},
        // Words left over are not shown: the last label says so.
        {"words left over end the last label with an ellipsis", "aa bb cc dd ee", 2, 40, {"aa ", "bb cc…"}},
        // "aa", "bb", "cc", "": only an empty word is left, nothing is missing.
        {"a trailing space leaves nothing out", "aa bb cc ", 2, 40, {"aa ", "bb cc "}},
        {"labels left over stay empty", "aa", 3, 100, {"aa ", "", ""}},
        // "aa", "", "bb": the empty word adds a space: 35, 40, 70.
        {"double spaces make empty words", "aa  bb", 2, 41, {"aa  ", "bb "}},
        {"a single label takes the text whole", "aa bb cc dd", 1, 10, {"aa bb cc dd"}},
        // A line break starts the next label, wherever the line before it ended.
        {"a line break starts a new label", "aa bb\ncc", 3, 100, {"aa bb ", "cc ", ""}},
        {"a line over two labels, then the next", "aa bb cc\ndd", 3, 80, {"aa bb ", "cc ", "dd "}},
        {"line breaks of other systems", "aa\r\nbb\rcc", 3, 100, {"aa ", "bb ", "cc "}},
        {"blank lines take no label", "aa\n\n \nbb", 2, 100, {"aa ", "bb "}},
        {"lines left over end the last label with an ellipsis", "aa\nbb\ncc", 2, 100, {"aa ", "bb…"}},
        {"words of a line left over too", "aa bb cc\ndd", 2, 40, {"aa ", "bb cc…"}},
        {"a single label shows the lines one after another", "aa\n\nbb", 1, 100, {"aa bb"}},
        {"no text", std::nullopt, 2, 100, {"", ""}},
        // "aa-" 30, "bb-" 60, "cc" 90: a hyphen inside a word breaks it, without a space.
        {"a double word goes on after its hyphen", "aa-bb-cc", 2, 65, {"aa-bb-", "cc "}},
        {"a hyphenated word and a word", "aa-bb cc", 2, 70, {"aa-bb ", "cc "}},
        // 30 and a space reach 35: each label takes one word.
        {"a hyphen beside a digit or a hyphen, or at an end, stays",
         "1-2 a--b -a a-",
         4,
         35,
         {"1-2 ", "a--b ", "-a ", "a- "}},
        {"words left after a hyphen are marked cut", "aa-bb-cc-dd", 2, 35, {"aa-", "bb-cc-…"}},
    };
    for (const auto& c : cases) {
        auto labels = makeLabels(c.labels, c.width);
        for (const auto& label : labels)
            label->setText("old");
        labels::distributeText(c.text, labels);
        EXPECT_EQ(textsOf(labels), c.expected) << c.what;
    }
}

// Advances by the letter: a character (a code point) as wide as its font's size, a space half of
// it, so that a word's width follows the size its label may be fitted to.
class LetterMeasurer final : public gfx::TextMeasurer {
public:
    gfx::FontMetrics metrics(const Font& font) override {
        return {font.pointSize(), -font.pointSize() / 4, 0, font.pointSize() * 1.25};
    }
    double singleLineWidth(std::string_view text, const Font& font) override {
        if (text == " ")
            return font.pointSize() / 2;
        const auto starts = std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        return static_cast<double>(starts) * font.pointSize();
    }
    gfx::Size boundingSize(const gfx::AttributedString& text, gfx::Size,
                           const gfx::TextLayoutOptions&) override {
        return {singleLineWidth(text.string(), Font("HelveticaNeue", 10)), 12.5};
    }
};

// A word wider than a line that other lines follow runs on over them instead of being placed whole
// and cut unseen in the middle of the value; the last line is cut at its end, by its label.
TEST_F(FixedWidths, AWordTooWideForItsLineRunsOnOverTheNext) {
    gfx::TextMeasurer::setShared(std::make_shared<LetterMeasurer>());
    // Letters of 10 points, a space of 5, lines 40 points wide but where said.
    const struct {
        const char* what;
        std::string text;
        std::size_t labels;
        double width;
        double smallestShare;
        std::vector<std::string> expected;
    } cases[] = {
        // "abcdef-" is 70 points: the first line takes the four letters that fit; the last takes
        // the rest and the word after it.
        {"a double word wider than its line", "abcdef-gh", 2, 40, 1, {"abcd", "ef-gh "}},
        {"a word over three lines", "abcdefghij kl", 3, 40, 1, {"abcd", "efgh", "ij kl "}},
        {"a word after another starts the next line and is broken there",
         "ab cdefgh ij",
         3,
         40,
         1,
         {"ab ", "cdef", "gh ij "}},
        // 50 points at 10, 37.5 at 7.5: the slot's fitting will show it whole.
        {"a word its line's fitting can shrink enough stays whole",
         "abcde fg",
         2,
         40,
         0.75,
         {"abcde ", "fg "}},
        {"a word its line's fitting cannot shrink enough is broken",
         "abcde fg",
         2,
         40,
         0.9,
         {"abcd", "e fg "}},
        {"words left over after a broken word end the last line with an ellipsis",
         "abcdefgh ij kl",
         2,
         40,
         1,
         {"abcd", "efgh…"}},
        {"a line break still starts a new label", "abcdef\ngh", 3, 40, 1, {"abcd", "ef ", "gh "}},
        {"a line narrower than a letter takes one", "ab", 2, 5, 1, {"a", "b "}},
        // "é" written as "e" and a combining accent: two code points, 20 points.
        {"a letter keeps its mark", "e\u0301e\u0301e\u0301", 2, 35, 1, {"e\u0301", "e\u0301e\u0301 "}},
        {"a single label takes the text whole", "abcdefgh", 1, 40, 1, {"abcdefgh"}},
        {"a word wider than the last line is placed whole there", "ab cdefgh", 2, 40, 1, {"ab ", "cdefgh "}},
    };
    for (const auto& c : cases) {
        auto labels = makeLabels(c.labels, c.width, Font("HelveticaNeue", 10));
        labels::distributeText(c.text, labels, c.smallestShare);
        EXPECT_EQ(textsOf(labels), c.expected) << c.what;
    }
}

TEST_F(FixedWidths, FillLabelAnswersTheLastWordPlaced) {
    const std::vector<labels::Word> words{{"aa"}, {"bb"}, {"cc"}};
    auto label = makeLabels(1, 60)[0];
    EXPECT_EQ(labels::fillLabel(*label, words, 0, false), 0u);
    EXPECT_EQ(labels::fillLabel(*label, words, 0, true), 1u);
    EXPECT_EQ(label->text(), "aa bb ");
    EXPECT_EQ(labels::fillLabel(*label, words, 2, false), 2u);
    EXPECT_THROW(labels::fillLabel(*label, words, 3, false), std::out_of_range);
}

TEST(LabelFontFitting, SpreadingWithRealFontsKeepsEveryLabelsWordsInside) {
    const Font font("TimesNewRomanPSMT", 12);
    const std::string text =
        "Отделением УФМС России по городу Москве по району Хамовники в Центральном округе";
    auto labels = makeLabels(3, 150, font);
    labels::distributeText(text, labels);
    auto& measurer = gfx::TextMeasurer::shared();
    std::string joined;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& line = labels[i]->text();
        ASSERT_FALSE(line.empty()) << i;
        EXPECT_EQ(line.back(), ' ');
        joined += line;
        if (i + 1 < labels.size()) {
            // The line fits without its trailing space, and the next line's first word would
            // have reached the width (whole-point sums: within a point or two of the real width).
            EXPECT_LT(measurer.singleLineWidth(line.substr(0, line.size() - 1), font), 150) << line;
            const std::string& next = labels[i + 1]->text();
            EXPECT_GT(measurer.singleLineWidth(line + next.substr(0, next.find(' ')), font), 148) << line;
        }
    }
    // Every word, in order: the text is long enough for the last label to take the rest.
    EXPECT_EQ(joined, text + " ");
}

// The passport's double surname in capitals runs wider than its first line: every letter of it is
// shown, in order, and only the last line may be cut (at its end, by its label).
TEST(LabelFontFitting, ALongDoubleSurnameRunsOnOverItsLinesWithNothingMissing) {
    const Font font("HelveticaNeue", 14);
    const std::string surname = "КОНСТАНТИНОПОЛЬСКАЯ-РОЖДЕСТВЕНСКАЯ";
    auto& measurer = gfx::TextMeasurer::shared();
    ASSERT_GT(measurer.singleLineWidth("КОНСТАНТИНОПОЛЬСКАЯ-", font.withSize(14 * 0.94)), 148);
    auto labels = makeLabels(2, 148, font);
    views::setWidth(*labels[1], 191);
    labels::distributeText(surname, labels, 0.94);
    const std::string first = labels[0]->text();
    ASSERT_FALSE(first.empty());
    EXPECT_LE(measurer.singleLineWidth(first, font), 148) << first;
    std::string second = labels[1]->text();
    ASSERT_TRUE(second.ends_with(' ')) << second;
    second.pop_back();
    EXPECT_EQ(first + second, surname);
}

// A value too long for any slot is cut to what a slot could show, whatever its font and width,
// so that measuring and drawing it costs what a short value costs; what is cut is marked.
TEST(LabelFontFitting, AHugeTextIsCutToWhatItsSlotCanShow) {
    const Font font("HelveticaNeue", 12);
    auto& measurer = gfx::TextMeasurer::shared();
    const std::string surname(1'000'000, 'W');
    const std::string cut = labels::textForSlot(surname, font, 150);
    EXPECT_LT(cut.size(), 2000u);
    EXPECT_TRUE(cut.ends_with("…"));
    EXPECT_EQ(surname.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0);
    // Still several times wider than the slot: any size down to a quarter cuts it at the slot.
    EXPECT_GE(measurer.singleLineWidth(cut, font.withSize(3)), 150);
    // More lines take more of it.
    EXPECT_GT(labels::textForSlot(surname, font, 150, 6).size(), cut.size());
    // Cyrillic letters and combining marks are never split.
    std::string accented;
    for (int i = 0; i < 200'000; ++i)
        accented += "й\u0301";
    const std::string cutAccented = labels::textForSlot(accented, font, 150);
    EXPECT_TRUE(cutAccented.ends_with("й\u0301…"));

    const struct {
        const char* what;
        std::string text;
        double width;
    } whole[] = {
        {"a short value", "Константинопольская", 10},
        {"a long value that a narrow face could still show", std::string(300, 'i'), 400},
        {"an empty value", "", 0},
    };
    for (const auto& c : whole)
        EXPECT_EQ(labels::textForSlot(c.text, font, c.width), c.text) << c.what;
}

// Spread over labels, a huge text fills them as a long one does and ends the last with "…".
TEST(LabelFontFitting, AHugeTextOverSeveralLabelsIsMarkedCut) {
    std::string text;
    while (text.size() < 1'000'000)
        text += "Отделением ";
    auto labels = makeLabels(3, 150);
    labels::distributeText(text, labels);
    for (const auto& label : labels)
        EXPECT_TRUE(label->text().starts_with("Отделением ")) << label->text();
    EXPECT_TRUE(labels.back()->text().ends_with("Отделением…"));
    EXPECT_LT(labels.back()->text().size(), 200u);
}

class FontFitting : public ::testing::Test {
protected:
    const Font face{"HelveticaNeue-Light", 10};
    const std::string surname = "Константинопольская";
    std::shared_ptr<ui::Label> label = ui::Label::create();

    double widthAt(int size) {
        return gfx::TextMeasurer::shared().singleLineWidth(surname, face.withSize(size));
    }

    void SetUp() override {
        label->setText(surname);
        label->setFont(face);
    }
};

TEST_F(FontFitting, ShrinksToTheLargestSizeThatFits) {
    const struct {
        const char* what;
        double width;
        int minSize, maxSize;
        int expected;
    } cases[] = {
        {"fits at the maximum", widthAt(20) + 0.5, 8, 20, 20},
        {"exactly as wide as the frame fits", widthAt(13), 8, 20, 13},
        {"a hair too narrow takes the next size down", widthAt(13) - 0.01, 8, 20, 12},
        {"fits at no size: stays at the minimum", 10, 8, 20, 8},
        {"a maximum below the minimum is simply set", 500, 10, 8, 8},
        {"a minimum of zero stops at one point", 1, 0, 5, 1},
    };
    for (const auto& c : cases) {
        label->setFont(face);
        label->setFrame(Rect(10, 100, c.width, 200));
        const double baseline = labels::topBaseLineY(*label);
        labels::adjustFontWithMinSize(*label, c.minSize, c.maxSize);
        EXPECT_EQ(label->font()->pointSize(), c.expected) << c.what;
        EXPECT_EQ(label->font()->name(), face.name()) << c.what;
        // As high as its text, the width kept, the first baseline where it was.
        EXPECT_NEAR(views::height(*label), label->font()->lineHeight(), 1e-6) << c.what;
        EXPECT_EQ(views::width(*label), c.width) << c.what;
        EXPECT_NEAR(labels::topBaseLineY(*label), baseline, 1e-9) << c.what;
    }
}

TEST_F(FontFitting, TheHeightCountsToo) {
    label->setText("первая строка\nвторая");
    label->setNumberOfLines(0);
    const double twoLinesAt11 = 2 * face.withSize(11).lineHeight();
    label->setFrame(Rect(0, 0, 1000, twoLinesAt11));
    labels::adjustFontWithMinSize(*label, 6, 30);
    EXPECT_EQ(label->font()->pointSize(), 11);
    EXPECT_NEAR(labels::textHeight(*label), twoLinesAt11, 1e-6);
    EXPECT_EQ(labels::tallerSize(), (gfx::Size{9999, 9999}));
    EXPECT_NEAR(labels::textWidth(*label),
                gfx::TextMeasurer::shared().singleLineWidth("первая строка", face.withSize(11)), 1e-6);
}

} // namespace
