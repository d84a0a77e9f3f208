/*
 * Checks the Russian and Ukrainian passport editors through tables of rows and field shapes. A
 * round-trip row names a field by its placeholder, gives a gesture and its input, and pairs a
 * reader of the saved document with the expected stored value and shown text. The same rows also
 * fill the forms for the picture tests. Other tests compare the forms' fields, their order,
 * keyboards and limits, and look closely at the department code's mask and an untouched
 * registration block. Both kinds share the readers, which take the document as a DRuPassport.
 */
#include "EditingPictures.h"
#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "editing/editors/EditRuPassportViewController.h"
#include "editing/editors/EditUkPassportViewController.h"
#include "editing/editors/RuPassportEditControls.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DUkPassport.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {
namespace passport_editors {

using edittest::field;
using edittest::Gesture;
using edittest::kNone;
using edittest::RoundTripRow;
using edittest::stored;
using model::DPerson;
using model::DRuPassport;
using model::DRuPRegistration;
using model::DRuPResidence;

// Readers of the passport's parts; a Ukrainian passport is a Russian one to them.
constexpr auto holderValue = edittest::holderReader<DRuPassport>();
// Builds a reader that walks from the passport to its registration, then its residence, then the
// member given. A passport with no registration reads as kNone, which the test of the untouched
// registration relies on. The member is captured by value because the reader is kept in a table
// after this call returns.
template <class Get> edittest::StoredReader residenceValue(Get get) {
    return stored<DRuPassport>([get](const DRuPassport& d) {
        return field(field(d.registration(), &DRuPRegistration::residence), get);
    });
}

// Every control of the Russian passport; the serial and number are typed one character past
// their limits, the department code as six digits.
const std::vector<RoundTripRow> kRuPassportRows = edittest::joined({
    {
        {"Название документа", Gesture::Tap, "", stored<DRuPassport>([](const auto& d) { return d.name(); }),
         "Паспорт", "Паспорт"},
        {"Серия", Gesture::Type, "45101", stored<DRuPassport>([](const auto& d) { return d.serial(); }),
         "4510", "4510"},
        {"Номер", Gesture::Type, "1234567", stored<DRuPassport>([](const auto& d) { return d.number(); }),
         "123456", "123456"},
    },
    edittest::nameRows(holderValue, "ИВАНОВ", "ИВАН", "ИВАНОВИЧ"),
    {
        edittest::dateRow("Дата рождения", "15.03.1980", holderValue(&DPerson::birthDate), "15 марта 1980"),
        edittest::typedRow("Место рождения", "Г. МОСКВА", holderValue(&DPerson::birthPlace)),
        edittest::typedRow("Кем выдан", "ОВД ТВЕРСКОГО РАЙОНА",
                           stored<DRuPassport>([](const auto& d) { return d.deliveredBy(); })),
        edittest::dateRow("Дата выдачи", "20.04.2005", stored<DRuPassport>([](const auto& d) {
                              // The issue date is held in the passport's dates part, so the reader
                              // goes through dates() instead of asking the passport directly.
                              return field(d.dates(), &model::DDates::delivery);
                          }),
                          "20 апреля 2005"),
        edittest::typedRow("Код подразделения", "123456",
                           stored<DRuPassport>([](const auto& d) { return d.code(); }), "123-456"),
        edittest::dateRow("Дата регистрации", "01.09.2010", stored<DRuPassport>([](const auto& d) {
                              // The date belongs to the registration itself and not to the
                              // residence inside it, so residenceValue cannot read it.
                              return field(d.registration(), &DRuPRegistration::date);
                          }),
                          "01 сентября 2010"),
        edittest::typedRow("Регион", "Москва", residenceValue(&DRuPResidence::region)),
        edittest::typedRow("Район", "Тверской", residenceValue(&DRuPResidence::district)),
        edittest::typedRow("Населенный пункт", "Москва", residenceValue(&DRuPResidence::point)),
        edittest::typedRow("Улица", "Тверская", residenceValue(&DRuPResidence::street)),
        edittest::typedRow("Дом", "12/1", residenceValue(&DRuPResidence::building)),
        {"Корпус", Gesture::Type, "2АБВГДЕ", residenceValue(&DRuPResidence::corpus), "2АБВГД", "2АБВГД"},
        edittest::typedRow("Квартира", "17", residenceValue(&DRuPResidence::apartment)),
        edittest::typedRow("Орган регистрации", "ОВД Тверского района",
                           stored<DRuPassport>([](const auto& d) {
                               // The registering department also sits on the registration, beside
                               // the residence, though the form lists it after the address fields.
                               return field(d.registration(), &DRuPRegistration::department);
                           })),
    },
});

// Stored and shown values are separate columns because they can differ. Typing 123456 as the
// department code stores 123456 but shows 123-456, and typing 45101 as the serial keeps 4510 in
// both. The building part 2АБВГДЕ loses its seventh character, so its limit of six counts
// characters and not UTF-8 bytes.
TEST(EditorRoundTrip, RuPassport) {
    edittest::runEditorRoundTripOnEveryLook(DRuPassport::type()->code(), kRuPassportRows);
}

// The Ukrainian passport in its own language: a two-character serial, no department code, the
// registration date last.
const RoundTripRow kUkPassportRows[] = {
    {"Серія", Gesture::Type, "МЕ1", stored<DRuPassport>([](const auto& d) { return d.serial(); }), "МЕ",
     "МЕ"},
    edittest::typedRow("Номер", "654321", stored<DRuPassport>([](const auto& d) { return d.number(); })),
    edittest::typedRow("Прізвище", "Шевченко", holderValue(&DPerson::lastName)),
    edittest::typedRow("Ім’я", "Тарас", holderValue(&DPerson::firstName)),
    edittest::typedRow("По батькові", "Григорович", holderValue(&DPerson::middleName)),
    edittest::typedRow("Ким", "Київським РВ",
                       stored<DRuPassport>([](const auto& d) { return d.deliveredBy(); })),
    edittest::typedRow("Населений пункт", "Київ", residenceValue(&DRuPResidence::point)),
    edittest::dateRow("Дата реєстрації", "29.02.2012", stored<DRuPassport>([](const auto& d) {
                          // 2012 is a leap year, so 29 February is a real date, and the row
                          // expects it to come back unshifted as 29 лютого 2012.
                          return field(d.registration(), &DRuPRegistration::date);
                      }),
                      "29 лютого 2012"),
};

// The type code selects the Ukrainian editor, while the rows keep reading through DRuPassport. The
// serial row types three characters and expects the first two.
TEST(EditorRoundTrip, UkPassport) {
    edittest::runEditorRoundTripOnEveryLook(model::DUkPassport::type()->code(), kUkPassportRows);
}

} // namespace passport_editors
} // namespace

namespace {
namespace passport_editors {

using edittest::EditorHarness;
using edittest::FieldShape;
using ui::KeyboardType;

// Each row gives a placeholder, a keyboard and a limit, which is either a number of characters or
// a mask. The department code has the mask nnn-nnn, six digits with a hyphen after the third. The
// trailing flag is set for the three name fields, the birth place and the issuer. The limits must
// agree with the round-trip rows above, such as 4 for the serial and 6 for the number.
const FieldShape kRuPassportShapes[] = {
    {"Серия", KeyboardType::NumberPad, 4L},
    {"Номер", KeyboardType::NumberPad, 6L},
    {"Фамилия", KeyboardType::Default, 30L, true},
    {"Имя", KeyboardType::Default, 30L, true},
    {"Отчество", KeyboardType::Default, 30L, true},
    {"Место рождения", KeyboardType::Default, 150L, true},
    {"Кем выдан", KeyboardType::Default, 150L, true},
    {"Код подразделения", KeyboardType::NumberPad, std::string("nnn-nnn")},
    {"Регион", KeyboardType::Default, 100L},
    {"Район", KeyboardType::Default, 100L},
    {"Населенный пункт", KeyboardType::Default, 100L},
    {"Улица", KeyboardType::Default, 100L},
    {"Дом", KeyboardType::NumbersAndPunctuation, 12L},
    {"Корпус", KeyboardType::Default, 6L},
    {"Квартира", KeyboardType::NumbersAndPunctuation, 7L},
    {"Орган регистрации", KeyboardType::Default, 150L},
};

// The Ukrainian form keeps the factories' capitalisation everywhere.
const FieldShape kUkPassportShapes[] = {
    {"Серія", KeyboardType::Default, 2L},
    {"Номер", KeyboardType::NumberPad, 6L},
    {"Прізвище", KeyboardType::Default, 30L},
    {"Ім’я", KeyboardType::Default, 30L},
    {"По батькові", KeyboardType::Default, 30L},
    {"Місце народження", KeyboardType::Default, 150L},
    {"Ким", KeyboardType::Default, 150L},
    {"Будинок", KeyboardType::NumbersAndPunctuation, 12L},
    {"Корпус", KeyboardType::Default, 6L},
    {"Квартира", KeyboardType::NumbersAndPunctuation, 7L},
    {"Орган реєстрації", KeyboardType::Default, 150L},
};

// The placeholders of the form's typed and picked fields below the name and scans, in order.
std::vector<std::string> placeholders(const EditDocumentViewController& editor) {
    // The result keeps the order in which the finder meets the fields, and the tests compare the
    // whole list. Adding, dropping or moving a text field therefore fails them until the expected
    // list is changed too.
    std::vector<std::string> out;
    for (const auto& view : dvtest::ViewFinder(editor.editView()).allOfClass<ui::TextField>())
        out.push_back(view->placeholder());
    return out;
}

// Shapes are checked here for the Russian form. The Ukrainian ones are checked in the next test,
// on an editor it has already presented.
TEST(PassportEditors, FieldsAreShapedAsTheirFormsSay) {
    EditorHarness app;
    edittest::presentWithShapes<EditRuPassportViewController>(app, kRuPassportShapes);
}

TEST(PassportEditors, TheUkrainianFormHasNoCodeAndPutsTheRegistrationDateLast) {
    EditorHarness app;
    const auto uk = EditUkPassportViewController::create();
    app.present(uk);
    const auto shown = placeholders(*uk);
    // These are 20 placeholders against the Russian form's 21, the missing one being the
    // department code. The document name's placeholder is Russian here, while the form's own
    // fields are in Ukrainian.
    const std::vector<std::string> expected = {"Название документа",
                                               "Серія",
                                               "Номер",
                                               "Прізвище",
                                               "Ім’я",
                                               "По батькові",
                                               "Дата народження",
                                               "Фотографія",
                                               "Місце народження",
                                               "Ким",
                                               "Дата видачі",
                                               "Область",
                                               "Район",
                                               "Населений пункт",
                                               "Вулиця",
                                               "Будинок",
                                               "Корпус",
                                               "Квартира",
                                               "Орган реєстрації",
                                               "Дата реєстрації"};
    EXPECT_EQ(shown, expected);
    edittest::expectFieldShapes(uk->editView(), kUkPassportShapes);
    // The Ukrainian editor's controls are cast to the Russian form's type, which has a place for
    // the code. Its absence is therefore asked of that place itself, besides being visible in the
    // list of placeholders.
    EXPECT_FALSE(std::dynamic_pointer_cast<RuPassportEditControls>(uk->documentEdit())->code.exists());
}

TEST(PassportEditors, TheRussianFormListsItsFieldsInOrder) {
    EditorHarness app;
    const auto ru = EditRuPassportViewController::create();
    app.present(ru);
    // In this form the registration date comes right after the department code and before the
    // region, whereas the Ukrainian form puts it at the very end.
    const std::vector<std::string> expected = {"Название документа",
                                               "Серия",
                                               "Номер",
                                               "Фамилия",
                                               "Имя",
                                               "Отчество",
                                               "Дата рождения",
                                               "Фотография",
                                               "Место рождения",
                                               "Кем выдан",
                                               "Дата выдачи",
                                               "Код подразделения",
                                               "Дата регистрации",
                                               "Регион",
                                               "Район",
                                               "Населенный пункт",
                                               "Улица",
                                               "Дом",
                                               "Корпус",
                                               "Квартира",
                                               "Орган регистрации"};
    EXPECT_EQ(placeholders(*ru), expected);
    EXPECT_EQ(ru->title(), "Паспорт");
    EXPECT_EQ(ru->scaledPhotoSize(), (gfx::Size{198, 266}));
}

// Letters and separators pasted into the department code are laid into its mask or dropped; the
// code is never stored with its hyphen.
TEST(PassportEditors, APastedDepartmentCodeIsStoredAsItsDigits) {
    // The cases cover a paste that already has its hyphen, one with a digit too many, a partial
    // one and one with stray letters. In 1234567 the seventh digit is dropped. The partial 123
    // stays without a hyphen, since no fourth digit follows. From 1a2b3-4c5d6 the letters go and
    // 123456 remains.
    const struct {
        const char* pasted;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"123-456", "123-456", "123456"},
        {"1234567", "123-456", "123456"},
        {"123", "123", "123"},
        {"1a2b3-4c5d6", "123-456", "123456"},
    };
    // The round trip is run afresh for each case, and the trace names the pasted text so that a
    // failure can be told apart from the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        // The row takes the stored value before the shown one, the reverse of the order in the
        // case table. Swapping them would expect the hyphen in the document.
        const RoundTripRow rows[] = {{"Код подразделения", Gesture::Paste, c.pasted,
                                      stored<DRuPassport>([](const auto& d) { return d.code(); }), c.stored,
                                      c.shown}};
        edittest::runEditorRoundTrip(DRuPassport::type()->code(), rows);
    }
}

// A passport saved with an untouched registration block stores no registration; reopened, its
// registration fields are empty.
TEST(PassportEditors, AnUntouchedRegistrationIsNotStored) {
    // No row types anything into the registration block: the serial gets text, and the region and
    // department are merely tapped. Visiting those fields must not be enough to create a
    // registration.
    const RoundTripRow rows[] = {
        {"Серия", Gesture::Type, "4510", stored<DRuPassport>([](const auto& d) {
             // This reader hangs on the serial's row but looks at the registration. A registration
             // that exists reads as the text "stored", which cannot match the expected kNone, so
             // even an empty one would fail the row.
             return d.registration() ? std::optional<std::string>("stored") : std::nullopt;
         }),
         kNone, "4510"},
        {"Регион", Gesture::Tap, "", residenceValue(&DRuPResidence::region), kNone, ""},
        {"Орган регистрации", Gesture::Tap, "", nullptr, "", ""},
    };
    // The last row has no reader, so there is no stored value to compare for it, and it serves to
    // check that the reopened field is empty.
    edittest::runEditorRoundTrip(DRuPassport::type()->code(), rows);
}

// The picture uses the round-trip rows as its input, so changing a value typed there also changes
// what this form shows when it is drawn.
TEST(EditingPictures, RuPassportEditorFilled) {
    edittest::expectFilledEditorPictures(DRuPassport::type()->code(), kRuPassportRows, "ru-passport-editor");
}

// The Ukrainian rows cover eight fields, so the region, the street and others without a row get no
// input from them in this picture.
TEST(EditingPictures, UkPassportEditorFilled) {
    edittest::expectFilledEditorPictures(model::DUkPassport::type()->code(), kUkPassportRows,
                                         "uk-passport-editor");
}

} // namespace passport_editors
} // namespace
