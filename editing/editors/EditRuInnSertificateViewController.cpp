#include "editing/editors/EditRuInnSertificateViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/RuInnSertificateEditControls.h"
#include "foundation/DorvellaAnalytics.h"
#include "model/documents/DRuInnSertificate.h"

using model::DRuInnSertificate;
using Kb = ui::KeyboardType;

namespace {

const std::vector<EditorControlRow>& rows() {
    static const auto table = cardrows::joined({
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
          .placeholderKey = "document.attribute.dates.delivery.1"},
         {.blockTitleKey = "document.attribute.serial.and.number.1",
          .control = editorrows::slot(&DocumentEditControls::serial),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.serial",
          .keyboard = Kb::NumberPad,
          .limit = 4L},
         {.control = editorrows::slot(&DocumentEditControls::number),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.number",
          .keyboard = Kb::NumberPad,
          .limit = 9L}},
    });
    return table;
}

} // namespace

model::DDocumentType::Pointer EditRuInnSertificateViewController::documentType() const {
    return DRuInnSertificate::type();
}

std::shared_ptr<model::DDocument> EditRuInnSertificateViewController::newDocument() const {
    return std::make_shared<DRuInnSertificate>();
}

std::optional<std::string> EditRuInnSertificateViewController::defaultName() const {
    return DRuInnSertificate::defaultName();
}

std::optional<std::string> EditRuInnSertificateViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuTaxpayerCertificate);
}

void EditRuInnSertificateViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Св-во ИНН");
}

std::shared_ptr<DocumentEditControls> EditRuInnSertificateViewController::documentEditControls() {
    return RuInnSertificateEditControls::create();
}

void EditRuInnSertificateViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(rows(), blocks);
}
