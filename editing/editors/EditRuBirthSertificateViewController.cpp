/*
 * Describes the birth certificate form as one table of rows, which the base editor's table builder
 * turns into fields. The child is entered through the shared holder rows, and both parents through
 * the same row builders with an accessor of their own. Once the base has set up the form, the
 * parents' citizenships get a default country and the serial its capitals.
 */
#include "editing/editors/EditRuBirthSertificateViewController.h"

#include "editing/editors/DocumentEditorRows.h"
#include "editing/editors/IdentityEditorRows.h"
#include "editing/editors/IdentityEditorSupport.h"
#include "editing/editors/RuMarriageEditControls.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/documents/DRuBirthSertificate.h"

namespace {

using identityrows::holder;
using ui::KeyboardType;

// Passed to the row builders so that the same rows can serve either parent. The cast is to a
// reference and throws std::bad_cast on controls of another kind, so these rows fit only a form
// made with RuBirthSertificateEditControls; mother() is bound by the same rule.
PersonEditControls& father(DocumentEditControls& c) {
    return dynamic_cast<RuBirthSertificateEditControls&>(c).father;
}
PersonEditControls& mother(DocumentEditControls& c) {
    return dynamic_cast<RuBirthSertificateEditControls&>(c).mother;
}

// The registration block's date is stored in the general delivery date slot, while the date of the
// act has a slot of its own. A row without a block title key continues the block above it, as the
// act's record number does after its date.
const std::vector<EditorControlRow>& ruBirthSertificateRows() {
    // Built once on first use and shared by all editors of this kind, so a row must keep no state
    // of one editor; it reaches its field through the controls passed in.
    static const auto table = editorrows::joined(
        {documentrows::serialAndNumber("document.attribute.serial.and.number.1", ui::KeyboardType::Default, 7,
                                       6),
         {
             identityrows::lastName(holder, "birthcertificate.attribute.child"),
             identityrows::firstName(holder),
             identityrows::middleName(holder),
             identityrows::birthDate(holder),
             identityrows::birthPlace(holder),
             {.blockTitleKey = "birthcertificate.attribute.act",
              .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.act.date; },
              .factory = editorfactories::dateField(),
              .placeholderKey = "document.attribute.date"},
             {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.act.recordNumber; },
              .factory = editorfactories::textField(),
              .placeholderKey = "document.attribute.act.record.number.2",
              .keyboard = KeyboardType::NumberPad,
              .limit = 10L},
             identityrows::lastName(father, "birthcertificate.attribute.father"),
             identityrows::firstName(father),
             identityrows::middleName(father),
             identityrows::citizenship(father),
             identityrows::lastName(mother, "birthcertificate.attribute.mother"),
             identityrows::firstName(mother),
             identityrows::middleName(mother),
             identityrows::citizenship(mother),
             {.blockTitleKey = "document.attribute.registration.place",
              .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.dates.delivery; },
              .factory = editorfactories::dateField(),
              .placeholderKey = "document.attribute.date"},
             {.control = editorrows::slot(&DocumentEditControls::registrationPlace),
              .factory = editorfactories::themeField(&Theme::registrationPlaceTextFieldWithDelegate),
              .placeholderKey = "document.attribute.registration.place"},
         }});
    return table;
}

} // namespace

std::optional<std::string> EditRuBirthSertificateViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuBirthCertificate);
}

void EditRuBirthSertificateViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Св-во о рождении", navigationBarFontSize());
    // The base's viewDidLoad has to run first, as the controls are dereferenced here without a
    // check.
    auto& controls = dynamic_cast<RuBirthSertificateEditControls&>(*documentEdit());
    // Only the parents need a default, since the child's rows include no citizenship.
    identityediting::preselectCountry(controls.father.citizenship, identityediting::kDefaultCountryName);
    identityediting::preselectCountry(controls.mother.citizenship, identityediting::kDefaultCountryName);
}

void EditRuBirthSertificateViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    identityediting::capitalizeAll({&documentEdit()->serial});
}

void EditRuBirthSertificateViewController::addEditorBlocks(Blocks& blocks) {
    // The base's blocks come first, so the table's rows follow them on the form.
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruBirthSertificateRows(), blocks);
}
