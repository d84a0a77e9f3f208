/*
 * Turns a driving licence into titled groups of attributes and locates the picture files of its
 * front page. The groups are built in display order: the licence itself, its categories, the
 * holder, the issue and two kinds of notes. Missing holder or dates leave values empty without
 * dropping their items.
 */
#include "templates/UkDrivingLicenseTemplate.h"

#include "model/documents/DUkDrivingLicense.h"
#include "templates/DrivingLicenseCategoryGroups.h"

namespace templates {

using namespace describe;

// The bool is unnamed because the result doesn't depend on it: the same groups come back for
// either value. The document has to be a DUkDrivingLicense.
DocumentTemplate::Groups
UkDrivingLicenseTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& licence = as<model::DUkDrivingLicense>(document);
    const Titles title(documentLanguageStrings());
    const auto* person = holder(licence);
    const auto& dates = licence.dates();
    // Calls a DPerson getter through its member pointer, or gives nullopt when the licence has no
    // holder, so the items below need no check of their own. The getter must return an optional,
    // since both arms of the conditional need a common type.
    const auto field = [&](auto member) { return person ? (person->*member)() : std::nullopt; };
    using model::DPerson;

    Groups groups{DocumentAttributeGroupMake(
        std::nullopt, {DocumentAttributeItem1Make(title("document.attribute.name"), licence.name()),
                       SerialAndNumberAttributeItem(licence.serial(), licence.number(), title.strings()),
                       DocumentAttributeItem1Make(title("drivinglicense.attribute.categories.1"),
                                                  licence.categoriesNamesWithDelimiter(", "))})};
    // The number of category groups depends on the licence, which is why the list grows by
    // push_back instead of being returned as one braced list. With three category groups the
    // result has eight: one before them and four after.
    for (auto& group : DrivingLicenseCategoryGroups(licence, title))
        groups.push_back(std::move(group));
    groups.push_back(DocumentAttributeGroupMake(
        title("drivinglicense.attribute.person"),
        {DocumentAttributeItem2Make(title("document.attribute.person.name.last.1"),
                                    title("document.attribute.person.name.last.en.1"),
                                    field(&DPerson::lastName), field(&DPerson::lastNameEn)),
         DocumentAttributeItem2Make(title("document.attribute.person.name.first.1"),
                                    title("document.attribute.person.name.first.en.1"),
                                    field(&DPerson::firstName), field(&DPerson::firstNameEn)),
         DocumentAttributeItem1Make(title("document.attribute.person.name.middle.1"),
                                    field(&DPerson::middleName)),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                    defaultDate(person ? person->birthDate() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.place.1"),
                                    field(&DPerson::birthPlace))}));
    // The issuing body is read from the licence and not from its dates, so it is still filled in
    // when the dates are missing.
    groups.push_back(DocumentAttributeGroupMake(
        title("drivinglicense.attribute.delivery"),
        {DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                    defaultDate(dates ? dates->delivery() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.dates.expiration.1"),
                                    defaultDate(dates ? dates->expiration() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.deliveredBy.6"), licence.deliveredBy())}));
    groups.push_back(DocumentAttributeGroupMake(
        title("document.attribute.notes.2"),
        {DocumentAttributeItem1Make(title("document.attribute.notes.2"), licence.notes())}));
    // The title keys speak of notes, but the value is the licence's restrictions; the free notes
    // have the group above.
    groups.push_back(DocumentAttributeGroupMake(
        title("drivinglicense.attribute.notes.12"),
        {DocumentAttributeItem1Make(title("drivinglicense.attribute.notes.1"), licence.restrictions())}));
    return groups;
}

std::string UkDrivingLicenseTemplate::page1ImagePath() const {
    return contentFilePath({"page", "1", "1.png"});
}

// Shares the page/1 folder with the front's background picture, so the two paths have to change
// together if the content is laid out anew.
std::string UkDrivingLicenseTemplate::photoPlaceholderPath() const {
    return contentFilePath({"page", "1", "photoPlaceholder.png"});
}

} // namespace templates
