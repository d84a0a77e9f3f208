/*
 * Builds the descriptions of form rows for card editors: which slot a row fills, the factory that
 * makes its control, its texts and its input limit. The row builders create no control themselves;
 * slot paths and factories are functions that run later, against the controls and context handed
 * to them. The two capitals helpers differ, as they act on controls already made.
 */
#include "editing/editors/CardEditorRows.h"

#include "editing/editors/RuMedicalInsurancePolicyPaperEditControls.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"
#include "platform/ui/Responder.h"

namespace cardrows {

// The member pointer is captured, not a slot, so one row description serves any controls object
// and holds no reference to a form that could go away.
EditorControlRow::SlotPath personSlot(TextEditControl PersonEditControls::*member) {
    return [member](DocumentEditControls& controls) -> EditControlSlot& { return controls.person.*member; };
}

// A separate function, since a pointer to a DateEditControl member does not convert to one of a
// TextEditControl member.
EditorControlRow::SlotPath personDateSlot(DateEditControl PersonEditControls::*member) {
    return [member](DocumentEditControls& controls) -> EditControlSlot& { return controls.person.*member; };
}

EditorControlRow::SlotPath datesSlot(DateEditControl DatesEditControls::*member) {
    return [member](DocumentEditControls& controls) -> EditControlSlot& { return controls.dates.*member; };
}

EditorControlRow::Factory withFixedPlaceholder(EditorControlRow::Factory factory, std::string text) {
    return [factory = std::move(factory), text = std::move(text)](const EditorControlContext& context) {
        // The context is const and belongs to the caller, so the placeholder is replaced in a
        // copy; the wrapped factory sees the rest unchanged.
        EditorControlContext changed = context;
        changed.placeholder = text;
        return factory(changed);
    };
}

EditorControlRow::Factory withPlaceholderKey(EditorControlRow::Factory factory, std::string key) {
    return [factory = std::move(factory), key = std::move(key)](const EditorControlContext& context) {
        EditorControlContext changed = context;
        // Looked up when the control is made, not when the row is built: the context's own strings
        // come first, and the general lookup serves when it has none.
        changed.placeholder =
            context.strings ? context.strings->stringWithKey(key) : LocalizedStringForKey(key);
        return factory(changed);
    };
}

// Just the last-name row carries the title, and fixedTitle goes with it, so that row has to stay
// first. The limit is a number here, while letterHeadNumberRow passes a mask in the same field.
std::vector<EditorControlRow> nameRows(const std::string& title, bool fixedTitle) {
    return {
        {.blockTitleKey = title,
         .control = personSlot(&PersonEditControls::lastName),
         .factory = editorfactories::themeField(&Theme::lastNameTextFieldWithDelegate),
         .placeholderKey = "document.attribute.person.name.last.1",
         .limit = 30L,
         .fixedTexts = fixedTitle},
        {.control = personSlot(&PersonEditControls::firstName),
         .factory = editorfactories::themeField(&Theme::firstNameTextFieldWithDelegate),
         .placeholderKey = "document.attribute.person.name.first.1",
         .limit = 30L},
        {.control = personSlot(&PersonEditControls::middleName),
         .factory = editorfactories::themeField(&Theme::middleNameTextFieldWithDelegate),
         .placeholderKey = "document.attribute.person.name.middle.1",
         .limit = 30L},
    };
}

EditorControlRow birthDateRow(const std::string& title, bool fixedTitle) {
    return {.blockTitleKey = title,
            .control = personDateSlot(&PersonEditControls::birthDate),
            .factory = editorfactories::birthDateField(),
            .placeholderKey = "document.attribute.person.birth.date",
            .fixedTexts = fixedTitle};
}

EditorControlRow birthPlaceRow(const std::string& title, bool fixedTitle) {
    return {.blockTitleKey = title,
            .control = personSlot(&PersonEditControls::birthPlace),
            .factory = editorfactories::themeField(&Theme::birthPlaceTextFieldWithDelegate),
            .placeholderKey = "document.attribute.person.birth.place.1",
            .limit = 150L,
            .fixedTexts = fixedTitle};
}

// The birth date row is requested without a title, so the one title given stands for all four
// rows.
std::vector<EditorControlRow> holderRows(const std::string& title) {
    auto rows = nameRows(title, true);
    rows.push_back(birthDateRow());
    return rows;
}

EditorControlRow fixedNumberRow(InputLimit limit) {
    return {.blockTitleKey = "Номер",
            .control = editorrows::slot(&DocumentEditControls::number),
            .factory = editorfactories::textField(),
            .placeholderKey = "Номер",
            .keyboard = ui::KeyboardType::NumberPad,
            .limit = std::move(limit),
            .fixedTexts = true};
}

EditorControlRow fixedExpiryRow() {
    return {.control = datesSlot(&DatesEditControls::expiration),
            .factory = editorfactories::dateField(),
            .placeholderKey = "Срок действия",
            .fixedTexts = true};
}

// The slot is a member of RuMedicalInsurancePolicyPaperEditControls, so the row belongs in a form
// that has those controls. Its attribute names the getter and setter of the document that the slot
// is read from and written to.
EditorControlRow letterHeadNumberRow() {
    using model::DRuMedicalInsurancePolicyPaper;
    return {.blockTitleKey = "document.attribute.serial.and.number.2",
            .control = editorrows::slot(&RuMedicalInsurancePolicyPaperEditControls::letterHeadNumber),
            .factory = editorfactories::textField(),
            .placeholderKey = "document.attribute.serial.and.number.1",
            .keyboard = ui::KeyboardType::NumberPad,
            .limit = DRuMedicalInsurancePolicyPaper::maskForLetterHeadNumber(),
            .attribute = editorrows::attribute(&RuMedicalInsurancePolicyPaperEditControls::letterHeadNumber,
                                               &DRuMedicalInsurancePolicyPaper::letterHeadNumber,
                                               &DRuMedicalInsurancePolicyPaper::setLetterHeadNumber)};
}

// Covers the three controls that nameRows lays out; the Latin name controls keep their setting.
void typeNamesInCapitals(const PersonEditControls& person) {
    for (const auto* name : {&person.lastName, &person.firstName, &person.middleName})
        typeAllCapitals(*name);
}

// A slot whose control is absent is skipped, so call this once the controls are made: an earlier
// call has no effect.
void typeAllCapitals(const TextEditControl& slot) {
    if (const auto& field = slot.control())
        field->setCapitalization(ui::Capitalization::AllCharacters);
}

} // namespace cardrows
