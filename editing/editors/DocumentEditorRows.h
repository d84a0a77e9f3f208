#pragma once

#include "editing/EditorBlockTable.h"
#include "platform/ui/Responder.h"

#include <string>
#include <vector>

// Rows most editors' tables hold alike.
namespace documentrows {

// The serial starting a block titled `blockTitleKey`, then the number on the number pad; both
// placeholders are keys of the document strings.
inline std::vector<EditorControlRow> serialAndNumber(std::string blockTitleKey,
                                                     ui::KeyboardType serialKeyboard, long serialLimit,
                                                     long numberLimit) {
    return {
        {.blockTitleKey = std::move(blockTitleKey),
         .control = editorrows::slot(&DocumentEditControls::serial),
         .factory = editorfactories::textField(),
         .placeholderKey = "document.attribute.serial",
         .keyboard = serialKeyboard,
         .limit = serialLimit},
        {.control = editorrows::slot(&DocumentEditControls::number),
         .factory = editorfactories::textField(),
         .placeholderKey = "document.attribute.number",
         .keyboard = ui::KeyboardType::NumberPad,
         .limit = numberLimit},
    };
}

// The same pair with the fixed Russian placeholders "Серия" and "Номер" (the block's title
// stays a key).
inline std::vector<EditorControlRow> fixedSerialAndNumber(long serialLimit, long numberLimit) {
    return {
        {.blockTitleKey = "document.attribute.serial.and.number.1",
         .control = editorrows::slot(&DocumentEditControls::serial),
         .factory = editorfactories::textField(),
         .placeholderKey = "Серия",
         .limit = serialLimit,
         .fixedPlaceholder = true},
        {.control = editorrows::slot(&DocumentEditControls::number),
         .factory = editorfactories::textField(),
         .placeholderKey = "Номер",
         .keyboard = ui::KeyboardType::NumberPad,
         .limit = numberLimit,
         .fixedTexts = true},
    };
}

// The contract's period in a block titled with the fixed text `blockTitle`: "Срок действия с"
// and "Срок действия по".
inline std::vector<EditorControlRow> contractPeriod(std::string blockTitle) {
    return {
        {.blockTitleKey = std::move(blockTitle),
         .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.contract.period.begin; },
         .factory = editorfactories::dateField(),
         .placeholderKey = "Срок действия с",
         .fixedTexts = true},
        {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.contract.period.end; },
         .factory = editorfactories::dateField(),
         .placeholderKey = "Срок действия по",
         .fixedTexts = true},
    };
}

} // namespace documentrows
