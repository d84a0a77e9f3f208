/*
 * Describes a foreign passport as one untitled group. The holder, the dates and the citizenship
 * are looked up with a check at each step, so an incomplete passport still yields the full list of
 * rows.
 */
#include "templates/core/RuForeignPassportTemplate.h"

#include "model/documents/DRuForeignPassport.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// The secure flag is ignored, and the document must be a DRuForeignPassport because it is read as
// one.
DocumentTemplate::Groups
RuForeignPassportTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& passport = as<model::DRuForeignPassport>(document);
    const Titles title(documentLanguageStrings());
    // Null without a holder. PersonNameAttributeItem is handed the pointer as it is, while the
    // other reads test it first.
    const auto* person = holder(passport);
    const auto& dates = passport.dates();
    // The holder's name takes two rows: the first puts the "En" last and first names side by side,
    // the second comes from PersonNameAttributeItem. In the paired row the titles and the values
    // must keep the same order, last name before first.
    return {DocumentAttributeGroupMake(
        std::nullopt,
        {DocumentAttributeItem1Make(title("document.attribute.name"), passport.name()),
         DocumentAttributeItem1Make(title("document.attribute.number"), passport.numberWithMask()),
         DocumentAttributeItem2Make(title("document.attribute.person.name.last.en.1"),
                                    title("document.attribute.person.name.first.en.1"),
                                    person ? person->lastNameEn() : std::nullopt,
                                    person ? person->firstNameEn() : std::nullopt),
         PersonNameAttributeItem(person, title.strings()),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                    defaultDate(person ? person->birthDate() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.person.citizenship"),
                                    person ? nameOf(person->citizenship()) : std::nullopt),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.place.1"),
                                    person ? person->birthPlace() : std::nullopt),
         DocumentAttributeItem1Make(title("document.attribute.deliveredBy.3"), passport.deliveredBy()),
         DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                    defaultDate(dates ? dates->delivery() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.dates.expiration.1"),
                                    defaultDate(dates ? dates->expiration() : std::nullopt))})};
}

} // namespace templates
