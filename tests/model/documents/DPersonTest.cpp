/*
 * Checks the texts a person derives from its name, birth and place fields, and the value form that
 * stores those fields. Most tests are tables: each row fills a fresh person through its setters
 * and compares the derived text. The later tests take a person through toDictionary and
 * initWithDictionary and expect an equal one back, then cover the photograph, which counts in
 * comparison but is not part of the value form.
 */
#include "model/documents/DPerson.h"

#include "../store/PictureSupport.h"
#include "DocumentsTestSupport.h"
#include "model/documents/DImage.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace model {
namespace {

using testing::gmtDay;
using testing::Json;
using Text = std::optional<std::string>;

// Each part is trimmed before joining and a missing one leaves no gap: " Иванов ", "Иван\n" and
// "Петрович" become "Иванов Иван Петрович". With no parts at all the result is an empty string.
TEST(DPersonTest, NamesJoinWithSingleBlanksSkippingMissingParts) {
    struct Case {
        Text last, first, middle;
        std::string fullNameRu;
        std::string firstAndMiddle;
    };
    const Case cases[] = {
        {"Иванов", std::nullopt, "Петрович", "Иванов Петрович", "Петрович"},
        {std::nullopt, std::nullopt, std::nullopt, "", ""},
        {" Иванов ", "Иван\n", "Петрович", "Иванов Иван Петрович", "Иван Петрович"},
        {"Иванов", "Иван", std::nullopt, "Иванов Иван", "Иван"},
    };
    for (const auto& c : cases) {
        DPerson person;
        person.setLastName(c.last);
        person.setFirstName(c.first);
        person.setMiddleName(c.middle);
        EXPECT_EQ(person.fullNameRu(), c.fullNameRu);
        EXPECT_EQ(person.firstAndMiddleNameRu(), c.firstAndMiddle);

        // The same parts go through the Latin setters, since the first and middle names must join
        // by the same rule there.
        DPerson latin;
        latin.setLastNameEn(c.last);
        latin.setFirstNameEn(c.first);
        latin.setMiddleNameEn(c.middle);
        EXPECT_EQ(latin.firstAndMiddleNameEn(), c.firstAndMiddle);
    }

    // The Latin full name runs first, middle, last, while the Russian one starts with the last
    // name.
    DPerson latin;
    latin.setFirstNameEn("Ivan");
    latin.setMiddleNameEn("P.");
    latin.setLastNameEn("Petrov");
    EXPECT_EQ(latin.fullNameEn(), "Ivan P. Petrov");
    EXPECT_EQ(latin.firstAndLastNameEn(), "Ivan Petrov");
}

// The text is trimmed, then cut at its first blank: "  Ivan Petrov Jr  " gives "Ivan" and "Petrov
// Jr". Further blanks at the cut are dropped too, so "Ivan  Petrov" gives a last name without a
// leading blank.
TEST(DPersonTest, LatinNameSplitsAtTheFirstBlank) {
    struct Case {
        Text text;
        Text first;
        Text last;
    };
    const Case cases[] = {
        {"  Ivan Petrov Jr  ", "Ivan", "Petrov Jr"}, {"Ivan", "Ivan", std::nullopt},
        {"Ivan  Petrov", "Ivan", "Petrov"},          {std::nullopt, std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        DPerson person;
        // Names are set beforehand so that a missing part is seen to clear the old value: "Ivan"
        // alone must remove "Name", and a blank or missing text must remove both.
        person.setFirstNameEn("Old");
        person.setLastNameEn("Name");
        person.setFirstAndLastNameEn(c.text);
        EXPECT_EQ(person.firstNameEn(), c.first) << c.text.value_or("nil");
        EXPECT_EQ(person.lastNameEn(), c.last) << c.text.value_or("nil");
    }
}

// The blank between date and place appears when both are there. The uppercase flag changes the
// place, including Cyrillic letters, and has no effect on a date of digits.
TEST(DPersonTest, BirthDateAndPlaceInGmt) {
    struct Case {
        std::optional<core::Date> birthDate;
        Text place;
        bool uppercase;
        std::string text;
    };
    const Case cases[] = {
        {gmtDay(3, 3, 1980), "Москва", true, "03.03.1980 МОСКВА"},
        {gmtDay(3, 3, 1980), "Москва", false, "03.03.1980 Москва"},
        {std::nullopt, "Москва", true, "МОСКВА"},
        {gmtDay(31, 12, 1999), std::nullopt, true, "31.12.1999"},
        {std::nullopt, std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        DPerson person;
        person.setBirthDate(c.birthDate);
        person.setBirthPlace(c.place);
        EXPECT_EQ(person.birthDateAndPlaceWithDateFormat("dd.MM.yyyy", c.uppercase), c.text);
    }
}

TEST(DPersonTest, ValueFormHasTwelveFieldsAndNoPhotograph) {
    // Fields that were not set are left out of the dictionary altogether, not stored as null, so
    // one name gives one key.
    DPerson onlyMiddle;
    onlyMiddle.setMiddleNameEn("Petrovich");
    EXPECT_EQ(onlyMiddle.toDictionary(), Json({{"middleNameEn", "Petrovich"}}));
    EXPECT_EQ(onlyMiddle.holderDictionary(), Json({{"middleNameEn", "Petrovich"}}));
    EXPECT_EQ(DPerson::initWithDictionary(onlyMiddle.toDictionary()).value(), onlyMiddle);

    DPerson full;
    full.setFirstName("Иван");
    full.setLastName("Иванов");
    full.setFirstNameEn("Ivan");
    full.setLastNameEn("Ivanov");
    full.setMiddleName("Петрович");
    full.setMiddleNameEn("Petrovich");
    full.setBirthDate(gmtDay(3, 3, 1980));
    full.setBirthPlace("Москва");
    full.setBirthPlaceEn("Moscow");
    full.setLivePlace("Тверь");
    full.setLivePlaceEn("Tver");
    full.setCitizenship(DCountry::objectForCode(643));
    const Json stored = full.toDictionary();
    // Twelve setters were called above, and each must have produced its own key. The citizenship
    // is stored as the number 643 and the birth date as day, month and year text.
    EXPECT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored["citizenshipCountryCode"], 643);
    EXPECT_EQ(stored["birthDate"], "03.03.1980");
    EXPECT_EQ(DPerson::initWithDictionary(stored).value(), full);

    // A country code not in the list reads as no citizenship, and is kept for the rewrite.
    const auto stateless = DPerson::initWithDictionary(Json({{"citizenshipCountryCode", 999}})).value();
    // The person shows no country for 999, yet writes the same code back, so reading and saving an
    // entry does not lose a code the list lacks.
    EXPECT_EQ(stateless.citizenship(), nullptr);
    EXPECT_EQ(stateless.toDictionary(), Json({{"citizenshipCountryCode", 999}}));

    // The photograph is compared by identity; the value form leaves it behind.
    DPerson withPhoto = full;
    // One more field is now set than the value form holds. The person differs from `full`, but a
    // trip through the dictionary gives `full` again.
    withPhoto.setPhoto(DImage::initWithImage(storetest::twoColourPicture(4, 4)));
    EXPECT_NE(withPhoto, full);
    EXPECT_EQ(DPerson::initWithDictionary(withPhoto.toDictionary()).value(), full);
    const DPerson copy = withPhoto;
    EXPECT_EQ(copy, withPhoto);
    EXPECT_EQ(copy.hash(), withPhoto.hash());
    EXPECT_EQ(copy.photo(), withPhoto.photo()) << "a copy shares the image";
    // The new picture has the same size and comes from the same helper, so the persons differ just
    // because the image object is another one.
    DPerson otherImage = withPhoto;
    otherImage.setPhoto(DImage::initWithImage(storetest::twoColourPicture(4, 4)));
    EXPECT_NE(otherImage, withPhoto);
}

// Replacing a photograph puts the old one on the list of pictures to delete if it was stored. The
// first image here was never saved, so it leaves no file behind and the list stays empty.
TEST(DPersonTest, ReplacedPhotographsAreRememberedOnlyWhenStored) {
    DPerson person;
    const auto unsaved = DImage::initWithImage(storetest::twoColourPicture(4, 4));
    person.setPhoto(unsaved);
    person.setPhoto(DImage::initWithImage(storetest::twoColourPicture(4, 4)));
    EXPECT_TRUE(person.photosToDelete().empty()) << "a picture never stored has nothing to remove";
    // Setting the photograph the person already has is not a replacement and must not list the
    // picture still in use.
    person.setPhoto(person.photo());
    EXPECT_TRUE(person.photosToDelete().empty());
}

} // namespace
} // namespace model
