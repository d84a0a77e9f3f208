/*
 * Describes a pension insurance certificate as one untitled attribute group, read from the model
 * object and titled in the document's language. The holder and the dates are optional, and the
 * items that need them are built even when they are missing. The bool parameter has no name and no
 * effect on the result.
 */
#include "templates/core/RuPensionInsuranceCertificateTemplate.h"

#include "model/documents/DRuPensionInsuranceSertificate.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups
RuPensionInsuranceCertificateTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                      bool) const {
    const auto& certificate = as<model::DRuPensionInsuranceSertificate>(document);
    const Titles title(documentLanguageStrings());
    const auto* person = holder(certificate);
    // The dates object and the delivery date inside it can each be absent. Both cases reach
    // defaultDate as none, so the item needs no branch of its own.
    const auto& dates = certificate.dates();
    return {DocumentAttributeGroupMake(
        std::nullopt,
        {DocumentAttributeItem1Make(title("document.attribute.name"), certificate.name()),
         DocumentAttributeItem1Make(title("document.attribute.number"), certificate.numberWithMask()),
         PersonNameAttributeItem(person, title.strings()),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                    defaultDate(person ? person->birthDate() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.place.1"),
                                    person ? person->birthPlace() : std::nullopt),
         DocumentAttributeItem1Make(title("document.attribute.dates.delivery.4"),
                                    defaultDate(dates ? dates->delivery() : std::nullopt))})};
}

} // namespace templates
