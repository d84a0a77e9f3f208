/*
 * Tests the foreign passport editor from the typed value to the stored one and back. One table of
 * rows feeds both the round trip and the pictures of the filled form, while smaller tables give
 * the date cases and the shapes of the typed fields. Two further tests present the editor directly
 * to look at the citizenship field, once for a new passport and once with a country already set.
 * The readers at the top turn the passport's holder and dates into the text that rows are compared
 * with.
 */
#include "EditingPictures.h"
#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "editing/editors/EditRuForeignPassportViewController.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DRuForeignPassport.h"
#include "platform/ui/PickerView.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {
namespace foreign_passport_editor {

using edittest::EditorHarness;
using edittest::field;
using edittest::Gesture;
using edittest::kNone;
using edittest::RoundTripRow;
using edittest::stored;
using model::DPerson;
using model::DRuForeignPassport;

constexpr auto holderValue = edittest::holderReader<DRuForeignPassport>();
// The dates sit in an object of their own that may be absent; field() then gives no value and the
// row reads kNone.
edittest::StoredReader issue() {
    return stored<DRuForeignPassport>(
        [](const auto& d) { return field(d.dates(), &model::DDates::delivery); });
}
edittest::StoredReader expiry() {
    return stored<DRuForeignPassport>(
        [](const auto& d) { return field(d.dates(), &model::DDates::expiration); });
}

// Every control; the expiry date is left to follow the issue date.
const RoundTripRow kForeignPassportRows[] = {
    {"Номер", Gesture::Type, "7112345678",
     stored<DRuForeignPassport>([](const auto& d) { return d.number(); }), "711234567", "71 1234567"},
    edittest::typedRow("Фамилия", "ПЕТРОВА", holderValue(&DPerson::lastName)),
    edittest::typedRow("Фамилия латиницей", "PETROVA", holderValue(&DPerson::lastNameEn)),
    edittest::typedRow("Имя", "АННА", holderValue(&DPerson::firstName)),
    edittest::typedRow("Имя латиницей", "ANNA", holderValue(&DPerson::firstNameEn)),
    edittest::typedRow("Отчество", "СЕРГЕЕВНА", holderValue(&DPerson::middleName)),
    edittest::dateRow("Дата рождения", "02.11.1991", holderValue(&DPerson::birthDate), "02 ноября 1991"),
    {"Гражданство", Gesture::PickTitle, "Франция", holderValue(&DPerson::citizenship), "250", "ФРАНЦИЯ"},
    edittest::typedRow("Место рождения", "Г. САНКТ-ПЕТЕРБУРГ", holderValue(&DPerson::birthPlace)),
    edittest::typedRow("Орган, выдавший документ", "ФМС 78001",
                       stored<DRuForeignPassport>([](const auto& d) { return d.deliveredBy(); })),
    edittest::dateRow("Дата выдачи", "15.03.2012", issue(), "15 марта 2012"),
    {"Действителен до", Gesture::None, "", expiry(), "15.03.2022", "15 марта 2022"},
};

// The number row types ten digits where the mask takes nine: 7112345678 is stored as 711234567 and
// shown as 71 1234567. The country is picked by its plain title, stored as code 250 and shown in
// capitals.
TEST(EditorRoundTrip, RuForeignPassport) {
    edittest::runEditorRoundTripOnEveryLook(DRuForeignPassport::type()->code(), kForeignPassportRows);
}

// The expiry date follows the issue date by ten years once the issue field is left, midnight GMT
// (29 February gives 1 March), and never replaces a date that is set.
TEST(ForeignPassportEditor, TheExpiryFollowsTheIssueUnlessSet) {
    // Stored values are compared after all rows have been driven, so in the third case the expiry
    // of 01.01.2030 must survive the issue date picked after it. In the last case the number row
    // carries the issue reader: the number is typed, but what is checked is that no issue date was
    // stored. The leap day case moves to 1 March because 2022 has no 29 February.
    const struct {
        const char* name;
        std::vector<RoundTripRow> rows;
    } cases[] = {
        {"issue only",
         {edittest::dateRow("Дата выдачи", "15.03.2012", issue(), "15 марта 2012"),
          {"Действителен до", Gesture::None, "", expiry(), "15.03.2022", "15 марта 2022"}}},
        {"leap day",
         {edittest::dateRow("Дата выдачи", "29.02.2012", issue(), "29 февраля 2012"),
          {"Действителен до", Gesture::None, "", expiry(), "01.03.2022", "01 марта 2022"}}},
        {"expiry set first",
         {edittest::dateRow("Действителен до", "01.01.2030", expiry(), "01 января 2030"),
          edittest::dateRow("Дата выдачи", "15.03.2012", issue(), "15 марта 2012")}},
        {"no issue",
         {{"Номер", Gesture::Type, "711234567", issue(), kNone, "71 1234567"},
          {"Действителен до", Gesture::None, "", expiry(), kNone, ""}}},
    };
    // Each case runs once, on the phone in Russian, the defaults of the options.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edittest::runEditorRoundTrip(DRuForeignPassport::type()->code(), c.rows);
    }
}

// A new passport's citizenship field is empty with its wheel on the Russian Federation; the
// first tap takes that country, shown in capitals, while the wheel keeps the plain names.
TEST(ForeignPassportEditor, TheCitizenshipWheelStartsOnTheRussianFederation) {
    EditorHarness app;
    const auto editor = EditRuForeignPassportViewController::create();
    app.present(editor);
    const auto find = dvtest::ViewFinder(editor->editView());
    const auto citizenship = std::dynamic_pointer_cast<PickerTextField>(find.placeholder("Гражданство"));
    ASSERT_TRUE(citizenship);
    // The empty state is checked before the tap, because the tap itself sets a value.
    EXPECT_EQ(citizenship->text(), "");
    EXPECT_TRUE(citizenship->object().isNone());
    dvtest::Driver user(*app.host);
    user.tap(citizenship);
    EXPECT_EQ(citizenship->text(), "РОССИЙСКАЯ ФЕДЕРАЦИЯ");
    ASSERT_TRUE(citizenship->object().enumObject());
    EXPECT_EQ(citizenship->object().enumObject()->code(), 643);
    // The wheel is sought in the window rather than in the form, and after the tap that brings it
    // up.
    const auto wheel = dvtest::ViewFinder(app.host->window()).ofClass<ui::PickerView>();
    EXPECT_EQ(wheel->titleForRow(wheel->selectedRow(0), 0), "Российская Федерация");
}

// A stored passport's citizenship replaces the pre-set wheel row.
TEST(ForeignPassportEditor, AStoredCitizenshipIsShown) {
    EditorHarness app;
    auto passport = std::make_shared<DRuForeignPassport>();
    auto person = std::make_shared<DPerson>();
    // Country 250 differs from the preset 643, so the test fails if the preset wins over the
    // passport's own value.
    person->setCitizenship(model::DCountry::objectForCode(250));
    passport->setPerson(person);
    const auto editor = EditRuForeignPassportViewController::create();
    app.present(editor, passport);
    const auto citizenship = std::dynamic_pointer_cast<PickerTextField>(
        dvtest::ViewFinder(editor->editView()).placeholder("Гражданство"));
    ASSERT_TRUE(citizenship);
    EXPECT_EQ(citizenship->text(), "ФРАНЦИЯ");
}

// The number's mask stands in place of a length: two digits, a space and seven digits, nine digits
// in all. The other rows give the exact length expected, 30 or 150, and ask for capitals, which
// the number row leaves at false.
const edittest::FieldShape kForeignPassportShapes[] = {
    {"Номер", ui::KeyboardType::NumberPad, std::string("nn nnnnnnn")},
    {"Фамилия", ui::KeyboardType::Default, 30L, true},
    {"Фамилия латиницей", ui::KeyboardType::Default, 30L, true},
    {"Имя", ui::KeyboardType::Default, 30L, true},
    {"Имя латиницей", ui::KeyboardType::Default, 30L, true},
    {"Отчество", ui::KeyboardType::Default, 30L, true},
    {"Место рождения", ui::KeyboardType::Default, 150L, true},
    {"Орган, выдавший документ", ui::KeyboardType::Default, 150L, true},
};

TEST(ForeignPassportEditor, FieldsAreShapedAsTheFormSays) {
    EditorHarness app;
    const auto editor =
        edittest::presentWithShapes<EditRuForeignPassportViewController>(app, kForeignPassportShapes);
    EXPECT_EQ(editor->title(), "Загран. паспорт");
    EXPECT_EQ(editor->scaledPhotoSize(), (gfx::Size{200, 266}));
}

// Uses the round trip's rows, so a value changed there also changes the filled form in these
// pictures.
TEST(EditingPictures, RuForeignPassportEditorFilled) {
    edittest::expectFilledEditorPictures(DRuForeignPassport::type()->code(), kForeignPassportRows,
                                         "ru-foreign-passport-editor");
}

} // namespace foreign_passport_editor
} // namespace
