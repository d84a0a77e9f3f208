/*
 * Builds the vehicle policy form from shared rows for the serial, number and period, followed by
 * rows for the sum and the insurer. The table is created once and exposed through rows(), which
 * addEditorBlocks also uses, so both see the same rows. Two steps act on the controls outside the
 * table: prepareEditFields sets how letters are capitalized, and setDependentEditControlsValues
 * derives the end of the period from its begin. Each override lets the base class go first.
 */
#include "editing/editors/EditRuVehicleInsurancePolicyViewController.h"

#include "editing/editors/DateFollowsDate.h"
#include "editing/editors/DocumentEditorRows.h"
#include "foundation/ui/InputMaskTextField.h"
#include "model/documents/DRuVehicleInsurancePolicy.h"
#include "platform/ui/Responder.h"

using model::DRuVehicleInsurancePolicy;
using ui::KeyboardType;

namespace {

const std::vector<EditorControlRow>& ruVehicleInsurancePolicyRows() {
    // The insurer's details are four separate rows on c.company, and only the first has a title.
    // Inserting a titled row among them would separate the later ones from the company's name.
    static const auto rows = editorrows::joined(
        {documentrows::fixedSerialAndNumber(4, 12),
         documentrows::contractPeriod("Срок действия договора"),
         {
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
         }});
    return rows;
}

} // namespace

std::span<const EditorControlRow> EditRuVehicleInsurancePolicyViewController::rows() {
    // The span does not own the rows. It stays valid after the call because it views a
    // function-local static that lives until the program ends.
    return ruVehicleInsurancePolicyRows();
}

void EditRuVehicleInsurancePolicyViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    // Uses the same constant that navigationBarFontSize() returns, so the title and the reported
    // size stay equal when it is changed.
    setTitle(DRuVehicleInsurancePolicy::type()->name(), kNavigationBarFontSize);
}

void EditRuVehicleInsurancePolicyViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(rows(), blocks);
}

void EditRuVehicleInsurancePolicyViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    // A slot may have no control yet, so each is tested before use; an absent field is skipped
    // without affecting the other. The serial gets capitals throughout, the agent only at the
    // start of each word.
    if (const auto& serial = documentEdit()->serial.control())
        serial->setCapitalization(ui::Capitalization::AllCharacters);
    if (const auto& agent = documentEdit()->company.agent.control())
        agent->setCapitalization(ui::Capitalization::Words);
}

void EditRuVehicleInsurancePolicyViewController::setDependentEditControlsValues() {
    EditDocumentViewController::setDependentEditControlsValues();
    auto& period = documentEdit()->contract.period;
    // The period is taken by reference, so the result lands in the editor's own controls. With a
    // begin in 2020, an empty end becomes the same day in 2021, while an end that is already
    // filled stays as it is.
    FillEmptyDateYearsAfter(period.begin, period.end, 1);
}
