/*
 * Builds the card policy editor from one static table of rows, each tying a control to the factory
 * of its field, its texts and, where it is typed, its keyboard and input limit. addEditorBlocks
 * passes that table to addEditorBlocksFromTable once the base class has had its turn with the same
 * blocks. The PIN and PUK rows also carry an attribute that names the model's getter and setter,
 * while the photo and telephone rows written here go without one. Capitals for the holder's names
 * are not part of the table: prepareEditFields sets them on the controls.
 */
#include "editing/editors/EditRuMedicalInsurancePolicyCardViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/RuMedicalInsurancePolicyCardEditControls.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"

using model::DRuMedicalInsurancePolicyCard;
using Kb = ui::KeyboardType;

namespace {

// The paper form's letterhead row, titled with the fixed text the card's front shows.
EditorControlRow letterHeadNumberRow() {
    // Starts from the shared row, so its control and whatever is not overwritten below stay as in
    // the paper form's editor, which uses that row unchanged.
    auto row = cardrows::letterHeadNumberRow();
    row.blockTitleKey = "Серия и номер бланка (см. под фото)";
    // The title is now literal text, but the placeholder is still the shared row's key. The
    // factory gets that key here, so placeholderKey must not be replaced before this line.
    row.factory = cardrows::withPlaceholderKey(editorfactories::textField(), row.placeholderKey);
    row.fixedTexts = true;
    return row;
}

const std::vector<EditorControlRow>& ruMedicalInsurancePolicyCardRows() {
    // Built on the first call and then shared by all editors of this form. A row must therefore
    // hold no state of one editor, which is why controls are reached through functions that take
    // the controls as an argument.
    static const auto table = editorrows::joined({
        {cardrows::fixedNumberRow(DRuMedicalInsurancePolicyCard::maskForNumber())},
        cardrows::holderRows("Владелец полиса"),
        {{.control = cardrows::personSlot(&PersonEditControls::photo),
          .factory = editorfactories::photoField(),
          .placeholderKey = "document.attribute.person.photo"},
         cardrows::fixedExpiryRow(),
         letterHeadNumberRow(),
         {.blockTitleKey = "PIN, PUK коды",
          .control = editorrows::slot(&RuMedicalInsurancePolicyCardEditControls::pin),
          .factory = editorfactories::textField(),
          .placeholderKey = "PIN код",
          .keyboard = Kb::NumberPad,
          .limit = 4L,
          .attribute = editorrows::attribute(&RuMedicalInsurancePolicyCardEditControls::pin,
                                             &DRuMedicalInsurancePolicyCard::pin,
                                             &DRuMedicalInsurancePolicyCard::setPin),
          .fixedTexts = true},
         {.control = editorrows::slot(&RuMedicalInsurancePolicyCardEditControls::puk),
          .factory = editorfactories::textField(),
          .placeholderKey = "PUK код",
          .keyboard = Kb::NumberPad,
          .limit = 8L,
          .attribute = editorrows::attribute(&RuMedicalInsurancePolicyCardEditControls::puk,
                                             &DRuMedicalInsurancePolicyCard::puk,
                                             &DRuMedicalInsurancePolicyCard::setPuk),
          .fixedTexts = true},
         {.blockTitleKey = "Контактный телефон",
          .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.company.phone; },
          .factory = editorfactories::textField(),
          .placeholderKey = "Номер телефона",
          .keyboard = Kb::PhonePad,
          .limit = 15L,
          .fixedTexts = true}},
    });
    return table;
}

} // namespace

std::optional<std::string>
EditRuMedicalInsurancePolicyCardViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuMedicalInsurancePolicyCard);
}

void EditRuMedicalInsurancePolicyCardViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Мед. полис");
}

void EditRuMedicalInsurancePolicyCardViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruMedicalInsurancePolicyCardRows(), blocks);
}

void EditRuMedicalInsurancePolicyCardViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    // Runs after the base class, so this setting has the last word on the name fields. The edit
    // controls must exist by now, as documentEdit() is dereferenced directly.
    cardrows::typeNamesInCapitals(documentEdit()->person);
}
