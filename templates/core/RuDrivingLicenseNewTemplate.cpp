/*
 * Describes a driving licence as a list of groups whose length depends on the licence. An untitled
 * summary comes first, then whatever groups DrivingLicenseCategoryGroups yields, then the holder,
 * the delivery, the place of living and the notes. Many rows pair a value with its "En"
 * counterpart, each under a title of its own.
 */
#include "templates/core/RuDrivingLicenseNewTemplate.h"

#include "model/documents/DRuDrivingLicenseNew.h"
#include "templates/core/DrivingLicenseCategoryGroups.h"

namespace templates {

using namespace describe;

// The secure flag has no effect here. The document is read as a DRuDrivingLicenseNew, so the
// caller must pass one.
DocumentTemplate::Groups
RuDrivingLicenseNewTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& licence = as<model::DRuDrivingLicenseNew>(document);
    const Titles title(documentLanguageStrings());
    // Null when the licence has no holder; the reads of the person below have to allow for that.
    const auto* person = holder(licence);
    const auto& dates = licence.dates();
    // Calls a DPerson getter through a member pointer, or gives std::nullopt without a holder,
    // which keeps the null check in one place. It fits getters that take no arguments and return
    // an optional; birthDate() is checked by hand further down.
    const auto field = [&](auto member) { return person ? (person->*member)() : std::nullopt; };
    using model::DPerson;

    // A named list is used instead of one braced return because the number of category groups is
    // not known here. With two of them the result has seven groups, and the holder's group is at
    // index 3.
    Groups groups{DocumentAttributeGroupMake(
        std::nullopt, {DocumentAttributeItem1Make(title("document.attribute.name"), licence.name()),
                       SerialAndNumberAttributeItem(licence.serial(), licence.number(), title.strings()),
                       DocumentAttributeItem1Make(title("drivinglicense.attribute.categories.1"),
                                                  licence.categoriesNamesWithDelimiter(", "))})};
    // This loop must stay between the summary and the holder's group, since the order of insertion
    // is the order of the result.
    for (auto& group : DrivingLicenseCategoryGroups(licence, title))
        groups.push_back(std::move(group));
    // DocumentAttributeItem2Make takes both titles first and then both values in the same order,
    // so swapping one pair alone would put a value under the wrong title.
    groups.push_back(DocumentAttributeGroupMake(
        title("drivinglicense.attribute.person"),
        {DocumentAttributeItem2Make(title("document.attribute.person.name.last.1"),
                                    title("document.attribute.person.name.last.en.1"),
                                    field(&DPerson::lastName), field(&DPerson::lastNameEn)),
         DocumentAttributeItem2Make(title("document.attribute.person.name.first.1"),
                                    title("document.attribute.person.name.first.en.1"),
                                    field(&DPerson::firstName), field(&DPerson::firstNameEn)),
         DocumentAttributeItem2Make(title("document.attribute.person.name.middle.1"),
                                    title("document.attribute.person.name.middle.en.1"),
                                    field(&DPerson::middleName), field(&DPerson::middleNameEn)),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                    defaultDate(person ? person->birthDate() : std::nullopt)),
         DocumentAttributeItem2Make(title("document.attribute.person.birth.place.1"),
                                    title("document.attribute.person.birth.place.en.1"),
                                    field(&DPerson::birthPlace), field(&DPerson::birthPlaceEn))}));
    groups.push_back(DocumentAttributeGroupMake(
        title("drivinglicense.attribute.delivery"),
        {DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                    defaultDate(dates ? dates->delivery() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.dates.expiration.2"),
                                    defaultDate(dates ? dates->expiration() : std::nullopt)),
         DocumentAttributeItem2Make(title("document.attribute.deliveredBy.1"),
                                    title("document.attribute.deliveredBy.en.1"), licence.deliveredBy(),
                                    licence.deliveredByEn())}));
    // The group and its first title share one key, so the heading and the row read alike.
    groups.push_back(DocumentAttributeGroupMake(
        title("document.attribute.person.live.place.1"),
        {DocumentAttributeItem2Make(title("document.attribute.person.live.place.1"),
                                    title("document.attribute.person.live.place.en.1"),
                                    field(&DPerson::livePlace), field(&DPerson::livePlaceEn))}));
    // The notes' heading and row use different keys, ".14" and ".1".
    groups.push_back(DocumentAttributeGroupMake(
        title("drivinglicense.attribute.notes.14"),
        {DocumentAttributeItem1Make(title("drivinglicense.attribute.notes.1"), licence.notes())}));
    return groups;
}

} // namespace templates
