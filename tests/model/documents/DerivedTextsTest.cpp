/*
 * Checks the texts that documents derive from their raw fields: masked numbers, serials split or
 * joined with numbers, category lists and short expiry dates. Tables of cases set one or two
 * fields on a fresh document and compare the text shown, with missing, short and overlong values
 * among them. The last tests look at the stored dictionary instead, to show which empty parts are
 * left out and which fields are written regardless.
 */
#include "DocumentsTestSupport.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DDocumentUtility.h"
#include "model/documents/DRuBirthSertificate.h"
#include "model/documents/DRuDiploma.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "model/documents/DRuForeignPassport.h"
#include "model/documents/DRuInnSertificate.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"
#include "model/documents/DRuMilitaryID.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DRuPensionInsuranceSertificate.h"
#include "model/documents/DRuVehicleSertificate.h"
#include "model/documents/DUkIdentificationNumberReference.h"
#include "model/documents/DUkPensionInsuranceCertificate.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace model {
namespace {

using testing::gmtDay;
using Text = std::optional<std::string>;

// Pairs a raw value with its masked text. A missing value must show as an empty string, so `shown`
// is not optional.
struct MaskCase {
    Text value;
    std::string shown;
};

// Up to 16 digits are shown in groups of four. From 17 on the number splits into nine digits and
// up to ten more, so a 20 digit number loses its last digit. Blanks are not counted: "4276 3800
// 1234 5678 9" has 17 digits and takes the longer mask.
TEST(DerivedTextsTest, CardNumbersTakeTheMaskOfTheirLength) {
    const MaskCase cases[] = {
        {"4276380012345678", "4276 3800 1234 5678"},
        {"42763800123456789", "427638001 23456789"},
        {"4276380012345678901", "427638001 2345678901"},
        {"42763800123456789012", "427638001 2345678901"},
        {"4276", "4276"},
        {"42763", "4276 3"},
        // Stored with the group blanks: shown the same as without them.
        {"4276 3800 1234 5678", "4276 3800 1234 5678"},
        {"427638001 23456789", "427638001 23456789"},
        {"4276 3800 1234 5678 9", "427638001 23456789"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        DBankCard card;
        card.setNumber(c.value);
        EXPECT_EQ(card.numberWithMask(), c.shown) << c.value.value_or("nil");
    }
    // The mask depends on the length alone and changes between 16 and 17. The longer one always
    // has 19 places, even when fewer digits are there to fill them.
    EXPECT_EQ(DBankCard::maskForRawNumber("1234567890123456"), "nnnn nnnn nnnn nnnn");
    EXPECT_EQ(DBankCard::maskForRawNumber("12345678901234567"), "nnnnnnnnn nnnnnnnnnn");

    // A missing pin and an empty one must both give no text, not a label with nothing after it.
    for (const Text& pin : {Text(), Text("")}) {
        DBankCard card;
        card.setPin(pin);
        EXPECT_EQ(card.pinWithLabel(), "");
    }
}

TEST(DerivedTextsTest, PassportCodesAndSerialParts) {
    // The dash is written when a digit follows it: "770" stays as it is, while "7700" becomes
    // "770-0".
    const MaskCase codes[] = {{"770001", "770-001"}, {"770", "770"}, {"7700", "770-0"}, {std::nullopt, ""}};
    for (const auto& c : codes) {
        DRuPassport passport;
        passport.setCode(c.value);
        EXPECT_EQ(passport.codeWithMask(), c.shown);
    }

    struct SerialCase {
        Text serial;
        Text part1;
        Text part2;
    };
    // The parts are characters one and two, then three and four, and anything beyond is dropped.
    // They are counted as characters, not bytes: "АБВГД" gives "АБ" and "ВГ". A missing serial
    // gives missing parts, while an empty one gives empty parts.
    const SerialCase serials[] = {
        {"4509", "45", "09"},
        {"45", "45", ""},
        {"450", "45", "0"},
        {"", "", ""},
        {std::nullopt, std::nullopt, std::nullopt},
        {"АБВГД", "АБ", "ВГ"},
    };
    for (const auto& c : serials) {
        DRuPassport passport;
        passport.setSerial(c.serial);
        EXPECT_EQ(passport.serialPart1(), c.part1) << c.serial.value_or("nil");
        EXPECT_EQ(passport.serialPart2(), c.part2) << c.serial.value_or("nil");
    }

    DRuForeignPassport foreign;
    // The foreign passport number is split after its second digit.
    foreign.setNumber("123456789");
    EXPECT_EQ(foreign.numberWithMask(), "12 3456789");
}

// Both formats put their separator before the number even without a serial, hence the leading
// blank in " 123" and " №123". An empty number counts as missing and adds no separator. With
// neither part the plain format gives no value, while the certificate format gives an empty
// string.
TEST(DerivedTextsTest, SerialAndNumberFormats) {
    struct Case {
        Text serial;
        Text number;
        Text plain;
        std::string certificate;
    };
    const Case cases[] = {
        {std::nullopt, "123", " 123", " №123"},
        {"АБ", std::nullopt, "АБ", "АБ"},
        {"АБ", "", "АБ", "АБ"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {"II-МЮ", "123456", "II-МЮ 123456", "II-МЮ №123456"},
        {"АА", "1234567", "АА 1234567", "АА №1234567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DDocumentUtility::defaultFormatSerial(c.serial, c.number), c.plain);
        EXPECT_EQ(DDocumentUtility::birthAndMarriageCertificatesFormatSerial(c.serial, c.number),
                  c.certificate);

        // The documents must agree with the shared formats: the military ID and the diploma use
        // the plain one, the birth certificate the one with the number sign.
        DRuMilitaryID id;
        id.setSerial(c.serial);
        id.setNumber(c.number);
        EXPECT_EQ(id.serialAndNumber(), c.plain);
        DRuDiploma diploma;
        diploma.setSerial(c.serial);
        diploma.setNumber(c.number);
        EXPECT_EQ(diploma.serialAndNumber(), c.plain);
        DRuBirthSertificate birth;
        birth.setSerial(c.serial);
        birth.setNumber(c.number);
        EXPECT_EQ(birth.serialAndNumber(), c.certificate);
    }
}

TEST(DerivedTextsTest, VehicleAndLicenceSerials) {
    // Two digits, two letters and six digits are shown, so the seventh digit of "77УХ1234567" is
    // cut. A short value stops where its characters end: "77У" becomes "77 У" with no trailing
    // blank.
    const MaskCase vehicle[] = {
        {"77УХ123456", "77 УХ 123456"}, {"77УХ1234567", "77 УХ 123456"}, {"77У", "77 У"}, {std::nullopt, ""}};
    for (const auto& c : vehicle) {
        DRuVehicleSertificate certificate;
        certificate.setSerialAndNumber(c.value);
        EXPECT_EQ(certificate.serialAndNumberWithMask(), c.shown) << c.value.value_or("nil");
    }

    // Two groups of two are shown, so "770123" loses its last two digits.
    const MaskCase licence[] = {{"7701", "77 01"}, {"77", "77"}, {"770123", "77 01"}, {std::nullopt, ""}};
    for (const auto& c : licence) {
        DRuDrivingLicenseNew driving;
        driving.setSerial(c.value);
        EXPECT_EQ(driving.serialWithMask(), c.shown) << c.value.value_or("nil");
    }
}

TEST(DerivedTextsTest, LicenceCategoriesJoinTheirNames) {
    // Builds a category with just its type set, looked up by code.
    const auto entry = [](long long code) {
        DRuDLNCategory category;
        category.setType(DRuDLNCategoryType::objectForCode(code));
        return category;
    };
    DRuDrivingLicenseNew licence;
    EXPECT_EQ(licence.categoriesNamesWithDelimiter(", "), "");
    // The names come in the order of the list, not of the codes: 1, 13 and 7 give "B, C1E,
    // Трамвай". Code 16 has no name and must leave no empty place between two delimiters.
    licence.setCategories(std::vector<DRuDLNCategory>{entry(1), entry(16), entry(13), entry(7)});
    EXPECT_EQ(licence.categoriesNamesWithDelimiter(", "), "B, C1E, Трамвай") << "the unknown type is skipped";
    EXPECT_EQ(licence.categories()->size(), 4u) << "and still kept";
    // A null type is skipped in the same way, so the delimiter stands once between "A" and "T".
    EXPECT_EQ(
        DRuDrivingLicenseNew::categoriesNamesWithTypes(
            {DRuDLNCategoryType::objectForCode(0), nullptr, DRuDLNCategoryType::objectForCode(15)}, " / "),
        "A / T");
    EXPECT_EQ(DRuDrivingLicenseNew::categoriesNames({entry(8)}, ", "), "Троллейбус");
}

// The month must be taken in GMT. One second before 1 January 2000 is still December 1999 there
// and shows "12/99"; a local zone ahead of GMT would show the next month and year.
TEST(DerivedTextsTest, PolicyExpiryDatesAreReadInGmt) {
    struct Case {
        std::optional<core::Date> expiration;
        std::string shown;
    };
    const Case cases[] = {
        {gmtDay(31, 3, 2025), "03/25"},
        {gmtDay(1, 12, 1999), "12/99"},
        {gmtDay(1, 1, 2000).addingSeconds(-1), "12/99"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        DRuMedicalInsurancePolicyCard policy;
        DDates dates;
        dates.setExpiration(c.expiration);
        policy.setDates(dates);
        EXPECT_EQ(policy.expirationShort(), c.shown);
    }
    // This policy has no dates object, unlike the last row above, where the object is there but
    // its expiration is missing.
    EXPECT_EQ(DRuMedicalInsurancePolicyCard{}.expirationShort(), "") << "no dates at all";

    DRuMedicalInsurancePolicyCard policy;
    policy.setNumber("1234567890123456");
    policy.setLetterHeadNumber("12345678901");
    // The policy number is shown in four groups of four, the letterhead number in groups of two,
    // two and seven.
    EXPECT_EQ(policy.numberWithMask(), "1234 5678 9012 3456");
    EXPECT_EQ(policy.letterHeadNumberWithMask(), "12 34 5678901");
}

// The full number is shown as three, three, three and two digits, and the parts use the same cuts.
// For "1234567" the third part is "7" and the fourth is empty, and the mask stops after "7". A
// missing number gives four missing parts.
TEST(DerivedTextsTest, PensionAndTaxpayerNumbers) {
    struct Case {
        Text number;
        std::string shown;
        std::vector<Text> parts;
    };
    const Case cases[] = {
        {"11223344595", "112-233-445 95", {"112", "233", "445", "95"}},
        {"1234567", "123-456-7", {"123", "456", "7", ""}},
        {"123", "123", {"123", "", "", ""}},
        {std::nullopt, "", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        DRuPensionInsuranceSertificate certificate;
        certificate.setNumber(c.number);
        EXPECT_EQ(certificate.numberWithMask(), c.shown);
        EXPECT_EQ((std::vector<Text>{certificate.numberPart1(), certificate.numberPart2(),
                                     certificate.numberPart3(), certificate.numberPart4()}),
                  c.parts);
    }

    // A blank goes between every two digits, for the 12 digit and the 10 digit number alike, and
    // none follows the last.
    const MaskCase inns[] = {{"500100732259", "5 0 0 1 0 0 7 3 2 2 5 9"},
                             {"5001007322", "5 0 0 1 0 0 7 3 2 2"},
                             {std::nullopt, ""}};
    for (const auto& c : inns) {
        DRuInnSertificate certificate;
        certificate.setInn(c.value);
        EXPECT_EQ(certificate.innWithMask(), c.shown);
    }
}

// The letters N and G belong to the display: each is added when its own number is there, so a
// service with just the first number shows nothing for the second.
TEST(DerivedTextsTest, UkrainianServiceNumbersShowTheirLetters) {
    DUkIdentificationNumberReference reference;
    EXPECT_EQ(reference.numberNWithMask(), "");
    EXPECT_EQ(reference.numberGWithMask(), "");
    DUkDocumentService service;
    service.setNumber1("123456");
    reference.setService(service);
    EXPECT_EQ(reference.numberNWithMask(), "N 123456");
    EXPECT_EQ(reference.numberGWithMask(), "");
    service.setNumber2("1234567");
    reference.setService(service);
    EXPECT_EQ(reference.numberGWithMask(), "G 1234567");

    // Stored without their letters, and a service with one number is still stored.
    DUkPensionInsuranceCertificate certificate;
    DUkDocumentService onlySecond;
    onlySecond.setNumber2("7654321");
    certificate.setService(onlySecond);
    certificate.setCertificateNumber("АА 1");
    // The second number is stored without its "G", and the missing first number leaves no key. The
    // type code is written along with the fields.
    EXPECT_EQ(
        certificate.fieldsDictionary(),
        testing::Json({{"type", 202}, {"service", {{"number2", "7654321"}}}, {"certificateNumber", "АА 1"}}));
    // A service with no numbers would store an empty object, so its key is left out.
    certificate.setService(DUkDocumentService{});
    EXPECT_FALSE(certificate.fieldsDictionary().contains("service"));
}

// The flag is stored as false even on a diploma where nothing was set, while its text stays empty
// until it is true.
TEST(DerivedTextsTest, YesNoFieldsAreAlwaysStored) {
    DRuDiploma diploma;
    EXPECT_EQ(diploma.cumLaudeAsString(), "");
    EXPECT_EQ(diploma.fieldsDictionary(), testing::Json({{"type", 113}, {"cumLaude", false}}));
    diploma.setCumLaude(true);
    EXPECT_EQ(diploma.cumLaudeAsString(), "С отличием");
    EXPECT_EQ(diploma.fieldsDictionary()["cumLaude"], true);

    DRuDDegree degree;
    degree.setKind(DRuDKind::objectForCode(1));
    diploma.setDegree(degree);
    EXPECT_EQ(diploma.fieldsDictionary()["degree"], testing::Json({{"code", 1}}));
    // A degree with no kind has nothing to store, so the "degree" key goes away instead of holding
    // an empty object.
    diploma.setDegree(DRuDDegree{});
    EXPECT_FALSE(diploma.fieldsDictionary().contains("degree"));

    DRuDrivingLicenseNew licence;
    // An empty list leaves no key, but a list with one empty category keeps the key and stores an
    // empty array. The choice depends on the length of the list before its empty entries are
    // dropped.
    licence.setCategories(std::vector<DRuDLNCategory>{});
    EXPECT_FALSE(licence.fieldsDictionary().contains("categories"));
    licence.setCategories(std::vector<DRuDLNCategory>{DRuDLNCategory{}});
    EXPECT_EQ(licence.fieldsDictionary()["categories"], testing::Json::array())
        << "empty entries are dropped";
}

} // namespace
} // namespace model
