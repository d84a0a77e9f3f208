/*
 * Lays out the taxpayer certificate form as a static table: the number, the holder's names, the
 * issuer with the date, then serial and number. The class adds only a title, an analytics label
 * and the call that turns the table into blocks, so changes to the form are made in the table.
 */
#include "editing/editors/EditRuInnSertificateViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/DocumentEditorRows.h"
#include "editing/editors/RuInnSertificateEditControls.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/documents/DRuInnSertificate.h"

using model::DRuInnSertificate;
using Kb = ui::KeyboardType;

namespace {

// The taxpayer number row also carries an attribute, which ties its control to the getter and
// setter of DRuInnSertificate. The control and the two model methods must keep naming the same
// value, or the field would be paired with the wrong one.
const std::vector<EditorControlRow>& ruInnSertificateRows() {
    static const auto table = editorrows::joined({
        {{.blockTitleKey = "inn.attribute.inn",
          .control = editorrows::slot(&RuInnSertificateEditControls::inn),
          .factory = editorfactories::textField(),
          .placeholderKey = "inn.attribute.inn",
          .keyboard = Kb::NumberPad,
          .limit = 15L,
          .attribute = editorrows::attribute(&RuInnSertificateEditControls::inn, &DRuInnSertificate::inn,
                                             &DRuInnSertificate::setInn)}},
        cardrows::nameRows("inn.attribute.person"),
        {{.blockTitleKey = "inn.attribute.delivery",
          .control = editorrows::slot(&DocumentEditControls::deliveredBy),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.deliveredBy.8",
          .limit = 180L},
         {.control = cardrows::datesSlot(&DatesEditControls::delivery),
          .factory = editorfactories::dateField(),
          .placeholderKey = "document.attribute.dates.delivery.1"}},
        documentrows::serialAndNumber("document.attribute.serial.and.number.1", ui::KeyboardType::NumberPad,
                                      4, 9),
    });
    return table;
}

} // namespace

std::optional<std::string> EditRuInnSertificateViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuTaxpayerCertificate);
}

void EditRuInnSertificateViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Св-во ИНН");
}

// The base class adds its blocks before the rows of the table are handed over.
void EditRuInnSertificateViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruInnSertificateRows(), blocks);
}
