/*
 * Pins down how a legacy document's dates move to midnight GMT, how driving licence flags follow
 * from the marked category text, and which kinds of attributes each entity has. The date tests
 * first give single instants to Document::repairedDate and then repair whole documents with
 * fixDatesInVer1_1. The result depends on the device time zone, so a scoped zone object has to be
 * alive while a repair runs. The table test also checks the list of repaired dates that belongs to
 * each entity.
 */
#include "legacy/core/Document.h"
#include "platform/core/Locale.h"

#include <gtest/gtest.h>

namespace {

using legacy::Document;
using legacy::LegacyEntities;

constexpr double kDay = 86400.0;
// 1 March 2020, 00:00 GMT.
constexpr double kMarch1 = 1583020800.0;

// With Moscow at GMT+3, 20:30 GMT on 1 March shows 23:30 and stays on 1 March, while 21:30 GMT
// shows 00:30 on 2 March and moves there. In New York 02:00 GMT still shows 29 February. The
// Vladivostok row lies before 1970: its day must be found by rounding down, since cutting a
// negative number towards zero would land on day -399 instead of -400.
TEST(DocumentDateRepairTest, MovesToMidnightGmtOfTheDayShownOnTheDevice) {
    struct Case {
        const char* zone;
        double stored;
        std::optional<double> repaired;
    };
    const Case cases[] = {
        // 21:00 GMT on a device three hours east shows the next day.
        {"Europe/Moscow", kMarch1 - 3 * 3600, kMarch1},
        {"Europe/Moscow", kMarch1 + 20.5 * 3600, kMarch1},
        {"Europe/Moscow", kMarch1 + 21.5 * 3600, kMarch1 + kDay},
        // Already at midnight GMT: stays, even west of GMT where the day shown is the one before.
        {"America/New_York", kMarch1, kMarch1},
        {"America/New_York", kMarch1 + 2 * 3600, kMarch1 - kDay},
        {"Asia/Vladivostok", -kDay * 400 + 3600, -kDay * 400},
        {"UTC", kMarch1 + 0.25, kMarch1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.stored));
        // Lives for one iteration, so every row runs in its own zone. The second repair in this
        // scope shows why exact midnight GMT is left alone: in New York it shows the previous day,
        // and each further run would otherwise move the date back again.
        const core::locale::ScopedDeviceTimeZone zone(c.zone);
        const auto once = Document::repairedDate(core::Date(c.stored));
        ASSERT_TRUE(once.has_value());
        // Exact comparison of doubles is fine here, because whole seconds of this size have an
        // exact representation.
        EXPECT_EQ(once->secondsSince1970(), *c.repaired);
        EXPECT_EQ(Document::repairedDate(once), once); // twice equals once
    }
    EXPECT_FALSE(Document::repairedDate(std::nullopt).has_value());
}

TEST(DocumentDateRepairTest, RepairsTheEntitysDatesOnlyAndLeavesMissingOnesMissing) {
    const core::locale::ScopedDeviceTimeZone zone("Europe/Moscow");
    Document passport(*LegacyEntities::find("Passport"), 1);
    passport.setValue("birthDate", core::Date(kMarch1 - 3 * 3600));
    passport.setValue("deliveryDate", core::Date(kMarch1 + 12 * 3600));
    passport.fixDatesInVer1_1();
    EXPECT_EQ(passport.date("birthDate"), core::Date(kMarch1));
    EXPECT_EQ(passport.date("deliveryDate"), core::Date(kMarch1));
    EXPECT_FALSE(passport.date("registrationDate").has_value());

    // A bank card has no date attributes, so the repair must leave it equal to its copy. The year
    // is a number and is not taken for a date.
    Document card(*LegacyEntities::find("BankCard"), 2);
    card.setValue("year", std::int64_t(2024));
    const Document before = card;
    card.fixDatesInVer1_1();
    EXPECT_EQ(card, before);
}

TEST(DocumentTest, DrivingLicenceCategoriesFromTheirMarks) {
    struct Case {
        std::optional<std::string> categories;
        std::string held; // letters expected YES
    };
    // Only a letter in brackets counts: "(C)(A)" gives A and C whatever the order, while "A B"
    // gives nothing. A missing text and an empty one both mean no category.
    const Case cases[] = {{std::nullopt, ""},           {"", ""},   {"(C)(A)", "AC"}, {"(B)(A)", "AB"},
                          {"(A)(B)(C)(D)(E)", "ABCDE"}, {"A B", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categories.value_or("nil"));
        Document licence(*LegacyEntities::find("DrivingLicense"), 1);
        if (c.categories)
            licence.setValue("categories", *c.categories);
        // The order must stay A to E, because the loop below derives the letter from the index.
        const bool flags[] = {licence.hasCategoryA(), licence.hasCategoryB(), licence.hasCategoryC(),
                              licence.hasCategoryD(), licence.hasCategoryE()};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(flags[i], c.held.find(static_cast<char>('A' + i)) != std::string::npos)
                << char('A' + i);
        // A copy carries the categories, so its flags are the same.
        const Document copy = licence;
        EXPECT_EQ(copy.hasCategoryC(), licence.hasCategoryC());
    }
    EXPECT_EQ(Document::wrapCategoryString("D"), "(D)");
}

TEST(DocumentTest, EntityTableHasTheAttributesOfEveryKind) {
    struct Count {
        const char* entity;
        int text, date, number, image;
    };
    const Count counts[] = {
        {"Passport", 15, 3, 0, 1},
        {"ForeignPassport", 7, 3, 1, 1},
        {"InsurancePolicy", 6, 2, 1, 0},
        {"BankCard", 16, 0, 4, 0},
        {"BirthSertificate", 14, 3, 2, 0},
        {"MilitaryID", 13, 3, 3, 1},
        {"MedicalInsurancePolicy", 8, 4, 0, 0},
        {"Notes", 1, 0, 0, 0},
        {"Pts", 7, 0, 1, 0},
        {"DrivingLicense", 12, 3, 0, 1},
        {"Inn", 7, 1, 0, 0},
        {"InsuranceSertificate", 5, 2, 0, 0},
    };
    // The loop visits only the entities listed above, so this count is what catches an entity
    // added without a row.
    ASSERT_EQ(LegacyEntities::entities().size(), 12u);
    for (const auto& c : counts) {
        SCOPED_TRACE(c.entity);
        const auto* entity = LegacyEntities::find(c.entity);
        ASSERT_NE(entity, nullptr);
        // Indexed by the numeric value of AttributeKind, so the kinds must lie between 0 and 3; a
        // further kind needs a larger array.
        int found[4] = {};
        for (const auto& attribute : entity->attributes)
            ++found[static_cast<int>(attribute.kind)];
        EXPECT_EQ(found[static_cast<int>(legacy::AttributeKind::text)], c.text);
        EXPECT_EQ(found[static_cast<int>(legacy::AttributeKind::date)], c.date);
        EXPECT_EQ(found[static_cast<int>(legacy::AttributeKind::number)], c.number);
        EXPECT_EQ(found[static_cast<int>(legacy::AttributeKind::image)], c.image);
        // The repair list names every date attribute of the entity, and nothing else.
        EXPECT_EQ(static_cast<int>(entity->repairedDates.size()), c.date);
        for (const auto date : entity->repairedDates)
            EXPECT_EQ(LegacyEntities::attribute(*entity, date)->kind, legacy::AttributeKind::date);
    }
}

} // namespace
