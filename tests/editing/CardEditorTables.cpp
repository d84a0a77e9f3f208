/*
 * Builds the rows of nine card and certificate editors: which control gets which input, what must
 * then be read from the document, and what the form must show on reopening. Small readers turn a
 * model getter into the stored-value check of a row, and the row functions combine them with
 * captions and sample values. Blocks common to several forms, such as the card rows and the
 * holder's names, are joined with each form's own rows. The final table holds the row functions
 * and not their results, so fetching it reads none of the reader constants; rows are built when a
 * test calls the function.
 */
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
namespace card_editor_tables {

using edittest::dateRow;
using edittest::field;
using edittest::Gesture;
using edittest::RoundTripRow;
using edittest::stored;
using edittest::typedRow;
using model::DBankCard;
using model::DDocument;
using model::DPerson;
using Text = std::optional<std::string>;

// Readers shared by the tables.
const auto kName = stored<DDocument>([](const DDocument& d) { return d.name(); });
const auto kNumber = stored<DDocument>([](const DDocument& d) { return d.number(); });
const auto kSerial = stored<DDocument>([](const DDocument& d) { return d.serial(); });
const auto kDeliveredBy = stored<DDocument>([](const DDocument& d) { return d.deliveredBy(); });
// The person readers go through field, which yields an optional, so a missing value stays distinct
// from an empty text.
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
// The caption on a form need not match the member read here: the Russian pension certificate's
// registration date and the other forms' issue dates both land in delivery.
const auto kDelivery =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::delivery); });
// Used for the date of entry in the register on the Ukrainian identification number reference,
// which has a separate issue date in delivery.
const auto kEntry =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::entry); });
// The paper and card medical policies store their single validity date here; the old-form policy
// keeps a period in its contract instead.
const auto kExpiration =
    stored<DDocument>([](const DDocument& d) { return field(d.dates(), &model::DDates::expiration); });

// Keeps an empty value empty instead of turning it into 0, which matters because months count from
// zero: March is expected as 2, so 0 would read as January. The cast may narrow where long has 32
// bits, but months and years fit.
std::optional<long> asLong(const std::optional<long long>& value) {
    return value ? std::optional<long>(static_cast<long>(*value)) : std::nullopt;
}
// Makes a reader for one getter of the card's bank part. The member pointer is captured by value
// because the reader outlives this call, and the signature accepts only const getters that return
// a const reference.
template <class Result> edittest::StoredReader bank(const Result& (model::DBCBank::*get)() const) {
    return stored<DBankCard>([get](const DBankCard& d) { return field(d.bank(), get); });
}
// Does the same as bank for the online banking part, so that the site address, login and password
// rows each name only their getter.
template <class Result>
edittest::StoredReader internetBank(const Result& (model::DBCInternetBank::*get)() const) {
    return stored<DBankCard>([get](const DBankCard& d) { return field(d.internetBank(), get); });
}
// Flattens the list of phones into one text, so that a row can compare the whole list: the phones
// 3700 and 3701 would read "3700, 3701", and an unexpected extra entry would fail the comparison.
const auto kPhones = stored<DBankCard>([](const DBankCard& d) -> Text {
    const auto phones = field(d.bank(), &model::DBCBank::phones);
    // No list at all is reported as no value, while a list without entries goes on and gives an
    // empty text; the two cases stay apart.
    if (!phones)
        return std::nullopt;
    std::string all;
    // The separator goes in front of every phone but the first, so a single phone, as in both card
    // tables, compares equal to the bare number.
    for (const auto& phone : *phones)
        all += (all.empty() ? "" : ", ") + phone;
    return all;
});
// The form has one field for the holder while the model has two names, so this reader shows both
// halves at once: "IVAN PETROV" must be split into "IVAN / PETROV". A missing half becomes "-", so
// a name left unsplit could not pass, and the reader always returns a text, "- / -" for a card
// without a holder.
const auto kHolder = stored<DBankCard>([](const DBankCard& d) -> Text {
    return field(d.person(), &DPerson::firstNameEn).value_or("-") + " / " +
           field(d.person(), &DPerson::lastNameEn).value_or("-");
});

// The card rows both bank cards share, in the card's language.
struct CardTexts {
    // Both card tables fill this struct by position, and all members have the same type, so a
    // changed order still compiles and attaches captions to the wrong rows. Change the order here
    // and in both initialisers together.
    const char* number;
    const char* holder;
    const char* month;
    const char* year;
    const char* cvc;
    const char* pin;
    const char* bankName;
    // Only the caption depends on the language; the picked title, MasterCard, is the same for both
    // cards and is written in cardRows.
    const char* system;
    const char* colour;
    // The title to pick on the colour wheel, not a caption. Its translation must name the same
    // colour in each language, because cardRows expects the one stored code 6 for both.
    const char* colourPicked;
    // A wheel title that carries the month's usual number, such as "март (3)", while the stored
    // value is one less, 2.
    const char* monthPicked;
    const char* secretWord;
    const char* url;
    const char* login;
    const char* password;
    const char* notes;
};

// Takes the captions from t, except for the document name: that one belongs to the program's
// language and not to the card's, so it is Russian for the Ukrainian card too.
std::vector<RoundTripRow> cardRows(const CardTexts& t) {
    // Typed and picked values differ in what is stored. The card number is kept without spaces and
    // shown in groups of four. Month, payment system and colour are stored as numbers (2, 1 and 6)
    // but shown as their titles, whereas the year is stored as the number it shows, 2031.
    return {
        {.control = "Название документа",
         .gesture = Gesture::Retype,
         .value = "Зарплатная",
         .stored = kName,
         .expectedStored = "Зарплатная",
         .shownOnReopen = "Зарплатная"},
        typedRow(t.number, "4276380012345678", kNumber, "4276 3800 1234 5678"),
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
        typedRow(t.cvc, "123", stored<DBankCard>([](const DBankCard& d) { return d.cvc(); })),
        typedRow(t.pin, "4321", stored<DBankCard>([](const DBankCard& d) { return d.pin(); })),
        typedRow(t.bankName, "Банк Восток", bank(&model::DBCBank::name)),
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
        typedRow(t.secretWord, "ласточка",
                 stored<DBankCard>([](const DBankCard& d) { return d.secretWord(); })),
        typedRow(t.url, "bank.example", internetBank(&model::DBCInternetBank::url)),
        typedRow(t.login, "ivan", internetBank(&model::DBCInternetBank::login)),
        typedRow(t.password, "s3cret", internetBank(&model::DBCInternetBank::password)),
        typedRow(t.notes, "Лимит 100 000", stored<DDocument>([](const DDocument& d) { return d.notes(); })),
    };
}

// Adds the Russian payment details to the shared rows. The captions are string literals, so the
// pointers in the temporary CardTexts remain valid.
std::vector<RoundTripRow> rowsOfBankCard() {
    // The 20-digit account gets its own shown text, in groups of four, while the equally long
    // correspondent account is given none. Tax number, BIK and KPP each have a getter of their own
    // in the bank part.
    return edittest::joined(
        {cardRows({"Номер карты", "Имя и фамилия латиницей", "Месяц окончания", "Год окончания",
                   "CVC/CVV-код", "PIN-код", "Название банка", "Выберите систему", "Цвет карты", "Красный",
                   "март (3)", "Кодовое слово", "Адрес сайта", "Логин", "Пароль", "Заметки"}),
         {
             typedRow("Номер счета", "40817810099910004312", bank(&model::DBCBank::account),
                      "4081 7810 0999 1000 4312"),
             typedRow("Банк получателя", "ПАО Банк", bank(&model::DBCBank::bank)),
             typedRow("Корреспондентский счет", "30101810400000000225",
                      bank(&model::DBCBank::correspondentAccount)),
             typedRow("БИК", "044525225", bank(&model::DBCBank::bik)),
             typedRow("ИНН банка", "7707083893", bank(&model::DBCBank::inn)),
             typedRow("КПП", "773601001", bank(&model::DBCBank::kpp)),
             typedRow("Телефон банка", "88005555550", kPhones),
         }});
}

// The Ukrainian card has fewer payment rows, and its "Код ЄДРПОУ" is read through the same inn
// getter as the Russian tax number. MFO has its own getter and is not kept as a BIK. The account
// is given no grouped text here, unlike the Russian one.
std::vector<RoundTripRow> rowsOfUkrainianBankCard() {
    return edittest::joined(
        {cardRows({"Номер картки", "Ім’я та прізвище латиницею", "Місяць закінчення", "Рік закінчення",
                   "CVC/CVV-код", "PIN-код", "Назва банку", "Виберіть систему", "Колір картки", "Червоний",
                   "березень (3)", "Кодове слово", "Адреса сайту", "Логін", "Пароль", "Нотатки"}),
         {
             typedRow("Номер рахунку", "26007233566001", bank(&model::DBCBank::account)),
             typedRow("Банк одержувача", "ПриватБанк", bank(&model::DBCBank::bank)),
             typedRow("МФО", "305299", bank(&model::DBCBank::mfo)),
             typedRow("Код ЄДРПОУ", "14360570", bank(&model::DBCBank::inn)),
             typedRow("Телефон банку", "3700", kPhones),
         }});
}

// The rows of fields that take typed letters in capitals: what is typed is stored and shown so.
std::vector<RoundTripRow> typedInCapitals(std::vector<RoundTripRow> rows) {
    // Only the two expectations change; the value to type keeps its case, so "Иванов" is entered
    // and "ИВАНОВ" is expected. That makes the rows check the form's conversion, which capitals
    // typed from the start would not.
    for (auto& row : rows) {
        row.expectedStored = core::text::uppercase(row.expectedStored);
        row.shownOnReopen = core::text::uppercase(row.shownOnReopen);
    }
    return rows;
}

// The holder's names as the Russian forms show them.
std::vector<RoundTripRow> russianNames() {
    // Serves all five Russian certificate and policy forms. The paper and card medical policies
    // pass these rows through typedInCapitals; the other three expect the names exactly as typed.
    return {
        typedRow("Фамилия", "Иванов", kLastName),
        typedRow("Имя", "Иван", kFirstName),
        typedRow("Отчество", "Иванович", kMiddleName),
    };
}
// The leap day of 1980 makes a shift by one day or a wrong calendar step visible. The row is built
// from kBirthDate, so it must be defined after it: constants in one source file are initialised in
// the order they appear.
const RoundTripRow kBirthDateRow = dateRow("Дата рождения", "29.02.1980", kBirthDate, "29 февраля 1980");

// The taxpayer number has a field of its own in the certificate's class, so the form's serial and
// number rows must leave it alone and use the general serial and number.
std::vector<RoundTripRow> rowsOfTaxpayerNumberCertificate() {
    // The inn getter belongs to the concrete class, so stored is given that type, and the generic
    // lambda takes its argument type from it.
    return edittest::joined(
        {{typedRow("ИНН", "500100732259",
                   stored<model::DRuInnSertificate>([](const auto& d) { return d.inn(); }))},
         russianNames(),
         {
             typedRow("Орган, выдавший документ", "ИФНС № 5 по г. Москве", kDeliveredBy),
             dateRow("Дата выдачи", "15.03.2012", kDelivery, "15 марта 2012"),
             typedRow("Серия", "7701", kSerial),
             typedRow("Номер", "123456789", kNumber),
         }});
}

// Holds the holder's birth data besides the names, and reads the registration date from delivery.
std::vector<RoundTripRow> rowsOfPensionInsuranceCertificate() {
    // The eleven digits are stored bare and shown in groups of three, three, three and two:
    // 11223344595 becomes "112-233-445 95".
    return edittest::joined({{typedRow("Номер", "11223344595", kNumber, "112-233-445 95")},
                             russianNames(),
                             {
                                 kBirthDateRow,
                                 typedRow("Место рождения", "г. Тула", kBirthPlace),
                                 dateRow("Дата регистрации", "15.03.2012", kDelivery, "15 марта 2012"),
                             }});
}

// This form's insurer and contract are separate parts of the document, so several rows need
// readers made on the spot instead of the shared ones.
std::vector<RoundTripRow> rowsOfOldFormMedicalInsurancePolicy() {
    using model::DContract;
    return edittest::joined(
        {{typedRow("Серия", "АБ", kSerial), typedRow("Номер", "123456", kNumber),
          typedRow("Страховая организация", "РОСНО-МС", stored<DDocument>([](const DDocument& d) {
                       return field(d.company(), &model::DCompany::name);
                   }))},
         russianNames(),
         {
             kBirthDateRow,
             typedRow("Адрес", "Москва, ул. Ленина, 1", stored<DDocument>([](const DDocument& d) {
                          // The address goes to livePlace, which is separate from the birth place
                          // that other forms fill.
                          return field(d.person(), &DPerson::livePlace);
                      })),
             typedRow("Номер договора", "12-34/5", stored<DDocument>([](const DDocument& d) {
                          return field(d.contract(), &DContract::number);
                      })),
             dateRow("Дата договора", "28.12.2011", stored<DDocument>([](const DDocument& d) {
                         // The contract's own date, independent of the validity period below,
                         // hence the different sample days: 28.12.2011 here and 01.01.2012 there.
                         return field(d.contract(), &DContract::date);
                     }),
                     "28 декабря 2011"),
             // The period's dates are independent: no end is made from the begin.
             {.control = "Срок действия с",
              .gesture = Gesture::PickDate,
              .value = "01.01.2012",
              .stored =
                  [](const DDocument& d) {
                      // The period is itself optional inside the contract, so field is applied
                      // twice: first to reach the period, then each of its ends.
                      const auto period = field(d.contract(), &DContract::period);
                      return edittest::describe(field(period, &model::DPeriod::begin)) + " - " +
                             edittest::describe(field(period, &model::DPeriod::end));
                  },
              .expectedStored = "01.01.2012 - <none>",
              .shownOnReopen = "01 января 2012"},
         }});
}

// "Серия и номер" is kept in letterHeadNumber, apart from the policy number and the general
// serial. Its eleven digits are shown as two, two and seven: "12 34 5678901".
std::vector<RoundTripRow> rowsOfPaperMedicalInsurancePolicy() {
    return edittest::joined({{typedRow("Номер", "7788990011223344", kNumber)},
                             typedInCapitals(russianNames()),
                             {
                                 kBirthDateRow,
                                 dateRow("Срок действия", "31.12.2030", kExpiration, "31 декабря 2030"),
                                 typedRow("Серия и номер", "12345678901",
                                          stored<model::DRuMedicalInsurancePolicyPaper>(
                                              [](const auto& d) { return d.letterHeadNumber(); }),
                                          "12 34 5678901"),
                             }});
}

// Has the rows of the paper policy plus PIN, PUK and phone, but the two forms show the policy
// number differently: here the sixteen digits are grouped by four, while the paper form's table
// gives no grouped text.
std::vector<RoundTripRow> rowsOfCardMedicalInsurancePolicy() {
    using model::DRuMedicalInsurancePolicyCard;
    return edittest::joined(
        {{typedRow("Номер", "7788990011223344", kNumber, "7788 9900 1122 3344")},
         typedInCapitals(russianNames()),
         {
             kBirthDateRow,
             dateRow("Срок действия", "31.12.2030", kExpiration, "31 декабря 2030"),
             typedRow(
                 "Серия и номер", "12345678901",
                 stored<DRuMedicalInsurancePolicyCard>([](const auto& d) { return d.letterHeadNumber(); }),
                 "12 34 5678901"),
             typedRow("PIN код", "1234",
                      stored<DRuMedicalInsurancePolicyCard>([](const auto& d) { return d.pin(); })),
             typedRow("PUK код", "12345678",
                      stored<DRuMedicalInsurancePolicyCard>([](const auto& d) { return d.puk(); })),
             typedRow("Номер телефона", "+79001234567", stored<DDocument>([](const DDocument& d) {
                          // The phone on this form belongs to the insurance company and not to the
                          // holder, so it is read from the company part.
                          return field(d.company(), &model::DCompany::phone);
                      })),
         }});
}

// The pension certificate uses these rows as they are, and the identification number reference
// passes them through typedInCapitals. The caption "Ім’я" is written with a typographic
// apostrophe, not a plain one.
std::vector<RoundTripRow> ukrainianNames() {
    return {
        typedRow("Прізвище", "Шевченко", kLastName),
        typedRow("Ім’я", "Тарас", kFirstName),
        typedRow("По батькові", "Григорович", kMiddleName),
    };
}

// Ukrainian documents have a service part with two numbers, separate from the document's own
// number. A form may show both kinds under similar captions, so the readers must not be swapped.
const auto kServiceNumber1 = stored<model::DUkDocument>(
    [](const model::DUkDocument& d) { return field(d.service(), &model::DUkDocumentService::number1); });
// The identification number reference writes this number; on the pension certificate it is
// expected to stay empty.
const auto kServiceNumber2 = stored<model::DUkDocument>(
    [](const model::DUkDocument& d) { return field(d.service(), &model::DUkDocumentService::number2); });

// Here the names keep their case, but the birth place is stored in capitals, so that row spells
// out its expectations: "м. Київ" typed, "М. КИЇВ" stored and shown.
std::vector<RoundTripRow> rowsOfUkrainianPensionInsuranceCertificate() {
    // Two controls share the caption "Номер": the first fills the document's number, and the one
    // with occurrence 1 the first service number. The closing row only taps "Серія" and expects to
    // see "АБ", the text an earlier row typed there, so it depends on that row being in the table.
    return edittest::joined({{typedRow("Номер страхового свідоцтва", "1234567890",
                                       stored<model::DUkPensionInsuranceCertificate>(
                                           [](const auto& d) { return d.certificateNumber(); }))},
                             ukrainianNames(),
                             {
                                 dateRow("Дата народження", "09.03.1981", kBirthDate, "09 березня 1981"),
                                 {.control = "Місце народження",
                                  .value = "м. Київ",
                                  .stored = kBirthPlace,
                                  .expectedStored = "М. КИЇВ",
                                  .shownOnReopen = "М. КИЇВ"},
                                 dateRow("Дата видачі", "15.03.2012", kDelivery, "15 березня 2012"),
                                 typedRow("Ким видано", "Пенсійний фонд", kDeliveredBy),
                                 typedRow("Серія", "АБ", kSerial),
                                 typedRow("Номер", "123456", kNumber),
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
                             }});
}

// The identification number itself is the document's number here, unlike on the Russian taxpayer
// certificate. The issuing authority and the names are expected in capitals. The letters N and G
// are display only: "123456" is stored as typed and shown as "N 123456".
std::vector<RoundTripRow> rowsOfUkrainianIdentificationNumberReference() {
    return edittest::joined({{{.control = "Ким видано",
                               .value = "ДПІ у Шевченківському районі",
                               .stored = kDeliveredBy,
                               .expectedStored = "ДПІ У ШЕВЧЕНКІВСЬКОМУ РАЙОНІ",
                               .shownOnReopen = "ДПІ У ШЕВЧЕНКІВСЬКОМУ РАЙОНІ"}},
                             typedInCapitals(ukrainianNames()),
                             {
                                 typedRow("Ідентифікаційний номер", "1234567890", kNumber),
                                 dateRow("Дата внесення до реєстру", "01.06.1999", kEntry, "01 червня 1999"),
                                 dateRow("Дата видачі", "15.03.2012", kDelivery, "15 березня 2012"),
                                 typedRow("Номер N", "123456", kServiceNumber1, "N 123456"),
                                 typedRow("Номер G", "1234567", kServiceNumber2, "G 1234567"),
                             }});
}

} // namespace card_editor_tables
} // namespace

namespace edittest {

// The array is created on the first call and lives until the program ends, so the returned span
// can be kept, and test files may call this while registering their suites.
std::span<const CardEditorTable> cardEditorTables() {
    using namespace card_editor_tables;
    // The names become part of the test names, so they must be unique and made of letters, digits
    // or underscores. Type codes select the editor and must agree with its rows. Empty braces take
    // the default options; only the Ukrainian pension certificate sets a language.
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
