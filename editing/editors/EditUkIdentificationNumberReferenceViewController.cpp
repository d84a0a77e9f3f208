/*
 * Lays out the form of the reference as one static table and adds it below the blocks of the base
 * editor. Most rows reach controls common to all documents, while the two service numbers sit in a
 * nested group that only the Ukrainian controls have and need their own slot path. Once the base
 * has prepared the fields, the issuer and the three name parts are switched to capitals.
 */
#include "editing/editors/EditUkIdentificationNumberReferenceViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/UkDocumentEditControls.h"
#include "model/documents/DUkIdentificationNumberReference.h"

using model::DUkIdentificationNumberReference;
using Kb = ui::KeyboardType;

namespace {

// Builds the path to a field inside the nested service group, which a single member pointer on the
// document controls cannot express. The member pointer is captured by value, so the path can
// outlive this call. The explicit reference return type matters: without it the lambda would
// return a copy of the control instead of the form's own slot.
EditorControlRow::SlotPath serviceSlot(TextEditControl ServiceEditControls::*member) {
    return cardrows::holderSlot<UkDocumentEditControls>(
        [member](UkDocumentEditControls& c) -> EditControlSlot& { return c.service.*member; });
}

const std::vector<EditorControlRow>& ukIdentificationNumberReferenceRows() {
    // A row without a block title continues the block above it, so the delivery date joins the
    // entry date and the second service number joins the first. Moving such a row would put it
    // under another title. The limits of both service numbers are asked from the document class
    // once, when the table is first built.
    static const auto table = editorrows::joined({
        {{.blockTitleKey = "document.attribute.deliveredBy.1",
          .control = editorrows::slot(&DocumentEditControls::deliveredBy),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.deliveredBy.1",
          .limit = 180L}},
        cardrows::nameRows("document.attribute.person"),
        {{.blockTitleKey = "inn.attribute.number",
          .control = editorrows::slot(&DocumentEditControls::number),
          .factory = editorfactories::textField(),
          .placeholderKey = "inn.attribute.number",
          .keyboard = Kb::NumberPad,
          .limit = 10L},
         {.blockTitleKey = "document.attribute.dates",
          .control = cardrows::datesSlot(&DatesEditControls::entry),
          .factory = editorfactories::dateField(),
          .placeholderKey = "document.attribute.dates.entry"},
         {.control = cardrows::datesSlot(&DatesEditControls::delivery),
          .factory = editorfactories::dateField(),
          .placeholderKey = "document.attribute.dates.delivery.1"},
         {.blockTitleKey = "inn.attribute.service",
          .control = serviceSlot(&ServiceEditControls::number1),
          .factory = editorfactories::textField(),
          .placeholderKey = "inn.attribute.service.number1.1",
          .keyboard = Kb::NumberPad,
          .limit = DUkIdentificationNumberReference::maskForServiceNumber1()},
         {.control = serviceSlot(&ServiceEditControls::number2),
          .factory = editorfactories::textField(),
          .placeholderKey = "inn.attribute.service.number2.1",
          .keyboard = Kb::NumberPad,
          .limit = DUkIdentificationNumberReference::maskForServiceNumber2()}},
    });
    return table;
}

} // namespace

void EditUkIdentificationNumberReferenceViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(DUkIdentificationNumberReference::type()->name());
}

void EditUkIdentificationNumberReferenceViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ukIdentificationNumberReferenceRows(), blocks);
}

// The base preparation runs first, so the capitals are applied on top of it. The edit controls
// must already exist, since documentEdit() is dereferenced without a check. The number fields are
// left out because they use a number pad.
void EditUkIdentificationNumberReferenceViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto& controls = *documentEdit();
    for (const auto* field : {&controls.deliveredBy, &controls.person.lastName, &controls.person.firstName,
                              &controls.person.middleName})
        cardrows::typeAllCapitals(*field);
}
