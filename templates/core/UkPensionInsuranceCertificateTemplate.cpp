/*
 * Turns one certificate into text in two forms: a single group of titled attributes for a
 * description, and a table of slot names and values for the drawn page. Both methods begin by
 * viewing the document as a DUkPensionInsuranceCertificate, so they must be given that kind.
 * Holder, dates and service may each be absent; the values read from an absent one become
 * std::nullopt, so a sparse certificate still yields a full set of items and slots.
 */
#include "templates/core/UkPensionInsuranceCertificateTemplate.h"

#include "model/documents/DUkPensionInsuranceCertificate.h"
#include "platform/core/Text.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"

namespace templates {

using namespace describe;

// The unnamed bool is the secure flag: it is ignored, so the description is the same with or
// without it.
DocumentTemplate::Groups
UkPensionInsuranceCertificateTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                      bool) const {
    const auto& certificate = as<model::DUkPensionInsuranceCertificate>(document);
    const Titles title(documentLanguageStrings());
    // May be null, hence the test before each field read from it below.
    const auto* person = holder(certificate);
    const auto& dates = certificate.dates();
    const auto& service = certificate.service();
    // This form shows its serial upper-cased, as the page draws it.
    const auto serial =
        certificate.serial() ? OptionalString(core::text::uppercase(*certificate.serial())) : std::nullopt;
    // One group without a title of its own; the items stand in the order of this list.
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

// Birth date and place share one slot here, while the description gives them as two items. The
// keys are the contract with the page's table, so renaming one here alone would part the value
// from its slot.
UkPageTexts::Values UkPensionInsuranceCertificateTemplate::pageValues(const model::DDocument& document) {
    const auto& certificate = as<model::DUkPensionInsuranceCertificate>(document);
    const auto* person = holder(certificate);
    const auto& service = certificate.service();
    const auto& issue = certificate.dates();
    return {
        {"serial", page_values::upper(certificate.serial())},
        {"number", certificate.number()},
        {"certificateNumber", certificate.certificateNumber()},
        {"person.lastName", person ? person->lastName() : std::nullopt},
        {"person.firstName", person ? person->firstName() : std::nullopt},
        {"person.middleName", person ? person->middleName() : std::nullopt},
        {"person.birthDateAndPlace",
         person ? OptionalString(person->birthDateAndPlaceWithDateFormat("dd.MM.yyyyр.", true))
                : std::nullopt},
        {"dates.delivery", defaultDate(issue ? issue->delivery() : std::nullopt)},
        {"deliveredBy", certificate.deliveredBy()},
        {"service.number1", service ? service->number1() : std::nullopt},
    };
}

} // namespace templates
