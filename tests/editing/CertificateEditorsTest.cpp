/*
 * Tests the Russian marriage and birth certificate editors: saving and reopening every control,
 * the citizenship wheels, title fonts, suggestions, field limits and pictures. One table of rows
 * per certificate feeds both the round trip and the picture test, so changing a row affects both.
 * In a row, the reader decides which person of the document is checked, while the occurrence
 * decides which of several equally captioned controls is used; the two must be kept in step. The
 * suggestion test first stores documents in the harness's folder, since suggestions come from
 * stored documents.
 */
#include "EditingPictures.h"
#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "editing/editors/EditRuBirthSertificateViewController.h"
#include "editing/editors/EditRuMarriageCertificateViewController.h"
#include "editing/editors/RuMarriageEditControls.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DRuBirthSertificate.h"
#include "model/documents/DRuMarriageCertificate.h"
#include "model/documents/DRuPassport.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "support/ui/ViewFinder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using edittest::field;
using edittest::Gesture;
using edittest::kNone;
using edittest::RoundTripRow;
using edittest::stored;
using model::DAct;
using model::DPerson;
using model::DRuBirthSertificate;
using model::DRuMarriageCertificate;

// Each of these fixes one person of a certificate; called with a DPerson getter it gives the
// reader for that person's field. This lets equal captions such as "Дата рождения" be checked
// against different people.
constexpr auto husband = edittest::personReader<DRuMarriageCertificate>(&DRuMarriageCertificate::husband);
constexpr auto wife = edittest::personReader<DRuMarriageCertificate>(&DRuMarriageCertificate::wife);
constexpr auto father = edittest::personReader<DRuBirthSertificate>(&DRuBirthSertificate::father);
constexpr auto mother = edittest::personReader<DRuBirthSertificate>(&DRuBirthSertificate::mother);
// The child is the certificate's holder, so no getter is named, unlike for the parents.
constexpr auto child = edittest::holderReader<DRuBirthSertificate>();

// Every control; the serial one character past its limit. The three date fields of the same
// placeholder are told apart by their place in the form.
const std::vector<RoundTripRow> kMarriageRows = edittest::joined({
    {
        {"Серия", Gesture::Type, "IIМЮ1234",
         stored<DRuMarriageCertificate>([](const auto& d) { return d.serial(); }), "IIМЮ12", "IIМЮ12"},
        edittest::typedRow("Номер", "654321",
                           stored<DRuMarriageCertificate>([](const auto& d) { return d.number(); })),
        edittest::dateRow("Дата заключения брака", "12.06.2015",
                          stored<DRuMarriageCertificate>([](const auto& d) { return d.marriageDate(); }),
                          "12 июня 2015"),
        {"Дата", Gesture::PickDate, "12.06.2015",
         stored<DRuMarriageCertificate>([](const auto& d) { return field(d.act(), &DAct::date); }),
         "12.06.2015", "12 июня 2015", 0},
        {"Номер записи акта", Gesture::Type, "12345678901",
         stored<DRuMarriageCertificate>([](const auto& d) { return field(d.act(), &DAct::recordNumber); }),
         "1234567890", "1234567890"},
    },
    edittest::nameRows(husband, "Соколов", "Андрей", "Павлович"),
    {
        {"Дата рождения", Gesture::PickDate, "03.04.1988", husband(&DPerson::birthDate), "03.04.1988",
         "03 апреля 1988", 0},
        {"Место рождения", Gesture::Type, "г. Тверь", husband(&DPerson::birthPlace), "г. Тверь", "г. Тверь",
         0},
    },
    edittest::nameRows(wife, "Соколова", "Ольга", "Игоревна", 1),
    {
        {"Дата рождения", Gesture::PickDate, "21.12.1990", wife(&DPerson::birthDate), "21.12.1990",
         "21 декабря 1990", 1},
        {"Место рождения", Gesture::Type, "г. Клин", wife(&DPerson::birthPlace), "г. Клин", "г. Клин", 1},
        {"Дата", Gesture::PickDate, "13.06.2015", stored<DRuMarriageCertificate>([](const auto& d) {
             // The second "Дата" on the form is the issue date, and the first is the date of the
             // civil record. The samples differ by a day, 13.06 against 12.06, so swapped fields
             // would be noticed.
             return field(d.dates(), &model::DDates::delivery);
         }),
         "13.06.2015", "13 июня 2015", 1},
        edittest::typedRow(
            "Место гос. регистрации", "Отдел ЗАГС г. Твери",
            stored<DRuMarriageCertificate>([](const auto& d) { return d.registrationPlace(); })),
    },
});

// Some values are too long on purpose and are expected cut: the record number 12345678901 is
// stored and shown as 1234567890.
TEST(EditorRoundTrip, RuMarriageCertificate) {
    edittest::runEditorRoundTripOnEveryLook(DRuMarriageCertificate::type()->code(), kMarriageRows);
}

// Every control; the father's citizenship is taken by a tap (the wheel's first row is the
// Russian Federation), the mother's turned to another country.
const std::vector<RoundTripRow> kBirthRows = edittest::joined({
    {
        {"Серия", Gesture::Type, "IVМЮ12345",
         stored<DRuBirthSertificate>([](const auto& d) { return d.serial(); }), "IVМЮ123", "IVМЮ123"},
        {"Номер", Gesture::Type, "7654321",
         stored<DRuBirthSertificate>([](const auto& d) { return d.number(); }), "765432", "765432"},
    },
    edittest::nameRows(child, "Соколова", "Мария", "Андреевна"),
    {
        edittest::dateRow("Дата рождения", "01.02.2017", child(&DPerson::birthDate), "01 февраля 2017"),
        edittest::typedRow("Место рождения", "г. Тверь", child(&DPerson::birthPlace)),
        {"Дата", Gesture::PickDate, "10.02.2017",
         stored<DRuBirthSertificate>([](const auto& d) { return field(d.act(), &DAct::date); }), "10.02.2017",
         "10 февраля 2017", 0},
        edittest::typedRow("Номер записи", "987", stored<DRuBirthSertificate>([](const auto& d) {
                               // The record number belongs to the act, as does the first "Дата";
                               // the certificate's own number is read separately.
                               return field(d.act(), &DAct::recordNumber);
                           })),
    },
    edittest::nameRows(father, "Соколов", "Андрей", "Павлович", 1),
    {
        {"Гражданство", Gesture::Tap, "", father(&DPerson::citizenship), "643", "Российская Федерация", 0},
    },
    edittest::nameRows(mother, "Соколова", "Ольга", "Игоревна", 2),
    {
        {"Гражданство", Gesture::PickTitle, "Украина", mother(&DPerson::citizenship), "804", "Украина", 1},
        {"Дата", Gesture::PickDate, "10.02.2017", stored<DRuBirthSertificate>([](const auto& d) {
             // The issue date, told apart from the act's date by occurrence 1. Both samples are
             // 10.02.2017, so here only the readers and occurrences separate the two.
             return field(d.dates(), &model::DDates::delivery);
         }),
         "10.02.2017", "10 февраля 2017", 1},
        edittest::typedRow("Место гос. регистрации", "Отдел ЗАГС г. Твери",
                           stored<DRuBirthSertificate>([](const auto& d) { return d.registrationPlace(); })),
    },
});

// Overlong input is cut here as well: "IVМЮ12345" must become "IVМЮ123", and the number 7654321
// must become 765432.
TEST(EditorRoundTrip, RuBirthCertificate) {
    edittest::runEditorRoundTripOnEveryLook(DRuBirthSertificate::type()->code(), kBirthRows);
}

// A new birth certificate's citizenship fields are empty, their wheels on the Russian Federation
// shown plainly; untouched they store no citizenship.
TEST(CertificateEditors, TheParentsCitizenshipWheelsStartOnTheRussianFederation) {
    // The first row types the father's surname (occurrence 1, after the child's) but reads his
    // citizenship, so filling in a parent must not set it. The second leaves the mother's
    // citizenship field alone and expects neither a stored value nor a shown text.
    const RoundTripRow rows[] = {
        {"Фамилия", Gesture::Type, "Соколов", father(&DPerson::citizenship), kNone, "Соколов", 1},
        {"Гражданство", Gesture::None, "", mother(&DPerson::citizenship), kNone, "", 1},
    };
    edittest::runEditorRoundTrip(DRuBirthSertificate::type()->code(), rows);

    // The round trip sees only texts and stored values, so a fresh editor is opened to look at the
    // wheels themselves.
    EditorHarness app;
    const auto editor = EditRuBirthSertificateViewController::create();
    app.present(editor);
    // The cast to a reference throws if the controls are of another type, so the test fails at
    // this point instead of going on with a null pointer.
    const auto& controls = dynamic_cast<RuBirthSertificateEditControls&>(*editor->documentEdit());
    for (const auto* group : {&controls.father, &controls.mother}) {
        const auto field = std::dynamic_pointer_cast<PickerTextField>(group->citizenship.control());
        ASSERT_TRUE(field);
        // The field is empty although its wheel already stands on a country. This is why a plain
        // tap in kBirthRows is enough to store 643, while an untouched field stores nothing.
        EXPECT_EQ(field->text(), "");
        const auto& wheel = field->pickerView();
        EXPECT_EQ(wheel->titleForRow(wheel->selectedRow(0), 0), "Российская Федерация");
    }
}

// The birth editor's title and bar buttons use the 16-point font; the marriage editor the base size.
TEST(CertificateEditors, TitlesAndBarFonts) {
    EditorHarness app;
    const auto birth = EditRuBirthSertificateViewController::create();
    const auto marriage = EditRuMarriageCertificateViewController::create();
    EXPECT_EQ(birth->navigationBarFontSize(), 16);
    // Compared with a plain editor instead of a number, so the check still holds if the base size
    // changes.
    EXPECT_EQ(marriage->navigationBarFontSize(),
              EditDocumentViewController::create()->navigationBarFontSize());
    app.present(birth);
    // The birth editor shows its title through a view of its own, so the font is checked on the
    // label found inside it; for the marriage editor the title text is enough.
    const auto titleView = birth->navigationItem()->titleView();
    ASSERT_TRUE(titleView);
    const auto titleLabel = dvtest::ViewFinder(titleView).text("Св-во о рождении");
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::Label>(titleLabel));
    const auto titleFont = std::dynamic_pointer_cast<ui::Label>(titleLabel)->font();
    ASSERT_TRUE(titleFont);
    EXPECT_EQ(titleFont->pointSize(), 16);
    const auto& add = birth->navigationItem()->rightBarButtonItems().front();
    ASSERT_TRUE(add->titleFont());
    EXPECT_EQ(add->titleFont()->pointSize(), 16);
    app.present(marriage);
    EXPECT_EQ(marriage->title(), "Св-во о браке");
}

// A stored document with a holder, spouses and parents of its own.
void store(EditorHarness& app, const std::shared_ptr<model::DDocument>& document) {
    // Saving reports through a callback, so the function waits for it before returning; otherwise
    // a test could open an editor before the document is stored. The flag means that the callback
    // ran, not that saving succeeded, as both of its arguments are ignored.
    app.folder()->addDocuments({document});
    bool saved = false;
    app.folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
    EditorHarness::waitFor([&] { return saved; });
}

// Without a birth place the field is left unset instead of empty, so such a person adds no place
// to the suggestions. The first name must not be null.
DPerson named(const char* first, const char* birthPlace = nullptr) {
    DPerson person;
    person.setFirstName(std::string(first));
    if (birthPlace)
        person.setBirthPlace(std::string(birthPlace));
    return person;
}

// The spouses' and parents' fields are suggested from every person of every stored document:
// holders, spouses and parents alike; a value equal to the filter is not offered.
TEST(CertificateEditors, SpousesAndParentsAreSuggestedFromEveryPerson) {
    // The stored names differ in case on purpose, "ИВАН", "игорь", "Ирина" and "Иванна", and come
    // from a holder, both spouses and a mother. Only the passport holder and the wife have a birth
    // place, which fixes the two places expected at the end.
    EditorHarness app;
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setPerson(std::make_shared<DPerson>(named("ИВАН", "г. москва")));
    store(app, passport);
    auto marriage = std::make_shared<DRuMarriageCertificate>();
    marriage->setHusband(named("игорь"));
    marriage->setWife(named("Ирина", "Г. КЛИН"));
    store(app, marriage);
    auto birth = std::make_shared<DRuBirthSertificate>();
    birth->setMother(named("Иванна"));
    store(app, birth);

    const auto editor = EditRuBirthSertificateViewController::create();
    app.present(editor);
    // Held as a reference and tested for null in the waits below, because the strip may not exist
    // before something is typed.
    const auto& strip = editor->autoFillOptionsView();
    // Collects the offered texts in sorted order, so the test does not depend on the order of the
    // strip. An option without text becomes "?", which shows up as a mismatch.
    const auto options = [&] {
        std::vector<std::string> texts;
        for (const auto& option : strip->options())
            texts.push_back(option.string() ? *option.string() : "?");
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    dvtest::Driver user(*app.host);
    const auto find = dvtest::ViewFinder(editor->editView());
    // Occurrence 1 is the father's name and 2 the mother's. "И" matches all four people, whose
    // names are offered with one leading capital: "ИВАН" as "Иван", "игорь" as "Игорь". "Иван"
    // leaves only "Иванна", since the equal name is dropped. The lists must be written in sorted
    // order to match options().
    const struct {
        const char* placeholder;
        int occurrence;
        const char* typed;
        std::vector<std::string> suggested;
    } cases[] = {
        {"Имя", 1, "И", {"Иван", "Иванна", "Игорь", "Ирина"}},
        {"Имя", 2, "Иван", {"Иванна"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.placeholder) + " " + c.typed);
        const auto control = edittest::findRowControl(editor->editView(),
                                                      {.control = c.placeholder, .occurrence = c.occurrence});
        ASSERT_TRUE(control);
        user.type(control, c.typed);
        // Suggestions may arrive later than the typing, so the wait polls for the expected list.
        // The comparison is repeated afterwards, because it prints both lists when they differ.
        EditorHarness::waitFor([&] { return strip && options() == c.suggested; }, 5);
        ASSERT_TRUE(strip);
        EXPECT_EQ(options(), c.suggested);
        // Ends the editing of this field before the next case types into another one.
        editor->done();
    }

    // The wife's birth place on a marriage certificate: places come as they were typed, never
    // recased (a picked "Г. москва" would be stored wrong).
    app.tapBarItem("Отмена");
    const auto spouses = EditRuMarriageCertificateViewController::create();
    app.present(spouses);
    const auto place =
        edittest::findRowControl(spouses->editView(), {.control = "Место рождения", .occurrence = 1});
    ASSERT_TRUE(place);
    // A small letter must find both "г. москва" and "Г. КЛИН", so matching ignores case even
    // though places are offered unchanged.
    user.type(place, "г");
    const auto& spouseStrip = spouses->autoFillOptionsView();
    const auto spouseOptions = [&] {
        std::vector<std::string> texts;
        for (const auto& option : spouseStrip->options())
            texts.push_back(option.string() ? *option.string() : "?");
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // Capital Cyrillic letters sort before small ones by their bytes, so "Г. КЛИН" comes first.
    const std::vector<std::string> places = {"Г. КЛИН", "г. москва"};
    EditorHarness::waitFor([&] { return spouseStrip && spouseOptions() == places; }, 5);
    ASSERT_TRUE(spouseStrip);
    EXPECT_EQ(spouseOptions(), places);
}

// These limits explain the cut values in kMarriageRows: six characters turn "IIМЮ1234" into
// "IIМЮ12". Where a caption repeats, the last number picks the control, so the birth place checked
// is the wife's.
const edittest::FieldShape kMarriageShapes[] = {
    {"Серия", ui::KeyboardType::Default, 6L, true},
    {"Номер", ui::KeyboardType::NumberPad, 6L},
    {"Номер записи акта", ui::KeyboardType::NumberPad, 10L},
    {"Фамилия", ui::KeyboardType::Default, 30L, false, 0},
    {"Место рождения", ui::KeyboardType::Default, 150L, false, 1},
    {"Место гос. регистрации", ui::KeyboardType::Default, 150L},
};
// The serial may be one character longer than on the marriage certificate, seven instead of six.
// Patronymic 2 is the mother's, after the child's and the father's.
const edittest::FieldShape kBirthShapes[] = {
    {"Серия", ui::KeyboardType::Default, 7L, true},
    {"Номер", ui::KeyboardType::NumberPad, 6L},
    {"Номер записи", ui::KeyboardType::NumberPad, 10L},
    {"Отчество", ui::KeyboardType::Default, 30L, false, 2},
    {"Место гос. регистрации", ui::KeyboardType::Default, 150L},
};

// Both editors share one harness, so the first is cancelled before the second is presented.
TEST(CertificateEditors, FieldsAreShapedAsTheFormsSay) {
    EditorHarness app;
    edittest::presentWithShapes<EditRuMarriageCertificateViewController>(app, kMarriageShapes);
    app.tapBarItem("Отмена");
    edittest::presentWithShapes<EditRuBirthSertificateViewController>(app, kBirthShapes);
}

// Uses the round-trip rows as the filling, so the pictures show the same cut and formatted texts
// that the round trip expects.
TEST(EditingPictures, RuMarriageCertificateEditorFilled) {
    edittest::expectFilledEditorPictures(DRuMarriageCertificate::type()->code(), kMarriageRows,
                                         "ru-marriage-certificate-editor");
}

TEST(EditingPictures, RuBirthCertificateEditorFilled) {
    edittest::expectFilledEditorPictures(DRuBirthSertificate::type()->code(), kBirthRows,
                                         "ru-birth-certificate-editor");
}

} // namespace
