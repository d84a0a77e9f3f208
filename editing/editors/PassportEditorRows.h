#pragma once

#include "editing/editors/IdentityEditorRows.h"
#include "editing/editors/RuPassportEditControls.h"

// The rows both internal-passport editors share.
namespace passportrows {

using Residence = TextEditControl PassportResidenceEditControls::*;

inline EditorControlRow residence(Residence field, std::string placeholderKey, ui::KeyboardType keyboard,
                                  long limit, std::string blockTitle = {}) {
    return {.blockTitleKey = std::move(blockTitle),
            .control = editorrows::at<RuPassportEditControls>(
                [field](RuPassportEditControls& c) -> EditControlSlot& {
                    return c.registration.residence.*field;
                }),
            .factory = editorfactories::textField(),
            .placeholderKey = std::move(placeholderKey),
            .keyboard = keyboard,
            .limit = limit};
}

inline EditorControlRow registrationDate(std::string blockTitle = {}) {
    return {.blockTitleKey = std::move(blockTitle),
            .control = editorrows::at<RuPassportEditControls>(
                [](RuPassportEditControls& c) -> EditControlSlot& { return c.registration.date; }),
            .factory = editorfactories::dateField(),
            .placeholderKey = "passport.attribute.registration.date"};
}

inline EditorControlRow registrationDepartment() {
    return {.control = editorrows::at<RuPassportEditControls>(
                [](RuPassportEditControls& c) -> EditControlSlot& { return c.registration.department; }),
            .factory = editorfactories::textField(),
            .placeholderKey = "passport.attribute.registration.department",
            .limit = 150L};
}

inline EditorControlRow issueDate() {
    return {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.dates.delivery; },
            .factory = editorfactories::dateField(),
            .placeholderKey = "document.attribute.dates.delivery.1"};
}

inline EditorControlRow issuer(std::string placeholderKey) {
    return {.blockTitleKey = "passport.attribute.delivery.1",
            .control = editorrows::slot(&DocumentEditControls::deliveredBy),
            .factory = editorfactories::textField(),
            .placeholderKey = std::move(placeholderKey),
            .limit = 150L};
}

inline EditorControlRow serial(ui::KeyboardType keyboard, long limit) {
    return {.blockTitleKey = "passport.attribute.serial.and.number",
            .control = editorrows::slot(&DocumentEditControls::serial),
            .factory = editorfactories::textField(),
            .placeholderKey = "document.attribute.serial",
            .keyboard = keyboard,
            .limit = limit};
}

inline EditorControlRow number() {
    return {.control = editorrows::slot(&DocumentEditControls::number),
            .factory = editorfactories::textField(),
            .placeholderKey = "document.attribute.number",
            .keyboard = ui::KeyboardType::NumberPad,
            .limit = 6L};
}

} // namespace passportrows
