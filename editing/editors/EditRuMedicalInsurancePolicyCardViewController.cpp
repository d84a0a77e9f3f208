#include "editing/editors/EditRuMedicalInsurancePolicyCardViewController.h"

#include "editing/editors/CardEditorRows.h"
#include "editing/editors/RuMedicalInsurancePolicyCardEditControls.h"
#include "foundation/DorvellaAnalytics.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"

using model::DRuMedicalInsurancePolicyCard;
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
          .limit = DRuMedicalInsurancePolicyCard::maskForNumber(),
          .fixedTexts = true}},
        cardrows::nameRows("Владелец полиса", true),
        {cardrows::birthDateRow(),
         {.control = cardrows::personSlot(&PersonEditControls::photo),
          .factory = editorfactories::photoField(),
          .placeholderKey = "document.attribute.person.photo"},
         {.control = cardrows::datesSlot(&DatesEditControls::expiration),
          .factory = editorfactories::dateField(),
          .placeholderKey = "Срок действия",
          .fixedTexts = true},
         {.blockTitleKey = "Серия и номер бланка (см. под фото)",
          .control = editorrows::slot(&RuMedicalInsurancePolicyPaperEditControls::letterHeadNumber),
          .factory = cardrows::withPlaceholderKey(editorfactories::textField(),
                                                  "document.attribute.serial.and.number.1"),
          .placeholderKey = "document.attribute.serial.and.number.1",
          .keyboard = Kb::NumberPad,
          .limit = DRuMedicalInsurancePolicyPaper::maskForLetterHeadNumber(),
          .attribute = editorrows::attribute(&RuMedicalInsurancePolicyPaperEditControls::letterHeadNumber,
                                             &DRuMedicalInsurancePolicyPaper::letterHeadNumber,
                                             &DRuMedicalInsurancePolicyPaper::setLetterHeadNumber),
          .fixedTexts = true},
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

model::DDocumentType::Pointer EditRuMedicalInsurancePolicyCardViewController::documentType() const {
    return DRuMedicalInsurancePolicyCard::type();
}

std::shared_ptr<model::DDocument> EditRuMedicalInsurancePolicyCardViewController::newDocument() const {
    return std::make_shared<DRuMedicalInsurancePolicyCard>();
}

std::optional<std::string> EditRuMedicalInsurancePolicyCardViewController::defaultName() const {
    return DRuMedicalInsurancePolicyCard::defaultName();
}

std::optional<std::string>
EditRuMedicalInsurancePolicyCardViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuMedicalInsurancePolicyCard);
}

void EditRuMedicalInsurancePolicyCardViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle("Мед. полис");
}

std::shared_ptr<DocumentEditControls> EditRuMedicalInsurancePolicyCardViewController::documentEditControls() {
    return RuMedicalInsurancePolicyCardEditControls::create();
}

void EditRuMedicalInsurancePolicyCardViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(rows(), blocks);
}

void EditRuMedicalInsurancePolicyCardViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto& person = documentEdit()->person;
    for (const auto* name : {&person.lastName, &person.firstName, &person.middleName})
        cardrows::typeAllCapitals(*name);
}
