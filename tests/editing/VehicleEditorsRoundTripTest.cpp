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

const auto kName = stored<DDocument>([](const DDocument& d) { return d.name(); });
const auto kSerial = stored<DDocument>([](const DDocument& d) { return d.serial(); });
const auto kNumber = stored<DDocument>([](const DDocument& d) { return d.number(); });
const auto kNotes = stored<DDocument>([](const DDocument& d) { return d.notes(); });
const auto kDeliveredBy = stored<DDocument>([](const DDocument& d) { return d.deliveredBy(); });
const auto kDeliveredByEn = stored<DDocument>([](const DDocument& d) { return d.deliveredByEn(); });
const auto kDelivery =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::delivery); });
const auto kExpiration =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::expiration); });
template <class Result> edittest::StoredReader person(const Result& (DPerson::*get)() const) {
    return stored<DDocument>([get](const DDocument& d) { return field(d.person(), get); });
}

// -- the vehicle registration certificate

template <class Result> edittest::StoredReader vehicle(const Result& (model::DRuVSVehicle::*get)() const) {
    return stored<DRuVehicleSertificate>(
        [get](const DRuVehicleSertificate& d) { return field(d.vehicle(), get); });
}
template <class Result> edittest::StoredReader engine(const Result& (model::DRuVSEngine::*get)() const) {
    return stored<DRuVehicleSertificate>([get](const DRuVehicleSertificate& d) {
        return field(field(d.vehicle(), &model::DRuVSVehicle::engine), get);
    });
}
template <class Result> edittest::StoredReader passport(const Result& (model::DRuVSPassport::*get)() const) {
    return stored<DRuVehicleSertificate>([get](const DRuVehicleSertificate& d) {
        return field(field(d.vehicle(), &model::DRuVSVehicle::passport), get);
    });
}
const auto kYear = stored<DRuVehicleSertificate>([](const DRuVehicleSertificate& d) -> std::optional<long> {
    const auto year = field(d.vehicle(), &model::DRuVSVehicle::year);
    return year ? std::optional<long>(static_cast<long>(*year)) : std::nullopt;
});
const auto kCategory = stored<DRuVehicleSertificate>(
    [](const DRuVehicleSertificate& d) { return field(d.vehicle(), &model::DRuVSVehicle::category); });

const RoundTripRow kVehicleCertificateRows[] = {
    {"Название документа", Gesture::Retype, "Лада", kName, "Лада", "Лада"},
    {"Серия, номер", Gesture::Type, "77УХ123456",
     stored<DRuVehicleSertificate>([](const DRuVehicleSertificate& d) { return d.serialAndNumber(); }),
     "77УХ123456", "77 УХ 123456"},
    {"Регистрационный знак", Gesture::Type, "А123ВС77", vehicle(&model::DRuVSVehicle::sign), "А123ВС77",
     "А123ВС77"},
    {"VIN код", Gesture::Type, "XTA21099012345678", vehicle(&model::DRuVSVehicle::vin), "XTA21099012345678",
     "XTA21099012345678"},
    {"Марка, модель", Gesture::Type, "ВАЗ 21099", vehicle(&model::DRuVSVehicle::makeAndModel), "ВАЗ 21099",
     "ВАЗ 21099"},
    {"Год выпуска", Gesture::PickTitle, "2005", kYear, "2005", "2005"},
    {"Модель двигателя", Gesture::Type, "21083", engine(&model::DRuVSEngine::model), "21083", "21083"},
    {"Шасси", Gesture::Type, "ОТСУТСТВУЕТ", vehicle(&model::DRuVSVehicle::chassis), "ОТСУТСТВУЕТ",
     "ОТСУТСТВУЕТ"},
    {"Кузов", Gesture::Type, "XTA210990Y1234567", vehicle(&model::DRuVSVehicle::body), "XTA210990Y1234567",
     "XTA210990Y1234567"},
    {"Тип ТС", Gesture::Type, "ЛЕГКОВОЙ СЕДАН", vehicle(&model::DRuVSVehicle::type), "ЛЕГКОВОЙ СЕДАН",
     "ЛЕГКОВОЙ СЕДАН"},
    {"Категория ТС", Gesture::PickTitle, "Прицеп", kCategory, "4", "ПРИЦЕП"},
    {"Номер двигателя", Gesture::Type, "7654321", engine(&model::DRuVSEngine::number), "7654321", "7654321"},
    {"Цвет", Gesture::Type, "СИНИЙ", vehicle(&model::DRuVSVehicle::color), "СИНИЙ", "СИНИЙ"},
    {"Мощность двигателя", Gesture::Type, "70 (51,5)", engine(&model::DRuVSEngine::power), "70 (51,5)",
     "70 (51,5)"},
    {"Рабочий объем двигателя", Gesture::Type, "1499", engine(&model::DRuVSEngine::capacity), "1499", "1499"},
    {"Серия", Gesture::Type, "63МТ", passport(&model::DRuVSPassport::serial), "63МТ", "63МТ"},
    {"Номер", Gesture::Type, "123456", passport(&model::DRuVSPassport::number), "123456", "123456"},
    {"Особые отметки", Gesture::Type, "ГБО", kNotes, "ГБО", "ГБО"},
};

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
    return stored<DDocument>([get](const DDocument& d) { return field(d.company(), get); });
}
template <class Result> edittest::StoredReader period(const Result& (model::DPeriod::*get)() const) {
    return stored<DDocument>(
        [get](const DDocument& d) { return field(field(d.contract(), &model::DContract::period), get); });
}

// The end is not picked: tapping it shows the date the begin gave it.
const RoundTripRow kVehiclePolicyRows[] = {
    {"Название документа", Gesture::Retype, "ОСАГО", kName, "ОСАГО", "ОСАГО"},
    {"Серия", Gesture::Type, "ЕЕЕ", kSerial, "ЕЕЕ", "ЕЕЕ"},
    {"Номер", Gesture::Type, "0123456789", kNumber, "0123456789", "0123456789"},
    {"Срок действия с", Gesture::PickDate, "29.02.2012", period(&model::DPeriod::begin), "29.02.2012",
     "29 февраля 2012"},
    {"Срок действия по", Gesture::Tap, "", period(&model::DPeriod::end), "01.03.2013", "01 марта 2013"},
    {"Сумма", Gesture::Type, "400000",
     stored<DDocument>([](const DDocument& d) { return field(d.contract(), &model::DContract::cost); }),
     "400000", "400000"},
    {"Название компании", Gesture::Type, "Росгосстрах", company(&model::DCompany::name), "Росгосстрах",
     "Росгосстрах"},
    {"Адрес", Gesture::Type, "Москва, ул. Парковая, 3", company(&model::DCompany::address),
     "Москва, ул. Парковая, 3", "Москва, ул. Парковая, 3"},
    {"Телефон", Gesture::Type, "84951234567", company(&model::DCompany::phone), "84951234567", "84951234567"},
    {"Страховой агент", Gesture::Type, "Иванов Иван", company(&model::DCompany::agent), "Иванов Иван",
     "Иванов Иван"},
};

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
    return d.category() ? Text(d.category()->toString()) : std::nullopt;
});

const RoundTripRow kOldLicenceRows[] = {
    {"Название документа", Gesture::Retype, "Права", kName, "Права", "Права"},
    {"Серия", Gesture::Type, "77ОА", kSerial, "77ОА", "77ОА"},
    {"Номер", Gesture::Type, "123456", kNumber, "123456", "123456"},
    {"B", Gesture::Tap, "", kCategoryFlags, "*B*D*", "B"},
    {"D", Gesture::Tap, "", nullptr, "", "D"},
    {"Фамилия", Gesture::Type, "ИВАНОВ", person(&DPerson::lastName), "ИВАНОВ", "ИВАНОВ"},
    {"Фамилия латиницей", Gesture::Type, "IVANOV", person(&DPerson::lastNameEn), "IVANOV", "IVANOV"},
    {"Имя", Gesture::Type, "ИВАН", person(&DPerson::firstName), "ИВАН", "ИВАН"},
    {"Имя латиницей", Gesture::Type, "IVAN", person(&DPerson::firstNameEn), "IVAN", "IVAN"},
    {"Отчество", Gesture::Type, "ИВАНОВИЧ", person(&DPerson::middleName), "ИВАНОВИЧ", "ИВАНОВИЧ"},
    {"Дата рождения", Gesture::PickDate, "12.04.1980", person(&DPerson::birthDate), "12.04.1980",
     "12 апреля 1980"},
    {"Место рождения", Gesture::Type, "МОСКВА", person(&DPerson::birthPlace), "МОСКВА", "МОСКВА"},
    {"Место жительства", Gesture::Type, "МОСКВА, УЛ. ЛЕНИНА, 1", person(&DPerson::livePlace),
     "МОСКВА, УЛ. ЛЕНИНА, 1", "МОСКВА, УЛ. ЛЕНИНА, 1"},
    {"Дата выдачи", Gesture::PickDate, "10.03.2014", kDelivery, "10.03.2014", "10 марта 2014"},
    {"Действительно до", Gesture::Tap, "", kExpiration, "10.03.2024", "10 марта 2024"},
    {"Кем выдано", Gesture::Type, "ГИБДД 7701", kDeliveredBy, "ГИБДД 7701", "ГИБДД 7701"},
    {"Особые отметки", Gesture::Type, "ОЧКИ", kNotes, "ОЧКИ", "ОЧКИ"},
};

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
    {"Фамилия", Gesture::Type, "Петрова", person(&DPerson::lastName), "Петрова", "Петрова"},
    {"Фамилия латиницей", Gesture::Type, "Petrova", person(&DPerson::lastNameEn), "Petrova", "Petrova"},
    {"Имя", Gesture::Type, "Анна", person(&DPerson::firstName), "Анна", "Анна"},
    {"Имя латиницей", Gesture::Type, "Anna", person(&DPerson::firstNameEn), "Anna", "Anna"},
    {"Отчество", Gesture::Type, "Сергеевна", person(&DPerson::middleName), "Сергеевна", "Сергеевна"},
    {"Отчество латиницей", Gesture::Type, "Sergeevna", person(&DPerson::middleNameEn), "Sergeevna",
     "Sergeevna"},
    {"Дата рождения", Gesture::PickDate, "01.01.1990", person(&DPerson::birthDate), "01.01.1990",
     "01 января 1990"},
    {"Место рождения", Gesture::Type, "Тверь", person(&DPerson::birthPlace), "Тверь", "Тверь"},
    {"Место рождения латиницей", Gesture::Type, "Tver", person(&DPerson::birthPlaceEn), "Tver", "Tver"},
    {"Дата выдачи", Gesture::PickDate, "29.02.2012", kDelivery, "29.02.2012", "29 февраля 2012"},
    {"Действительно до", Gesture::Tap, "", kExpiration, "01.03.2022", "01 марта 2022"},
    {"Кем выдано", Gesture::Type, "ГИБДД 6901", kDeliveredBy, "ГИБДД 6901", "ГИБДД 6901"},
    {"Кем выдано латиницей", Gesture::Type, "GIBDD 6901", kDeliveredByEn, "GIBDD 6901", "GIBDD 6901"},
    {"Серия", Gesture::Type, "6912", kSerial, "6912", "6912"},
    {"Номер", Gesture::Type, "345678", kNumber, "345678", "345678"},
    {"Место жительства", Gesture::Type, "Тверь, ул. Советская, 5", person(&DPerson::livePlace),
     "Тверь, ул. Советская, 5", "Тверь, ул. Советская, 5"},
    {"Место жительства латиницей", Gesture::Type, "Tver", person(&DPerson::livePlaceEn), "Tver", "Tver"},
    {"Отметки", Gesture::Type, "Очки", kNotes, "Очки", "Очки"},
};

const FieldShape kNewLicenceShapes[] = {
    {"Кем выдано", KeyboardType::Default, 30L, false},
    {"Серия", KeyboardType::NumberPad, 4L, false},
    {"Номер", KeyboardType::NumberPad, 6L, false},
    {"Место жительства", KeyboardType::Default, 100L, false},
};

const RoundTripRow kUkLicenceRows[] = {
    {"Название документа", Gesture::Retype, "Посвідчення", kName, "Посвідчення", "Посвідчення"},
    {"Прізвище", Gesture::Type, "Шевченко", person(&DPerson::lastName), "Шевченко", "Шевченко"},
    {"Прізвище латиницею", Gesture::Type, "Shevchenko", person(&DPerson::lastNameEn), "Shevchenko",
     "Shevchenko"},
    {"Ім’я", Gesture::Type, "Тарас", person(&DPerson::firstName), "Тарас", "Тарас"},
    {"Ім’я латиницею", Gesture::Type, "Taras", person(&DPerson::firstNameEn), "Taras", "Taras"},
    {"По батькові", Gesture::Type, "Григорович", person(&DPerson::middleName), "Григорович", "Григорович"},
    {"Дата народження", Gesture::PickDate, "09.03.1984", person(&DPerson::birthDate), "09.03.1984",
     "09 березня 1984"},
    {"Місце народження", Gesture::Type, "Моринці", person(&DPerson::birthPlace), "Моринці", "Моринці"},
    {"Дата видачі", Gesture::PickDate, "01.08.2016", kDelivery, "01.08.2016", "01 серпня 2016"},
    {"Дата закінчення строку дії", Gesture::Tap, "", kExpiration, "01.08.2026", "01 серпня 2026"},
    {"Ким видано", Gesture::Type, "ТСЦ 8041", kDeliveredBy, "ТСЦ 8041", "ТСЦ 8041"},
    {"Серія", Gesture::Type, "ВХА", kSerial, "ВХА", "ВХА"},
    {"Номер", Gesture::Type, "123456", kNumber, "123456", "123456"},
    {"Особливі відмітки", Gesture::Type, "Без відміток", kNotes, "Без відміток", "Без відміток"},
    {"Відмітки", Gesture::Type, "Окуляри",
     stored<model::DUkDrivingLicense>([](const model::DUkDrivingLicense& d) { return d.restrictions(); }),
     "Окуляри", "Окуляри"},
};

const FieldShape kUkLicenceShapes[] = {
    {"Ким видано", KeyboardType::Default, 150L, false},
    {"Серія", KeyboardType::Default, 5L, false},
    {"Номер", KeyboardType::NumberPad, 6L, false},
    {"Відмітки", KeyboardType::Default, 30L, false},
};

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

} // namespace

std::span<const VehicleForm> vehicleForms() {
    return kForms;
}

namespace {

class VehicleEditorsRoundTrip : public ::testing::TestWithParam<VehicleForm> {};

TEST_P(VehicleEditorsRoundTrip, EveryControlIsStoredAndShownAgain) {
    const auto& form = GetParam();
    edittest::runEditorRoundTrip(form.typeCode, form.rows);
}

TEST_P(VehicleEditorsRoundTrip, OnTheTabletInUkrainian) {
    const auto& form = GetParam();
    edittest::runEditorRoundTrip(form.typeCode, form.rows, {.idiom = ui::Idiom::Pad, .language = "uk"});
}

TEST_P(VehicleEditorsRoundTrip, EachFieldHasItsKeyboardLimitAndCapitals) {
    const auto& form = GetParam();
    edittest::EditorHarness app;
    const auto editor = form.make();
    app.present(editor);
    edittest::expectFieldShapes(editor->editView(), form.shapes);
}

INSTANTIATE_TEST_SUITE_P(Forms, VehicleEditorsRoundTrip, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
