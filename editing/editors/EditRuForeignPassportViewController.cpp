/*
 * Sets up the foreign passport form from one flat table of rows, then adds behaviour to the
 * finished controls. Loading the view gives the citizenship field its display rule and its
 * starting country, preparing the fields turns on capitals, and the dependent values step derives
 * the expiry from the issue date. Each of these steps calls the base class before it reads the
 * controls.
 */
#include "editing/editors/EditRuForeignPassportViewController.h"

#include "editing/editors/IdentityEditorRows.h"
#include "editing/editors/IdentityEditorSupport.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DRuForeignPassport.h"
#include "platform/core/Text.h"

namespace {

using identityrows::holder;
using ui::KeyboardType;

// The number row passes a mask as its limit, where the issuer row passes a plain length of 150.
// The Latin names follow their Cyrillic counterparts and differ from them in the slot and the
// Theme method that makes the field.
const std::vector<EditorControlRow>& ruForeignPassportRows() {
    static const std::vector<EditorControlRow> table = {
        {.blockTitleKey = "passport.attribute.number",
         .control = editorrows::slot(&DocumentEditControls::number),
         .factory = editorfactories::textField(),
         .placeholderKey = "document.attribute.number",
         .keyboard = KeyboardType::NumberPad,
         .limit = model::DRuForeignPassport::maskForNumber()},
        identityrows::lastName(holder, "passport.attribute.person"),
        identityrows::personText(holder, &PersonEditControls::lastNameEn,
                                 &Theme::lastNameEnTextFieldWithDelegate,
                                 "document.attribute.person.name.last.en.2"),
        identityrows::firstName(holder),
        identityrows::personText(holder, &PersonEditControls::firstNameEn,
                                 &Theme::firstNameEnTextFieldWithDelegate,
                                 "document.attribute.person.name.first.en.2"),
        identityrows::middleName(holder),
        identityrows::birthDate(holder),
        identityrows::photo(),
        identityrows::citizenship(holder),
        identityrows::birthPlace(holder, "document.attribute.person.birth.place.1"),
        {.blockTitleKey = "passport.attribute.delivery.1",
         .control = editorrows::slot(&DocumentEditControls::deliveredBy),
         .factory = editorfactories::textField(),
         .placeholderKey = "document.attribute.deliveredBy.8",
         .limit = 150L},
        {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.dates.delivery; },
         .factory = editorfactories::dateField(),
         .placeholderKey = "document.attribute.dates.delivery.1"},
        {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.dates.expiration; },
         .factory = editorfactories::dateField(),
         .placeholderKey = "document.attribute.dates.expiration.4"},
    };
    return table;
}

} // namespace

std::optional<std::string> EditRuForeignPassportViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuForeignPassport);
}

void EditRuForeignPassportViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(documentType()->name());
    const auto& citizenship = documentEdit()->person.citizenship;
    // The display rule is added only if the control really is a picker field; otherwise the cast
    // gives null and this step is skipped.
    if (const auto field = std::dynamic_pointer_cast<PickerTextField>(citizenship.control()))
        field->setTransformTextFieldText([](const PickerValue& value) {
            // A value that carries no country shows as empty text. The capitals affect the shown
            // text only, and the picked value remains the country object.
            const auto country = value.enumObject();
            return country ? core::text::uppercase(country->name()) : std::string();
        });
    // Comes after the display rule is installed, so the rule is already in place when the starting
    // country is set.
    identityediting::preselectCountry(citizenship, identityediting::kDefaultCountryName);
}

void EditRuForeignPassportViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto& c = *documentEdit();
    // Citizenship is not in this list because its capitals come from the display rule set in
    // viewDidLoad.
    identityediting::capitalizeAll({&c.person.firstName, &c.person.firstNameEn, &c.person.lastName,
                                    &c.person.lastNameEn, &c.person.middleName, &c.person.birthPlace,
                                    &c.deliveredBy});
}

void EditRuForeignPassportViewController::setDependentEditControlsValues() {
    EditDocumentViewController::setDependentEditControlsValues();
    auto& dates = documentEdit()->dates;
    // The first date drives the second: an issue in 2020 leads to an expiry in 2030, since
    // kValidityYears is 10.
    identityediting::setDateYearsAfter(dates.delivery, dates.expiration, kValidityYears);
}

void EditRuForeignPassportViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruForeignPassportRows(), blocks);
}
