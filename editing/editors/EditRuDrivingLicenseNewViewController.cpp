#include "editing/editors/EditRuDrivingLicenseNewViewController.h"

#include "editing/editors/LicenceFormRows.h"
#include "foundation/Theme.h"
#include "model/documents/DRuDrivingLicenseNew.h"

using licencerows::base;
using licencerows::dates;
using licencerows::person;
using model::DRuDrivingLicenseNew;
using ui::KeyboardType;

namespace {

const EditorControlRow kRows[] = {
    {.blockTitleKey = "drivinglicense.attribute.categories.1",
     .control = [](DocumentEditControls& c) -> EditControlSlot& {
         return dynamic_cast<RuDrivingLicenseNewEditControls&>(c).categories;
     },
     .factory = DrivingLicenseCategoriesSummaryRow(),
     .placeholderKey = "drivinglicense.attribute.categories.1"},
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
    {.control = person(&PersonEditControls::middleNameEn),
     .factory = editorfactories::themeField(&Theme::middleNameEnTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.name.middle.en.2"},
    {.control = person(&PersonEditControls::photo),
     .factory = editorfactories::photoField(),
     .placeholderKey = "document.attribute.person.photo"},
    {.control = person(&PersonEditControls::birthDate),
     .factory = editorfactories::birthDateField(),
     .placeholderKey = "document.attribute.person.birth.date"},
    {.control = person(&PersonEditControls::birthPlace),
     .factory = editorfactories::themeField(&Theme::birthPlaceTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.birth.place.1"},
    {.control = person(&PersonEditControls::birthPlaceEn),
     .factory = editorfactories::themeField(&Theme::birthPlaceEnTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.birth.place.en.2"},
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
    {.control = base(&DocumentEditControls::deliveredByEn),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.deliveredBy.en.2",
     .limit = 30L},
    {.blockTitleKey = "document.attribute.serial.and.number.1",
     .control = base(&DocumentEditControls::serial),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.serial",
     .keyboard = KeyboardType::NumberPad,
     .limit = 4L},
    {.control = base(&DocumentEditControls::number),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.number",
     .keyboard = KeyboardType::NumberPad,
     .limit = 6L},
    {.blockTitleKey = "document.attribute.person.live.place.1",
     .control = person(&PersonEditControls::livePlace),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.person.live.place.1",
     .limit = 100L},
    {.control = person(&PersonEditControls::livePlaceEn),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.person.live.place.en.2",
     .limit = 100L},
    {.blockTitleKey = "drivinglicense.attribute.notes.14",
     .control = base(&DocumentEditControls::notes),
     .factory = editorfactories::textView(),
     .placeholderKey = "drivinglicense.attribute.notes.1"},
};

} // namespace

std::span<const EditorControlRow> EditRuDrivingLicenseNewViewController::rows() {
    return kRows;
}

EditRuDrivingLicenseNewViewController::Types
EditRuDrivingLicenseNewViewController::offeredCategoryTypes() const {
    // Codes 0 to 8 in code order: A, B, C, D, BE, CE, DE, the tram and the trolleybus.
    Types types;
    for (int code = 0; code <= 8; ++code)
        types.push_back(model::DRuDLNCategoryType::objectForCode(code));
    return types;
}

model::DDocumentType::Pointer EditRuDrivingLicenseNewViewController::documentType() const {
    return DRuDrivingLicenseNew::type();
}

std::shared_ptr<model::DDocument> EditRuDrivingLicenseNewViewController::newDocument() const {
    return std::make_shared<DRuDrivingLicenseNew>();
}

std::optional<std::string> EditRuDrivingLicenseNewViewController::defaultName() const {
    return DRuDrivingLicenseNew::defaultName();
}

void EditRuDrivingLicenseNewViewController::viewDidLoad() {
    EditCategorizedDrivingLicenseViewController::viewDidLoad();
    setTitle("Водительское уд-ие", kNavigationBarFontSize);
}

void EditRuDrivingLicenseNewViewController::addEditorBlocks(Blocks& blocks) {
    EditCategorizedDrivingLicenseViewController::addEditorBlocks(blocks);
    addCategorizedEditorBlocks(kRows, blocks);
}
