#pragma once

#include "editing/EditorBlockTable.h"

#include <string>
#include <vector>

namespace ui {
enum class KeyboardType;
}

// Rows of the driving licence editors' tables: the holder, the issue, serial and number and the
// notes, which the licence forms lay out alike.
namespace licencerows {

template <class Slot> EditorControlRow::SlotPath base(Slot DocumentEditControls::*member) {
    return [member](DocumentEditControls& c) -> EditControlSlot& { return c.*member; };
}
template <class Slot> EditorControlRow::SlotPath person(Slot PersonEditControls::*member) {
    return [member](DocumentEditControls& c) -> EditControlSlot& { return c.person.*member; };
}
template <class Slot> EditorControlRow::SlotPath dates(Slot DatesEditControls::*member) {
    return [member](DocumentEditControls& c) -> EditControlSlot& { return c.dates.*member; };
}

// The summary row of the chosen categories, opening the categories screen.
EditorControlRow categoriesSummary();

// The holder's block: the names in Cyrillic and Latin letters, the photo, the birth date and
// place; `latinMiddleNameAndBirthPlace` adds the Latin middle name and birth place after their
// Cyrillic ones.
std::vector<EditorControlRow> holder(bool latinMiddleNameAndBirthPlace);

// The issue's block: the issue date, the expiry (placeholder key) and the issuer (placeholder
// key and length limit).
std::vector<EditorControlRow> issue(const std::string& expiryKey, const std::string& issuerKey,
                                    long issuerLimit);

// The serial starting its block, then the six-digit number.
std::vector<EditorControlRow> serialAndNumber(ui::KeyboardType serialKeyboard, long serialLimit);

// The holder's place of residence (at most 100 characters).
EditorControlRow livePlace(std::string blockTitleKey = {});

// The notes' text view in a block of its own.
EditorControlRow notes(std::string blockTitleKey, std::string placeholderKey);

} // namespace licencerows
