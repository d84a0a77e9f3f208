/*
 * Describes a driving licence as one untitled group that holds the number, categories, holder,
 * dates, issuer and notes in a fixed order. Only the last and first names are paired with their
 * "En" forms; the middle name and both places are single values. Missing parts become std::nullopt
 * values, and no row is left out by this method.
 */
#include "templates/core/RuDrivingLicenseTemplate.h"

#include "model/documents/DRuDrivingLicense.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// The secure flag is ignored. The document is read as a DRuDrivingLicense, so the caller must pass
// one.
DocumentTemplate::Groups
RuDrivingLicenseTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& licence = as<model::DRuDrivingLicense>(document);
    const Titles title(documentLanguageStrings());
    // May be null, which is why the getters are not called on it directly.
    const auto* person = holder(licence);
    const auto& dates = licence.dates();
    // Reads one optional value from the holder through a member pointer. Without a holder,
    // field(&DPerson::lastName) gives std::nullopt instead of following a null pointer.
    const auto field = [&](auto member) { return person ? (person->*member)() : std::nullopt; };
    using model::DPerson;
    // The categories are the one value with a substitute: a default DRuDLCategory stands in for a
    // missing set, so toString() can run either way. The other optional values are passed on as
    // they are, and their order in the braces is the order of the rows.
    return {DocumentAttributeGroupMake(
        std::nullopt,
        {DocumentAttributeItem1Make(title("document.attribute.name"), licence.name()),
         SerialAndNumberAttributeItem(licence.serial(), licence.number(), title.strings()),
         // No category set reads as five "*".
         DocumentAttributeItem1Make(title("drivinglicense.attribute.categories.1"),
                                    licence.category().value_or(model::DRuDLCategory{}).toString()),
         DocumentAttributeItem2Make(title("document.attribute.person.name.last.1"),
                                    title("document.attribute.person.name.last.en.1"),
                                    field(&DPerson::lastName), field(&DPerson::lastNameEn)),
         DocumentAttributeItem2Make(title("document.attribute.person.name.first.1"),
                                    title("document.attribute.person.name.first.en.1"),
                                    field(&DPerson::firstName), field(&DPerson::firstNameEn)),
         DocumentAttributeItem1Make(title("document.attribute.person.name.middle.1"),
                                    field(&DPerson::middleName)),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                    defaultDate(person ? person->birthDate() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.place.1"),
                                    field(&DPerson::birthPlace)),
         DocumentAttributeItem1Make(title("document.attribute.person.live.place.1"),
                                    field(&DPerson::livePlace)),
         DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                    defaultDate(dates ? dates->delivery() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.dates.expiration.2"),
                                    defaultDate(dates ? dates->expiration() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.deliveredBy.1"), licence.deliveredBy()),
         DocumentAttributeItem1Make(title("document.attribute.notes.2"), licence.notes())})};
}

} // namespace templates
