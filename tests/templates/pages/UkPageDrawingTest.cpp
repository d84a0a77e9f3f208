/*
 * Draws the Ukrainian passport, licence and reference pages and compares the resulting rules,
 * labels and images with coordinates and strings worked out by hand. The first tests build a
 * UkPageDrawing directly: the phone and pad tables go in, then titles, a value function or rows,
 * and drawForm or drawValues puts views on a ZTTextDraw that the test reads back. The later ones
 * take the whole path, from pictures written to disk through a template and its page controller to
 * fillWithDocument. The fixture sets a shared text measurer before each test and clears it
 * afterwards, and the expected cuts and baselines hold only while it is in place.
 */
#include "templates/pages/UkPageDrawing.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuDLNCategory.h"
#include "model/documents/DRuDLNCategoryType.h"
#include "model/documents/DUkDrivingLicense.h"
#include "model/documents/DUkIdentificationNumberReference.h"
#include "model/documents/DUkPassport.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "templates/TemplateTestSupport.h"
#include "templates/core/UkDrivingLicenseTemplate.h"
#include "templates/core/UkIdentificationNumberReferenceTemplate.h"
#include "templates/core/UkPassportTemplate.h"
#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/UkDrivingLicensePages.h"
#include "templates/pages/UkIdentificationNumberReferencePages.h"
#include "templates/pages/UkPassportPages.h"
#include "templates/pages/ZTTextDraw.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

// How the block-drawn Ukrainian pages lay their form and values out, with fixed text widths so
// that every flow and cut is known: each character is half the font size wide.
namespace {

using templates::UkPageDrawing;
using templates::ZTTextDraw;
namespace passport = templates::pages::uk_passport;
namespace licence = templates::pages::uk_driving_license;

// Takes real fonts out of the results, so that a cut can be worked out on paper. At 14 points a
// character is 7 wide, so 34 characters fill a 238-point slot exactly and a 35th would need 245.
// Changing any factor here moves the expected texts and baselines of the tests below.
class HalfEmMeasurer final : public gfx::TextMeasurer {
public:
    // The two parts, 0.8 above and 0.2 below, add up to the font size, which is also the last
    // figure returned. Baselines derived from them are floating-point sums, hence the small
    // tolerances where the tests compare baselines.
    gfx::FontMetrics metrics(const gfx::Font& font) override {
        const double size = font.pointSize();
        return {0.8 * size, -0.2 * size, 0, size};
    }
    double singleLineWidth(std::string_view text, const gfx::Font& font) override {
        return 0.5 * font.pointSize() * static_cast<double>(codePoints(text));
    }
    // Ignores the size limit and the layout options and answers as if the text stood on one line.
    // Empty text gets a zero size before its attributes are asked for, as it has no character at
    // position 0 to read a font from.
    gfx::Size boundingSize(const gfx::AttributedString& text, gfx::Size,
                           const gfx::TextLayoutOptions&) override {
        const double size = text.string().empty() ? 0 : fontSizeOf(text);
        return {0.5 * size * static_cast<double>(codePoints(text.string())), size};
    }

private:
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a Cyrillic
    // letter of two bytes counts once. Counting bytes instead would double the width of the
    // Ukrainian samples and cut them far too early.
    static std::size_t codePoints(std::string_view text) {
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }
    // Reads the font at the first character only, so a text of mixed sizes would be measured by
    // its opening one. Text without a font falls back to the default size.
    static double fontSizeOf(const gfx::AttributedString& text) {
        const auto font = text.attributesAt(0).font;
        return font ? font->pointSize() : gfx::Font::kDefaultSize;
    }
};

class UkPageDrawingTest : public ::testing::Test {
protected:
    // The measurer is shared by the whole process, so it has to be in place before a test draws
    // anything and has to be cleared afterwards, or it would leak into tests of other fixtures.
    void SetUp() override { gfx::TextMeasurer::setShared(std::make_shared<HalfEmMeasurer>()); }
    void TearDown() override { gfx::TextMeasurer::setShared(nullptr); }

    // The drawer works on a bare view of exactly the table's size, so positions counted from the
    // right or bottom edge resolve to the same numbers as on a page whose picture has that size.
    static std::shared_ptr<ZTTextDraw> drawerOver(const templates::pages::PageTable& table) {
        return ZTTextDraw::create(ui::View::create(gfx::Rect(0, 0, table.width, table.height)));
    }
    static std::shared_ptr<ZTLocalizedStrings> strings(const char* language) {
        return ZTLocalizedStrings::localizedStringsForLanguage(std::string_view(language));
    }
    // Returns the first label whose whole text matches, or null. The pointer is borrowed from the
    // drawer, so it must not be kept longer than the drawer's labels. With several equal texts,
    // such as empty slots, only the first can be reached this way.
    static const ui::Label* labelWithText(const ZTTextDraw& drawer, std::string_view text) {
        for (const auto& label : drawer.labels())
            if (label->text() == text)
                return label.get();
        return nullptr;
    }
};

TEST_F(UkPageDrawingTest, PassportFormHasHalfAlphaRulesBilingualTitlesAndQuoteMarks) {
    const auto drawer = drawerOver(passport::kPage2Phone);
    UkPageDrawing(passport::kPage2Phone, passport::kPage2Pad)
        .withTitles(strings("uk"), strings("ru"))
        .drawForm(*drawer, passport::kPage2Phone);

    // The exact count comes first and as an ASSERT, because the checks below index into the list
    // and would run past its end if rules were missing.
    ASSERT_EQ(drawer->lines().size(), 13u);
    for (const auto& rule : drawer->lines()) {
        EXPECT_DOUBLE_EQ(rule->alpha(), 0.5);
        EXPECT_DOUBLE_EQ(views::height(*rule), 1.0);
    }
    // The first rule spans 10..W-10 at 33; the day rule 34..81 at 363.
    EXPECT_EQ(drawer->lines()[0]->frame(), gfx::Rect(10, 33, 248, 1));
    // The width follows from the ends: 81 - 34 = 47. The quote marks checked further down lean on
    // the same two ends, the opening one finishing at 34 and the closing one starting at 81.
    EXPECT_EQ(drawer->lines()[11]->frame(), gfx::Rect(34, 363, 47, 1));

    // The eight labels include the two quote marks. Titles come in table order, so index 0 is the
    // last name and index 1 the first name; reordering the table breaks these checks even if the
    // page looks the same.
    ASSERT_EQ(drawer->labels().size(), 8u);
    const auto& last = *drawer->labels()[0];
    EXPECT_EQ(last.text(), "Прізвище / Фамилия");
    EXPECT_EQ(last.font()->name(), "Arial-ItalicMT");
    EXPECT_DOUBLE_EQ(last.font()->pointSize(), 9);
    EXPECT_EQ(last.textAlignment(), gfx::TextAlignment::Center);
    EXPECT_DOUBLE_EQ(labels::topBaseLineY(last), 41);
    // The whole bilingual first-name title is lower-cased.
    EXPECT_EQ(drawer->labels()[1]->text(), "ім’я / имя");

    const auto* open = labelWithText(*drawer, "«");
    const auto* close = labelWithText(*drawer, "»");
    ASSERT_TRUE(open && close);
    EXPECT_EQ(open->font()->name(), "ArialMT");
    EXPECT_DOUBLE_EQ(views::endX(*open), 34);
    EXPECT_DOUBLE_EQ(views::x(*close), 81);
    EXPECT_DOUBLE_EQ(open->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(close->alpha(), 0.5);
    // The marks sit on the height of the day rule, 363, so that mark, rule and mark read as one
    // line.
    EXPECT_NEAR(labels::topBaseLineY(*open), 363, 1e-9);
}

TEST_F(UkPageDrawingTest, TitleTexts) {
    const auto uk = strings("uk");
    const auto ru = strings("ru");
    // No texts are found for this language, so a lookup in it gives back the key. That lets one
    // case show what happens when only the second half of a title is untranslated.
    const auto none = strings("xx");
    using templates::pages::TextCase;
    using templates::pages::Title;
    // Builds a title that is looked up in the tables rather than printed as it stands. The case
    // change applies to the joined text, so for a bilingual title both halves are affected.
    const auto key = [](std::string_view text, bool bilingual, TextCase textCase) {
        Title title;
        title.text = text;
        title.isKey = true;
        title.bilingual = bilingual;
        title.textCase = textCase;
        return title;
    };
    Title fixed;
    fixed.text = "р.";
    // The cases hold plain pointers to the Russian tables, so the shared pointers declared above
    // must outlive the loop. The first case passes a Russian table although its title is not
    // bilingual, which shows that the flag decides and not the presence of a table.
    const struct {
        const char* what;
        Title title;
        const ZTLocalizedStrings* ru;
        std::string expected;
    } cases[] = {
        {"one table", key("passport.attribute.registration.residence.street.2", false, TextCase::AsIs),
         ru.get(), "Вул."},
        {"both tables", key("document.attribute.person.birth.date", true, TextCase::AsIs), ru.get(),
         "Дата народження / Дата рождения"},
        {"upper-cased heading", key("document.attribute.person.live.place.1", true, TextCase::Upper),
         ru.get(), "МІСЦЕ ПРОЖИВАННЯ / МЕСТО ЖИТЕЛЬСТВА"},
        {"a key the second table lacks stands for itself",
         key("document.attribute.person.name.last.1", true, TextCase::AsIs), none.get(),
         "Прізвище / document.attribute.person.name.last.1"},
        {"a fixed text", fixed, ru.get(), "р."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UkPageDrawing::titleText(c.title, uk.get(), c.ru), c.expected) << c.what;
}

// Without a code the type is left unset, which is a different state from a type that is known but
// has no row. The notes double as a marker by which the test finds the entry's label again.
model::DRuDLNCategory category(std::optional<long> code, const char* notes) {
    model::DRuDLNCategory entry;
    if (code)
        entry.setType(model::DRuDLNCategoryType::objectForCode(*code));
    entry.setNotes(notes);
    return entry;
}

TEST_F(UkPageDrawingTest, LicenceBackDrawsOnlyTypesWithARowAndOverdrawsDuplicates) {
    model::DUkDrivingLicense document;
    document.setCategories(std::vector{
        category(9, "a1"),           // row 1
        category(1, "b"),            // row 4
        category(7, "tram"),         // no row
        category(std::nullopt, "?"), // a type this version does not know
        category(8, "trolleybus"),   // no row
        category(1, "b again"),      // row 4 once more, over the first
    });
    document.setRestrictions("01.01");

    // Both idioms use the same document and differ only in the numbers. B lies three rows below
    // A1, which makes 74 - 32 = 42 points on the phone and 99 - 42 = 57 on the pad.
    const struct {
        const templates::pages::PageTable& table;
        double a1;
        double b;
        double notesX;
    } idioms[] = {{licence::kPage2Phone, 32, 74, 197}, {licence::kPage2Pad, 42, 99, 261}};
    for (const auto& idiom : idioms) {
        SCOPED_TRACE(idiom.table.width);
        // A fresh drawer for each idiom keeps the labels of the phone pass out of the count for
        // the pad.
        const auto drawer = drawerOver(idiom.table);
        UkPageDrawing(licence::kPage2Phone, licence::kPage2Pad)
            .withValues(&templates::UkDrivingLicenseTemplate::page2Values)
            .withRows(licence::kRowsPhone, licence::kCellsPhone, licence::kRowsPad, licence::kCellsPad,
                      &templates::UkDrivingLicenseTemplate::page2Rows)
            .drawValues(*drawer, idiom.table, document);

        // Three cells for each of A1, B and B again, then the restrictions.
        ASSERT_EQ(drawer->labels().size(), 10u);
        // A missing label gives -1, which matches none of the expected baselines, so the check
        // fails with a readable number instead of dereferencing null.
        const auto baselineOf = [&](std::string_view text) {
            const auto* label = labelWithText(*drawer, text);
            return label ? labels::topBaseLineY(*label) : -1.0;
        };
        EXPECT_NEAR(baselineOf("a1"), idiom.a1, 1e-9);
        EXPECT_NEAR(baselineOf("b"), idiom.b, 1e-9);
        EXPECT_NEAR(baselineOf("b again"), idiom.b, 1e-9);
        EXPECT_DOUBLE_EQ(views::x(*labelWithText(*drawer, "b again")), idiom.notesX);
        for (const char* missing : {"tram", "?", "trolleybus"})
            EXPECT_EQ(labelWithText(*drawer, missing), nullptr) << missing;
        // The restrictions come from the page's values and not from the category rows, so they are
        // drawn whatever types the document lists. They are the tenth label after 3 x 3 cells.
        EXPECT_NE(labelWithText(*drawer, "01.01"), nullptr);
    }
}

// Flow keeps whole words: 20 letters, a space and 20 more make 41 characters or 287 points, too
// wide for 238, so the first three slots hold one word each with its trailing space. The last slot
// also takes the word that overflows it, then the ellipsis, and the sixth word is dropped.
TEST_F(UkPageDrawingTest, ValuesFlowOverTheirSlotsAndTheLastTakesTheOverflowingWord) {
    model::DUkPassport document;
    // 238-point slots at 14 points: 34 characters fit a line.
    document.setDeliveredBy(
        "aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb cccccccccccccccccccc dddddddddddddddddddd "
        "eeeeeeeeeeeeeeeeeeee ffffffffffffffffffff");
    auto person = std::make_shared<model::DPerson>();
    person->setLastName("Шевченко");
    document.setPerson(person);
    const auto drawer = drawerOver(passport::kPage2Phone);
    UkPageDrawing(passport::kPage2Phone, passport::kPage2Pad)
        .withValues(&templates::UkPassportTemplate::page2Values)
        .drawValues(*drawer, passport::kPage2Phone, document);

    // One label per slot: three names, birth date, three birth place, four issuer, day, month.
    ASSERT_EQ(drawer->labels().size(), 13u);
    const auto& lastName = *drawer->labels()[0];
    EXPECT_EQ(lastName.text(), "Шевченко");
    EXPECT_EQ(lastName.font()->name(), "HelveticaNeue-Medium");
    EXPECT_DOUBLE_EQ(lastName.font()->pointSize(), 14);
    EXPECT_DOUBLE_EQ(views::x(lastName), 15);
    // 15 + 238 = 253, which leaves the same margin of 15 on the right of a page 268 wide.
    EXPECT_DOUBLE_EQ(views::width(lastName), 238);
    EXPECT_NEAR(labels::topBaseLineY(lastName), 30, 1e-9);

    const std::vector<std::string> issuer{"aaaaaaaaaaaaaaaaaaaa ", "bbbbbbbbbbbbbbbbbbbb ",
                                          "cccccccccccccccccccc ",
                                          "dddddddddddddddddddd eeeeeeeeeeeeeeeeeeee…"};
    // Three names, one birth date and three birth place slots come before the issuer, so its four
    // labels start at index 7 and end at 10. Their baselines step by 30: 240, 270, 300, 330.
    for (std::size_t i = 0; i < issuer.size(); ++i) {
        const auto& label = *drawer->labels()[7 + i];
        EXPECT_EQ(label.text(), issuer[i]) << i;
        EXPECT_EQ(label.font()->name(), "HelveticaNeue");
        EXPECT_NEAR(labels::topBaseLineY(label), 240 + 30.0 * static_cast<double>(i), 1e-9);
    }
    // An empty date leaves its two slots empty.
    EXPECT_EQ(drawer->labels()[11]->text(), "");
    EXPECT_EQ(drawer->labels()[12]->text(), "");
}

// A line break of a value starts the next line of its slots; what does not fit ends with "…",
// whether words or whole lines are left over.
TEST_F(UkPageDrawingTest, ALineBreakStartsTheNextLineOfTheSlots) {
    // "Посвідчення видано" has 18 characters, and the next word would bring it to 26, over the
    // limit of both idioms. The second line, "замість втраченого.", has 19 and fits. With a break
    // after it, the ellipsis follows directly; without one, "Медична" is still taken as the
    // overflowing word. A line that ends its paragraph keeps a trailing space, even the last one
    // of the value.
    const struct {
        const char* what;
        const char* notes;
        std::vector<std::string> phone;
        std::vector<std::string> pad;
    } cases[] = {
        // 106 points at 10 (21 characters a line), 141 at 12 (23 characters).
        {"the second sentence has no line left",
         "Посвідчення видано замість втраченого.\nМедична довідка до 2027 року.",
         {"Посвідчення видано ", "замість втраченого.…"},
         {"Посвідчення видано ", "замість втраченого.…"}},
        {"two short lines",
         "Окуляри.\nСтаж з 2012 року.",
         {"Окуляри. ", "Стаж з 2012 року. "},
         {"Окуляри. ", "Стаж з 2012 року. "}},
        {"as one line",
         "Посвідчення видано замість втраченого. Медична довідка до 2027 року.",
         {"Посвідчення видано ", "замість втраченого. Медична…"},
         {"Посвідчення видано ", "замість втраченого. Медична…"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model::DUkDrivingLicense document;
        document.setNotes(std::string(c.notes));
        for (const auto* table : {&licence::kPage1Phone, &licence::kPage1Pad}) {
            const auto drawer = drawerOver(*table);
            UkPageDrawing(licence::kPage1Phone, licence::kPage1Pad)
                .withValues(&templates::UkDrivingLicenseTemplate::page1Values)
                .drawValues(*drawer, *table, document);
            // Labels are found by position and not by index, so the test does not depend on where
            // the notes stand in the drawing order. The slots form the outer loop, which puts the
            // texts in slot order, and a slot without a label makes the list too short to match.
            std::vector<std::string> notes;
            for (const auto& slot : table->slotsOf("notes"))
                for (const auto& label : drawer->labels())
                    if (std::abs(views::x(*label) - slot.x.resolve(table->width)) < 0.01 &&
                        std::abs(labels::topBaseLineY(*label) - slot.baseline.resolve(table->height)) < 0.01)
                        notes.push_back(label->text());
            EXPECT_EQ(notes, table == &licence::kPage1Phone ? c.phone : c.pad);
        }
    }
}

// A template installed under a temporary root with plain page pictures of the tables' sizes.
class InstalledUkTemplate : public UkPageDrawingTest {
protected:
    // Writes each picture under root/identifier/1/path, the place where the templates created
    // below find their files. Writing the same path again replaces the picture, which lets a loop
    // change the page size between cases. The function returns void because ASSERT_TRUE requires
    // it, and a failure there ends only this function and not the calling test.
    void install(long identifier, const std::vector<std::pair<std::string, gfx::Size>>& pictures) {
        for (const auto& [path, size] : pictures) {
            const auto picture = gfx::Image::solid(gfx::Color::white(), size, 2.0);
            const auto bytes = picture->encodePng();
            ASSERT_TRUE(bytes.ok());
            template_tests::writeFile(m_root.path() / std::to_string(identifier) / "1" / path,
                                      std::string(bytes->begin(), bytes->end()));
        }
    }
    std::filesystem::path root() const { return m_root.path(); }

private:
    testing_support::TemporaryDirectory m_root{"dv-uk-pages"};
};

// The issuer has two slots. A short one stays in the first, at its normal baseline, and the second
// label is still drawn, but empty. Once the text runs into the second slot, the first line moves
// up, by 46 - 43 = 3 points on the phone and 61 - 57 = 4 on the pad, while the second line stays
// put.
TEST_F(InstalledUkTemplate, ReferenceIssuerLiftsItsFirstLineOnlyWhenItTakesBoth) {
    namespace reference = templates::pages::uk_identification_number_reference;
    const struct {
        UserInterfaceIdiom idiom;
        const templates::pages::PageTable& table;
        std::optional<std::string> issuer;
        std::vector<double> baselines;
    } cases[] = {
        {UserInterfaceIdiom::Phone, reference::kPhone, "ДПІ", {46, 53}},
        {UserInterfaceIdiom::Phone,
         reference::kPhone,
         std::string(30, 'a') + " " + std::string(30, 'b'),
         {43, 53}},
        {UserInterfaceIdiom::Pad, reference::kPad, "ДПІ", {61, 70}},
        {UserInterfaceIdiom::Pad,
         reference::kPad,
         std::string(40, 'a') + " " + std::string(40, 'b'),
         {57, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.issuer);
        install(203, {{"page.png", {c.table.width, c.table.height}}});
        // The idiom has to be set before the template creates its page, as the page is laid out by
        // the table of the current idiom. The scope ends with each pass, so cases do not affect
        // each other.
        template_tests::ScopedIdiom idiom(c.idiom);
        const auto page =
            templates::UkIdentificationNumberReferenceTemplate::create(root(), "uk")->page1ViewController();
        auto document = std::make_shared<model::DUkIdentificationNumberReference>();
        document->setDeliveredBy(c.issuer);
        page->fillWithDocument(document);
        const auto& labels = page->textDraw()->labels();
        ASSERT_GE(labels.size(), 2u);
        EXPECT_NEAR(labels::topBaseLineY(*labels[0]), c.baselines[0], 1e-9);
        EXPECT_NEAR(labels::topBaseLineY(*labels[1]), c.baselines[1], 1e-9);
    }
}

TEST_F(InstalledUkTemplate, PassportPhotoShowsThePlaceholderUntilAPictureArrives) {
    install(200, {{"page/page.png", {268, 375}}, {"page/photoPlaceholder.png", {82, 111}}});
    template_tests::ScopedIdiom idiom(UserInterfaceIdiom::Phone);
    const auto page = templates::UkPassportTemplate::create(root(), "uk")->page1ViewController();
    auto document = std::make_shared<model::DUkPassport>();
    document->setSerial("кв");
    document->setNumber("123456");
    page->fillWithDocument(document);

    const auto& imageView = page->textDraw()->imageView();
    ASSERT_TRUE(imageView);
    // The photo is centred: 93 + 82 + 93 = 268, the page width. The placeholder picture has the
    // size of the frame, so the image size alone tells it from the 10 by 10 photo used later.
    EXPECT_EQ(imageView->frame(), gfx::Rect(93, 34, 82, 111));
    ASSERT_TRUE(imageView->image());
    EXPECT_EQ(imageView->image()->size(), (gfx::Size{82, 111}));
    const auto* serial = labelWithText(*page->textDraw(), "КВ 123456");
    ASSERT_TRUE(serial);
    EXPECT_DOUBLE_EQ(serial->alpha(), 0.75);

    // A photo that gives no picture (one that does not decrypt answers so) keeps the placeholder.
    auto unreadable = std::make_shared<model::DPerson>();
    unreadable->setPhoto(std::make_shared<model::DImage>());
    document->setPerson(unreadable);
    // The same page is filled again with the changed document, so a fill must replace what the
    // previous one drew. The image view is therefore asked for anew after each fill.
    page->fillWithDocument(document);
    ASSERT_TRUE(page->textDraw()->imageView()->image());
    EXPECT_EQ(page->textDraw()->imageView()->image()->size(), (gfx::Size{82, 111}));

    // A held picture replaces it at once.
    auto person = std::make_shared<model::DPerson>();
    person->setPhoto(model::DImage::initWithImage(gfx::Image::solid(gfx::Color::black(), {10, 10})));
    document->setPerson(person);
    page->fillWithDocument(document);
    ASSERT_TRUE(page->textDraw()->imageView()->image());
    EXPECT_EQ(page->textDraw()->imageView()->image()->size(), (gfx::Size{10, 10}));
}

TEST_F(InstalledUkTemplate, EmptyPassportKeepsItsFormAndDrawsEmptySlots) {
    install(200, {{"page/page.png", {268, 375}}});
    template_tests::ScopedIdiom idiom(UserInterfaceIdiom::Pad);
    const auto tmpl = templates::UkPassportTemplate::create(root(), "uk");
    const auto page = tmpl->page3ViewController();
    page->fillWithDocument(std::make_shared<model::DUkPassport>());

    // The form (14 rules, 9 titles, "р." and two quote marks) stays on the page view; the fill
    // drew one empty label per slot.
    std::size_t formLabels = 0;
    // Views are sorted by type: labels count only if they have text, image views are passed over,
    // and whatever remains counts as a rule. A new kind of view on the page would therefore raise
    // the rule count.
    std::size_t rules = 0;
    for (const auto& view : page->pageView()->subviews()) {
        if (const auto* label = dynamic_cast<const ui::Label*>(view.get()))
            formLabels += label->text().empty() ? 0 : 1;
        else if (!dynamic_cast<const ui::ImageView*>(view.get()))
            ++rules;
    }
    EXPECT_EQ(rules, 14u);
    EXPECT_EQ(formLabels, 12u);
    // Comparing with the pad table also shows that the idiom chosen above reached the page.
    EXPECT_EQ(page->textDraw()->labels().size(), passport::kPage3Pad.slots.size());
    for (const auto& label : page->textDraw()->labels())
        EXPECT_EQ(label->text(), "");
}

// Nothing is installed here, so the page pictures cannot be loaded. The controllers must still be
// created, and a fill must return without drawing: no page view appears and the view stays zero
// wide. That holds before the document matters, which is why one licence serves for the passport
// page too.
TEST_F(InstalledUkTemplate, MissingPicturesLeaveEmptyPages) {
    template_tests::ScopedIdiom idiom(UserInterfaceIdiom::Phone);
    auto document = std::make_shared<model::DUkDrivingLicense>();
    document->setRestrictions("01.01");
    for (const auto& page : {templates::UkDrivingLicenseTemplate::create(root(), "uk")->page1ViewController(),
                             templates::UkDrivingLicenseTemplate::create(root(), "uk")->page2ViewController(),
                             templates::UkPassportTemplate::create(root(), "uk")->page2ViewController()}) {
        ASSERT_TRUE(page);
        page->fillWithDocument(document);
        EXPECT_FALSE(page->pageView());
        EXPECT_DOUBLE_EQ(views::width(*page->view()), 0);
    }
}

} // namespace
