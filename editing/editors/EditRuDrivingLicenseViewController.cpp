/*
 * Runs the old-format licence form: a static table gives the rows, and the overrides add the rules
 * a table cannot hold. These are capital letters on the text fields, an expiry derived from the
 * issue date, a fixed height for the categories row and a limit on the notes. The last two
 * recognise their control by identity and leave every other control to the base class.
 */
#include "editing/editors/EditRuDrivingLicenseViewController.h"

#include "editing/editors/DateFollowsDate.h"
#include "editing/editors/DrivingLicenseEditorRules.h"
#include "editing/editors/LicenceFormRows.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DRuDrivingLicense.h"
#include "platform/ui/Responder.h"

using model::DRuDrivingLicense;
using ui::KeyboardType;

namespace {

// The categories row makes its own view and ignores the factory context, since the toggles need
// nothing from it. The other groups are shared licence rows, and their order here is the order of
// the form.
const std::vector<EditorControlRow>& ruDrivingLicenseRows() {
    static const auto rows = editorrows::joined({
        licencerows::serialAndNumber(KeyboardType::NumbersAndPunctuation, 4),
        {{.blockTitleKey = "drivinglicense.attribute.categories.1",
          .control = editorrows::slot(&RuDrivingLicenseEditControls::category),
          .factory = [](const EditorControlContext&) -> std::shared_ptr<ui::View> {
              return DrivingLicenseCategoriesEditView::create();
          }}},
        licencerows::holder(false),
        {licencerows::livePlace()},
        licencerows::issue("document.attribute.dates.expiration.2", "document.attribute.deliveredBy.1", 30),
        {licencerows::notes("drivinglicense.attribute.notes.2", "drivinglicense.attribute.notes.2")},
    });
    return rows;
}

} // namespace

std::span<const EditorControlRow> EditRuDrivingLicenseViewController::rows() {
    return ruDrivingLicenseRows();
}

gfx::Size EditRuDrivingLicenseViewController::scaledPhotoSize() const {
    return drivinglicense::kPhotoSize;
}

void EditRuDrivingLicenseViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Водительское уд-ие", kNavigationBarFontSize);
}

void EditRuDrivingLicenseViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(rows(), blocks);
}

void EditRuDrivingLicenseViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto& controls = *documentEdit();
    const auto& person = controls.person;
    // Each field is tested before use, so a slot that has no control is passed over and the rest
    // are still set.
    for (const auto& field :
         {controls.serial.control(), person.firstName.control(), person.firstNameEn.control(),
          person.lastName.control(), person.lastNameEn.control(), person.middleName.control(),
          person.birthPlace.control(), person.livePlace.control(), controls.deliveredBy.control()})
        if (field)
            field->setCapitalization(ui::Capitalization::AllCharacters);
    // The notes are edited in a text view, not a text field, so they are handled apart from the
    // list above.
    if (const auto& notes = controls.notes.control())
        notes->setCapitalization(ui::Capitalization::AllCharacters);
}

void EditRuDrivingLicenseViewController::setDependentEditControlsValues() {
    EditDocumentViewController::setDependentEditControlsValues();
    auto& dates = documentEdit()->dates;
    // The issue date is the source and the expiry the target; swapping the two would derive the
    // issue from the expiry.
    FillEmptyDateYearsAfter(dates.delivery, dates.expiration, drivinglicense::kValidYears);
}

double EditRuDrivingLicenseViewController::prefferedHeightForEditControl(
    const EditorBlock& block, const std::shared_ptr<ui::View>& control, double atY) {
    // Controls of another type make licenceEdit return null, and the row then takes the base
    // height, as does every row but the categories.
    if (const auto controls = licenceEdit(); controls && controls->category.is(control.get()))
        return kCategoriesRowHeight;
    return EditDocumentViewController::prefferedHeightForEditControl(block, control, atY);
}

bool EditRuDrivingLicenseViewController::textViewShouldChangeText(ui::TextView& view, core::text::Range range,
                                                                  const std::string& replacement) {
    // The decision is made before the text changes, so it needs the old text, the range and the
    // replacement together. With 148 characters, replacing one by four would give 151, which is
    // over the limit of 150.
    if (documentEdit()->notes.is(&view))
        return drivinglicense::notesChangeFits(view.text(), range, replacement);
    return EditDocumentViewController::textViewShouldChangeText(view, range, replacement);
}
