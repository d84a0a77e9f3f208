/*
 * Pins the fixed value lists that documents refer to by code: their order, names, captions and
 * image names, and the lookups by code or name. Most of these lists are compared with literal
 * values, while countries are loaded from a resource file and checked for sorting, unique codes
 * and damaged input. A global environment sets the resource directory before the tests run, which
 * the country list depends on.
 */
#include "DocumentsTestSupport.h"
#include "model/documents/DBCColor.h"
#include "model/documents/DBCPaymentSystem.h"
#include "model/documents/DCountry.h"
#include "model/documents/DRuDKind.h"
#include "model/documents/DRuDLNCategoryType.h"
#include "model/documents/DRuMilitaryIDEnums.h"
#include "model/documents/DRuVSCategory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace model {
namespace {

using testing::testDataPath;

// Runs during static initialisation, so the environment is registered before the tests start.
// gtest takes ownership of the pointer, so it must not be deleted; the variable exists only to
// make the call happen.
[[maybe_unused]] auto* const kResources =
    ::testing::AddGlobalTestEnvironment(new testing::SourceResourcesEnvironment);

// Codes come in the order of allObjects(), so comparisons pin the display order and not just the
// set of values.
template <class E> std::vector<int> codesOf() {
    std::vector<int> codes;
    for (const auto& value : E::allObjects())
        codes.push_back(value->code());
    return codes;
}

template <class E> std::vector<std::string> namesOf() {
    std::vector<std::string> names;
    for (const auto& value : E::allObjects())
        names.push_back(value->name());
    return names;
}

TEST(EnumerationsTest, ValuesInDisplayOrder) {
    // Code 0 stands tenth, between 9 and 10, so a position in the list is not a code: index 9
    // holds code 0.
    EXPECT_EQ(codesOf<DBCColor>(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12}));
    EXPECT_EQ(DBCColor::objectForCode(0)->name(), "Темно-зеленый");
    EXPECT_EQ(DBCColor::allObjects()[9], DBCColor::objectForCode(0));

    EXPECT_EQ(codesOf<DBCPaymentSystem>(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(DBCPaymentSystem::objectForCode(9)->name(), "ПРО100");

    EXPECT_EQ(codesOf<DRuDKind>(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(DRuDKind::objectForCode(0)->name(), "Диплом специалиста");

    EXPECT_EQ(namesOf<DRuMISuitability>(), (std::vector<std::string>{"А", "Б", "В", "Г", "Д"}));
    EXPECT_NE(DRuMISuitability::objectForCode(0)->name(), "A") << "Cyrillic, not Latin";
    EXPECT_EQ(namesOf<DRuMIReserveCategory>(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(codesOf<DRuMIReserveCategory>(), (std::vector<int>{0, 1}));
    EXPECT_EQ(namesOf<DRuMIReserveGroup>(), (std::vector<std::string>{"РА", "ВМФ"}));

    EXPECT_EQ(namesOf<DRuVSCategory>(), (std::vector<std::string>{"A", "B", "C", "D", "Прицеп"}));
    EXPECT_EQ(DRuDLNCategoryType::allObjects().size(), 16u);
    EXPECT_EQ(codesOf<DRuDLNCategoryType>().back(), 15);
    EXPECT_EQ(DRuDLNCategoryType::objectForCode(7)->name(), "Трамвай");
    EXPECT_EQ(DRuDLNCategoryType::objectForCode(8)->name(), "Троллейбус");
    EXPECT_EQ(DRuDLNCategoryType::objectForCode(13)->name(), "C1E");
    // The sixteen codes end at 15, and a code past the end gives null, not an error.
    EXPECT_EQ(DRuDLNCategoryType::objectForCode(16), nullptr);
}

TEST(EnumerationsTest, DiplomaCaptionsByKind) {
    struct Case {
        int code;
        const char* qualification;
        const char* discipline;
    };
    const Case cases[] = {
        {0, "Квалификация", "По специальности"},
        {1, "Степень Бакалавра", "По направлению"},
        {2, "Степень Магистра", "По направлению"},
        {3, "", ""},
    };
    for (const auto& c : cases) {
        // Built directly with an arbitrary name, which shows that the captions depend on the code
        // alone. Code 3 is outside the list and gives empty captions.
        const DRuDKind kind(c.code, "any");
        EXPECT_EQ(kind.qualificationTitle(), c.qualification) << c.code;
        EXPECT_EQ(kind.disciplineTitle(), c.discipline) << c.code;
    }
}

TEST(EnumerationsTest, CardImagesByCode) {
    EXPECT_EQ(DBCColor::objectForCode(0)->colorPickerImageName(), "colorPickerDarkGreen");
    EXPECT_EQ(DBCColor::objectForCode(12)->colorPickerImageName(), "colorPickerBlack");
    // 13 and -1 lie just outside the colour codes 0 to 12, so both ends of the range are covered.
    EXPECT_EQ(DBCColor(13, "none").colorPickerImageName(), std::nullopt);
    EXPECT_EQ(DBCColor(-1, "none").colorPickerImageName(), std::nullopt);
    EXPECT_EQ(DBCPaymentSystem::objectForCode(2)->iconImageName(), "bankCardVisaIcon");
    EXPECT_EQ(DBCPaymentSystem::objectForCode(8)->colorPickerImageName(), "paymentSystemPickerJcb");
    EXPECT_EQ(DBCPaymentSystem(10, "none").iconImageName(), std::nullopt);
    // With no image name there is no image either: the result is null.
    EXPECT_EQ(DBCPaymentSystem(10, "none").iconImage(), nullptr);
    EXPECT_EQ(DBCColor(13, "none").colorPickerImage(), nullptr);
}

TEST(EnumerationsTest, CountriesFromTheBundle) {
    const auto& countries = DCountry::allObjects();
    ASSERT_GT(countries.size(), 200u);
    const auto russia = DCountry::objectForName("Российская Федерация");
    ASSERT_NE(russia, nullptr);
    EXPECT_EQ(russia->code(), 643);
    EXPECT_EQ(russia->enName(), "Russian Federation");
    // Lookup by name is exact, so a difference in case alone finds nothing, although sorting
    // ignores case.
    EXPECT_EQ(DCountry::objectForName("российская федерация"), nullptr);
    EXPECT_EQ(DCountry::objectForCode(804)->name(), "Украина");

    // A copy is a separate object that equals its source, and equal objects must have equal
    // hashes.
    const auto copy = russia->typedCopy();
    EXPECT_NE(copy.get(), russia.get());
    EXPECT_EQ(*copy, *russia);
    EXPECT_EQ(copy->hash(), russia->hash());
    EXPECT_EQ(copy->enName(), "Russian Federation");

    // Codes are unique and every country has both names.
    std::vector<int> codes;
    for (const auto& country : countries) {
        EXPECT_FALSE(country->name().empty()) << country->code();
        EXPECT_FALSE(country->enName().empty()) << country->code();
        codes.push_back(country->code());
    }
    // Sorting brings equal codes together, so adjacent_find reaching the end proves there is no
    // duplicate.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
}

TEST(EnumerationsTest, CountryListIsSortedWithoutRegardToCase) {
    const auto countries = DCountry::countriesWithContentsOfFile(testDataPath("countries-mixed-case.json"));
    std::vector<std::string> names;
    for (const auto& country : countries)
        names.push_back(country->name());
    // By code point the capital Б would come before the small б and Ё before А. Here "бельгия"
    // precedes "Болгария" because е comes before о, and "Ёмкая" stands between Б and Я.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Австрия", "бельгия", "Болгария", "Ёмкая", "Яблочная"}));
    EXPECT_EQ(countries[0]->code(), 5) << "no \"ru\" gives an empty name";
    EXPECT_EQ(countries[2]->code(), 0) << "no \"code\" gives code 0";
}

TEST(EnumerationsTest, DamagedCountryListsGiveNoCountries) {
    // A missing file, text that is not JSON and JSON whose top level is an object all end in an
    // empty list, not an exception.
    for (const char* name : {"missing.json", "countries-not-json.json", "countries-object.json"})
        EXPECT_TRUE(DCountry::countriesWithContentsOfFile(testDataPath(name)).empty()) << name;
}

} // namespace
} // namespace model
