/*
 * Turns a DRuPassport into two attribute groups, the passport's own data and its registration, and
 * locates two images kept under page/1 of the template's content. The holder, the dates, the
 * registration and the residence inside it may each be absent; the items that depend on them are
 * still built, from none or a null holder. Titles are looked up by key in the strings of the
 * document's language. The bool parameter is unnamed, so the groups come out the same whatever the
 * caller passes.
 */
#include "templates/core/RuPassportTemplate.h"

#include "foundation/core/ImageHelpers.h"
#include "model/documents/DRuPassport.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups RuPassportTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                            bool) const {
    const auto& passport = as<model::DRuPassport>(document);
    // The same string table goes on to the shared serial and name helpers through title.strings(),
    // so the titles they add match the language of those looked up here.
    const Titles title(documentLanguageStrings());
    const auto* person = holder(passport);
    const auto& registration = passport.registration();
    // Mixing residence() with nullopt makes the conditional yield a temporary optional, which the
    // const reference keeps alive until the method returns. No registration also means no
    // residence, so testing residence alone covers both levels.
    const auto& residence = registration ? registration->residence() : std::nullopt;
    // Calls the given DRuPResidence getter on the residence, or returns none without one. For a
    // registration that has no residence, the seven address items get none while the registration
    // date and department are still read.
    const auto place = [&](auto member) { return residence ? (*residence.*member)() : std::nullopt; };

    // The first group has no title of its own. In the second the registration date comes ahead of
    // the address, whereas UkPassportTemplate puts it last.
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
                 defaultDate(passport.dates() ? passport.dates()->delivery() : std::nullopt)),
             DocumentAttributeItem1Make(title("passport.attribute.code"), passport.codeWithMask())}),
        DocumentAttributeGroupMake(
            title("passport.attribute.registration"),
            {DocumentAttributeItem1Make(title("passport.attribute.registration.date"),
                                        defaultDate(registration ? registration->date() : std::nullopt)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.region"),
                                        place(&model::DRuPResidence::region)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.district"),
                                        place(&model::DRuPResidence::district)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.point.1"),
                                        place(&model::DRuPResidence::point)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.street.1"),
                                        place(&model::DRuPResidence::street)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.building.1"),
                                        place(&model::DRuPResidence::building)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.corpus.1"),
                                        place(&model::DRuPResidence::corpus)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.residence.apartment.1"),
                                        place(&model::DRuPResidence::apartment)),
             DocumentAttributeItem1Make(title("passport.attribute.registration.department"),
                                        registration ? registration->department() : std::nullopt)}),
    };
}

std::string RuPassportTemplate::page1ImagePath() const {
    return contentFilePath({"page", "1", "1.png"});
}

DocumentTemplate::ImagePointer RuPassportTemplate::photoStripeImage() const {
    return images::imageWithContentsOfFile(contentFilePath({"page", "1", "photoStripe.png"}), 1.0);
}

} // namespace templates
