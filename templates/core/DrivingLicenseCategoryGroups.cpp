/*
 * Builds the description groups of a licence's categories, one group of four items for each
 * category.
 */
#include "templates/core/DrivingLicenseCategoryGroups.h"

#include "model/documents/DRuDrivingLicenseNew.h"

namespace templates {

using namespace describe;

// A licence without a category list and one with an empty list both give no groups, so the caller
// can append the result unconditionally.
std::vector<GroupPointer> DrivingLicenseCategoryGroups(const model::DRuDrivingLicenseNew& licence,
                                                       const Titles& title) {
    std::vector<GroupPointer> groups;
    if (!licence.categories())
        return groups;
    for (const auto& category : *licence.categories()) {
        // Stays optional for the item below, which gets none for a missing name; the group title
        // uses an empty text instead and then ends in the space after the category word.
        const auto typeName = nameOf(category.type());
        const auto& dates = category.dates();
        groups.push_back(DocumentAttributeGroupMake(
            title("drivinglicense.attribute.category") + " " + typeName.value_or(""),
            {DocumentAttributeItem1Make(title("drivinglicense.attribute.category"), typeName),
             DocumentAttributeItem1Make(title("drivinglicense.attribute.category.date.delivery"),
                                        defaultDate(dates ? dates->delivery() : std::nullopt)),
             DocumentAttributeItem1Make(title("drivinglicense.attribute.category.date.expiration"),
                                        defaultDate(dates ? dates->expiration() : std::nullopt)),
             DocumentAttributeItem1Make(title("drivinglicense.attribute.notes.1"), category.notes())}));
    }
    return groups;
}

} // namespace templates
