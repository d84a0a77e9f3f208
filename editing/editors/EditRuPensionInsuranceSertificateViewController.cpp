#include "editing/editors/EditRuPensionInsuranceSertificateViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "foundation/DorvellaAnalytics.h"
#include "model/documents/DRuPensionInsuranceSertificate.h"

using model::DRuPensionInsuranceSertificate;

namespace {

const std::vector<EditorControlRow>& rows() {
    static const auto table = cardrows::joined({
        {{.blockTitleKey = "Номер",
          .control = editorrows::slot(&DocumentEditControls::number),
          .factory = editorfactories::textField(),
          .placeholderKey = "Номер",
          .keyboard = ui::KeyboardType::NumberPad,
          .limit = DRuPensionInsuranceSertificate::maskForNumber(),
          .fixedTexts = true}},
        cardrows::nameRows("Владелец страх. свидетельства", true),
        {cardrows::birthDateRow(),
         cardrows::birthPlaceRow("Место рождения", true),
         {.blockTitleKey = "Дата регистрации",
          .control = cardrows::datesSlot(&DatesEditControls::delivery),
          .factory = editorfactories::dateField(),
          .placeholderKey = "Дата регистрации",
          .fixedTexts = true}},
    });
    return table;
}

} // namespace

model::DDocumentType::Pointer EditRuPensionInsuranceSertificateViewController::documentType() const {
    return DRuPensionInsuranceSertificate::type();
}

std::shared_ptr<model::DDocument> EditRuPensionInsuranceSertificateViewController::newDocument() const {
    return std::make_shared<DRuPensionInsuranceSertificate>();
}

std::optional<std::string> EditRuPensionInsuranceSertificateViewController::defaultName() const {
    return DRuPensionInsuranceSertificate::defaultName();
}

std::optional<std::string>
EditRuPensionInsuranceSertificateViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuPensionCertificate);
}

void EditRuPensionInsuranceSertificateViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(DRuPensionInsuranceSertificate::type()->name());
}

void EditRuPensionInsuranceSertificateViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(rows(), blocks);
}
