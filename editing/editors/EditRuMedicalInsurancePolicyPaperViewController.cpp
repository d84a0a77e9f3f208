/*
 * Joins the shared rows for the number, the holder, the expiry and the letterhead's number into
 * one static table, which addEditorBlocks passes on after the base class has run, while
 * prepareEditFields puts the names in capitals.
 */
#include "editing/editors/EditRuMedicalInsurancePolicyPaperViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/RuMedicalInsurancePolicyPaperEditControls.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"

using model::DRuMedicalInsurancePolicyPaper;
using Kb = ui::KeyboardType;

namespace {

const std::vector<EditorControlRow>& ruMedicalInsurancePolicyPaperRows() {
    // No row is written out here, so a change to one of these shared rows also reaches the other
    // editors that use it. The number is limited by a plain count of 16, where the card's editor
    // passes a mask.
    static const auto table = editorrows::joined({
        {cardrows::fixedNumberRow(16L)},
        cardrows::holderRows("Владелец полиса"),
        {cardrows::fixedExpiryRow(), cardrows::letterHeadNumberRow()},
    });
    return table;
}

} // namespace

std::optional<std::string>
EditRuMedicalInsurancePolicyPaperViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuMedicalInsurancePolicyPaper);
}

void EditRuMedicalInsurancePolicyPaperViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Мед. полис");
}

void EditRuMedicalInsurancePolicyPaperViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruMedicalInsurancePolicyPaperRows(), blocks);
}

void EditRuMedicalInsurancePolicyPaperViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    cardrows::typeNamesInCapitals(documentEdit()->person);
}
