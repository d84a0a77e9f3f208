/*
 * Lays out the marriage certificate form as a static table in which the same person rows appear
 * twice, once for the husband and once for the wife. The two accessors below decide whose controls
 * a row edits. Beyond the table, the class sets a short title and puts the serial in capitals.
 */
#include "editing/editors/EditRuMarriageCertificateViewController.h"

#include "editing/editors/DocumentEditorRows.h"
#include "editing/editors/IdentityEditorRows.h"
#include "editing/editors/IdentityEditorSupport.h"
#include "editing/editors/RuMarriageEditControls.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/documents/DRuMarriageCertificate.h"

namespace {

using ui::KeyboardType;

// Passed to the row builders as a function, so that a shared row finds the right person in
// whichever form is open. Controls of another type raise std::bad_cast.
PersonEditControls& husband(DocumentEditControls& c) {
    return dynamic_cast<RuMarriageEditControls&>(c).husband;
}
PersonEditControls& wife(DocumentEditControls& c) {
    return dynamic_cast<RuMarriageEditControls&>(c).wife;
}

// Three dates stand close together and must keep their own slots: the marriage itself uses
// marriageDate, the act record uses act.date, and the registration uses dates.delivery. The last
// names of the couple pass true along with a literal caption, as the rows with literal wording
// here set fixedTexts.
const std::vector<EditorControlRow>& ruMarriageCertificateRows() {
    static const auto table = editorrows::joined(
        {documentrows::fixedSerialAndNumber(6, 6),
         {
             {.blockTitleKey = "Дата заключения брака",
              .control = editorrows::slot(&RuMarriageEditControls::marriageDate),
              .factory = editorfactories::dateField(),
              .placeholderKey = "Дата заключения брака",
              .fixedTexts = true},
             {.blockTitleKey = "Акт о заключении брака",
              .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.act.date; },
              .factory = editorfactories::dateField(),
              .placeholderKey = "Дата",
              .fixedTexts = true},
             {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.act.recordNumber; },
              .factory = editorfactories::textField(),
              .placeholderKey = "Номер записи акта",
              .keyboard = KeyboardType::NumberPad,
              .limit = 10L,
              .fixedTexts = true},
             identityrows::lastName(husband, "Муж", true),
             identityrows::firstName(husband),
             identityrows::middleName(husband),
             identityrows::birthDate(husband),
             identityrows::birthPlace(husband),
             identityrows::lastName(wife, "Жена", true),
             identityrows::firstName(wife),
             identityrows::middleName(wife),
             identityrows::birthDate(wife),
             identityrows::birthPlace(wife),
             {.blockTitleKey = "Место регистрации",
              .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.dates.delivery; },
              .factory = editorfactories::dateField(),
              .placeholderKey = "Дата",
              .fixedTexts = true},
             {.control = editorrows::slot(&DocumentEditControls::registrationPlace),
              .factory = editorfactories::themeField(&Theme::registrationPlaceTextFieldWithDelegate),
              .placeholderKey = "document.attribute.registration.place"},
         }});
    return table;
}

} // namespace

std::optional<std::string> EditRuMarriageCertificateViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuMarriageCertificate);
}

void EditRuMarriageCertificateViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Св-во о браке");
}

void EditRuMarriageCertificateViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    // Only the serial is put in capitals here; the names and places keep whatever their row
    // builders give them.
    identityediting::capitalizeAll({&documentEdit()->serial});
}

// The rows are added after the base class has had its turn with the same list of blocks.
void EditRuMarriageCertificateViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruMarriageCertificateRows(), blocks);
}
