/*
 * Describes a passport as two attribute groups, one for the document with its holder and one for
 * the registration, and provides the page's background, its photo placeholder path and bilingual
 * line titles. The registration values come through nested optionals, so a gap at any level ends
 * as an empty value and not as a missing item. Both picture files lie directly in the content's
 * page folder.
 */
#include "templates/UkPassportTemplate.h"

#include "foundation/ImageHelpers.h"
#include "model/documents/DUkPassport.h"
#include "templates/DescriptionValues.h"

namespace templates {

using namespace describe;

// The flag is ignored, so the description is the same for either value.
DocumentTemplate::Groups UkPassportTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                            bool) const {
    const auto& passport = as<model::DRuPassport>(document);
    const Titles title(documentLanguageStrings());
    const auto* person = holder(passport);
    const auto& registration = passport.registration();
    // The conditional yields a temporary optional; binding it to a const reference keeps it alive
    // until the method returns, which the lambda below relies on as it captures by reference.
    const auto& residence = registration ? registration->residence() : std::nullopt;
    // Reads one field of the residence through a member pointer. The dereference binds tighter
    // than the member access, so the optional is opened first and the getter is then called on its
    // content. Without a registration there is no residence either, and the seven address items
    // each get nullopt.
    const auto place = [&](auto member) { return residence ? (*residence.*member)() : std::nullopt; };
    using model::DRuPResidence;
    // The department and the date hang on the registration itself and not on the residence, so
    // they are still shown when a registration has no address. The delivery date is checked
    // separately because the passport may have no dates at all.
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

// The file is looked up in the template's content folder at the time of the call, so the path
// follows wherever contentFilePath points then.
DocumentTemplate::ImagePointer UkPassportTemplate::page1BackgroundImage() const {
    return images::imageWithContentsOfFile(contentFilePath({"page", "page.png"}), 2.0);
}

std::string UkPassportTemplate::photoPlaceholderPath() const {
    return contentFilePath({"page", "photoPlaceholder.png"});
}

// Looks up one key in both string tables and joins the results, Ukrainian first: "A" and "B" give
// "A / B". Nothing is dropped or merged, so equal words appear twice, as "A / A", and the
// separator stays even beside an empty string.
std::string UkPassportTemplate::formatPageLineTitleWithKey(std::string_view key,
                                                           const ZTLocalizedStrings& ukStrings,
                                                           const ZTLocalizedStrings& ruStrings) {
    return ukStrings.stringWithKey(key) + " / " + ruStrings.stringWithKey(key);
}

} // namespace templates
