#include "editing/editors/EditUkDrivingLicenseViewController.h"

#include "editing/editors/LicenceFormRows.h"
#include "foundation/Theme.h"
#include "model/documents/DUkDrivingLicense.h"

using licencerows::base;
using licencerows::dates;
using licencerows::person;
using model::DUkDrivingLicense;
using ui::KeyboardType;

namespace {

const EditorControlRow kRows[] = {
    {.blockTitleKey = "drivinglicense.attribute.categories.1",
     .control = [](DocumentEditControls& c) -> EditControlSlot& {
         return dynamic_cast<UkDrivingLicenseEditControls&>(c).categories;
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
    {.control = person(&PersonEditControls::photo),
     .factory = editorfactories::photoField(),
     .placeholderKey = "document.attribute.person.photo"},
    {.control = person(&PersonEditControls::birthDate),
     .factory = editorfactories::birthDateField(),
     .placeholderKey = "document.attribute.person.birth.date"},
    {.control = person(&PersonEditControls::birthPlace),
     .factory = editorfactories::themeField(&Theme::birthPlaceTextFieldWithDelegate),
     .placeholderKey = "document.attribute.person.birth.place.1"},
    {.blockTitleKey = "drivinglicense.attribute.delivery",
     .control = dates(&DatesEditControls::delivery),
     .factory = editorfactories::dateField(),
     .placeholderKey = "document.attribute.dates.delivery.1"},
    {.control = dates(&DatesEditControls::expiration),
     .factory = editorfactories::dateField(),
     .placeholderKey = "document.attribute.dates.expiration.1"},
    {.control = base(&DocumentEditControls::deliveredBy),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.deliveredBy.6",
     .limit = 150L},
    {.blockTitleKey = "document.attribute.serial.and.number.1",
     .control = base(&DocumentEditControls::serial),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.serial",
     .limit = 5L},
    {.control = base(&DocumentEditControls::number),
     .factory = editorfactories::textField(),
     .placeholderKey = "document.attribute.number",
     .keyboard = KeyboardType::NumberPad,
     .limit = 6L},
    {.blockTitleKey = "document.attribute.notes.2",
     .control = base(&DocumentEditControls::notes),
     .factory = editorfactories::textView(),
     .placeholderKey = "document.attribute.notes.2"},
    {.blockTitleKey = "drivinglicense.attribute.notes.12",
     .control = editorrows::slot(&UkDrivingLicenseEditControls::restrictions),
     .factory = editorfactories::textField(),
     .placeholderKey = "drivinglicense.attribute.notes.1",
     .limit = 30L,
     .attribute =
         editorrows::attribute(&UkDrivingLicenseEditControls::restrictions, &DUkDrivingLicense::restrictions,
                               &DUkDrivingLicense::setRestrictions)},
};

} // namespace

std::span<const EditorControlRow> EditUkDrivingLicenseViewController::rows() {
    return kRows;
}

EditUkDrivingLicenseViewController::Types EditUkDrivingLicenseViewController::offeredCategoryTypes() const {
    // The order of the licence itself; no tram or trolleybus.
    static constexpr int kCodes[] = {9, 0, 10, 1, 11, 2, 12, 3, 4, 13, 5, 14, 6, 15};
    Types types;
    for (const int code : kCodes)
        types.push_back(model::DRuDLNCategoryType::objectForCode(code));
    return types;
}

model::DDocumentType::Pointer EditUkDrivingLicenseViewController::documentType() const {
    return DUkDrivingLicense::type();
}

std::shared_ptr<model::DDocument> EditUkDrivingLicenseViewController::newDocument() const {
    return std::make_shared<DUkDrivingLicense>();
}

std::optional<std::string> EditUkDrivingLicenseViewController::defaultName() const {
    return DUkDrivingLicense::defaultName();
}

void EditUkDrivingLicenseViewController::viewDidLoad() {
    EditCategorizedDrivingLicenseViewController::viewDidLoad();
    setTitle(DUkDrivingLicense::type()->name());
}

void EditUkDrivingLicenseViewController::addEditorBlocks(Blocks& blocks) {
    EditCategorizedDrivingLicenseViewController::addEditorBlocks(blocks);
    addCategorizedEditorBlocks(kRows, blocks);
}
