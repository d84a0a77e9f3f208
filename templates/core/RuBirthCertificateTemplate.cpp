/*
 * Describes a birth certificate as six groups in a fixed order: the certificate, the act record,
 * the child, the father, the mother and the registration. A missing part doesn't remove its group;
 * its values are passed on as none, under the same titles.
 */
#include "templates/core/RuBirthCertificateTemplate.h"

#include "model/documents/DRuBirthSertificate.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

namespace {

// Both parents go through here, so their groups differ only in the title. A certificate without
// that parent still gets the group, with a null person and no citizenship.
GroupPointer parentGroup(const std::string& groupTitle, const std::optional<model::DPerson>& parent,
                         const Titles& title) {
    // Points into the caller's optional and is used only during this call, so nothing is copied or
    // kept.
    const auto* person = parent ? &*parent : nullptr;
    return DocumentAttributeGroupMake(
        groupTitle, {PersonNameAttributeItem(person, title.strings()),
                     DocumentAttributeItem1Make(title("document.attribute.person.citizenship"),
                                                person ? nameOf(person->citizenship()) : std::nullopt)});
}

} // namespace

DocumentTemplate::Groups
RuBirthCertificateTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    // The document must be a birth certificate, as the fields below are read through that type.
    // The unnamed flag has no effect on this description.
    const auto& certificate = as<model::DRuBirthSertificate>(document);
    // Titles follow the document's language, unlike those of a note, which follow the device.
    const Titles title(documentLanguageStrings());
    const auto* child = holder(certificate);
    // The act and the dates may be absent as a whole, so each field read from them below is
    // guarded; an act without a date and no act at all give the same empty date item.
    const auto& act = certificate.act();
    const auto& dates = certificate.dates();
    return {
        DocumentAttributeGroupMake(
            std::nullopt,
            {DocumentAttributeItem1Make(title("document.attribute.name"), certificate.name()),
             SerialAndNumberAttributeItem(certificate.serial(), certificate.number(), title.strings())}),
        DocumentAttributeGroupMake(
            title("birthcertificate.attribute.act"),
            {DocumentAttributeItem1Make(title("document.attribute.date"),
                                        defaultDate(act ? act->date() : std::nullopt)),
             DocumentAttributeItem1Make(title("document.attribute.act.record.number.1"),
                                        act ? act->recordNumber() : std::nullopt)}),
        DocumentAttributeGroupMake(
            title("birthcertificate.attribute.child"),
            {PersonNameAttributeItem(child, title.strings()),
             DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                        defaultDate(child ? child->birthDate() : std::nullopt)),
             DocumentAttributeItem1Make(title("document.attribute.person.birth.place.1"),
                                        child ? child->birthPlace() : std::nullopt)}),
        parentGroup(title("birthcertificate.attribute.father"), certificate.father(), title),
        parentGroup(title("birthcertificate.attribute.mother"), certificate.mother(), title),
        DocumentAttributeGroupMake(
            title("document.attribute.registration.place"),
            {DocumentAttributeItem1Make(title("document.attribute.registration.place"),
                                        certificate.registrationPlace()),
             DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                        defaultDate(dates ? dates->delivery() : std::nullopt))}),
    };
}

} // namespace templates
