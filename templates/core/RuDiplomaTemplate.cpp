/*
 * Turns a diploma into three description groups: an untitled one for the paper itself, one for the
 * institution and one for the person. The method reads the optional parts of the document, derives
 * a kind code from the degree, and uses that code to pick the kind's name and two of the row
 * titles. Titles and display names draw on the same set of strings.
 */
#include "templates/core/RuDiplomaTemplate.h"

#include "model/documents/DRuDiploma.h"
#include "model/documents/DisplayNames.h"
#include "platform/gfx/NamedImages.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// The secure flag is ignored, so both of its values give the same description.
DocumentTemplate::Groups RuDiplomaTemplate::textDescriptionAttributeGroups(const model::DDocument& document,
                                                                           bool) const {
    const auto& diploma = as<model::DRuDiploma>(document);
    const Titles title(documentLanguageStrings());
    // The degree, institution and dates may each be absent, so the reads through them are guarded
    // and fall back to std::nullopt or, for the kind, to 0.
    const auto& degree = diploma.degree();
    const auto& institution = diploma.educationalInstitution();
    const auto& dates = diploma.dates();
    // No kind reads as a specialist's diploma.
    const long kind = degree && degree->kind() ? degree->kind()->code() : 0;
    // A diploma without a degree has kind 0: its qualification and discipline values are
    // std::nullopt, yet their titles are still chosen, as for code 0. The delivery pattern puts
    // "г." straight after the year and the certification board pattern does not, so the two are
    // not interchangeable.
    return {
        DocumentAttributeGroupMake(
            std::nullopt,
            {DocumentAttributeItem1Make(title("document.attribute.name"), diploma.name()),
             DocumentAttributeItem1Make(title("diploma.attribute.registration.number.2"),
                                        diploma.registrationNumber()),
             DocumentAttributeItem1Make(
                 title("document.attribute.dates.delivery.2"),
                 dateWithFormat(dates ? dates->delivery() : std::nullopt, "dd MMMM yyyyг.")),
             DocumentAttributeItem1Make(title("diploma.attribute.kind"),
                                        DiplomaKindDisplayName(kind, title.strings())),
             DocumentAttributeItem1Make(title("diploma.attribute.cumlaude"),
                                        title(diploma.isCumLaude() ? "option.yes" : "option.no")),
             SerialAndNumberAttributeItem(diploma.serial(), diploma.number(), title.strings()),
             DocumentAttributeItem1Make(
                 title("diploma.attribute.statecertificationboard.date"),
                 dateWithFormat(diploma.stateCertificationBoardDate(), "dd MMMM yyyy"))}),
        DocumentAttributeGroupMake(
            title("diploma.attribute.institution"),
            {DocumentAttributeItem1Make(title("diploma.attribute.institution.town"),
                                        institution ? institution->town() : std::nullopt),
             DocumentAttributeItem1Make(title("diploma.attribute.institution.name"),
                                        institution ? institution->name() : std::nullopt)}),
        DocumentAttributeGroupMake(
            title("diploma.attribute.person"),
            {PersonNameAttributeItem(holder(diploma), title.strings()),
             DocumentAttributeItem1Make(DiplomaQualificationDisplayName(kind, title.strings()),
                                        degree ? degree->qualification() : std::nullopt),
             DocumentAttributeItem1Make(DiplomaDisciplineDisplayName(kind, title.strings()),
                                        degree ? degree->discipline() : std::nullopt)}),
    };
}

} // namespace templates
