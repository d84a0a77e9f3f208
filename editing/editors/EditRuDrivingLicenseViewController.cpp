#include "editing/editors/EditRuDrivingLicenseViewController.h"

#include "editing/editors/DateFollowsDate.h"
#include "editing/editors/DrivingLicenseEditorRules.h"
#include "editing/editors/LicenceFormRows.h"
#include "foundation/EditTextView.h"
#include "foundation/InputMaskTextField.h"
#include "foundation/Theme.h"
#include "model/documents/DRuDrivingLicense.h"
#include "platform/ui/Responder.h"

using model::DRuDrivingLicense;
using ui::KeyboardType;

namespace {

using licencerows::base;
using licencerows::dates;
using licencerows::person;

const EditorControlRow kRows[] = {
    {.blockTitleKey = "document.attribute.serial.and.number.1",
     .control = base(&DocumentEditControls::serial),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.serial",
     .keyboard = KeyboardType::NumbersAndPunctuation,
     .limit = 4L},
    {.control = base(&DocumentEditControls::number),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.number",
     .keyboard = KeyboardType::NumberPad,
     .limit = 6L},
    {.blockTitleKey = "drivinglicense.attribute.categories.1",
     .control = [](DocumentEditControls& c) -> EditControlSlot& {
         return dynamic_cast<RuDrivingLicenseEditControls&>(c).category;
     },
     .factory = [](const EditorControlContext&) -> std::shared_ptr<ui::View> {
         return DrivingLicenseCategoriesEditView::create();
     }},
    {.blockTitleKey = "drivinglicense.attribute.person",
     .control = person(&PersonEditControls::lastName),
     .factory = editorfactories::themeField(&Theme::lastNameTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.name.last.1"},
    {.control = person(&PersonEditControls::lastNameEn),
     .factory = editorfactories::themeField(&Theme::lastNameEnTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.name.last.en.2"},
    {.control = person(&PersonEditControls::firstName),
     .factory = editorfactories::themeField(&Theme::firstNameTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.name.first.1"},
    {.control = person(&PersonEditControls::firstNameEn),
     .factory = editorfactories::themeField(&Theme::firstNameEnTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.name.first.en.2"},
    {.control = person(&PersonEditControls::middleName),
     .factory = editorfactories::themeField(&Theme::middleNameTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.name.middle.1"},
    {.control = person(&PersonEditControls::photo),
     .factory = editorfactories::photoField(),
     .placeholderKey = "document.attribute.person.photo"},
    {.control = person(&PersonEditControls::birthDate),
     .factory = editorfactories::birthDateField(),
     .placeholderKey = "document.attribute.person.birth.date"},
    {.control = person(&PersonEditControls::birthPlace),
     .factory = editorfactories::themeField(&Theme::birthPlaceTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.birth.place.1"},
    {.control = person(&PersonEditControls::livePlace),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.person.live.place.1",
     .limit = 100L},
    {.blockTitleKey = "drivinglicense.attribute.delivery",
     .control = dates(&DatesEditControls::delivery),
     .factory = editorfactories::dateField(),
     .placeholderKey = "document.attribute.dates.delivery.1"},
    {.control = dates(&DatesEditControls::expiration),
     .factory = editorfactories::dateField(),
     .placeholderKey = "document.attribute.dates.expiration.2"},
    {.control = base(&DocumentEditControls::deliveredBy),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.deliveredBy.1",
     .limit = 30L},
    {.blockTitleKey = "drivinglicense.attribute.notes.2",
     .control = base(&DocumentEditControls::notes),
     .factory = editorfactories::textView(),
     .placeholderKey = "drivinglicense.attribute.notes.2"},
};

} // namespace

std::span<const EditorControlRow> EditRuDrivingLicenseViewController::rows() {
    return kRows;
}

gfx::Size EditRuDrivingLicenseViewController::scaledPhotoSize() const {
    return drivinglicense::kPhotoSize;
}

model::DDocumentType::Pointer EditRuDrivingLicenseViewController::documentType() const {
    return DRuDrivingLicense::type();
}

std::shared_ptr<model::DDocument> EditRuDrivingLicenseViewController::newDocument() const {
    return std::make_shared<DRuDrivingLicense>();
}

std::optional<std::string> EditRuDrivingLicenseViewController::defaultName() const {
    return DRuDrivingLicense::defaultName();
}

void EditRuDrivingLicenseViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Водительское уд-ие", kNavigationBarFontSize);
}

void EditRuDrivingLicenseViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(kRows, blocks);
}

void EditRuDrivingLicenseViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto& controls = *documentEdit();
    const auto& person = controls.person;
    for (const auto& field :
         {controls.serial.control(), person.firstName.control(), person.firstNameEn.control(),
          person.lastName.control(), person.lastNameEn.control(), person.middleName.control(),
          person.birthPlace.control(), person.livePlace.control(), controls.deliveredBy.control()})
        if (field)
            field->setCapitalization(ui::Capitalization::AllCharacters);
    if (const auto& notes = controls.notes.control())
        notes->setCapitalization(ui::Capitalization::AllCharacters);
}

void EditRuDrivingLicenseViewController::setDependentEditControlsValues() {
    EditDocumentViewController::setDependentEditControlsValues();
    auto& dates = documentEdit()->dates;
    FillEmptyDateYearsAfter(dates.delivery, dates.expiration, drivinglicense::kValidYears);
}

double EditRuDrivingLicenseViewController::prefferedHeightForEditControl(
    const EditorBlock& block, const std::shared_ptr<ui::View>& control, double atY) {
    if (const auto controls = licenceEdit(); controls && controls->category.is(control.get()))
        return kCategoriesRowHeight;
    return EditDocumentViewController::prefferedHeightForEditControl(block, control, atY);
}

bool EditRuDrivingLicenseViewController::textViewShouldChangeText(ui::TextView& view, core::text::Range range,
                                                                  const std::string& replacement) {
    if (documentEdit()->notes.is(&view))
        return drivinglicense::notesChangeFits(view.text(), range, replacement);
    return EditDocumentViewController::textViewShouldChangeText(view, range, replacement);
}
