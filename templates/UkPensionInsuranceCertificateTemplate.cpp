/*
 * Builds the text description of a pension insurance certificate as a single untitled group. The
 * document is read as a certificate, titles come from the document language's string table, and
 * the shared makers pair each title with its value. A missing value does not drop its row: the
 * makers turn it into an empty string, so the list of items stays the same for every certificate.
 */
#include "templates/UkPensionInsuranceCertificateTemplate.h"

#include "model/documents/DUkPensionInsuranceCertificate.h"
#include "platform/core/Text.h"
#include "templates/DescriptionValues.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups
UkPensionInsuranceCertificateTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                      bool) const {
    // A document of another kind reads as an empty certificate here, so the group still comes
    // back, with empty values.
    const auto& certificate = as<model::DUkPensionInsuranceCertificate>(document);
    const Titles title(documentLanguageStrings());
    // May be null: the birth date and place test it below, while PersonNameAttributeItem handles
    // null itself.
    const auto* person = holder(certificate);
    const auto& dates = certificate.dates();
    const auto& service = certificate.service();
    // This form shows its serial upper-cased, as the page draws it.
    const auto serial =
        certificate.serial() ? OptionalString(core::text::uppercase(*certificate.serial())) : std::nullopt;
    return {DocumentAttributeGroupMake(
        std::nullopt,
        {DocumentAttributeItem1Make(title("document.attribute.name"), certificate.name()),
         DocumentAttributeItem1Make(title("snils.attribute.certificateNumber"),
                                    certificate.certificateNumber()),
         PersonNameAttributeItem(person, title.strings()),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                    defaultDate(person ? person->birthDate() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.place.1"),
                                    person ? person->birthPlace() : std::nullopt),
         DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                    defaultDate(dates ? dates->delivery() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.deliveredBy.4"), certificate.deliveredBy()),
         SerialAndNumberAttributeItem(serial, certificate.number(), title.strings()),
         DocumentAttributeItem1Make(title("snils.attribute.service.number"),
                                    service ? service->number1() : std::nullopt)})};
}

} // namespace templates
