/*
 * Describes five document forms as tables and runs the same three checks on each. A row names a
 * control by its label, the gesture and input for it, the reader that fetches the stored value,
 * and the texts expected in the store and on screen; a shape gives a field's keyboard, limit and
 * capitals. kForms joins both tables with a type code and a factory for the editor. The
 * parameterized tests below walk kForms, and vehicleForms() lends the same array to the picture
 * tests, so a changed row affects both.
 */
#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "VehicleEditorTables.h"
#include "editing/editors/EditRuDrivingLicenseNewViewController.h"
#include "editing/editors/EditRuDrivingLicenseViewController.h"
#include "editing/editors/EditRuVehicleInsurancePolicyViewController.h"
#include "editing/editors/EditRuVehicleSertificateViewController.h"
#include "editing/editors/EditUkDrivingLicenseViewController.h"
#include "model/documents/DRuDrivingLicense.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "model/documents/DRuVehicleInsurancePolicy.h"
#include "model/documents/DRuVehicleSertificate.h"
#include "model/documents/DUkDrivingLicense.h"

#include <gtest/gtest.h>

namespace {
namespace vehicle_editors_round_trip {

using edittest::field;
using edittest::FieldShape;
using edittest::Gesture;
using edittest::RoundTripRow;
using edittest::stored;
using model::DDocument;
using model::DPerson;
using model::DRuVehicleSertificate;
using ui::KeyboardType;
using Text = std::optional<std::string>;

// These readers need nothing beyond the base DDocument, so the tables of different document kinds
// share them. Objects in one file are initialised from top to bottom, which is why the readers
// stand above the tables that use them.
const auto kName = stored<DDocument>([](const DDocument& d) { return d.name(); });
const auto kSerial = stored<DDocument>([](const DDocument& d) { return d.serial(); });
const auto kNumber = stored<DDocument>([](const DDocument& d) { return d.number(); });
const auto kNotes = stored<DDocument>([](const DDocument& d) { return d.notes(); });
const auto kDeliveredBy = stored<DDocument>([](const DDocument& d) { return d.deliveredBy(); });
const auto kDeliveredByEn = stored<DDocument>([](const DDocument& d) { return d.deliveredByEn(); });
// The dates sit in a group of their own inside the document, so the reader goes through dates()
// first and then takes the one getter from it.
const auto kDelivery =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::delivery); });
const auto kExpiration =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::expiration); });
// Result is deduced from the getter, so one template serves text such as lastName and dates such
// as birthDate. The getter is captured by value because the reader runs long after this call has
// returned.
template <class Result> edittest::StoredReader person(const Result& (DPerson::*get)() const) {
    return stored<DDocument>([get](const DDocument& d) { return field(d.person(), get); });
}

// -- the vehicle registration certificate

template <class Result> edittest::StoredReader vehicle(const Result& (model::DRuVSVehicle::*get)() const) {
    // Reads through the certificate class, since the vehicle belongs to that kind of document; the
    // reader therefore fits only rows of the certificate form.
    return stored<DRuVehicleSertificate>(
        [get](const DRuVehicleSertificate& d) { return field(d.vehicle(), get); });
}
// The engine lies two levels down, so the inner field() fetches it from the vehicle and the outer
// one applies the getter to the result.
template <class Result> edittest::StoredReader engine(const Result& (model::DRuVSEngine::*get)() const) {
    return stored<DRuVehicleSertificate>([get](const DRuVehicleSertificate& d) {
        return field(field(d.vehicle(), &model::DRuVSVehicle::engine), get);
    });
}
// The same two steps as engine(), through the vehicle's passport. The certificate's own serial and
// number are a separate value, read by serialAndNumber(), so the rows \"Серия\" and \"Номер\" must
// use this reader.
template <class Result> edittest::StoredReader passport(const Result& (model::DRuVSPassport::*get)() const) {
    return stored<DRuVehicleSertificate>([get](const DRuVehicleSertificate& d) {
        return field(field(d.vehicle(), &model::DRuVSVehicle::passport), get);
    });
}
// The year is widened to long before it is compared, and a missing year stays empty instead of
// turning into 0. Picking 2005 is then expected as the stored text \"2005\".
const auto kYear = stored<DRuVehicleSertificate>([](const DRuVehicleSertificate& d) -> std::optional<long> {
    const auto year = field(d.vehicle(), &model::DRuVSVehicle::year);
    return year ? std::optional<long>(static_cast<long>(*year)) : std::nullopt;
});
// Hands over the category object itself. What the table expects for it is its code: picking
// \"Прицеп\" is stored as \"4\" and shown as \"ПРИЦЕП\".
const auto kCategory = stored<DRuVehicleSertificate>(
    [](const DRuVehicleSertificate& d) { return field(d.vehicle(), &model::DRuVSVehicle::category); });

// A full row reads: label, gesture, input, reader, stored text, shown text. typedRow shortens this
// for typed fields, and its optional last argument is the shown text when it differs from the
// stored one: \"77УХ123456\" is stored as typed but shown as \"77 УХ 123456\", because the mask
// adds the group spaces. The year and category are chosen by title from a wheel, hence PickTitle.
const RoundTripRow kVehicleCertificateRows[] = {
    {"Название документа", Gesture::Retype, "Лада", kName, "Лада", "Лада"},
    edittest::typedRow(
        "Серия, номер", "77УХ123456",
        stored<DRuVehicleSertificate>([](const DRuVehicleSertificate& d) { return d.serialAndNumber(); }),
        "77 УХ 123456"),
    edittest::typedRow("Регистрационный знак", "А123ВС77", vehicle(&model::DRuVSVehicle::sign)),
    edittest::typedRow("VIN код", "XTA21099012345678", vehicle(&model::DRuVSVehicle::vin)),
    edittest::typedRow("Марка, модель", "ВАЗ 21099", vehicle(&model::DRuVSVehicle::makeAndModel)),
    {"Год выпуска", Gesture::PickTitle, "2005", kYear, "2005", "2005"},
    edittest::typedRow("Модель двигателя", "21083", engine(&model::DRuVSEngine::model)),
    edittest::typedRow("Шасси", "ОТСУТСТВУЕТ", vehicle(&model::DRuVSVehicle::chassis)),
    edittest::typedRow("Кузов", "XTA210990Y1234567", vehicle(&model::DRuVSVehicle::body)),
    edittest::typedRow("Тип ТС", "ЛЕГКОВОЙ СЕДАН", vehicle(&model::DRuVSVehicle::type)),
    {"Категория ТС", Gesture::PickTitle, "Прицеп", kCategory, "4", "ПРИЦЕП"},
    edittest::typedRow("Номер двигателя", "7654321", engine(&model::DRuVSEngine::number)),
    edittest::typedRow("Цвет", "СИНИЙ", vehicle(&model::DRuVSVehicle::color)),
    edittest::typedRow("Мощность двигателя", "70 (51,5)", engine(&model::DRuVSEngine::power)),
    edittest::typedRow("Рабочий объем двигателя", "1499", engine(&model::DRuVSEngine::capacity)),
    edittest::typedRow("Серия", "63МТ", passport(&model::DRuVSPassport::serial)),
    edittest::typedRow("Номер", "123456", passport(&model::DRuVSPassport::number)),
    edittest::typedRow("Особые отметки", "ГБО", kNotes),
};

// The third value is either a mask, given as a string, or a greatest length, given as a long. The
// mask \"nn nn nnnnnn\" has ten places and two spaces, so it holds a ten-character serial and
// number. The last value says whether the field types in capitals. Controls without a typed limit
// to check, such as the year and category wheels, have no entry.
const FieldShape kVehicleCertificateShapes[] = {
    {"Серия, номер", KeyboardType::NumbersAndPunctuation, std::string("nn nn nnnnnn"), true},
    {"Регистрационный знак", KeyboardType::Default, 11L, true},
    {"VIN код", KeyboardType::Default, 17L, true},
    {"Марка, модель", KeyboardType::Default, 60L, true},
    {"Модель двигателя", KeyboardType::Default, 30L, true},
    {"Шасси", KeyboardType::Default, 30L, true},
    {"Кузов", KeyboardType::Default, 30L, true},
    {"Тип ТС", KeyboardType::Default, 50L, true},
    {"Номер двигателя", KeyboardType::Default, 30L, true},
    {"Цвет", KeyboardType::Default, 30L, true},
    {"Мощность двигателя", KeyboardType::NumbersAndPunctuation, 15L, true},
    {"Рабочий объем двигателя", KeyboardType::NumberPad, 6L, false},
    {"Серия", KeyboardType::NumbersAndPunctuation, 4L, true},
    {"Номер", KeyboardType::NumberPad, 6L, false},
};

// -- the vehicle insurance policy

template <class Result> edittest::StoredReader company(const Result& (model::DCompany::*get)() const) {
    // The company is reached from the base document, so this reader isn't tied to the policy
    // class.
    return stored<DDocument>([get](const DDocument& d) { return field(d.company(), get); });
}
// The period is nested in the contract, so both levels are passed through. In the rows that use
// it, the begin has to come before the end: picking 29.02.2012 gives the end 01.03.2013, as 2013
// has no 29 February, and the Tap row only reads that date back.
template <class Result> edittest::StoredReader period(const Result& (model::DPeriod::*get)() const) {
    return stored<DDocument>(
        [get](const DDocument& d) { return field(field(d.contract(), &model::DContract::period), get); });
}

// The end is not picked: tapping it shows the date the begin gave it.
const RoundTripRow kVehiclePolicyRows[] = {
    {"Название документа", Gesture::Retype, "ОСАГО", kName, "ОСАГО", "ОСАГО"},
    edittest::typedRow("Серия", "ЕЕЕ", kSerial),
    edittest::typedRow("Номер", "0123456789", kNumber),
    edittest::dateRow("Срок действия с", "29.02.2012", period(&model::DPeriod::begin), "29 февраля 2012"),
    {"Срок действия по", Gesture::Tap, "", period(&model::DPeriod::end), "01.03.2013", "01 марта 2013"},
    edittest::typedRow("Сумма", "400000", stored<DDocument>([](const DDocument& d) {
                           return field(d.contract(), &model::DContract::cost);
                       })),
    edittest::typedRow("Название компании", "Росгосстрах", company(&model::DCompany::name)),
    edittest::typedRow("Адрес", "Москва, ул. Парковая, 3", company(&model::DCompany::address)),
    edittest::typedRow("Телефон", "84951234567", company(&model::DCompany::phone)),
    edittest::typedRow("Страховой агент", "Иванов Иван", company(&model::DCompany::agent)),
};

// False in the last column doesn't mean a field without any capitals: the agent and the company
// name are false here, while VehicleEditorsTest expects Words and Sentences for them. Only the
// serial uses capitals throughout.
const FieldShape kVehiclePolicyShapes[] = {
    {"Серия", KeyboardType::Default, 4L, true},
    {"Номер", KeyboardType::NumberPad, 12L, false},
    {"Сумма", KeyboardType::NumberPad, 10L, false},
    {"Название компании", KeyboardType::Default, 50L, false},
    {"Адрес", KeyboardType::Default, 50L, false},
    {"Телефон", KeyboardType::PhonePad, 15L, false},
    {"Страховой агент", KeyboardType::Default, 30L, false},
};

// -- the old-format driving licence: B and D toggled on

const auto kCategoryFlags = stored<model::DRuDrivingLicense>([](const model::DRuDrivingLicense& d) -> Text {
    // All the chosen categories come back as one text with stars around the letters, such as
    // \"*B*D*\". A licence without a category gives an empty value, not an empty text.
    return d.category() ? Text(d.category()->toString()) : std::nullopt;
});

// The row of B expects \"*B*D*\" although D is tapped only in the row after it, so the stored
// values have to be read once all the gestures are done. That one text covers both switches, which
// is why D has a null reader and is checked only by what it shows. The expiry is not picked
// either: issued 10.03.2014, it is expected ten years later, 10.03.2024, so the issue date has to
// be filled first. In the new-format table 29.02.2012 gives 01.03.2022, since 2022 has no 29
// February.
const RoundTripRow kOldLicenceRows[] = {
    {"Название документа", Gesture::Retype, "Права", kName, "Права", "Права"},
    edittest::typedRow("Серия", "77ОА", kSerial),
    edittest::typedRow("Номер", "123456", kNumber),
    {"B", Gesture::Tap, "", kCategoryFlags, "*B*D*", "B"},
    {"D", Gesture::Tap, "", nullptr, "", "D"},
    edittest::typedRow("Фамилия", "ИВАНОВ", person(&DPerson::lastName)),
    edittest::typedRow("Фамилия латиницей", "IVANOV", person(&DPerson::lastNameEn)),
    edittest::typedRow("Имя", "ИВАН", person(&DPerson::firstName)),
    edittest::typedRow("Имя латиницей", "IVAN", person(&DPerson::firstNameEn)),
    edittest::typedRow("Отчество", "ИВАНОВИЧ", person(&DPerson::middleName)),
    edittest::dateRow("Дата рождения", "12.04.1980", person(&DPerson::birthDate), "12 апреля 1980"),
    edittest::typedRow("Место рождения", "МОСКВА", person(&DPerson::birthPlace)),
    edittest::typedRow("Место жительства", "МОСКВА, УЛ. ЛЕНИНА, 1", person(&DPerson::livePlace)),
    edittest::dateRow("Дата выдачи", "10.03.2014", kDelivery, "10 марта 2014"),
    {"Действительно до", Gesture::Tap, "", kExpiration, "10.03.2024", "10 марта 2024"},
    edittest::typedRow("Кем выдано", "ГИБДД 7701", kDeliveredBy),
    edittest::typedRow("Особые отметки", "ОЧКИ", kNotes),
};

// The old serial mixes digits and letters, as in \"77ОА\", so it has the punctuation keyboard and
// capitals, while the number is digits alone and has the number pad.
const FieldShape kOldLicenceShapes[] = {
    {"Серия", KeyboardType::NumbersAndPunctuation, 4L, true},
    {"Номер", KeyboardType::NumberPad, 6L, false},
    {"Место жительства", KeyboardType::Default, 100L, true},
    {"Кем выдано", KeyboardType::Default, 30L, true},
};

// -- the new-format licences (their categories are chosen on a screen of their own, which the
// categories tests drive)

const RoundTripRow kNewLicenceRows[] = {
    {"Название документа", Gesture::Retype, "Права", kName, "Права", "Права"},
    edittest::typedRow("Фамилия", "Петрова", person(&DPerson::lastName)),
    edittest::typedRow("Фамилия латиницей", "Petrova", person(&DPerson::lastNameEn)),
    edittest::typedRow("Имя", "Анна", person(&DPerson::firstName)),
    edittest::typedRow("Имя латиницей", "Anna", person(&DPerson::firstNameEn)),
    edittest::typedRow("Отчество", "Сергеевна", person(&DPerson::middleName)),
    edittest::typedRow("Отчество латиницей", "Sergeevna", person(&DPerson::middleNameEn)),
    edittest::dateRow("Дата рождения", "01.01.1990", person(&DPerson::birthDate), "01 января 1990"),
    edittest::typedRow("Место рождения", "Тверь", person(&DPerson::birthPlace)),
    edittest::typedRow("Место рождения латиницей", "Tver", person(&DPerson::birthPlaceEn)),
    edittest::dateRow("Дата выдачи", "29.02.2012", kDelivery, "29 февраля 2012"),
    {"Действительно до", Gesture::Tap, "", kExpiration, "01.03.2022", "01 марта 2022"},
    edittest::typedRow("Кем выдано", "ГИБДД 6901", kDeliveredBy),
    edittest::typedRow("Кем выдано латиницей", "GIBDD 6901", kDeliveredByEn),
    edittest::typedRow("Серия", "6912", kSerial),
    edittest::typedRow("Номер", "345678", kNumber),
    edittest::typedRow("Место жительства", "Тверь, ул. Советская, 5", person(&DPerson::livePlace)),
    edittest::typedRow("Место жительства латиницей", "Tver", person(&DPerson::livePlaceEn)),
    edittest::typedRow("Отметки", "Очки", kNotes),
};

// Unlike the old format, the serial here is digits only, as in \"6912\", so it takes the number
// pad and none of these fields forces capitals.
const FieldShape kNewLicenceShapes[] = {
    {"Кем выдано", KeyboardType::Default, 30L, false},
    {"Кем выдано латиницей", KeyboardType::Default, 30L, false},
    {"Серия", KeyboardType::NumberPad, 4L, false},
    {"Номер", KeyboardType::NumberPad, 6L, false},
    {"Место жительства", KeyboardType::Default, 100L, false},
    {"Место жительства латиницей", KeyboardType::Default, 100L, false},
};

// Two labels here are easy to mix up: \"Особливі відмітки\" is stored in the common notes, while
// \"Відмітки\" goes to restrictions(), which is read from the Ukrainian licence class. Different
// texts in the two rows make a swap show up. The expiry again follows the issue date by ten years,
// from 01.08.2016 to 01.08.2026.
const RoundTripRow kUkLicenceRows[] = {
    {"Название документа", Gesture::Retype, "Посвідчення", kName, "Посвідчення", "Посвідчення"},
    edittest::typedRow("Прізвище", "Шевченко", person(&DPerson::lastName)),
    edittest::typedRow("Прізвище латиницею", "Shevchenko", person(&DPerson::lastNameEn)),
    edittest::typedRow("Ім’я", "Тарас", person(&DPerson::firstName)),
    edittest::typedRow("Ім’я латиницею", "Taras", person(&DPerson::firstNameEn)),
    edittest::typedRow("По батькові", "Григорович", person(&DPerson::middleName)),
    edittest::dateRow("Дата народження", "09.03.1984", person(&DPerson::birthDate), "09 березня 1984"),
    edittest::typedRow("Місце народження", "Моринці", person(&DPerson::birthPlace)),
    edittest::dateRow("Дата видачі", "01.08.2016", kDelivery, "01 серпня 2016"),
    {"Дата закінчення строку дії", Gesture::Tap, "", kExpiration, "01.08.2026", "01 серпня 2026"},
    edittest::typedRow("Ким видано", "ТСЦ 8041", kDeliveredBy),
    edittest::typedRow("Серія", "ВХА", kSerial),
    edittest::typedRow("Номер", "123456", kNumber),
    edittest::typedRow("Особливі відмітки", "Без відміток", kNotes),
    edittest::typedRow(
        "Відмітки", "Окуляри",
        stored<model::DUkDrivingLicense>([](const model::DUkDrivingLicense& d) { return d.restrictions(); })),
};

// These limits are the form's own: the issuer may have 150 characters and the serial 5, against 30
// and 4 in the Russian new format.
const FieldShape kUkLicenceShapes[] = {
    {"Ким видано", KeyboardType::Default, 150L, false},
    {"Серія", KeyboardType::Default, 5L, false},
    {"Номер", KeyboardType::NumberPad, 6L, false},
    {"Відмітки", KeyboardType::Default, 30L, false},
};

// The type codes are the same ones that VehicleEditorsTest asks the registry for, so a changed
// code has to be changed in both places. The spans only point at the tables above, which live as
// long as the program. The names become part of test names and picture names, so they must be
// unique and hold only letters, digits or underscores, as GoogleTest requires.
const VehicleForm kForms[] = {
    {"VehicleCertificate", 111, kVehicleCertificateRows, kVehicleCertificateShapes,
     [] { return EditRuVehicleSertificateViewController::create(); }},
    {"VehiclePolicy", 104, kVehiclePolicyRows, kVehiclePolicyShapes,
     [] { return EditRuVehicleInsurancePolicyViewController::create(); }},
    {"OldLicence", 101, kOldLicenceRows, kOldLicenceShapes,
     [] { return EditRuDrivingLicenseViewController::create(); }},
    {"NewLicence", 114, kNewLicenceRows, kNewLicenceShapes,
     [] { return EditRuDrivingLicenseNewViewController::create(); }},
    {"UkLicence", 204, kUkLicenceRows, kUkLicenceShapes,
     [] { return EditUkDrivingLicenseViewController::create(); }},
};

} // namespace vehicle_editors_round_trip
} // namespace

// Defined outside the unnamed namespace so that other test files can link to it, while the tables
// themselves stay private to this one.
std::span<const VehicleForm> vehicleForms() {
    // The span refers to kForms and copies nothing. Its entries hold std::function objects that
    // are built at program start, so call this from a test body, not from a static initialiser in
    // another file, which might run before they exist.
    return vehicle_editors_round_trip::kForms;
}

namespace {
namespace vehicle_editors_round_trip {

// Holds no state of its own: the form comes from GetParam(), and each test goes through a harness
// started for it.
class VehicleEditorsRoundTrip : public ::testing::TestWithParam<VehicleForm> {};

// Runs with the default look. The type code tells the runner which kind of editor and document to
// work with, and the rows supply both the input and the expected results.
TEST_P(VehicleEditorsRoundTrip, EveryControlIsStoredAndShownAgain) {
    const auto& form = GetParam();
    edittest::runEditorRoundTrip(form.typeCode, form.rows);
}

// The rows are the same as in the test above, so the labels and dates such as \"10 марта 2014\"
// are expected to follow the document's language, not the interface language set here.
TEST_P(VehicleEditorsRoundTrip, OnTheTabletInUkrainian) {
    const auto& form = GetParam();
    edittest::runEditorRoundTrip(form.typeCode, form.rows, {.idiom = gfx::Idiom::Pad, .language = "uk"});
}

// Nothing is typed here: the limits and keyboards are read from the controls of a freshly
// presented form. Presenting comes first so that the form's view is in place when its fields are
// looked up.
TEST_P(VehicleEditorsRoundTrip, EachFieldHasItsKeyboardLimitAndCapitals) {
    const auto& form = GetParam();
    edittest::EditorHarness app;
    const auto editor = form.make();
    app.present(editor);
    edittest::expectFieldShapes(editor->editView(), form.shapes);
}

// The form's name replaces the default numeric suffix, so a failing case reads as OldLicence and
// not as an index.
INSTANTIATE_TEST_SUITE_P(Forms, VehicleEditorsRoundTrip, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace vehicle_editors_round_trip
} // namespace
