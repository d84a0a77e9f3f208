/*
 * Fills the Russian templates' pages from small JSON documents and reads the labels back, checking
 * texts and positions where a picture would not say what is wrong. documentFrom turns the JSON
 * into a document, pagesOf installs its type's template and fills the pages, and textsOf or
 * textsInSlots collects what they show. textsInSlots ties labels to the page tables by position,
 * so it needs the table of the same page and idiom. A PageHarness must be alive before anything is
 * installed, and it fixes the idiom for all pages made with it.
 */
#include "PageTestSupport.h"
#include "foundation/ui/LabelFontFitting.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "platform/core/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/PageTables.h"
#include "templates/pages/RuDiplomaPageViewController.h"
#include "templates/pages/RuDrivingLicenseNewPage2ViewController.h"
#include "templates/pages/RuInnPageViewController.h"
#include "templates/pages/RuMedicalInsurancePolicyCardPageViewController.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
namespace ru_document_pages {

using nlohmann::json;
using page_tests::PageHarness;
using page_tests::PagePointer;
using templates::DocumentPageViewController;

// The types of the table of document types whose template draws Russian pages.
std::vector<int> russianTypes() {
    // The list is derived from the registered types, so a new Russian template that draws its
    // pages joins the bad-input test by itself. That test then needs a "<type>-full" sample for
    // it.
    std::vector<int> codes;
    for (const auto& type : model::DDocumentType::allObjects()) {
        const auto documentTemplate =
            templates::DocumentTemplateManager::templateForDocumentType(type->code());
        if (documentTemplate && documentTemplate->drawsPagePictures() &&
            documentTemplate->documentLanguage() == "ru")
            codes.push_back(type->code());
    }
    return codes;
}

// A document of the type read from its stored form.
std::shared_ptr<model::DDocument> documentFrom(json dictionary) {
    // The dictionary comes by value, so reading it through a pointer leaves the caller's copy
    // alone; the category test edits its own copy and reads it again. "type" is required: at()
    // throws when it is missing.
    const auto type = model::DDocumentType::objectForCode(dictionary.at("type").get<long>());
    auto document = type->newDocument();
    EXPECT_TRUE(document->initWithRef(model::PRef::generateRef(), &dictionary, nullptr).ok());
    return document;
}

// The installed template's pages filled with the document.
std::vector<PagePointer> pagesOf(const PageHarness& harness,
                                 const std::shared_ptr<model::DDocument>& document) {
    // The template is installed again on each call and follows the document's type, so one harness
    // can serve documents of several types in turn.
    harness.install(static_cast<int>(document->documentType()->code()));
    return harness.filledPages(document);
}

std::vector<std::string> textsOf(const DocumentPageViewController::Labels& labels) {
    std::vector<std::string> texts;
    for (const auto& label : labels)
        texts.push_back(label->text());
    return texts;
}

// The texts of the labels standing in a value's slots (same left edge and baseline), without the
// trailing space a text spread over several slots leaves on each of its labels.
std::vector<std::string> textsInSlots(const DocumentPageViewController& page,
                                      const templates::pages::PageTable& table, std::string_view value) {
    // Results come in slot order, not in label order. A slot where no label stands adds nothing,
    // while an empty label adds "", so Texts{} means no label at all and Texts{""} means a blank
    // one. The diploma tests depend on that difference.
    std::vector<std::string> texts;
    // The slots may count from the far edge, so they are resolved against the size of the page
    // actually shown. A label matches when both its left edge and its baseline are within 0.01 of
    // the slot.
    const gfx::Size size = page.pageView()->bounds().size;
    for (const auto& slot : table.slotsOf(value))
        for (const auto& label : page.labels())
            if (std::abs(views::x(*label) - slot.x.resolve(size.width)) < 0.01 &&
                std::abs(labels::topBaseLineY(*label) - slot.baseline.resolve(size.height)) < 0.01)
                texts.push_back(core::text::trimWhitespaceAndNewlines(label->text()));
    return texts;
}

using Texts = std::vector<std::string>;

// A category table row of the licence's back: the date cells centred on their columns, the
// baseline 3 points (iPad 4.5) above the row's bottom; types without a row (A1 and later, an
// unknown code) draw nothing and read nothing past the table.
TEST(RuDrivingLicenseNewPages, CategoryTableRowsAndTypesWithoutARow) {
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        const bool pad = idiom == UserInterfaceIdiom::Pad;
        SCOPED_TRACE(pad ? "ipad" : "iphone");
        const PageHarness harness(idiom);
        const json dates = {{"delivery", "01.06.2004"}, {"expiration", "14.03.2024"}};
        // The codes cover the cases one by one: 1 is a full row, 9, 15 and 77 have no row, and 8
        // is the table's last row with one date missing.
        auto dictionary = json{{"type", 114},
                               {"categories",
                                {{{"code", 1}, {"dates", dates}, {"notes", "AT"}},
                                 {{"code", 9}, {"dates", dates}, {"notes", "A1"}},
                                 {{"code", 15}, {"dates", dates}},
                                 {{"code", 77}, {"dates", dates}},
                                 {{"code", 8}, {"dates", {{"expiration", "14.03.2024"}}}}}}};
        const auto pages = pagesOf(harness, documentFrom(dictionary));
        ASSERT_EQ(pages.size(), 2u);
        // The cast to a reference throws when the second page is of another class, so a wrong page
        // fails the test at this line.
        const auto& back = dynamic_cast<const templates::RuDrivingLicenseNewPage2ViewController&>(*pages[1]);
        // This is a copy of the label list. It keeps the old labels alive after the edit below,
        // where they are checked to have left the page.
        const auto labels = back.tableLabels();
        // Code 1 gives three labels, codes 9, 15 and 77 give none, and code 8 gives its expiration
        // date alone: 3 + 0 + 1 = 4. A missing date makes no label, not an empty one.
        EXPECT_EQ(textsOf(labels), (Texts{"01.06.2004", "14.03.2024", "AT", "14.03.2024"}));
        ASSERT_EQ(labels.size(), 4u);
        // The bottom of code 1's row less the gap to the baseline: 60.5 - 3 = 57.5 on the phone,
        // 77.5 - 4.5 = 73 on the pad.
        const double bRow = pad ? 77.5 - 4.5 : 60.5 - 3;
        EXPECT_DOUBLE_EQ(labels::topBaseLineY(*labels[0]), bRow);
        EXPECT_DOUBLE_EQ(views::centerX(*labels[0]), pad ? 137 : 107);
        EXPECT_DOUBLE_EQ(views::centerX(*labels[1]), pad ? 207 : 159);
        // Notes are placed by their left edge and given the whole column width, unlike the dates,
        // which are placed by their centre.
        EXPECT_DOUBLE_EQ(views::x(*labels[2]), pad ? 246 : 188);
        EXPECT_DOUBLE_EQ(views::width(*labels[2]), pad ? 104 : 75);
        // The fourth label is code 8's expiration date, so its baseline shows that the row was
        // chosen by the code and not by the place in the list: 157 - 3 = 154 on the phone, 208 -
        // 4.5 = 203.5 on the pad.
        EXPECT_DOUBLE_EQ(labels::topBaseLineY(*labels[3]), pad ? 208 - 4.5 : 157 - 3) << "the trolleybus row";
        for (const auto& label : labels)
            EXPECT_EQ(label->superview(), back.pageView());

        // An edit: the old table labels leave the page before the new ones come.
        dictionary["categories"] = {{{"code", 0}, {"dates", {{"delivery", "02.02.2020"}}}}};
        // The same page object is filled a second time, as happens after an edit. The new document
        // has one category with one date, so any extra text would be left over from the first
        // fill.
        const auto edited = documentFrom(dictionary);
        pages[1]->fillWithDocument(edited);
        EXPECT_EQ(textsOf(back.tableLabels()), Texts{"02.02.2020"});
        for (const auto& label : labels)
            EXPECT_EQ(label->superview(), nullptr);
    }
}

// The issuing authority grows upward: whatever its number of lines, the last line's baseline
// stays where a single label's would be. It grows no higher than the INN's digits: a text that
// fits stands whole, a longer one (the editor takes 180 characters) is cut after a whole word
// and ends with an ellipsis.
TEST(RuInnPage, IssuerStandsOnItsLastBaseline) {
    const std::string longest = "Межрайонная инспекция Федеральной налоговой службы № 21 по Санкт-Петербургу "
                                "(Василеостровский район), территориально обособленное рабочее место в "
                                "Кронштадте, ул. Ленина, д. 12, к.1";
    // The length is in characters, not in UTF-8 bytes, of which Cyrillic letters take two. The
    // assertion keeps the text at the editor's limit if someone rewords it.
    ASSERT_EQ(core::text::length(longest), 180u);
    const struct {
        const char* what;
        std::string text;
        int lines; // at least, on both idioms
        // False means that the label must show a shortened text ending in an ellipsis.
        bool whole;
    } cases[] = {
        {"one line", "ИФНС № 21", 1, true},
        {"three lines",
         "Межрайонная инспекция Федеральной налоговой службы № 21 по Санкт-Петербургу (Василеостровский "
         "район)",
         3, true},
        {"the editor's longest", longest, 3, false},
    };
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        const bool pad = idiom == UserInterfaceIdiom::Pad;
        const double lastBaseline = pad ? 324.5 : 217.5;
        const PageHarness harness(idiom);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(pad ? "ipad " : "iphone ") + c.what);
            const auto pages = pagesOf(
                harness, documentFrom({{"type", 103}, {"inn", "781234567890"}, {"deliveredBy", c.text}}));
            ASSERT_EQ(pages.size(), 1u);
            auto& page = dynamic_cast<templates::RuInnPageViewController&>(*pages[0]);
            const auto& label = page.deliveredByLabel();
            ASSERT_NE(label, nullptr);
            const auto& layout = label->textLayout();
            // This holds for the cut text too: the shortening is done on the label's own text,
            // ellipsis included, so the layout has nothing left to truncate.
            EXPECT_FALSE(layout.isTruncated());
            if (c.whole) {
                EXPECT_EQ(label->text(), c.text);
            } else {
                const std::string shown = label->text();
                // It must be an assertion that stops the test, because the subtraction below needs
                // the ellipsis to be there.
                ASSERT_TRUE(shown.ends_with(labels::kEllipsis)) << shown;
                const std::string kept = shown.substr(0, shown.size() - labels::kEllipsis.size());
                EXPECT_TRUE(c.text.starts_with(kept)) << shown;
                // The kept part is a prefix of the original, so its byte length is the index of
                // the first dropped byte. If "ИФНС № 21" were cut to "ИФНС №", that byte would be
                // the space before 21; a cut inside a word would find a letter's byte instead.
                EXPECT_EQ(c.text[kept.size()], ' ') << "cut after a whole word: " << shown;
            }
            if (c.lines == 1) {
                EXPECT_EQ(layout.lineCount(), 1);
            } else {
                EXPECT_GE(layout.lineCount(), c.lines);
            }
            const gfx::Font font = *label->font();
            // Measured from below: the descender is negative, so adding it to the label's bottom
            // edge gives the last line's baseline. This is the exact anchor, hence the tight
            // tolerance.
            EXPECT_NEAR(views::endY(*label) + font.descender(), lastBaseline, 0.01);
            // Measured from above: the first baseline plus one line height for each further line,
            // so three lines add two. Agreement with the check from below shows that the label's
            // height fits its lines.
            EXPECT_NEAR(views::y(*label) + label->firstBaselineY() +
                            (layout.lineCount() - 1) * font.lineHeight(),
                        lastBaseline, 0.5);
            if (c.lines == 1) {
                EXPECT_NEAR(labels::topBaseLineY(*label), lastBaseline, 0.5);
            }
            // Clear of the INN's digits above it.
            const auto inn = std::find_if(page.labels().begin(), page.labels().end(), [](const auto& l) {
                // The digits are found by their text, since the label has no accessor here. They
                // are printed with a space between each two.
                return l->text() == "7 8 1 2 3 4 5 6 7 8 9 0";
            });
            ASSERT_NE(inn, page.labels().end());
            EXPECT_GE(views::y(*label), views::endY(**inn) - 0.5) << "over the INN";
            // Anchored from the fill on, and again at every layout.
            const gfx::Rect anchored = label->frame();
            page.view()->setNeedsLayout();
            page.view()->layoutIfNeeded();
            EXPECT_EQ(label->frame(), anchored);
        }
    }
}

TEST(RuVehicleInsurancePolicyPage, PeriodDatesOneDigitPerBox) {
    const PageHarness harness(UserInterfaceIdiom::Phone);
    const auto pages =
        pagesOf(harness,
                documentFrom({{"type", 104},
                              {"serial", "ccc"},
                              {"number", "xxx0123"},
                              {"contract", {{"period", {{"begin", "05.03.2014"}, {"end", "04.03.2015"}}}}}}));
    ASSERT_EQ(pages.size(), 1u);
    // The test relies on the label order: serial, number, six digits of the first date, six of the
    // second, 14 in all. The year gives its last two digits, so 05.03.2014 becomes 0, 5, 0, 3, 1,
    // 4. The serial is put in capitals and the number stays as stored.
    const auto texts = textsOf(pages[0]->labels());
    ASSERT_GE(texts.size(), 14u);
    EXPECT_EQ(Texts(texts.begin(), texts.begin() + 14),
              (Texts{"CCC", "xxx0123", "0", "5", "0", "3", "1", "4", "0", "4", "0", "3", "1", "5"}));

    // A document with nothing but its type leaves all the labels in place and blank, so the count
    // of empty texts must equal the number of labels.
    const auto empty = pagesOf(harness, documentFrom({{"type", 104}}));
    const auto emptyTexts = textsOf(empty[0]->labels());
    EXPECT_EQ(std::count(emptyTexts.begin(), emptyTexts.end(), ""), static_cast<long>(emptyTexts.size()));
}

// The award lines by kind; a missing or unknown kind reads as the specialist's.
TEST(RuDiplomaPage, AwardLinesFollowTheKind) {
    const struct {
        // A null value stands for a document without the "code" key, which the loop leaves out; it
        // is not stored as a null.
        json kind;
        const char* award;
        // A null pointer means that no label may stand in the slot, which is what a qualification
        // without a degree line gives.
        const char* degree;
        const char* title;
    } cases[] = {
        {0, "ПРИСУЖДЕНА КВАЛИФИКАЦИЯ", nullptr, "по специальности"},
        {1, "ПРИСУЖДЕНА СТЕПЕНЬ", "БАКАЛАВРА", "по направлению"},
        {2, "ПРИСУЖДЕНА СТЕПЕНЬ", "МАГИСТРА", "по направлению"},
        {json(), "ПРИСУЖДЕНА КВАЛИФИКАЦИЯ", nullptr, "по специальности"},
        {42, "ПРИСУЖДЕНА КВАЛИФИКАЦИЯ", nullptr, "по специальности"},
    };
    const PageHarness harness(UserInterfaceIdiom::Phone);
    const auto& table = templates::pages::ru_diploma::kPhone;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.dump());
        json degree = {{"discipline", "Информатика"}};
        if (!c.kind.is_null())
            degree["code"] = c.kind;
        const auto pages =
            pagesOf(harness, documentFrom({{"type", 113}, {"degree", degree}, {"cumLaude", true}}));
        // One page is asserted before it is dereferenced; an empty list would otherwise be read
        // past its end.
        ASSERT_EQ(pages.size(), 1u);
        const auto& page = *pages[0];
        EXPECT_EQ(textsInSlots(page, table, "award"), Texts{c.award});
        EXPECT_EQ(textsInSlots(page, table, "award.degree"), c.degree ? Texts{c.degree} : Texts{});
        EXPECT_EQ(textsInSlots(page, table, "degree.disciplineTitle"), Texts{c.title});
        // The discipline has three slots. The quoted name fits the first, and the other two keep
        // blank labels instead of losing them.
        EXPECT_EQ(textsInSlots(page, table, "degree.discipline"), (Texts{"\"Информатика\"", "", ""}));
        EXPECT_EQ(textsInSlots(page, table, "cumLaude"), Texts{"С ОТЛИЧИЕМ"});
    }

    // No discipline: neither its title nor quotes; no honours: an empty red line.
    const auto plain = pagesOf(harness, documentFrom({{"type", 113}, {"degree", {{"code", 1}}}}));
    // The title's label is absent, while the discipline and honours slots keep blank ones, so the
    // expectations here differ between Texts{} and Texts{""}.
    EXPECT_EQ(textsInSlots(*plain[0], table, "degree.disciplineTitle"), Texts{});
    EXPECT_EQ(textsInSlots(*plain[0], table, "degree.discipline"), (Texts{"", "", ""}));
    EXPECT_EQ(textsInSlots(*plain[0], table, "cumLaude"), Texts{""});
}

// With a town, the town takes the first institution line and the name flows from the second;
// without one the name has all five.
TEST(RuDiplomaPage, InstitutionLines) {
    const PageHarness harness(UserInterfaceIdiom::Phone);
    const auto& table = templates::pages::ru_diploma::kPhone;
    const auto withTown = pagesOf(
        harness,
        documentFrom({{"type", 113}, {"educationalInstitution", {{"town", "Томск"}, {"name", "ТГУ"}}}}));
    // All five slots have a label whether or not text reaches them, so the lists have five entries
    // in both cases.
    EXPECT_EQ(textsInSlots(*withTown[0], table, "institution"), (Texts{"Томск", "ТГУ", "", "", ""}));
    const auto noTown =
        pagesOf(harness, documentFrom({{"type", 113}, {"educationalInstitution", {{"name", "ТГУ"}}}}));
    EXPECT_EQ(textsInSlots(*noTown[0], table, "institution"), (Texts{"ТГУ", "", "", "", ""}));
}

// The card's back lies 5 points (iPad 25) below its front; the page is as tall as both, as wide
// as the front; each value stands on its own side.
TEST(RuMedicalInsurancePolicyCardPage, SidesStackedWithTheirValues) {
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        const bool pad = idiom == UserInterfaceIdiom::Pad;
        SCOPED_TRACE(pad ? "ipad" : "iphone");
        const PageHarness harness(idiom);
        const auto pages = pagesOf(harness, page_tests::sample("108-full"));
        ASSERT_EQ(pages.size(), 1u);
        auto& page = dynamic_cast<templates::RuMedicalInsurancePolicyCardPageViewController&>(*pages[0]);
        // The sides are stacked during layout, so their frames are read after a finished pass.
        page.view()->layoutIfNeeded();
        const auto& front = *page.frontSideView();
        const auto& back = *page.backSideView();
        EXPECT_GT(views::height(front), 0);
        EXPECT_EQ(views::y(front), 0);
        // The gap is added to the front's real bottom edge, so the check holds whatever the height
        // of the card's picture.
        EXPECT_EQ(views::y(back), views::endY(front) + (pad ? 25 : 5));
        EXPECT_EQ(views::height(*page.pageView()), views::endY(back));
        EXPECT_EQ(views::width(*page.view()), views::width(front));
        const auto texts = textsOf(page.labels());
        // Index i in texts belongs to label i, since textsOf keeps the order. The lambda gives
        // null for a text that is not shown, so the uses below assert before they dereference.
        const auto labelWith = [&](const std::string& text) {
            const auto at = std::find(texts.begin(), texts.end(), text);
            return at == texts.end() ? nullptr : page.labels()[at - texts.begin()];
        };
        ASSERT_NE(labelWith("7850 1234 5678 9012"), nullptr);
        // The label's parent view tells which side it stands on. Positions would not do, because
        // they are relative to the side.
        EXPECT_EQ(labelWith("7850 1234 5678 9012")->superview().get(), &front);
        ASSERT_NE(labelWith("12/16"), nullptr);
        EXPECT_EQ(labelWith("12/16")->superview().get(), &back);
        ASSERT_NE(labelWith("КОНСТАНТИНОПОЛЬСКАЯ-ПРЕОБРАЖЕНСКАЯ"), nullptr);
        EXPECT_EQ(labelWith("КОНСТАНТИНОПОЛЬСКАЯ-ПРЕОБРАЖЕНСКАЯ")->superview().get(), &back);
    }
}

TEST(RuMilitaryIDPages, FadeFurtherWhenAside) {
    const PageHarness harness(UserInterfaceIdiom::Phone);
    // The military pages, type 109, go down to 0.3; the vehicle certificate, type 111, is the
    // comparison with 0.6. Both come from one harness, since pagesOf installs the template of the
    // document it is given.
    for (const auto& page : pagesOf(harness, documentFrom({{"type", 109}})))
        EXPECT_EQ(page->minNonVisibleStateAlpha(), 0.3);
    for (const auto& page : pagesOf(harness, documentFrom({{"type", 111}})))
        EXPECT_EQ(page->minNonVisibleStateAlpha(), 0.6);
}

// Values as the forms print them: masks, case, joined names, parts of numbers and dates.
TEST(RuDocumentPages, ValuesAsTheFormsPrintThem) {
    namespace p = templates::pages;
    // Each case reads one value from one page. Some follow a split: "1234567" goes into groups of
    // three, 123, 456, 7, so the third part is "7" and the fourth is blank. The specialty code
    // takes a hyphen before its eighth character, counted in characters and not bytes: "(12)№5GN"
    // becomes "(12)№5G-N" although № takes three bytes.
    const struct {
        const char* what;
        json document;
        // The table must be the one of the page index that follows it, and a phone table, because
        // the harness below is a phone. With another page's table the positions would not match
        // and the labels would not be found.
        const p::PageTable& table;
        // Counted from 0, so a kPage2Phone table goes with index 1.
        std::size_t page;
        const char* value;
        // One entry for each label standing in the value's slots, blank ones included: a value of
        // two slots filled on its first line needs a text and "".
        Texts expected;
    } cases[] = {
        {"no middle name",
         {{"type", 102}, {"person", {{"firstName", "Анна"}}}},
         p::ru_foreign_passport::kPhone,
         0,
         "person.firstAndMiddleNameRu",
         {"АННА"}},
        {"no number", {{"type", 102}}, p::ru_foreign_passport::kPhone, 0, "numberWithMask", {""}},
        {"no category flag", {{"type", 101}}, p::ru_driving_license::kPhone, 0, "category", {"*****"}},
        {"notes over two slots",
         {{"type", 101}, {"notes", "Очки\nAT"}},
         p::ru_driving_license::kPhone,
         0,
         "notes",
         {"Очки AT", ""}},
        {"a line break in the new licence's notes starts its second line",
         {{"type", 114}, {"notes", "Очки.\nСтаж с 2012 года."}},
         p::ru_driving_license_new::kPage2Phone,
         1,
         "notes",
         {"Очки.", "Стаж с 2012 года."}},
        {"ten digits in the mask",
         {{"type", 111}, {"serialAndNumber", "1234567890"}},
         p::ru_vehicle_certificate::kPage2Phone,
         1,
         "serialAndNumberWithMask",
         {"12 34 567890"}},
        {"the trailer in capitals",
         {{"type", 111}, {"vehicle", {{"categoryCode", 4}}}},
         p::ru_vehicle_certificate::kPage2Phone,
         1,
         "vehicle.category",
         {"ПРИЦЕП"}},
        {"no year", {{"type", 111}}, p::ru_vehicle_certificate::kPage1Phone, 0, "vehicle.year", {""}},
        {"seven digits",
         {{"type", 105}, {"number", "1234567"}},
         p::ru_pension_insurance_certificate::kPhone,
         0,
         "numberPart3",
         {"7"}},
        {"seven digits, last box",
         {{"type", 105}, {"number", "1234567"}},
         p::ru_pension_insurance_certificate::kPhone,
         0,
         "numberPart4",
         {""}},
        {"month as digits",
         {{"type", 103}, {"dates", {{"delivery", "07.02.2005"}}}},
         p::ru_inn_certificate::kPhone,
         0,
         "dates.delivery.month",
         {"02"}},
        {"twelve digits spaced",
         {{"type", 103}, {"inn", "781234567890"}},
         p::ru_inn_certificate::kPhone,
         0,
         "innWithMask",
         {"7 8 1 2 3 4 5 6 7 8 9 0"}},
        {"serial and number",
         {{"type", 100}, {"serial", "ii-ак"}, {"number", "654321"}},
         p::ru_birth_certificate::kPhone,
         0,
         "serialAndNumber",
         {"II-АК №654321"}},
        {"serial alone",
         {{"type", 112}, {"serial", "i-ак"}},
         p::ru_marriage_certificate::kPhone,
         0,
         "serialAndNumber",
         {"I-АК"}},
        {"act date in genitive",
         {{"type", 112}, {"act", {{"date", "20.06.2005"}}}},
         p::ru_marriage_certificate::kPhone,
         0,
         "act.date.month",
         {"июня"}},
        {"spouse's birth date with slashes",
         {{"type", 112}, {"wife", {{"birthDate", "07.02.1985"}}}},
         p::ru_marriage_certificate::kPhone,
         0,
         "wife.birthDate",
         {"07/02/1985"}},
        {"old policy names as stored",
         {{"type", 106}, {"person", {{"firstName", "Анна"}}}, {"serial", "ом"}},
         p::ru_medical_insurance_policy::kOldPhone,
         0,
         "serial",
         {"ОМ"}},
        {"military serial alone",
         {{"type", 109}, {"serial", "ат"}},
         p::ru_military_id::kPage1Phone,
         0,
         "serialAndNumber",
         {"АТ"}},
        {"military specialty code",
         {{"type", 109}, {"vus", {{"code", "10002457"}}}},
         p::ru_military_id::kPage2Phone,
         1,
         "vus.codeWithMask",
         {"1000245-7"}},
        {"military specialty code with letters and signs",
         {{"type", 109}, {"vus", {{"code", "(12)№5GN"}}}},
         p::ru_military_id::kPage2Phone,
         1,
         "vus.codeWithMask",
         {"(12)№5G-N"}},
    };
    const PageHarness harness(UserInterfaceIdiom::Phone);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pages = pagesOf(harness, documentFrom(c.document));
        // Guards the index below. A failure here ends the whole test, so later cases are not run.
        ASSERT_GT(pages.size(), c.page);
        EXPECT_EQ(textsInSlots(*pages[c.page], c.table, c.value), c.expected);
    }
}

// Every page of every Russian template takes an empty document, a document of another kind and a
// missing template without a fault: empty labels, and no page view where there is no picture.
TEST(RuDocumentPages, BadInputLosesNothingAndBreaksNothing) {
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        const PageHarness harness(idiom);
        for (const int type : russianTypes()) {
            SCOPED_TRACE(type);
            // The document holds its type and nothing else, so whatever the labels show comes from
            // the page itself.
            const auto pages = pagesOf(harness, documentFrom({{"type", type}}));
            ASSERT_FALSE(pages.empty());
            for (const auto& page : pages) {
                for (const auto& text : textsOf(page->labels())) {
                    // These two texts are printed without any data: the stars stand for a missing
                    // category flag on the driving licence, and the award line is the diploma's
                    // for a missing kind. Any other page that prints a default text has to be
                    // added here.
                    if (text != "*****" && text != "ПРИСУЖДЕНА КВАЛИФИКАЦИЯ") {
                        EXPECT_EQ(core::text::trimWhitespaceAndNewlines(text), "");
                    }
                }
                // A foreign kind reads as an empty document of the page's kind.
                const auto other = documentFrom({{"type", type == 102 ? 100 : 102}, {"name", "Чужой"}});
                // Type 102 is given a document of type 100 and the others one of type 102, so the
                // document is foreign to the page in all cases. The null document then goes to the
                // same page, already filled twice.
                EXPECT_NO_THROW(page->fillWithDocument(other));
                EXPECT_NO_THROW(page->fillWithDocument(nullptr));
            }
        }
    }
    // Not installed: the hooks still answer pages, with no picture to draw on.
    const PageHarness bare(UserInterfaceIdiom::Phone);
    for (const int type : russianTypes()) {
        SCOPED_TRACE(type);
        // The full sample is used so that the fill has values to place, which makes the missing
        // picture the one thing lacking.
        const auto document = page_tests::sample(std::to_string(type) + "-full");
        const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*document);
        ASSERT_NE(documentTemplate, nullptr);
        ASSERT_FALSE(documentTemplate->isInstalled());
        for (auto page : {documentTemplate->page1ViewController(), documentTemplate->page2ViewController()}) {
            // A template without a second page is passed over, as one page is enough for this
            // check.
            if (!page)
                continue;
            page->view();
            EXPECT_NO_THROW(page->fillWithDocument(document));
            // With no picture the view gets no size, so its width stays 0, the card's included.
            EXPECT_EQ(views::width(*page->view()), 0);
            // The card keeps its frame of two empty sides; every other page has nothing to draw on.
            if (!page->pageView()) {
                EXPECT_TRUE(page->labels().empty());
            }
        }
    }
}

} // namespace ru_document_pages
} // namespace
