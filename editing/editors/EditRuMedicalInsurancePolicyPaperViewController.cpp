#include "editing/editors/EditRuMedicalInsurancePolicyPaperViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/RuMedicalInsurancePolicyPaperEditControls.h"
#include "foundation/DorvellaAnalytics.h"
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"

using model::DRuMedicalInsurancePolicyPaper;
using Kb = ui::KeyboardType;

namespace {

const std::vector<EditorControlRow>& rows() {
    static const auto table = cardrows::joined({
        {{.blockTitleKey = "Номер",
          .control = editorrows::slot(&DocumentEditControls::number),
          .factory = editorfactories::textField(),
          .placeholderKey = "Номер",
          .keyboard = Kb::NumberPad,
          .limit = 16L,
          .fixedTexts = true}},
        cardrows::nameRows("Владелец полиса", true),
        {cardrows::birthDateRow(),
         {.control = cardrows::datesSlot(&DatesEditControls::expiration),
          .factory = editorfactories::dateField(),
          .placeholderKey = "Срок действия",
          .fixedTexts = true},
         {.blockTitleKey = "document.attribute.serial.and.number.2",
          .control = editorrows::slot(&RuMedicalInsurancePolicyPaperEditControls::letterHeadNumber),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.serial.and.number.1",
          .keyboard = Kb::NumberPad,
          .limit = DRuMedicalInsurancePolicyPaper::maskForLetterHeadNumber(),
          .attribute = editorrows::attribute(&RuMedicalInsurancePolicyPaperEditControls::letterHeadNumber,
                                             &DRuMedicalInsurancePolicyPaper::letterHeadNumber,
                                             &DRuMedicalInsurancePolicyPaper::setLetterHeadNumber)}},
    });
    return table;
}

} // namespace

model::DDocumentType::Pointer EditRuMedicalInsurancePolicyPaperViewController::documentType() const {
    return DRuMedicalInsurancePolicyPaper::type();
}

std::shared_ptr<model::DDocument> EditRuMedicalInsurancePolicyPaperViewController::newDocument() const {
    return std::make_shared<DRuMedicalInsurancePolicyPaper>();
}

std::optional<std::string> EditRuMedicalInsurancePolicyPaperViewController::defaultName() const {
    return DRuMedicalInsurancePolicyPaper::defaultName();
}

std::optional<std::string>
EditRuMedicalInsurancePolicyPaperViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuMedicalInsurancePolicyPaper);
}

void EditRuMedicalInsurancePolicyPaperViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Мед. полис");
}

std::shared_ptr<DocumentEditControls>
EditRuMedicalInsurancePolicyPaperViewController::documentEditControls() {
    return RuMedicalInsurancePolicyPaperEditControls::create();
}

void EditRuMedicalInsurancePolicyPaperViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(rows(), blocks);
}

void EditRuMedicalInsurancePolicyPaperViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto& person = documentEdit()->person;
    for (const auto* name : {&person.lastName, &person.firstName, &person.middleName})
        cardrows::typeAllCapitals(*name);
}
