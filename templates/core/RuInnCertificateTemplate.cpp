/*
 * Describes a taxpayer-number certificate as one untitled group, from the document's name and
 * number to its issuer and delivery date. The serial and number come last.
 */
#include "templates/core/RuInnCertificateTemplate.h"

#include "model/documents/DRuInnSertificate.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// The secure flag does not alter the result, and the document is read as a DRuInnSertificate.
DocumentTemplate::Groups
RuInnCertificateTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& certificate = as<model::DRuInnSertificate>(document);
    const Titles title(documentLanguageStrings());
    // The dates may be absent; the delivery date is then passed to defaultDate as std::nullopt.
    const auto& dates = certificate.dates();
    return {DocumentAttributeGroupMake(
        std::nullopt,
        {DocumentAttributeItem1Make(title("document.attribute.name"), certificate.name()),
         DocumentAttributeItem1Make(title("inn.attribute.inn"), certificate.inn()),
         PersonNameAttributeItem(holder(certificate), title.strings()),
         DocumentAttributeItem1Make(title("document.attribute.deliveredBy.5"), certificate.deliveredBy()),
         DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                    defaultDate(dates ? dates->delivery() : std::nullopt)),
         SerialAndNumberAttributeItem(certificate.serial(), certificate.number(), title.strings())})};
}

} // namespace templates
