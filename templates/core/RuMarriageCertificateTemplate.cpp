/*
 * Describes a marriage certificate in five groups: the paper and the marriage date, the husband,
 * the wife, the act record, and the registration. The two spouses go through one helper, so their
 * groups have the same rows and differ only in heading and data.
 */
#include "templates/core/RuMarriageCertificateTemplate.h"

#include "model/documents/DRuMarriageCertificate.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

namespace {

// Builds one spouse's group. The heading is passed in, while the row titles come from the caller's
// Titles. An absent spouse still gets a group, with std::nullopt behind the birth date and place.
GroupPointer spouseGroup(const std::string& groupTitle, const std::optional<model::DPerson>& spouse,
                         const Titles& title) {
    // Turns the optional into the nullable pointer that PersonNameAttributeItem takes. It points
    // into the caller's optional, so it must not be kept after the call.
    const auto* person = spouse ? &*spouse : nullptr;
    return DocumentAttributeGroupMake(
        groupTitle, {PersonNameAttributeItem(person, title.strings()),
                     DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                                defaultDate(person ? person->birthDate() : std::nullopt)),
                     DocumentAttributeItem1Make(title("document.attribute.person.birth.place.1"),
                                                person ? person->birthPlace() : std::nullopt)});
}

} // namespace

// The certificate concerns two people, so husband() and wife() are read here instead of a single
// holder. The secure flag is ignored.
DocumentTemplate::Groups
RuMarriageCertificateTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& certificate = as<model::DRuMarriageCertificate>(document);
    const Titles title(documentLanguageStrings());
    // The act may be absent; its date and record number then both become std::nullopt, but the
    // group is still built.
    const auto& act = certificate.act();
    const auto& dates = certificate.dates();
    // The groups come back in the order written. In the last one the heading and the first row
    // share a title key, and the delivery date is listed beside the place.
    return {
        DocumentAttributeGroupMake(
            std::nullopt,
            {DocumentAttributeItem1Make(title("document.attribute.name"), certificate.name()),
             SerialAndNumberAttributeItem(certificate.serial(), certificate.number(), title.strings()),
             DocumentAttributeItem1Make(title("marriagecertificate.attribute.marriagedate"),
                                        defaultDate(certificate.marriageDate()))}),
        spouseGroup(title("marriagecertificate.attribute.husband"), certificate.husband(), title),
        spouseGroup(title("marriagecertificate.attribute.wife"), certificate.wife(), title),
        DocumentAttributeGroupMake(
            title("marriagecertificate.attribute.act"),
            {DocumentAttributeItem1Make(title("document.attribute.date"),
                                        defaultDate(act ? act->date() : std::nullopt)),
             DocumentAttributeItem1Make(title("document.attribute.act.record.number.1"),
                                        act ? act->recordNumber() : std::nullopt)}),
        DocumentAttributeGroupMake(
            title("document.attribute.registration.place"),
            {DocumentAttributeItem1Make(title("document.attribute.registration.place"),
                                        certificate.registrationPlace()),
             DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                        defaultDate(dates ? dates->delivery() : std::nullopt))}),
    };
}

} // namespace templates
