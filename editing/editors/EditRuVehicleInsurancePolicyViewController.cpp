#include "editing/editors/EditRuVehicleInsurancePolicyViewController.h"

#include "editing/editors/DateFollowsDate.h"
#include "foundation/InputMaskTextField.h"
#include "model/documents/DRuVehicleInsurancePolicy.h"
#include "platform/ui/Responder.h"

using model::DRuVehicleInsurancePolicy;
using ui::KeyboardType;

namespace {

const EditorControlRow kRows[] = {
    {.blockTitleKey = "document.attribute.serial.and.number.1",
     .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.serial; },
     .factory = editorfactories::textField(),
     .placeholderKey = "Серия",
     .limit = 4L,
     .fixedPlaceholder = true},
    {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.number; },
     .factory = editorfactories::textField(),
     .placeholderKey = "Номер",
     .keyboard = KeyboardType::NumberPad,
     .limit = 12L,
     .fixedTexts = true},
    {.blockTitleKey = "Срок действия договора",
     .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.contract.period.begin; },
     .factory = editorfactories::dateField(),
     .placeholderKey = "Срок действия с",
     .fixedTexts = true},
    {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.contract.period.end; },
     .factory = editorfactories::dateField(),
     .placeholderKey = "Срок действия по",
     .fixedTexts = true},
    {.blockTitleKey = "Страховая сумма",
     .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.contract.cost; },
     .factory = editorfactories::textField(),
     .placeholderKey = "Сумма",
     .keyboard = KeyboardType::NumberPad,
     .limit = 10L,
     .fixedTexts = true},
    {.blockTitleKey = "Страховая компания",
     .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.company.name; },
     .factory = editorfactories::textField(),
     .placeholderKey = "Название компании",
     .limit = 50L,
     .fixedTexts = true},
    {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.company.address; },
     .factory = editorfactories::textField(),
     .placeholderKey = "Адрес",
     .limit = 50L,
     .fixedTexts = true},
    {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.company.phone; },
     .factory = editorfactories::textField(),
     .placeholderKey = "Телефон",
     .keyboard = KeyboardType::PhonePad,
     .limit = 15L,
     .fixedTexts = true},
    {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.company.agent; },
     .factory = editorfactories::textField(),
     .placeholderKey = "Страховой агент",
     .limit = 30L,
     .fixedTexts = true},
};

} // namespace

std::span<const EditorControlRow> EditRuVehicleInsurancePolicyViewController::rows() {
    return kRows;
}

model::DDocumentType::Pointer EditRuVehicleInsurancePolicyViewController::documentType() const {
    return DRuVehicleInsurancePolicy::type();
}

std::shared_ptr<model::DDocument> EditRuVehicleInsurancePolicyViewController::newDocument() const {
    return std::make_shared<DRuVehicleInsurancePolicy>();
}

std::optional<std::string> EditRuVehicleInsurancePolicyViewController::defaultName() const {
    return DRuVehicleInsurancePolicy::defaultName();
}

void EditRuVehicleInsurancePolicyViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(DRuVehicleInsurancePolicy::type()->name(), kNavigationBarFontSize);
}

void EditRuVehicleInsurancePolicyViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(kRows, blocks);
}

void EditRuVehicleInsurancePolicyViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    if (const auto& serial = documentEdit()->serial.control())
        serial->setCapitalization(ui::Capitalization::AllCharacters);
    if (const auto& agent = documentEdit()->company.agent.control())
        agent->setCapitalization(ui::Capitalization::Words);
}

void EditRuVehicleInsurancePolicyViewController::setDependentEditControlsValues() {
    EditDocumentViewController::setDependentEditControlsValues();
    auto& period = documentEdit()->contract.period;
    FillEmptyDateYearsAfter(period.begin, period.end, 1);
}
