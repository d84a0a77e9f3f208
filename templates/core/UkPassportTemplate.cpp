/*
 * Prepares a Ukrainian passport as two attribute groups and as the slot texts of three pages. The
 * model is read through DRuPassport in all four methods that take a document. The first two pages
 * share the holder's names and birth through addHolder; page 1 adds the serial and number, page 2
 * the issue, and page 3 carries the registration alone. Absent parts give none or leave their slot
 * names out of the map, and UkPageTexts treats both as empty slots. The image methods point into
 * the page folder of the template's content.
 */
#include "templates/core/UkPassportTemplate.h"

#include "foundation/core/DateExtensions.h"
#include "foundation/core/ImageHelpers.h"
#include "foundation/core/StringExtensions.h"
#include "model/documents/DDocumentUtility.h"
#include "model/documents/DUkPassport.h"
#include "platform/core/Text.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups UkPassportTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                            bool) const {
    const auto& passport = as<model::DRuPassport>(document);
    const Titles title(documentLanguageStrings());
    const auto* person = holder(passport);
    const auto& registration = passport.registration();
    // The conditional makes a temporary optional that the const reference keeps alive for the
    // lambda below, which captures it by reference.
    const auto& residence = registration ? registration->residence() : std::nullopt;
    const auto place = [&](auto member) { return residence ? (*residence.*member)() : std::nullopt; };
    using model::DRuPResidence;
    // Compared with the Russian passport, the first group has no code item, the second ends with
    // the registration date, and the point item uses another title key.
    return {
        DocumentAttributeGroupMake(
            std::nullopt,
            {DocumentAttributeItem1Make(title("document.attribute.name"), passport.name()),
             SerialAndNumberAttributeItem(passport.serial(), passport.number(), title.strings()),
             PersonNameAttributeItem(person, title.strings()),
             DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                        defaultDate(person ? person->birthDate() : std::nullopt)),
             DocumentAttributeItem1Make(title("document.attribute.person.birth.place.1"),
                                        person ? person->birthPlace() : std::nullopt),
             DocumentAttributeItem1Make(title("document.attribute.deliveredBy.3"), passport.deliveredBy()),
             DocumentAttributeItem1Make(
                 title("document.attribute.dates.delivery.1"),
                 defaultDate(passport.dates() ? passport.dates()->delivery() : std::nullopt))}),
        DocumentAttributeGroupMake(
            title("passport.attribute.registration"),
            {DocumentAttributeItem1Make(title("passport.attribute.registration.residence.region"),
                                        place(&DRuPResidence::region)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.district"),
                                        place(&DRuPResidence::district)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.point.2"),
                                        place(&DRuPResidence::point)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.street.1"),
                                        place(&DRuPResidence::street)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.building.1"),
                                        place(&DRuPResidence::building)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.corpus.1"),
                                        place(&DRuPResidence::corpus)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.apartment.1"),
                                        place(&DRuPResidence::apartment)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.department"),
                                        registration ? registration->department() : std::nullopt),
             DocumentAttributeItem1Make(title("passport.attribute.registration.date"),
                                        defaultDate(registration ? registration->date() : std::nullopt))}),
    };
}

// Loads {content}/page/page.png at scale 2. One image lies directly in the page folder, with the
// photo placeholder beside it, and not in a numbered folder for each page.
DocumentTemplate::ImagePointer UkPassportTemplate::page1BackgroundImage() const {
    return images::imageWithContentsOfFile(contentFilePath({"page", "page.png"}), 2.0);
}

std::string UkPassportTemplate::photoPlaceholderPath() const {
    return contentFilePath({"page", "photoPlaceholder.png"});
}

namespace {

// The holder's names and birth, as both name pages draw them.
void addHolder(UkPageTexts::Values& values, const model::DPerson* person) {
    // A null holder still writes all five names, each mapped to none, so the callers need no check
    // before calling.
    values["person.lastName"] = person ? person->lastName() : std::nullopt;
    values["person.firstName"] = person ? person->firstName() : std::nullopt;
    values["person.middleName"] = person ? person->middleName() : std::nullopt;
    // Unlike the description's defaultDate, the pattern spells the month out in Ukrainian and ends
    // with the word for year. The fixed "uk" keeps the page independent of the device's language.
    values["person.birthDate"] =
        page_values::gmtDate(person ? person->birthDate() : std::nullopt, "dd MMMM yyyy року", "uk");
    values["person.birthPlace"] = person ? person->birthPlace() : std::nullopt;
}

} // namespace

UkPageTexts::Values UkPassportTemplate::page1Values(const model::DDocument& document) {
    const auto& passport = as<model::DRuPassport>(document);
    UkPageTexts::Values values;
    addHolder(values, holder(passport));
    // Only the serial is upper-cased, before it is joined to the number. The driving licence
    // upper-cases the joined text instead.
    values["serialAndNumber"] = model::DDocumentUtility::defaultFormatSerial(
        page_values::upper(passport.serial()), passport.number());
    return values;
}

UkPageTexts::Values UkPassportTemplate::page2Values(const model::DDocument& document) {
    const auto& passport = as<model::DRuPassport>(document);
    UkPageTexts::Values values;
    addHolder(values, holder(passport));
    values["deliveredBy"] = passport.deliveredBy();
    // The dates object and the delivery date in it may each be missing; both cases end up as none,
    // so one test is enough below.
    const auto delivery = passport.dates() ? passport.dates()->delivery() : std::nullopt;
    if (delivery) {
        // The page has one slot for the day and another for the month with the year, so the date
        // is formatted in two parts. Without a date neither name enters the map.
        values["dates.delivery.day"] = dates::gmtDayNumber(*delivery);
        // The month comes first in the pattern, so capitalising the first letter capitalises the
        // month name. Putting anything ahead of MMMM would move the capital away from it.
        values["dates.delivery.monthAndYear"] = strings::capitalizedFirstLetterString(
            dates::gmtStringWithFormat(*delivery, "MMMM yyyy р.", "uk"));
    }
    return values;
}

UkPageTexts::Values UkPassportTemplate::page3Values(const model::DDocument& document) {
    const auto& passport = as<model::DRuPassport>(document);
    UkPageTexts::Values values;
    const auto& registration = passport.registration();
    // Without a registration the map is returned empty, which leaves the page's slots blank.
    if (!registration)
        return values;
    values["registration.department"] = registration->department();
    // The residence and the date are tested separately: a registration with a date but no
    // residence still fills its department and the three date slots.
    if (const auto& residence = registration->residence()) {
        values["registration.residence.region"] = residence->region();
        values["registration.residence.district"] = residence->district();
        values["registration.residence.point"] = residence->point();
        values["registration.residence.street"] = residence->street();
        values["registration.residence.building"] = residence->building();
        values["registration.residence.corpus"] = residence->corpus();
        values["registration.residence.apartment"] = residence->apartment();
    }
    if (const auto& date = registration->date()) {
        values["registration.date.day"] = dates::gmtDayNumber(*date);
        // The month has a slot of its own here and is lower-cased, while page2Values capitalises
        // it. Both take the name in Ukrainian.
        values["registration.date.month"] =
            core::text::lowercase(dates::gmtStringWithFormat(*date, "MMMM", "uk"));
        values["registration.date.year"] = dates::gmtYear(*date);
    }
    return values;
}

// Looks the same key up in both tables and puts the Ukrainian text first: "A" and "B" give "A /
// B". The separator is added whatever the lookups return, so a key needs an entry in both tables
// for a full title.
std::string UkPassportTemplate::formatPageLineTitleWithKey(std::string_view key,
                                                           const ZTLocalizedStrings& ukStrings,
                                                           const ZTLocalizedStrings& ruStrings) {
    return ukStrings.stringWithKey(key) + " / " + ruStrings.stringWithKey(key);
}

} // namespace templates
