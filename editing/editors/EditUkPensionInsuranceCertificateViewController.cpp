/*
 * Describes the certificate form in one static table that mixes shared card and document rows with
 * rows of its own, and adds it after the base editor's blocks. The slots lie at three levels: the
 * certificate's own controls, the controls common to all documents and the nested service group.
 * Each kind is reached by a different sort of path, so a row moved to another control may need
 * another path maker.
 */
#include "editing/editors/EditUkPensionInsuranceCertificateViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/DocumentEditorRows.h"
#include "editing/editors/UkPensionInsuranceCertificateEditControls.h"
#include "model/documents/DUkPensionInsuranceCertificate.h"

using model::DUkPensionInsuranceCertificate;
using Kb = ui::KeyboardType;

namespace {

const std::vector<EditorControlRow>& ukPensionInsuranceCertificateRows() {
    // The certificate number belongs to this document alone, so its row also names the getter and
    // setter that tie the control to the model. The issue date opens a block and the issuer,
    // having no title, stays in it. The serial takes up to 5 characters on the default keyboard.
    // The service number is reached through a lambda because it lies inside a nested group, and
    // its reference return type keeps it pointing at the form's own slot.
    static const auto table = editorrows::joined({
        {{.blockTitleKey = "snils.attribute.certificateNumber",
          .control = editorrows::slot(&UkPensionInsuranceCertificateEditControls::certificateNumber),
          .factory = editorfactories::textField(),
          .placeholderKey = "snils.attribute.certificateNumber",
          .keyboard = Kb::NumberPad,
          .limit = 10L,
          .attribute = editorrows::attribute(&UkPensionInsuranceCertificateEditControls::certificateNumber,
                                             &DUkPensionInsuranceCertificate::certificateNumber,
                                             &DUkPensionInsuranceCertificate::setCertificateNumber)}},
        cardrows::nameRows("document.attribute.person"),
        {cardrows::birthDateRow("document.attribute.person.birth.date.and.place"),
         cardrows::birthPlaceRow(),
         {.blockTitleKey = "document.attribute.delivery.date.and.by",
          .control = cardrows::datesSlot(&DatesEditControls::delivery),
          .factory = editorfactories::dateField(),
          .placeholderKey = "document.attribute.dates.delivery.1"},
         {.control = editorrows::slot(&DocumentEditControls::deliveredBy),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.deliveredBy.4",
          .limit = 150L}},
        documentrows::serialAndNumber("document.attribute.serial.and.number.2", ui::KeyboardType::Default, 5,
                                      6),
        {{.blockTitleKey = "snils.attribute.service.number",
          .control = cardrows::holderSlot<UkDocumentEditControls>(
              [](UkDocumentEditControls& c) -> EditControlSlot& { return c.service.number1; }),
          .factory = editorfactories::textField(),
          .placeholderKey = "document.attribute.number",
          .keyboard = Kb::NumberPad,
          .limit = 25L}},
    });
    return table;
}

} // namespace

void EditUkPensionInsuranceCertificateViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    // The title is a fixed text here, not the name of the document type.
    setTitle("Страх. свiд-во");
}

void EditUkPensionInsuranceCertificateViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ukPensionInsuranceCertificateRows(), blocks);
}

// Only the serial and the birth place are switched to capitals here; the name fields keep what the
// base preparation and their row makers gave them. It needs existing edit controls, as
// documentEdit() is dereferenced directly.
void EditUkPensionInsuranceCertificateViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    cardrows::typeAllCapitals(documentEdit()->serial);
    cardrows::typeAllCapitals(documentEdit()->person.birthPlace);
}
