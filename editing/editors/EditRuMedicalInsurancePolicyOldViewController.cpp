#include "editing/editors/EditRuMedicalInsurancePolicyOldViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "foundation/DorvellaAnalytics.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"

using model::DRuMedicalInsurancePolicyOld;
using Kb = ui::KeyboardType;

namespace {

EditorControlRow::SlotPath contractSlot(TextEditControl ContractEditControls::*member) {
    return [member](DocumentEditControls& c) -> EditControlSlot& { return c.contract.*member; };
}

const std::vector<EditorControlRow>& rows() {
    static const auto table = cardrows::joined({
        {{.blockTitleKey = "document.attribute.serial.and.number.1",
          .control = editorrows::slot(&DocumentEditControls::serial),
          .factory = cardrows::withFixedPlaceholder(editorfactories::textField(), "Серия"),
          .placeholderKey = "document.attribute.serial",
          .limit = 15L},
         {.control = editorrows::slot(&DocumentEditControls::number),
          .factory = editorfactories::textField(),
          .placeholderKey = "Номер",
          .keyboard = Kb::NumberPad,
          .limit = 15L,
          .fixedTexts = true},
         {.blockTitleKey = "Страховая организация",
          .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.company.name; },
          .factory = editorfactories::textField(),
          .placeholderKey = "Страховая организация",
          .limit = 50L,
          .fixedTexts = true}},
        cardrows::nameRows("Владелец полиса", true),
        {cardrows::birthDateRow(),
         {.control = cardrows::personSlot(&PersonEditControls::livePlace),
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
          .fixedTexts = true},
         {.blockTitleKey = "Срок действия полиса",
          .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.contract.period.begin; },
          .factory = editorfactories::dateField(),
          .placeholderKey = "Срок действия с",
          .fixedTexts = true},
         {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.contract.period.end; },
          .factory = editorfactories::dateField(),
          .placeholderKey = "Срок действия по",
          .fixedTexts = true}},
    });
    return table;
}

} // namespace

model::DDocumentType::Pointer EditRuMedicalInsurancePolicyOldViewController::documentType() const {
    return DRuMedicalInsurancePolicyOld::type();
}

std::shared_ptr<model::DDocument> EditRuMedicalInsurancePolicyOldViewController::newDocument() const {
    return std::make_shared<DRuMedicalInsurancePolicyOld>();
}

std::optional<std::string> EditRuMedicalInsurancePolicyOldViewController::defaultName() const {
    return DRuMedicalInsurancePolicyOld::defaultName();
}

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
    addEditorBlocksFromTable(rows(), blocks);
}

void EditRuMedicalInsurancePolicyOldViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    cardrows::typeAllCapitals(documentEdit()->serial);
}
