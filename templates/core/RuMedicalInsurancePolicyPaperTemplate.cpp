/*
 * Describes a paper medical insurance policy as one untitled group of five rows: name, number,
 * holder, birth date and expiration. All of them are read through the general DDocument interface.
 */
#include "templates/core/RuMedicalInsurancePolicyPaperTemplate.h"

#include "model/documents/DRuMedicalInsurancePolicyPaper.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// The secure flag is ignored, and no cast to a narrower document type is needed for these getters.
DocumentTemplate::Groups
RuMedicalInsurancePolicyPaperTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                      bool) const {
    const Titles title(documentLanguageStrings());
    // Null when there is no holder; the birth date is then std::nullopt.
    const auto* person = holder(document);
    // The dates are optional as well, so the expiration is read only after a check.
    const auto& dates = document.dates();
    // The letterhead number is drawn on the page only.
    return {DocumentAttributeGroupMake(
        std::nullopt, {DocumentAttributeItem1Make(title("document.attribute.name"), document.name()),
                       DocumentAttributeItem1Make(title("document.attribute.number"), document.number()),
                       PersonNameAttributeItem(person, title.strings()),
                       DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                                  defaultDate(person ? person->birthDate() : std::nullopt)),
                       DocumentAttributeItem1Make(title("document.attribute.dates.expiration.3"),
                                                  defaultDate(dates ? dates->expiration() : std::nullopt))})};
}

} // namespace templates
