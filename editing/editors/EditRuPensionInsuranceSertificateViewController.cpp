/*
 * Joins shared rows for the number, the holder and the birth place with a date row written here,
 * and passes the resulting static table to addEditorBlocksFromTable after the base class has run.
 */
#include "editing/editors/EditRuPensionInsuranceSertificateViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/documents/DRuPensionInsuranceSertificate.h"

using model::DRuPensionInsuranceSertificate;

namespace {

const std::vector<EditorControlRow>& ruPensionInsuranceSertificateRows() {
    // The registration date is edited in the control named delivery, so code that reads or fills
    // that control is dealing with the date of registration for this document. The number's limit
    // is the mask supplied by the model.
    static const auto table = editorrows::joined({
        {cardrows::fixedNumberRow(DRuPensionInsuranceSertificate::maskForNumber())},
        cardrows::holderRows("Владелец страх. свидетельства"),
        {cardrows::birthPlaceRow("Место рождения", true),
         {.blockTitleKey = "Дата регистрации",
          .control = cardrows::datesSlot(&DatesEditControls::delivery),
          .factory = editorfactories::dateField(),
          .placeholderKey = "Дата регистрации",
          .fixedTexts = true}},
    });
    return table;
}

} // namespace

std::optional<std::string>
EditRuPensionInsuranceSertificateViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuPensionCertificate);
}

void EditRuPensionInsuranceSertificateViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    // The name is asked of the document class itself, so the title follows a change of the type's
    // name.
    setTitle(DRuPensionInsuranceSertificate::type()->name());
}

void EditRuPensionInsuranceSertificateViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruPensionInsuranceSertificateRows(), blocks);
}
