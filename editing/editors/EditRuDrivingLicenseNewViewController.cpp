/*
 * Describes the new-format licence form as a table of rows and hands it to the categorized licence
 * editor it derives from, which adds the blocks. What this class supplies itself is the table, the
 * list of category types on offer, and the title. The base steps run first in both viewDidLoad and
 * addEditorBlocks.
 */
#include "editing/editors/EditRuDrivingLicenseNewViewController.h"

#include "editing/editors/LicenceFormRows.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DRuDrivingLicenseNew.h"

using licencerows::base;
using licencerows::person;
using model::DRuDrivingLicenseNew;
using ui::KeyboardType;

namespace {

const std::vector<EditorControlRow>& ruDrivingLicenseNewRows() {
    static const auto rows = editorrows::joined({
        {licencerows::categoriesSummary()},
        licencerows::holder(true),
        licencerows::issue("document.attribute.dates.expiration.2", "document.attribute.deliveredBy.1", 30),
        {{.control = base(&DocumentEditControls::deliveredByEn),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.deliveredBy.en.2",
          .limit = 30L}},
        licencerows::serialAndNumber(KeyboardType::NumberPad, 4),
        {licencerows::livePlace("document.attribute.person.live.place.1"),
         {.control = person(&PersonEditControls::livePlaceEn),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.person.live.place.en.2",
          .limit = 100L},
         licencerows::notes("drivinglicense.attribute.notes.14", "drivinglicense.attribute.notes.1")},
    });
    return rows;
}

} // namespace

// The span points into a static table that lives until the program ends, so callers may keep it
// without owning anything.
std::span<const EditorControlRow> EditRuDrivingLicenseNewViewController::rows() {
    return ruDrivingLicenseNewRows();
}

EditRuDrivingLicenseNewViewController::Types
EditRuDrivingLicenseNewViewController::offeredCategoryTypes() const {
    // Codes 0 to 8 in code order: A, B, C, D, BE, CE, DE, the tram and the trolleybus.
    Types types;
    // Both ends count, so the list has nine entries, and an entry's position equals its code: the
    // tram, code 7, is at index 7.
    for (int code = 0; code <= 8; ++code)
        types.push_back(model::DRuDLNCategoryType::objectForCode(code));
    return types;
}

void EditRuDrivingLicenseNewViewController::viewDidLoad() {
    EditCategorizedDrivingLicenseViewController::viewDidLoad();
    setTitle("Водительское уд-ие", kNavigationBarFontSize);
}

// The rows go through addCategorizedEditorBlocks, not the plain addEditorBlocksFromTable, because
// the table starts with the categories summary row.
void EditRuDrivingLicenseNewViewController::addEditorBlocks(Blocks& blocks) {
    EditCategorizedDrivingLicenseViewController::addEditorBlocks(blocks);
    addCategorizedEditorBlocks(rows(), blocks);
}
