/*
 * Checks the text stack from font names down to measured and drawn lines. Many of the tests build
 * options with optionsFor, lay a string out with TextLayout and compare its line count, truncation
 * and size with what the shared TextMeasurer or the font's own metrics give. Expected widths
 * therefore come from the faces in use, not from numbers written down here. The font system and
 * the measurer are shared by the whole process, so the test that replaces the measurer puts the
 * real one back before it ends.
 */
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextMeasurer.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using gfx::AttributedString;
using gfx::Font;
using gfx::LineBreakMode;
using gfx::TextLayout;
using gfx::TextLayoutOptions;

// Zero means no limit for the width, the height and the number of lines alike. With no mode given,
// the option stays unset and the layout uses its own line breaking.
TextLayoutOptions optionsFor(const Font& font, double width = 0, double height = 0, int lines = 0,
                             std::optional<LineBreakMode> mode = {}) {
    TextLayoutOptions options;
    options.defaultFont = font;
    options.width = width;
    options.height = height;
    options.maximumLines = lines;
    options.lineBreakMode = mode;
    return options;
}

TEST(Fonts, EveryNameTheScreensUseMapsToItsFace) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"HelveticaNeue", "Inter-Regular.otf"},
        {"HelveticaNeue-Light", "Inter-Light.otf"},
        {"HelveticaNeue-Medium", "Inter-Medium.otf"},
        {"HelveticaNeue-Bold", "Inter-Bold.otf"},
        {"HelveticaNeue-Italic", "Inter-Italic.otf"},
        {"HelveticaNeue-BoldItalic", "Inter-BoldItalic.otf"},
        {"TimesNewRomanPSMT", "LiberationSerif-Regular.ttf"},
        {"Times New Roman", "LiberationSerif-Regular.ttf"},
        {"ArialMT", "LiberationSans-Regular.ttf"},
        {"Arial-ItalicMT", "LiberationSans-Italic.ttf"},
        {"OCR A Extended", "OCRA.ttf"},
        {"NoSuchFace-Regular", "Inter-Regular.otf"},
    };
    // Only the last part of the path is compared, so the folder the fonts live in does not matter.
    // The last row has no face of its own and must fall back to the regular interface face, not
    // fail.
    for (const auto& c : cases)
        EXPECT_EQ(gfx::FontSystem::shared().faceFile(Font(c.name, 17)).filename(), c.file) << c.name;
    EXPECT_EQ(gfx::FontSystem::shared().configFile().filename(), "fonts.conf");
}

TEST(Fonts, FacesDrawRussianAndUkrainianLettersAndMarks) {
    const std::string letters = "АБВГДЕЁЖЗИЙЩЪЫЬЭЮЯ абвгдеёжзийщъыьэюя ЄІЇҐ єіїґ № «цитата» • 0123456789";
    for (const char* name :
         {"HelveticaNeue", "HelveticaNeue-Light", "HelveticaNeue-Medium", "HelveticaNeue-Bold",
          "HelveticaNeue-Italic", "TimesNewRomanPSMT", "ArialMT", "Arial-ItalicMT", "OCR A Extended"}) {
        TextLayout layout(AttributedString(letters), optionsFor(Font(name, 15)));
        EXPECT_EQ(layout.unknownGlyphCount(), 0) << name;
        // An empty layout would have no unknown glyphs either, so the width proves that the
        // letters were really laid out.
        EXPECT_GT(layout.size().width, 100) << name;
    }
}

// A note may hold any script and emoji: characters the interface faces lack come from the
// fallback faces instead of drawing as empty boxes.
TEST(Fonts, TextInOtherScriptsAndEmojiHasGlyphs) {
    const char* const samples[] = {
        "مرحبا بالعالم",                          // Arabic
        "שלום עולם",                              // Hebrew
        "你好，世界",                             // Chinese
        "こんにちは 日本",                        // Japanese
        "안녕하세요",                             // Korean
        "नमस्ते दुनिया",                             // Devanagari
        "สวัสดีครับ",                                // Thai
        "Γειά σου κόσμε",                         // Greek
        "Բարեւ Გამარჯობა", // Armenian and Georgian
        "😀👍🏽🇺🇦❤️",             // emoji, a skin tone, a flag
    };
    // The fallback has to work from each kind of face: a regular and a bold sans, a serif and the
    // OCR one.
    for (const char* name : {"HelveticaNeue", "HelveticaNeue-Bold", "TimesNewRomanPSMT", "OCR A Extended"}) {
        for (const char* sample : samples) {
            TextLayout layout(AttributedString(sample), optionsFor(Font(name, 17)));
            EXPECT_EQ(layout.unknownGlyphCount(), 0) << name << ": " << sample;
            // Wider than one em at this size: a sample that came out empty would pass the glyph
            // count but not this.
            EXPECT_GT(layout.size().width, 17) << name << ": " << sample;
        }
    }
}

// Emoji draw in their own colours, whatever colour the text has.
TEST(Fonts, EmojiDrawInColour) {
    TextLayout layout(AttributedString("😀"), optionsFor(Font("HelveticaNeue", 40)));
    // The picture leaves room around a 40 point glyph drawn 4 points in from the corner.
    const auto image = gfx::Image::create(64, 64);
    gfx::Context context(*image);
    layout.draw(context.cairo(), {4, 4});
    // Cairo may hold drawing back, so the surface is flushed before its pixels are read directly.
    cairo_surface_flush(image->surface());
    int coloured = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            // The channels lie from the top byte down as alpha, red, green, blue: 0xFFFFCC33 gives
            // alpha 255, r 255, g 204, b 51 and counts as yellow. A black, grey or white pixel has
            // equal channels, so it can never have r above 150 and b below 80 at once.
            const std::uint32_t p = image->pixel(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if ((p >> 24) > 128 && r > 150 && g > 100 && b < 80) // the face's yellow
                ++coloured;
        }
    // About a tenth of the 4096 pixels: a few tinted edge pixels are not enough to pass.
    EXPECT_GT(coloured, 400);
}

TEST(Fonts, MetricsAgreeWithLaidOutLines) {
    for (double size : {9.0, 13.0, 17.0, 24.5}) {
        const Font font("HelveticaNeue-Light", size);
        const auto m = font.metrics();
        EXPECT_GT(m.ascender, 0.6 * size);
        EXPECT_LT(m.descender, 0);
        // The descender is negative, so taking it away adds its depth: 16 and -4 would make a line
        // of 20.
        EXPECT_DOUBLE_EQ(m.lineHeight, m.ascender - m.descender);
        EXPECT_EQ(m.leading, 0);
        TextLayout layout(AttributedString("Жгучий"), optionsFor(font));
        EXPECT_NEAR(layout.size().height, m.lineHeight, 1e-3) << size;
        EXPECT_NEAR(layout.firstBaseline(), m.ascender, 1e-3) << size;
        // Absolute sizes without hinting: measures scale with the size.
        const double ratio = gfx::TextMeasurer::shared().singleLineWidth("Жгучий", font) /
                             gfx::TextMeasurer::shared().singleLineWidth("Жгучий", font.withSize(10));
        // At 24.5 points the ratio must be 2.45 to within a thousandth. Advances rounded to whole
        // pixels would miss that, most of all at the small sizes.
        EXPECT_NEAR(ratio, size / 10, 1e-3) << size;
    }
}

TEST(TextLayout, WrapsAndLimitsLines) {
    const Font font("HelveticaNeue", 17);
    const double line = font.lineHeight();
    const std::string words = "Паспорт гражданина Российской Федерации выдан отделом";
    auto& measurer = gfx::TextMeasurer::shared();
    const double natural = measurer.singleLineWidth(words, font);
    // Two lines cannot hold 2.5 boxes of text, and a third leaves about half a box to spare for
    // the gaps that wrapping at words leaves at the line ends.
    const double box = natural / 2.5; // about three lines

    const struct {
        const char* what;
        TextLayoutOptions options;
        // A height lets through whole lines only, but never fewer than one: limits of 1.5 lines
        // and of half a line both leave one line.
        int lines;
        // True when some text is left out, with or without an ellipsis to show it: the word wrap
        // and clip rows expect it too.
        bool truncated;
    } cases[] = {
        {"unbounded", optionsFor(font), 1, false},
        {"wrapped", optionsFor(font, box), 3, false},
        {"two lines, tail", optionsFor(font, box, 0, 2, LineBreakMode::TruncateTail), 2, true},
        {"two lines, word wrap", optionsFor(font, box, 0, 2, LineBreakMode::WordWrap), 2, true},
        {"height of 1.5 lines", optionsFor(font, box, 1.5 * line), 1, true},
        {"height below a line", optionsFor(font, box, 0.5 * line), 1, true},
        {"one clipped line", optionsFor(font, box, 0, 1, LineBreakMode::Clip), 1, true},
    };
    for (const auto& c : cases) {
        TextLayout layout(AttributedString(words), c.options);
        EXPECT_EQ(layout.lineCount(), c.lines) << c.what;
        EXPECT_EQ(layout.isTruncated(), c.truncated) << c.what;
        EXPECT_NEAR(layout.size().height, c.lines * line, 1e-3) << c.what;
        // The unbounded row has a width of 0, which is no box to compare with, and a clipped line
        // may be wider than its box.
        if (c.options.width > 0 && c.options.lineBreakMode != LineBreakMode::Clip) {
            EXPECT_LE(layout.size().width, c.options.width + 1e-6) << c.what;
        }
    }
    // The clipped line keeps its natural width and runs past the box.
    TextLayout clipped(AttributedString(words), optionsFor(font, box, 0, 1, LineBreakMode::Clip));
    EXPECT_NEAR(clipped.size().width, natural, 1e-3);
}

TEST(TextLayout, TailTruncationEndsInAnEllipsisWithinTheWidth) {
    const Font font("HelveticaNeue", 14);
    const std::string text = "Отделом внутренних дел района Хамовники города Москвы";
    // The limits below are fractions of this width, so they hold whatever the face's letters
    // measure.
    const double natural = gfx::TextMeasurer::shared().singleLineWidth(text, font);
    TextLayout one(AttributedString(text),
                   optionsFor(font, natural * 0.6, 0, 1, LineBreakMode::TruncateTail));
    EXPECT_EQ(one.lineCount(), 1);
    EXPECT_TRUE(one.isTruncated());
    EXPECT_LE(one.size().width, natural * 0.6);
    EXPECT_GT(one.size().width, natural * 0.4); // the line is cut near the edge, not at the first word
    // Text that fits is left alone.
    TextLayout fits(AttributedString(text), optionsFor(font, natural + 1, 0, 1, LineBreakMode::TruncateTail));
    // The extra point of width keeps a rounding difference from deciding whether the text fits.
    EXPECT_FALSE(fits.isTruncated());
    EXPECT_NEAR(fits.size().width, natural, 1e-3);
}

// A word wider than its box breaks between letters with nothing added: a login or a code shown on
// two lines must not read as one with a hyphen in it.
TEST(TextLayout, AWordBrokenForWantOfRoomGetsNoHyphen) {
    auto& measurer = gfx::TextMeasurer::shared();
    const struct {
        const char* letter;
        int count;
        int perLine; // letters a line has room for
    } cases[] = {{"ш", 24, 10}, {"w", 30, 12}, {"я", 17, 5}};
    for (const auto& c : cases) {
        const Font font("HelveticaNeue", 17);
        std::string word, line;
        for (int i = 0; i < c.count; ++i)
            word += c.letter;
        for (int i = 0; i < c.perLine; ++i)
            line += c.letter;
        const double letter = measurer.singleLineWidth(c.letter, font);
        // Half a letter of slack makes sure a full line fits, yet is too little for one letter
        // more.
        const double box = measurer.singleLineWidth(line, font) + letter / 2;
        TextLayout layout(AttributedString(word), optionsFor(font, box));
        // Division rounded up: 24 letters at 10 a line give (24 + 9) / 10 = 3 lines, and 17 at 5
        // give (17 + 4) / 5 = 4.
        EXPECT_EQ(layout.lineCount(), (c.count + c.perLine - 1) / c.perLine) << c.letter;
        // The widest line is a full line of letters, not fewer letters and a hyphen.
        EXPECT_NEAR(layout.size().width, measurer.singleLineWidth(line, font), 0.5) << c.letter;
    }
}

// A cut never leaves a space before the ellipsis: it would read as a word missing, not a word cut.
TEST(TextLayout, TailTruncationDropsTheSpacesBeforeTheEllipsis) {
    const Font font("HelveticaNeue", 14);
    auto& measurer = gfx::TextMeasurer::shared();
    const struct {
        const char* text;
        const char* room;  // the widest the box may be: its text and ellipsis just fit
        const char* shown; // what the line is as wide as
    } cases[] = {
        {"ЕВГЕНИЯ ПЕТРОВНА", "ЕВГЕНИЯ …", "ЕВГЕНИЯ…"},
        {"ЕВГЕНИЯ   ПЕТРОВНА", "ЕВГЕНИЯ   …", "ЕВГЕНИЯ…"},
        {"ЕВГЕНИЯ ПЕТРОВНА", "ЕВГЕНИЯ ПЕ…", "ЕВГЕНИЯ ПЕ…"}, // cut inside a word: as Pango cuts it
    };
    for (const auto& c : cases) {
        // The box is measured with the spaces still before the ellipsis, so in the first two rows
        // keeping them would fit as well. Only dropping them brings the line down to the width of
        // the shown text.
        const double box = measurer.singleLineWidth(c.room, font) + 0.5;
        // The same cut is reached in two ways: 1 limits the number of lines, while 0 sets no such
        // limit and gives a height of 1.2 lines, which has room for only one.
        for (const int lines : {1, 0}) {
            TextLayout layout(AttributedString(c.text),
                              optionsFor(font, box, lines ? 0 : font.lineHeight() * 1.2, lines,
                                         LineBreakMode::TruncateTail));
            EXPECT_TRUE(layout.isTruncated()) << c.text;
            EXPECT_EQ(layout.lineCount(), 1) << c.text;
            EXPECT_NEAR(layout.size().width, measurer.singleLineWidth(c.shown, font), 0.5)
                << c.text << " in " << box << " points, " << (lines ? "one line" : "one line's height");
        }
    }
}

TEST(TextLayout, LineSpacingEmptyTextAndNewlines) {
    const Font font("TimesNewRomanPSMT", 12);
    AttributedString spaced("первая строка\nвторая строка");
    spaced.addParagraphStyle({gfx::TextAlignment::Left, 4, LineBreakMode::WordWrap}, spaced.wholeRange());
    TextLayout layout(spaced, optionsFor(font));
    EXPECT_EQ(layout.lineCount(), 2);
    // The spacing of 4 goes between the lines, not after each: two lines have it once.
    EXPECT_NEAR(layout.size().height, 2 * font.lineHeight() + 4, 1e-3);

    TextLayout empty(AttributedString(""), optionsFor(font, 100));
    // Empty text has no line at all, so it takes no height even though a font and a width are
    // given.
    EXPECT_EQ(empty.size(), (gfx::Size{0, 0}));
    EXPECT_EQ(empty.lineCount(), 0);
}

TEST(TextMeasurer, BoundingSizeInTheBigBoxIsTheNaturalSize) {
    const Font font("HelveticaNeue-Medium", 16);
    auto& measurer = gfx::TextMeasurer::shared();
    const std::string text = "Водительское удостоверение";
    const auto size = measurer.boundingSize(text, font, {9999, 9999}, LineBreakMode::TruncateTail);
    // A box far larger than the text must not show in the result: the size is that of the text,
    // not 9999, and nothing is cut.
    EXPECT_NEAR(size.width, measurer.singleLineWidth(text, font), 1e-6);
    EXPECT_NEAR(size.height, font.lineHeight(), 1e-6);
    // Runs in other fonts change the measure.
    AttributedString mixed(text);
    // Only the beginning of the text gets the larger font; the rest keeps the default one.
    mixed.addFont(Font("HelveticaNeue-Medium", 32), {0, 12});
    gfx::TextLayoutOptions options;
    options.defaultFont = font;
    const auto bigger = measurer.boundingSize(mixed, {9999, 9999}, options);
    EXPECT_GT(bigger.width, size.width);
    // The tallest run sets the height of the whole line, so the 32 point font decides it although
    // 16 point text follows.
    EXPECT_NEAR(bigger.height, Font("HelveticaNeue-Medium", 32).lineHeight(), 1e-3);
}

// Answers with round numbers worked out from the point size and the text's length, with no font
// looked at, so a test can tell at once which measurer replied.
class FixedMeasurer final : public gfx::TextMeasurer {
public:
    gfx::FontMetrics metrics(const Font& font) override {
        // Ascender, descender, leading and line height: at 20 points that is 20, -5, 0 and 25,
        // which keeps the line height equal to ascender minus descender.
        return {font.pointSize(), -font.pointSize() / 4, 0, font.pointSize() * 1.25};
    }
    // The length is in bytes: abc measures 30, but a Cyrillic letter takes two bytes in UTF-8 and
    // measures 20.
    double singleLineWidth(std::string_view text, const Font&) override { return 10.0 * text.size(); }
    gfx::Size boundingSize(const AttributedString& text, gfx::Size, const TextLayoutOptions&) override {
        return {10.0 * text.string().size(), 20};
    }
};

TEST(TextMeasurer, TheSharedMeasurerCanBeReplacedAndRestored) {
    const Font font("HelveticaNeue", 20);
    const double real = font.ascender();
    gfx::TextMeasurer::setShared(std::make_shared<FixedMeasurer>());
    // The font was made before the swap, yet it answers with the new numbers: it asks the shared
    // measurer at each call and keeps no metrics from earlier.
    EXPECT_EQ(font.ascender(), 20);
    EXPECT_EQ(font.lineHeight(), 25);
    EXPECT_EQ(gfx::TextMeasurer::shared().singleLineWidth("abc", font), 30);
    // Null brings the real measurer back. Without this, later tests in the same process would
    // measure with the fixed one. The checks above are EXPECT, which go on after a failure, so
    // this line is still reached.
    gfx::TextMeasurer::setShared(nullptr);
    EXPECT_EQ(font.ascender(), real);
}

} // namespace
