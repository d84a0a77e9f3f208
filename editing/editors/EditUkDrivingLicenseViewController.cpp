/*
 * Builds the Ukrainian licence form almost wholly from the shared licence rows, choosing their
 * variants and limits by argument. The joined table is made once, on first use, and exposed
 * through rows(). When blocks are added, the categorized base editor goes first and then receives
 * this table. The category codes offered for choice are a separate list, unrelated to the row
 * table.
 */
#include "editing/editors/EditUkDrivingLicenseViewController.h"

#include "editing/editors/LicenceFormRows.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DUkDrivingLicense.h"

using model::DUkDrivingLicense;
using ui::KeyboardType;

namespace {

const std::vector<EditorControlRow>& ukDrivingLicenseRows() {
    // A single row is wrapped in braces because joined takes groups, while holder, issue and
    // serialAndNumber already return one. Passing false to holder leaves out the Latin middle name
    // and Latin birth place, so it gives 8 rows instead of 10.
    static const auto rows = editorrows::joined({
        {licencerows::categoriesSummary()},
        licencerows::holder(false),
        licencerows::issue("document.attribute.dates.expiration.1", "document.attribute.deliveredBy.6", 150),
        licencerows::serialAndNumber(KeyboardType::Default, 5),
        {licencerows::notes("document.attribute.notes.2", "document.attribute.notes.2"),
         {.blockTitleKey = "drivinglicense.attribute.notes.12",
          .control = editorrows::slot(&UkDrivingLicenseEditControls::restrictions),
          .factory = editorfactories::textField(),
          .placeholderKey = "drivinglicense.attribute.notes.1",
          .limit = 30L,
          .attribute =
              editorrows::attribute(&UkDrivingLicenseEditControls::restrictions,
                                    &DUkDrivingLicense::restrictions, &DUkDrivingLicense::setRestrictions)}},
    });
    return rows;
}

} // namespace

// The span points into a function-local static vector, so it stays valid after the call returns.
std::span<const EditorControlRow> EditUkDrivingLicenseViewController::rows() {
    return ukDrivingLicenseRows();
}

EditUkDrivingLicenseViewController::Types EditUkDrivingLicenseViewController::offeredCategoryTypes() const {
    // The order of the licence itself; no tram or trolleybus.
    static constexpr int kCodes[] = {9, 0, 10, 1, 11, 2, 12, 3, 4, 13, 5, 14, 6, 15};
    Types types;
    for (const int code : kCodes)
        types.push_back(model::DRuDLNCategoryType::objectForCode(code));
    return types;
}

void EditUkDrivingLicenseViewController::viewDidLoad() {
    EditCategorizedDrivingLicenseViewController::viewDidLoad();
    setTitle(DUkDrivingLicense::type()->name());
}

void EditUkDrivingLicenseViewController::addEditorBlocks(Blocks& blocks) {
    EditCategorizedDrivingLicenseViewController::addEditorBlocks(blocks);
    addCategorizedEditorBlocks(rows(), blocks);
}
