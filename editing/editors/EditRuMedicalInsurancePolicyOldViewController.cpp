/*
 * Lays out the old policy form by joining shared groups of rows with rows written here for the
 * insurer, the address and the contract. The joined table is built once, and addEditorBlocks turns
 * it into blocks after the base class has run. Each row finds its control through a function
 * applied to the controls it is given, so the table itself belongs to no single editor. The
 * serial's capitals are set apart from the table, in prepareEditFields.
 */
#include "editing/editors/EditRuMedicalInsurancePolicyOldViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/DocumentEditorRows.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"

using model::DRuMedicalInsurancePolicyOld;
using Kb = ui::KeyboardType;

namespace {

// Turns a member pointer into a path: with &ContractEditControls::number, the result returns
// c.contract.number for controls c. The pointer is captured by value, so the path stays valid
// inside the static table. It accepts text controls only, and the contract's date row spells out
// its own lambda.
EditorControlRow::SlotPath contractSlot(TextEditControl ContractEditControls::*member) {
    return [member](DocumentEditControls& c) -> EditControlSlot& { return c.contract.*member; };
}

const std::vector<EditorControlRow>& ruMedicalInsurancePolicyOldRows() {
    // The order of the groups here is the order of the rows in the table, so the address has to
    // stay directly after the holder's rows to be read with them.
    static const auto table = editorrows::joined({
        documentrows::fixedSerialAndNumber(15, 15),
        {{.blockTitleKey = "Страховая организация",
          .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.company.name; },
          .factory = editorfactories::textField(),
          .placeholderKey = "Страховая организация",
          .limit = 50L,
          .fixedTexts = true}},
        cardrows::holderRows("Владелец полиса"),
        {{.control = cardrows::personSlot(&PersonEditControls::livePlace),
          .factory = editorfactories::textField(),
          .placeholderKey = "Адрес",
          .limit = 100L,
          .fixedTexts = true},
         {.blockTitleKey = "Договор",
          .control = contractSlot(&ContractEditControls::number),
          .factory = editorfactories::textField(),
          .placeholderKey = "Номер договора",
          .keyboard = Kb::NumbersAndPunctuation,
          .limit = 30L,
          .fixedTexts = true},
         {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.contract.date; },
          .factory = editorfactories::dateField(),
          .placeholderKey = "Дата договора",
          .fixedTexts = true}},
        documentrows::contractPeriod("Срок действия полиса"),
    });
    return table;
}

} // namespace

std::optional<std::string>
EditRuMedicalInsurancePolicyOldViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuMedicalInsurancePolicy);
}

void EditRuMedicalInsurancePolicyOldViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Мед. полис");
}

void EditRuMedicalInsurancePolicyOldViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruMedicalInsurancePolicyOldRows(), blocks);
}

void EditRuMedicalInsurancePolicyOldViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    // Only the serial is changed here; the card and paper editors put the holder's names in
    // capitals instead.
    cardrows::typeAllCapitals(documentEdit()->serial);
}
