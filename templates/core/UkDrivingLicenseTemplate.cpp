/*
 * Prepares a Ukrainian driving licence for two uses: titled attribute groups that describe it, and
 * texts keyed by slot name for the two printed pages. The page methods are static and need only
 * the document, while the description also needs the template's language strings. Both read the
 * same model object, where the holder, the dates and the category list may be absent. The back
 * combines the single text of page2Values with the category entries of page2Rows. The image paths
 * lie under page/1 of the template's content.
 */
#include "templates/core/UkDrivingLicenseTemplate.h"

#include "foundation/core/ImageHelpers.h"
#include "model/documents/DDocumentUtility.h"
#include "model/documents/DUkDrivingLicense.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/DrivingLicenseCategoryGroups.h"
#include "templates/core/PageValues.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups
UkDrivingLicenseTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& licence = as<model::DUkDrivingLicense>(document);
    const Titles title(documentLanguageStrings());
    const auto* person = holder(licence);
    const auto& dates = licence.dates();
    // The holder is a raw pointer that may be null, hence ->* here and not the optional access
    // used for other parts. The birth date stays outside because it has to pass through
    // defaultDate.
    const auto field = [&](auto member) { return person ? (person->*member)() : std::nullopt; };
    using model::DPerson;

    Groups groups{DocumentAttributeGroupMake(
        std::nullopt, {DocumentAttributeItem1Make(title("document.attribute.name"), licence.name()),
                       SerialAndNumberAttributeItem(licence.serial(), licence.number(), title.strings()),
                       DocumentAttributeItem1Make(title("drivinglicense.attribute.categories.1"),
                                                  licence.categoriesNamesWithDelimiter(", "))})};
    // The number of category groups depends on the licence, which is why the result is built up
    // with push_back and not returned as one list. They go in here to stand between the licence's
    // own data and the holder.
    for (auto& group : DrivingLicenseCategoryGroups(licence, title))
        groups.push_back(std::move(group));
    // The last and first names are two-part items that carry the English form beside the main one,
    // each under its own title. The middle name has a single form.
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
    // The restrictions get a group apart from the notes above. The back of the licence prints the
    // restrictions, the front the notes.
    groups.push_back(DocumentAttributeGroupMake(
        title("drivinglicense.attribute.notes.12"),
        {DocumentAttributeItem1Make(title("drivinglicense.attribute.notes.1"), licence.restrictions())}));
    return groups;
}

std::string UkDrivingLicenseTemplate::page1ImagePath() const {
    return contentFilePath({"page", "1", "1.png"});
}

std::string UkDrivingLicenseTemplate::photoPlaceholderPath() const {
    return contentFilePath({"page", "1", "photoPlaceholder.png"});
}

// The keys must match the slot names of the page's table, since UkPageTexts leaves a slot empty
// when its name is not in the map. The serial and number are formatted first and the whole result
// is then upper-cased. Birth place, issuing body and notes keep the case they are stored in.
// Categories are joined by a space here but by a comma and a space in the description.
UkPageTexts::Values UkDrivingLicenseTemplate::page1Values(const model::DDocument& document) {
    const auto& licence = as<model::DUkDrivingLicense>(document);
    const auto* person = holder(licence);
    const auto& issue = licence.dates();
    const auto field = [&](auto member) { return person ? (person->*member)() : std::nullopt; };
    using model::DPerson;
    return {
        {"person.lastName", page_values::upper(field(&DPerson::lastName))},
        {"person.firstName", page_values::upper(field(&DPerson::firstName))},
        {"person.birthDate", defaultDate(person ? person->birthDate() : std::nullopt)},
        {"person.birthPlace", field(&DPerson::birthPlace)},
        {"dates.delivery", defaultDate(issue ? issue->delivery() : std::nullopt)},
        {"dates.expiration", defaultDate(issue ? issue->expiration() : std::nullopt)},
        {"serialAndNumber", page_values::upper(model::DDocumentUtility::defaultFormatSerial(
                                licence.serial(), licence.number()))},
        {"categories", licence.categoriesNamesWithDelimiter(" ")},
        {"deliveredBy", licence.deliveredBy()},
        {"notes", licence.notes()},
        {"person.lastNameEn", page_values::upper(field(&DPerson::lastNameEn))},
        {"person.firstNameEn", page_values::upper(field(&DPerson::firstNameEn))},
        {"person.middleName", page_values::upper(field(&DPerson::middleName))},
    };
}

UkPageTexts::Values UkDrivingLicenseTemplate::page2Values(const model::DDocument& document) {
    return {{"restrictions", as<model::DUkDrivingLicense>(document).restrictions()}};
}

std::vector<UkPageTexts::RowEntry> UkDrivingLicenseTemplate::page2Rows(const model::DDocument& document) {
    std::vector<UkPageTexts::RowEntry> entries;
    const auto& categories = as<model::DUkDrivingLicense>(document).categories();
    // A licence without a category list gives no rows, the same result as an empty list.
    if (!categories)
        return entries;
    for (const auto& category : *categories) {
        const auto& categoryDates = category.dates();
        UkPageTexts::RowEntry entry;
        // A category without a type leaves typeCode as none but still gets an entry. With three
        // categories of which the second has no type, three entries come back and the second has
        // no code, so the positions match the model's list.
        if (category.type())
            entry.typeCode = category.type()->code();
        // Missing dates become none inside the cells, so each entry has all three cell names
        // whatever the category holds.
        entry.cells = {
            {"category.dates.delivery",
             defaultDate(categoryDates ? categoryDates->delivery() : std::nullopt)},
            {"category.dates.expiration",
             defaultDate(categoryDates ? categoryDates->expiration() : std::nullopt)},
            {"category.notes", category.notes()},
        };
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace templates
