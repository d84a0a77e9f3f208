/*
 * Builds sample documents, passes them to the static value functions of the four Ukrainian
 * templates and compares the texts they return, slot by slot, without drawing anything. The
 * functions give a map from slot name to optional text, and valueOf reads one entry from it. The
 * tests for filled documents also check the names in the map against the page tables, which ties
 * the computed values to what can be drawn. For the back of the licence, page2Rows gives a list of
 * entries instead, one for each category.
 */
#include "model/documents/DRuDLNCategory.h"
#include "model/documents/DRuDLNCategoryType.h"
#include "model/documents/DUkDrivingLicense.h"
#include "model/documents/DUkIdentificationNumberReference.h"
#include "model/documents/DUkPassport.h"
#include "model/documents/DUkPensionInsuranceCertificate.h"
#include "templates/core/UkDrivingLicenseTemplate.h"
#include "templates/core/UkIdentificationNumberReferenceTemplate.h"
#include "templates/core/UkPassportTemplate.h"
#include "templates/core/UkPensionInsuranceCertificateTemplate.h"
#include "templates/pages/UkDrivingLicensePages.h"
#include "templates/pages/UkPageDrawing.h"
#include "templates/pages/UkIdentificationNumberReferencePages.h"
#include "templates/pages/UkPassportPages.h"
#include "templates/pages/UkPensionInsuranceCertificatePages.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

// What the Ukrainian pages print of a document: case, date forms with Ukrainian month names,
// masks and split dates, by the slot names of their tables.
namespace {

using templates::UkPageDrawing;
using Values = UkPageDrawing::Values;

// Turns a calendar day into seconds since 1970 at midnight GMT. Days before 1970 come out
// negative: 1 January 1960 is day -3653, or -315619200 seconds. Since the time is exactly
// midnight, a formatter working in a zone west of Greenwich would print the day before, so the
// expected dates also pin the time zone.
core::Date gmtDay(int day, unsigned month, int year) {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / std::chrono::month{month} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return core::Date(static_cast<double>(days.time_since_epoch().count()) * 86400.0);
}

// A name that is not in the map and a name without text both give nullopt, so a test cannot tell
// them apart through this function. An empty string stays distinct from both.
std::optional<std::string> valueOf(const Values& values, std::string_view name) {
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : found->second;
}

// Every value a page computes names slots of its table, so nothing computed goes undrawn.
void expectNamesSlotsOf(const Values& values, const templates::pages::PageTable& table) {
    // The check runs in one direction only: a slot of the table for which no value was computed
    // passes unnoticed.
    for (const auto& [name, text] : values)
        EXPECT_FALSE(table.slotsOf(name).empty()) << name << " has no slot on " << table.name;
}

// Names are in mixed case so that upper-casing shows in the result, and the Latin forms cover only
// last and first name. Each call makes a new person, so a test may change its own without touching
// another's.
std::shared_ptr<model::DPerson> holder() {
    auto person = std::make_shared<model::DPerson>();
    person->setLastName("Шевченко");
    person->setFirstName("Олександра");
    person->setMiddleName("Володимирівна");
    person->setLastNameEn("Shevchenko");
    person->setFirstNameEn("Oleksandra");
    person->setBirthDate(gmtDay(24, 8, 1991));
    person->setBirthPlace("м. Бориспіль");
    return person;
}

// One passport feeds all three pages, and the same date type appears in several forms. The birth
// date is written out in one slot, while 3 October 2008 is split into "03", "жовтня" and "2008",
// with the day padded to two digits and the month in the genitive.
TEST(UkPassportPageValues, UpperCasesTheSerialAndNamesMonthsInUkrainian) {
    model::DUkPassport passport;
    passport.setSerial("кв");
    passport.setNumber("123456");
    passport.setPerson(holder());
    passport.setDeliveredBy("Шевченківським РВ");
    model::DDates issue;
    issue.setDelivery(gmtDay(15, 9, 2007));
    passport.setDates(issue);
    model::DRuPRegistration registration;
    registration.setDate(gmtDay(3, 10, 2008));
    registration.setDepartment("Бориспільський РВ");
    model::DRuPResidence residence;
    residence.setPoint("м. Бориспіль");
    residence.setApartment("145");
    registration.setResidence(residence);
    passport.setRegistration(registration);

    namespace table = templates::pages::uk_passport;
    const auto page1 = templates::UkPassportTemplate::page1Values(passport);
    const auto page2 = templates::UkPassportTemplate::page2Values(passport);
    const auto page3 = templates::UkPassportTemplate::page3Values(passport);
    expectNamesSlotsOf(page1, table::kPage1Phone);
    expectNamesSlotsOf(page2, table::kPage2Phone);
    expectNamesSlotsOf(page3, table::kPage3Phone);

    // The cases refer to the three maps above instead of copying them, so the maps must be named
    // variables that outlive the table.
    const struct {
        const Values& page;
        const char* slot;
        const char* expected;
    } cases[] = {
        {page1, "serialAndNumber", "КВ 123456"},
        {page1, "person.lastName", "Шевченко"},
        {page1, "person.birthDate", "24 серпня 1991 року"},
        {page2, "person.birthDate", "24 серпня 1991 року"},
        {page2, "deliveredBy", "Шевченківським РВ"},
        {page2, "dates.delivery.day", "15"},
        // The month and year of issue start with a capital, the rest stays lower case.
        {page2, "dates.delivery.monthAndYear", "Вересня 2007 р."},
        {page3, "registration.department", "Бориспільський РВ"},
        {page3, "registration.residence.point", "м. Бориспіль"},
        {page3, "registration.residence.apartment", "145"},
        {page3, "registration.date.day", "03"},
        {page3, "registration.date.month", "жовтня"},
        {page3, "registration.date.year", "2008"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(c.page, c.slot), std::optional<std::string>(c.expected)) << c.slot;
    // The residence was given a point and an apartment but no street; the missing part stays
    // without text and does not borrow from its neighbours.
    EXPECT_EQ(valueOf(page3, "registration.residence.street"), std::nullopt);
}

// Both nullopt and an empty string count as printing nothing, since some slots are computed even
// for an empty document. The failure message may dereference the text because it is built only
// when the check fails, and then the text is set.
TEST(UkPassportPageValues, AnEmptyPassportPrintsNothing) {
    const model::DUkPassport passport;
    for (const auto& values : {templates::UkPassportTemplate::page1Values(passport),
                               templates::UkPassportTemplate::page2Values(passport),
                               templates::UkPassportTemplate::page3Values(passport)})
        for (const auto& [name, text] : values)
            EXPECT_TRUE(!text || text->empty()) << name << ": " << *text;
}

// The number is set but empty, which is not the same as unset. The space belongs between two parts
// that both have text, so the result is "ВК" without a trailing space.
TEST(UkPassportPageValues, AnEmptyNumberLeavesTheSerialAlone) {
    model::DUkPassport passport;
    passport.setSerial("вк");
    passport.setNumber("");
    EXPECT_EQ(valueOf(templates::UkPassportTemplate::page1Values(passport), "serialAndNumber"), "ВК");
}

// Only the place is upper-cased: the "р." after the date stays small in "12.03.1955р. М. ЛЬВІВ".
// If either part is missing, the space between them goes too.
TEST(UkPensionPageValues, BirthLineJoinsDateAndUpperCasedPlace) {
    const struct {
        const char* what;
        std::optional<core::Date> birthDate;
        std::optional<std::string> birthPlace;
        std::string expected;
    } cases[] = {
        {"both", gmtDay(12, 3, 1955), "м. Львів", "12.03.1955р. М. ЛЬВІВ"},
        {"place only", std::nullopt, "м. Львів", "М. ЛЬВІВ"},
        {"date only", gmtDay(1, 1, 1960), std::nullopt, "01.01.1960р."},
    };
    for (const auto& c : cases) {
        model::DUkPensionInsuranceCertificate certificate;
        auto person = std::make_shared<model::DPerson>();
        person->setBirthDate(c.birthDate);
        person->setBirthPlace(c.birthPlace);
        certificate.setPerson(person);
        EXPECT_EQ(valueOf(templates::UkPensionInsuranceCertificateTemplate::pageValues(certificate),
                          "person.birthDateAndPlace"),
                  c.expected)
            << c.what;
    }
}

TEST(UkPensionPageValues, SerialUpperCasedAndOnlyTheFirstServiceNumber) {
    model::DUkPensionInsuranceCertificate certificate;
    certificate.setSerial("аб");
    certificate.setCertificateNumber("1234567890");
    model::DUkDocumentService service;
    service.setNumber1("3456");
    service.setNumber2("0987");
    certificate.setService(service);
    const auto values = templates::UkPensionInsuranceCertificateTemplate::pageValues(certificate);
    expectNamesSlotsOf(values, templates::pages::uk_pension_insurance_certificate::kPhone);
    EXPECT_EQ(valueOf(values, "serial"), "АБ");
    EXPECT_EQ(valueOf(values, "certificateNumber"), "1234567890");
    EXPECT_EQ(valueOf(values, "service.number1"), "3456");
    // The second service number must not turn up under any slot name, so every value is searched
    // rather than one expected slot.
    for (const auto& [name, text] : values)
        EXPECT_NE(text, std::optional<std::string>("0987")) << name;

    // The same certificate is used again without its service, to show that the slot loses its text
    // along with it.
    certificate.setService(std::nullopt);
    EXPECT_EQ(
        valueOf(templates::UkPensionInsuranceCertificateTemplate::pageValues(certificate), "service.number1"),
        std::nullopt);
}

// Entry on 5 November tells the order of day and month apart: month first would print 11/05/1998.
// The texts for issuer and names are upper-cased, and the masked number puts "N " before the
// service number. With no first name, the joined name line starts directly with the middle name
// and has no leading space.
TEST(UkReferencePageValues, SlashedDatesMasksAndUpperCase) {
    model::DUkIdentificationNumberReference reference;
    reference.setDeliveredBy("ДПІ у Шевченківському районі");
    reference.setNumber("3456789012");
    model::DDates issue;
    issue.setEntry(gmtDay(5, 11, 1998));
    issue.setDelivery(gmtDay(12, 11, 1998));
    reference.setDates(issue);
    auto person = std::make_shared<model::DPerson>();
    person->setLastName("Шевченко");
    person->setMiddleName("Володимирівна");
    reference.setPerson(person);
    model::DUkDocumentService service;
    service.setNumber1("123456");
    reference.setService(service);

    const auto values = templates::UkIdentificationNumberReferenceTemplate::pageValues(reference);
    expectNamesSlotsOf(values, templates::pages::uk_identification_number_reference::kPhone);
    const struct {
        const char* slot;
        std::optional<std::string> expected;
    } cases[] = {
        {"deliveredBy", "ДПІ У ШЕВЧЕНКІВСЬКОМУ РАЙОНІ"},
        {"person.lastName", "ШЕВЧЕНКО"},
        // Only a middle name: the name line holds it alone.
        {"person.firstAndMiddleNameRu", "ВОЛОДИМИРІВНА"},
        {"number", "3456789012"},
        {"dates.entry", "05/11/1998"},
        {"dates.delivery", "12/11/1998"},
        {"numberNWithMask", "N 123456"},
        // Never entered: an empty slot.
        {"numberGWithMask", ""},
    };
    // Comparing optionals keeps an empty text and a missing one apart: numberGWithMask must be
    // present and empty, so nullopt would fail here.
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(values, c.slot), c.expected) << c.slot;
}

// The codes are given as 9, 1, 7 and come out as "A1 B Трамвай", so the front follows the order of
// the document. Sorting by code would put B first and A1 last.
TEST(UkLicencePageValues, FrontUpperCasesNamesAndListsEveryCategory) {
    model::DUkDrivingLicense licence;
    licence.setSerial("вхс");
    licence.setNumber("123456");
    licence.setPerson(holder());
    std::vector<model::DRuDLNCategory> categories(3);
    categories[0].setType(model::DRuDLNCategoryType::objectForCode(9));
    categories[1].setType(model::DRuDLNCategoryType::objectForCode(1));
    categories[2].setType(model::DRuDLNCategoryType::objectForCode(7));
    licence.setCategories(categories);

    const auto values = templates::UkDrivingLicenseTemplate::page1Values(licence);
    expectNamesSlotsOf(values, templates::pages::uk_driving_license::kPage1Phone);
    EXPECT_EQ(valueOf(values, "serialAndNumber"), "ВХС 123456");
    EXPECT_EQ(valueOf(values, "person.lastName"), "ШЕВЧЕНКО");
    EXPECT_EQ(valueOf(values, "person.lastNameEn"), "SHEVCHENKO");
    EXPECT_EQ(valueOf(values, "person.middleName"), "ВОЛОДИМИРІВНА");
    EXPECT_EQ(valueOf(values, "person.birthDate"), "24.08.1991");
    // The tram has no row on the back but is named on the front.
    EXPECT_EQ(valueOf(values, "categories"), "A1 B Трамвай");
}

// page2Rows filters nothing: it gives one entry per category, in document order, and leaves it to
// the drawing to skip types without a row. The order matters there, since a later entry of the
// same type is drawn over an earlier one.
TEST(UkLicencePageValues, BackEntriesKeepOrderAndUnknownTypes) {
    model::DUkDrivingLicense licence;
    std::vector<model::DRuDLNCategory> categories(3);
    categories[0].setType(model::DRuDLNCategoryType::objectForCode(1));
    model::DDates dates;
    dates.setDelivery(gmtDay(20, 5, 2010));
    dates.setExpiration(gmtDay(20, 5, 2040));
    categories[0].setDates(dates);
    categories[0].setNotes("78");
    // A type this version does not know, and one without dates.
    categories[2].setType(model::DRuDLNCategoryType::objectForCode(15));
    licence.setCategories(categories);
    licence.setRestrictions("01.01");

    const auto entries = templates::UkDrivingLicenseTemplate::page2Rows(licence);
    // Stops the test here if the count is wrong, because the checks below index all three entries.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].typeCode, 1);
    EXPECT_EQ(valueOf(entries[0].cells, "category.dates.delivery"), "20.05.2010");
    EXPECT_EQ(valueOf(entries[0].cells, "category.dates.expiration"), "20.05.2040");
    EXPECT_EQ(valueOf(entries[0].cells, "category.notes"), "78");
    // The second category was left as constructed, so it has no type, yet it keeps its place
    // between the other two with an unset code.
    EXPECT_EQ(entries[1].typeCode, std::nullopt);
    EXPECT_EQ(entries[2].typeCode, 15);
    // Without dates on the category, the cell has no text rather than a made-up date.
    EXPECT_EQ(valueOf(entries[2].cells, "category.dates.delivery"), std::nullopt);
    EXPECT_EQ(valueOf(templates::UkDrivingLicenseTemplate::page2Values(licence), "restrictions"), "01.01");
    EXPECT_TRUE(templates::UkDrivingLicenseTemplate::page2Rows(model::DUkDrivingLicense()).empty());
}

} // namespace
