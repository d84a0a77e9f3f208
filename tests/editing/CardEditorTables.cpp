#include "CardEditorTables.h"

#include "model/documents/DBankCard.h"
#include "model/documents/DRuInnSertificate.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"
#include "model/documents/DRuPensionInsuranceSertificate.h"
#include "model/documents/DUkBankCard.h"
#include "model/documents/DUkIdentificationNumberReference.h"
#include "model/documents/DUkPensionInsuranceCertificate.h"
#include "platform/core/Text.h"

namespace {

using edittest::field;
using edittest::Gesture;
using edittest::RoundTripRow;
using edittest::stored;
using model::DBankCard;
using model::DDocument;
using model::DPerson;
using Text = std::optional<std::string>;

// Readers shared by the tables.
const auto kName = stored<DDocument>([](const DDocument& d) { return d.name(); });
const auto kNumber = stored<DDocument>([](const DDocument& d) { return d.number(); });
const auto kSerial = stored<DDocument>([](const DDocument& d) { return d.serial(); });
const auto kDeliveredBy = stored<DDocument>([](const DDocument& d) { return d.deliveredBy(); });
const auto kLastName =
    stored<DDocument>([](const DDocument& d) { return field(d.person(), &DPerson::lastName); });
const auto kFirstName =
    stored<DDocument>([](const DDocument& d) { return field(d.person(), &DPerson::firstName); });
const auto kMiddleName =
    stored<DDocument>([](const DDocument& d) { return field(d.person(), &DPerson::middleName); });
const auto kBirthDate =
    stored<DDocument>([](const DDocument& d) { return field(d.person(), &DPerson::birthDate); });
const auto kBirthPlace =
    stored<DDocument>([](const DDocument& d) { return field(d.person(), &DPerson::birthPlace); });
const auto kDelivery =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::delivery); });
const auto kEntry =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::entry); });
const auto kExpiration =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::expiration); });

std::optional<long> asLong(const std::optional<long long>& value) {
    return value ? std::optional<long>(static_cast<long>(*value)) : std::nullopt;
}
template <class Result> edittest::StoredReader bank(const Result& (model::DBCBank::*get)() const) {
    return stored<DBankCard>([get](const DBankCard& d) { return field(d.bank(), get); });
}
template <class Result>
edittest::StoredReader internetBank(const Result& (model::DBCInternetBank::*get)() const) {
    return stored<DBankCard>([get](const DBankCard& d) { return field(d.internetBank(), get); });
}
const auto kPhones = stored<DBankCard>([](const DBankCard& d) -> Text {
    const auto phones = field(d.bank(), &model::DBCBank::phones);
    if (!phones)
        return std::nullopt;
    std::string all;
    for (const auto& phone : *phones)
        all += (all.empty() ? "" : ", ") + phone;
    return all;
});
const auto kHolder = stored<DBankCard>([](const DBankCard& d) -> Text {
    return field(d.person(), &DPerson::firstNameEn).value_or("-") + " / " +
           field(d.person(), &DPerson::lastNameEn).value_or("-");
});

// The card rows both bank cards share, in the card's language.
struct CardTexts {
    const char* number;
    const char* holder;
    const char* month;
    const char* year;
    const char* cvc;
    const char* pin;
    const char* bankName;
    const char* system;
    const char* colour;
    const char* colourPicked;
    const char* monthPicked;
    const char* secretWord;
    const char* url;
    const char* login;
    const char* password;
    const char* notes;
};

std::vector<RoundTripRow> cardRows(const CardTexts& t) {
    return {
        {.control = "Название документа",
         .gesture = Gesture::Retype,
         .value = "Зарплатная",
         .stored = kName,
         .expectedStored = "Зарплатная",
         .shownOnReopen = "Зарплатная"},
        {.control = t.number,
         .value = "4276380012345678",
         .stored = kNumber,
         .expectedStored = "4276380012345678",
         .shownOnReopen = "4276 3800 1234 5678"},
        {.control = t.holder,
         .value = "IVAN PETROV",
         .stored = kHolder,
         .expectedStored = "IVAN / PETROV",
         .shownOnReopen = "IVAN PETROV"},
        {.control = t.month,
         .gesture = Gesture::PickTitle,
         .value = t.monthPicked,
         .stored = stored<DBankCard>(
             [](const DBankCard& d) { return asLong(field(d.validThru(), &model::DBCValidThru::month)); }),
         .expectedStored = "2",
         .shownOnReopen = t.monthPicked},
        {.control = t.year,
         .gesture = Gesture::PickTitle,
         .value = "2031",
         .stored = stored<DBankCard>(
             [](const DBankCard& d) { return asLong(field(d.validThru(), &model::DBCValidThru::year)); }),
         .expectedStored = "2031",
         .shownOnReopen = "2031"},
        {.control = t.cvc,
         .value = "123",
         .stored = stored<DBankCard>([](const DBankCard& d) { return d.cvc(); }),
         .expectedStored = "123",
         .shownOnReopen = "123"},
        {.control = t.pin,
         .value = "4321",
         .stored = stored<DBankCard>([](const DBankCard& d) { return d.pin(); }),
         .expectedStored = "4321",
         .shownOnReopen = "4321"},
        {.control = t.bankName,
         .value = "Банк Восток",
         .stored = bank(&model::DBCBank::name),
         .expectedStored = "Банк Восток",
         .shownOnReopen = "Банк Восток"},
        {.control = t.system,
         .gesture = Gesture::PickTitle,
         .value = "MasterCard",
         .stored = stored<DBankCard>([](const DBankCard& d) { return d.paymentSystem(); }),
         .expectedStored = "1",
         .shownOnReopen = "MasterCard"},
        {.control = t.colour,
         .gesture = Gesture::PickTitle,
         .value = t.colourPicked,
         .stored = stored<DBankCard>([](const DBankCard& d) { return d.color(); }),
         .expectedStored = "6",
         .shownOnReopen = t.colourPicked},
        {.control = t.secretWord,
         .value = "ласточка",
         .stored = stored<DBankCard>([](const DBankCard& d) { return d.secretWord(); }),
         .expectedStored = "ласточка",
         .shownOnReopen = "ласточка"},
        {.control = t.url,
         .value = "bank.example",
         .stored = internetBank(&model::DBCInternetBank::url),
         .expectedStored = "bank.example",
         .shownOnReopen = "bank.example"},
        {.control = t.login,
         .value = "ivan",
         .stored = internetBank(&model::DBCInternetBank::login),
         .expectedStored = "ivan",
         .shownOnReopen = "ivan"},
        {.control = t.password,
         .value = "s3cret",
         .stored = internetBank(&model::DBCInternetBank::password),
         .expectedStored = "s3cret",
         .shownOnReopen = "s3cret"},
        {.control = t.notes,
         .value = "Лимит 100 000",
         .stored = stored<DDocument>([](const DDocument& d) { return d.notes(); }),
         .expectedStored = "Лимит 100 000",
         .shownOnReopen = "Лимит 100 000"},
    };
}

std::vector<RoundTripRow> joined(std::vector<RoundTripRow> rows, const std::vector<RoundTripRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

std::vector<RoundTripRow> rowsOfBankCard() {
    return joined(
        cardRows({"Номер карты", "Имя и фамилия латиницей", "Месяц окончания", "Год окончания", "CVC/CVV-код",
                  "PIN-код", "Название банка", "Выберите систему", "Цвет карты", "Красный", "март (3)",
                  "Кодовое слово", "Адрес сайта", "Логин", "Пароль", "Заметки"}),
        {
            {.control = "Номер счета",
             .value = "40817810099910004312",
             .stored = bank(&model::DBCBank::account),
             .expectedStored = "40817810099910004312",
             .shownOnReopen = "4081 7810 0999 1000 4312"},
            {.control = "Банк получателя",
             .value = "ПАО Банк",
             .stored = bank(&model::DBCBank::bank),
             .expectedStored = "ПАО Банк",
             .shownOnReopen = "ПАО Банк"},
            {.control = "Корреспондентский счет",
             .value = "30101810400000000225",
             .stored = bank(&model::DBCBank::correspondentAccount),
             .expectedStored = "30101810400000000225",
             .shownOnReopen = "30101810400000000225"},
            {.control = "БИК",
             .value = "044525225",
             .stored = bank(&model::DBCBank::bik),
             .expectedStored = "044525225",
             .shownOnReopen = "044525225"},
            {.control = "ИНН банка",
             .value = "7707083893",
             .stored = bank(&model::DBCBank::inn),
             .expectedStored = "7707083893",
             .shownOnReopen = "7707083893"},
            {.control = "КПП",
             .value = "773601001",
             .stored = bank(&model::DBCBank::kpp),
             .expectedStored = "773601001",
             .shownOnReopen = "773601001"},
            {.control = "Телефон банка",
             .value = "88005555550",
             .stored = kPhones,
             .expectedStored = "88005555550",
             .shownOnReopen = "88005555550"},
        });
}

std::vector<RoundTripRow> rowsOfUkrainianBankCard() {
    return joined(
        cardRows({"Номер картки", "Ім’я та прізвище латиницею", "Місяць закінчення", "Рік закінчення",
                  "CVC/CVV-код", "PIN-код", "Назва банку", "Виберіть систему", "Колір картки", "Червоний",
                  "березень (3)", "Кодове слово", "Адреса сайту", "Логін", "Пароль", "Нотатки"}),
        {
            {.control = "Номер рахунку",
             .value = "26007233566001",
             .stored = bank(&model::DBCBank::account),
             .expectedStored = "26007233566001",
             .shownOnReopen = "26007233566001"},
            {.control = "Банк одержувача",
             .value = "ПриватБанк",
             .stored = bank(&model::DBCBank::bank),
             .expectedStored = "ПриватБанк",
             .shownOnReopen = "ПриватБанк"},
            {.control = "МФО",
             .value = "305299",
             .stored = bank(&model::DBCBank::mfo),
             .expectedStored = "305299",
             .shownOnReopen = "305299"},
            {.control = "Код ЄДРПОУ",
             .value = "14360570",
             .stored = bank(&model::DBCBank::inn),
             .expectedStored = "14360570",
             .shownOnReopen = "14360570"},
            {.control = "Телефон банку",
             .value = "3700",
             .stored = kPhones,
             .expectedStored = "3700",
             .shownOnReopen = "3700"},
        });
}

// The rows of fields that take typed letters in capitals: what is typed is stored and shown so.
std::vector<RoundTripRow> typedInCapitals(std::vector<RoundTripRow> rows) {
    for (auto& row : rows) {
        row.expectedStored = core::text::uppercase(row.expectedStored);
        row.shownOnReopen = core::text::uppercase(row.shownOnReopen);
    }
    return rows;
}

// The holder's names as the Russian forms show them.
std::vector<RoundTripRow> russianNames() {
    return {
        {.control = "Фамилия",
         .value = "Иванов",
         .stored = kLastName,
         .expectedStored = "Иванов",
         .shownOnReopen = "Иванов"},
        {.control = "Имя",
         .value = "Иван",
         .stored = kFirstName,
         .expectedStored = "Иван",
         .shownOnReopen = "Иван"},
        {.control = "Отчество",
         .value = "Иванович",
         .stored = kMiddleName,
         .expectedStored = "Иванович",
         .shownOnReopen = "Иванович"},
    };
}
const RoundTripRow kBirthDateRow{.control = "Дата рождения",
                                 .gesture = Gesture::PickDate,
                                 .value = "29.02.1980",
                                 .stored = kBirthDate,
                                 .expectedStored = "29.02.1980",
                                 .shownOnReopen = "29 февраля 1980"};

std::vector<RoundTripRow> rowsOfTaxpayerNumberCertificate() {
    return joined(joined({{.control = "ИНН",
                           .value = "500100732259",
                           .stored = stored<model::DRuInnSertificate>([](const auto& d) { return d.inn(); }),
                           .expectedStored = "500100732259",
                           .shownOnReopen = "500100732259"}},
                         russianNames()),
                  {
                      {.control = "Орган, выдавший документ",
                       .value = "ИФНС № 5 по г. Москве",
                       .stored = kDeliveredBy,
                       .expectedStored = "ИФНС № 5 по г. Москве",
                       .shownOnReopen = "ИФНС № 5 по г. Москве"},
                      {.control = "Дата выдачи",
                       .gesture = Gesture::PickDate,
                       .value = "15.03.2012",
                       .stored = kDelivery,
                       .expectedStored = "15.03.2012",
                       .shownOnReopen = "15 марта 2012"},
                      {.control = "Серия",
                       .value = "7701",
                       .stored = kSerial,
                       .expectedStored = "7701",
                       .shownOnReopen = "7701"},
                      {.control = "Номер",
                       .value = "123456789",
                       .stored = kNumber,
                       .expectedStored = "123456789",
                       .shownOnReopen = "123456789"},
                  });
}

std::vector<RoundTripRow> rowsOfPensionInsuranceCertificate() {
    return joined(joined({{.control = "Номер",
                           .value = "11223344595",
                           .stored = kNumber,
                           .expectedStored = "11223344595",
                           .shownOnReopen = "112-233-445 95"}},
                         russianNames()),
                  {
                      kBirthDateRow,
                      {.control = "Место рождения",
                       .value = "г. Тула",
                       .stored = kBirthPlace,
                       .expectedStored = "г. Тула",
                       .shownOnReopen = "г. Тула"},
                      {.control = "Дата регистрации",
                       .gesture = Gesture::PickDate,
                       .value = "15.03.2012",
                       .stored = kDelivery,
                       .expectedStored = "15.03.2012",
                       .shownOnReopen = "15 марта 2012"},
                  });
}

std::vector<RoundTripRow> rowsOfOldFormMedicalInsurancePolicy() {
    using model::DContract;
    return joined(joined({{.control = "Серия",
                           .value = "АБ",
                           .stored = kSerial,
                           .expectedStored = "АБ",
                           .shownOnReopen = "АБ"},
                          {.control = "Номер",
                           .value = "123456",
                           .stored = kNumber,
                           .expectedStored = "123456",
                           .shownOnReopen = "123456"},
                          {.control = "Страховая организация",
                           .value = "РОСНО-МС",
                           .stored = stored<DDocument>(
                               [](const DDocument& d) { return field(d.company(), &model::DCompany::name); }),
                           .expectedStored = "РОСНО-МС",
                           .shownOnReopen = "РОСНО-МС"}},
                         russianNames()),
                  {
                      kBirthDateRow,
                      {.control = "Адрес",
                       .value = "Москва, ул. Ленина, 1",
                       .stored = stored<DDocument>(
                           [](const DDocument& d) { return field(d.person(), &DPerson::livePlace); }),
                       .expectedStored = "Москва, ул. Ленина, 1",
                       .shownOnReopen = "Москва, ул. Ленина, 1"},
                      {.control = "Номер договора",
                       .value = "12-34/5",
                       .stored = stored<DDocument>(
                           [](const DDocument& d) { return field(d.contract(), &DContract::number); }),
                       .expectedStored = "12-34/5",
                       .shownOnReopen = "12-34/5"},
                      {.control = "Дата договора",
                       .gesture = Gesture::PickDate,
                       .value = "28.12.2011",
                       .stored = stored<DDocument>(
                           [](const DDocument& d) { return field(d.contract(), &DContract::date); }),
                       .expectedStored = "28.12.2011",
                       .shownOnReopen = "28 декабря 2011"},
                      // The period's dates are independent: no end is made from the begin.
                      {.control = "Срок действия с",
                       .gesture = Gesture::PickDate,
                       .value = "01.01.2012",
                       .stored =
                           [](const DDocument& d) {
                               const auto period = field(d.contract(), &DContract::period);
                               return edittest::describe(field(period, &model::DPeriod::begin)) + " - " +
                                      edittest::describe(field(period, &model::DPeriod::end));
                           },
                       .expectedStored = "01.01.2012 - <none>",
                       .shownOnReopen = "01 января 2012"},
                  });
}

std::vector<RoundTripRow> rowsOfPaperMedicalInsurancePolicy() {
    return joined(joined({{.control = "Номер",
                           .value = "7788990011223344",
                           .stored = kNumber,
                           .expectedStored = "7788990011223344",
                           .shownOnReopen = "7788990011223344"}},
                         typedInCapitals(russianNames())),
                  {
                      kBirthDateRow,
                      {.control = "Срок действия",
                       .gesture = Gesture::PickDate,
                       .value = "31.12.2030",
                       .stored = kExpiration,
                       .expectedStored = "31.12.2030",
                       .shownOnReopen = "31 декабря 2030"},
                      {.control = "Серия и номер",
                       .value = "12345678901",
                       .stored = stored<model::DRuMedicalInsurancePolicyPaper>(
                           [](const auto& d) { return d.letterHeadNumber(); }),
                       .expectedStored = "12345678901",
                       .shownOnReopen = "12 34 5678901"},
                  });
}

std::vector<RoundTripRow> rowsOfCardMedicalInsurancePolicy() {
    using model::DRuMedicalInsurancePolicyCard;
    return joined(joined({{.control = "Номер",
                           .value = "7788990011223344",
                           .stored = kNumber,
                           .expectedStored = "7788990011223344",
                           .shownOnReopen = "7788 9900 1122 3344"}},
                         typedInCapitals(russianNames())),
                  {
                      kBirthDateRow,
                      {.control = "Срок действия",
                       .gesture = Gesture::PickDate,
                       .value = "31.12.2030",
                       .stored = kExpiration,
                       .expectedStored = "31.12.2030",
                       .shownOnReopen = "31 декабря 2030"},
                      {.control = "Серия и номер",
                       .value = "12345678901",
                       .stored = stored<DRuMedicalInsurancePolicyCard>(
                           [](const auto& d) { return d.letterHeadNumber(); }),
                       .expectedStored = "12345678901",
                       .shownOnReopen = "12 34 5678901"},
                      {.control = "PIN код",
                       .value = "1234",
                       .stored = stored<DRuMedicalInsurancePolicyCard>([](const auto& d) { return d.pin(); }),
                       .expectedStored = "1234",
                       .shownOnReopen = "1234"},
                      {.control = "PUK код",
                       .value = "12345678",
                       .stored = stored<DRuMedicalInsurancePolicyCard>([](const auto& d) { return d.puk(); }),
                       .expectedStored = "12345678",
                       .shownOnReopen = "12345678"},
                      {.control = "Номер телефона",
                       .value = "+79001234567",
                       .stored = stored<DDocument>(
                           [](const DDocument& d) { return field(d.company(), &model::DCompany::phone); }),
                       .expectedStored = "+79001234567",
                       .shownOnReopen = "+79001234567"},
                  });
}

std::vector<RoundTripRow> ukrainianNames() {
    return {
        {.control = "Прізвище",
         .value = "Шевченко",
         .stored = kLastName,
         .expectedStored = "Шевченко",
         .shownOnReopen = "Шевченко"},
        {.control = "Ім’я",
         .value = "Тарас",
         .stored = kFirstName,
         .expectedStored = "Тарас",
         .shownOnReopen = "Тарас"},
        {.control = "По батькові",
         .value = "Григорович",
         .stored = kMiddleName,
         .expectedStored = "Григорович",
         .shownOnReopen = "Григорович"},
    };
}

const auto kServiceNumber1 = stored<model::DUkDocument>(
    [](const model::DUkDocument& d) { return field(d.service(), &model::DUkDocumentService::number1); });
const auto kServiceNumber2 = stored<model::DUkDocument>(
    [](const model::DUkDocument& d) { return field(d.service(), &model::DUkDocumentService::number2); });

std::vector<RoundTripRow> rowsOfUkrainianPensionInsuranceCertificate() {
    return joined(joined({{.control = "Номер страхового свідоцтва",
                           .value = "1234567890",
                           .stored = stored<model::DUkPensionInsuranceCertificate>(
                               [](const auto& d) { return d.certificateNumber(); }),
                           .expectedStored = "1234567890",
                           .shownOnReopen = "1234567890"}},
                         ukrainianNames()),
                  {
                      {.control = "Дата народження",
                       .gesture = Gesture::PickDate,
                       .value = "09.03.1981",
                       .stored = kBirthDate,
                       .expectedStored = "09.03.1981",
                       .shownOnReopen = "09 березня 1981"},
                      {.control = "Місце народження",
                       .value = "м. Київ",
                       .stored = kBirthPlace,
                       .expectedStored = "М. КИЇВ",
                       .shownOnReopen = "М. КИЇВ"},
                      {.control = "Дата видачі",
                       .gesture = Gesture::PickDate,
                       .value = "15.03.2012",
                       .stored = kDelivery,
                       .expectedStored = "15.03.2012",
                       .shownOnReopen = "15 березня 2012"},
                      {.control = "Ким видано",
                       .value = "Пенсійний фонд",
                       .stored = kDeliveredBy,
                       .expectedStored = "Пенсійний фонд",
                       .shownOnReopen = "Пенсійний фонд"},
                      {.control = "Серія",
                       .value = "АБ",
                       .stored = kSerial,
                       .expectedStored = "АБ",
                       .shownOnReopen = "АБ"},
                      {.control = "Номер",
                       .value = "123456",
                       .stored = kNumber,
                       .expectedStored = "123456",
                       .shownOnReopen = "123456"},
                      {.control = "Номер",
                       .value = "9876543210",
                       .stored = kServiceNumber1,
                       .expectedStored = "9876543210",
                       .shownOnReopen = "9876543210",
                       .occurrence = 1},
                      // No field of the certificate writes a second service number.
                      {.control = "Серія",
                       .gesture = Gesture::Tap,
                       .stored = kServiceNumber2,
                       .expectedStored = edittest::kNone,
                       .shownOnReopen = "АБ"},
                  });
}

std::vector<RoundTripRow> rowsOfUkrainianIdentificationNumberReference() {
    return joined(joined({{.control = "Ким видано",
                           .value = "ДПІ у Шевченківському районі",
                           .stored = kDeliveredBy,
                           .expectedStored = "ДПІ У ШЕВЧЕНКІВСЬКОМУ РАЙОНІ",
                           .shownOnReopen = "ДПІ У ШЕВЧЕНКІВСЬКОМУ РАЙОНІ"}},
                         typedInCapitals(ukrainianNames())),
                  {
                      {.control = "Ідентифікаційний номер",
                       .value = "1234567890",
                       .stored = kNumber,
                       .expectedStored = "1234567890",
                       .shownOnReopen = "1234567890"},
                      {.control = "Дата внесення до реєстру",
                       .gesture = Gesture::PickDate,
                       .value = "01.06.1999",
                       .stored = kEntry,
                       .expectedStored = "01.06.1999",
                       .shownOnReopen = "01 червня 1999"},
                      {.control = "Дата видачі",
                       .gesture = Gesture::PickDate,
                       .value = "15.03.2012",
                       .stored = kDelivery,
                       .expectedStored = "15.03.2012",
                       .shownOnReopen = "15 березня 2012"},
                      {.control = "Номер N",
                       .value = "123456",
                       .stored = kServiceNumber1,
                       .expectedStored = "123456",
                       .shownOnReopen = "N 123456"},
                      {.control = "Номер G",
                       .value = "1234567",
                       .stored = kServiceNumber2,
                       .expectedStored = "1234567",
                       .shownOnReopen = "G 1234567"},
                  });
}

} // namespace

namespace edittest {

std::span<const CardEditorTable> cardEditorTables() {
    static const CardEditorTable tables[] = {
        {"BankCard", 0, rowsOfBankCard, {}},
        {"UkrainianBankCard", 201, rowsOfUkrainianBankCard, {}},
        {"TaxpayerNumberCertificate", 103, rowsOfTaxpayerNumberCertificate, {}},
        {"PensionInsuranceCertificate", 105, rowsOfPensionInsuranceCertificate, {}},
        {"OldFormMedicalInsurancePolicy", 106, rowsOfOldFormMedicalInsurancePolicy, {}},
        {"PaperMedicalInsurancePolicy", 107, rowsOfPaperMedicalInsurancePolicy, {}},
        {"CardMedicalInsurancePolicy", 108, rowsOfCardMedicalInsurancePolicy, {}},
        {"UkrainianPensionInsuranceCertificate",
         202,
         rowsOfUkrainianPensionInsuranceCertificate,
         {.language = "uk"}},
        {"UkrainianIdentificationNumberReference", 203, rowsOfUkrainianIdentificationNumberReference, {}},
    };
    return tables;
}

} // namespace edittest
