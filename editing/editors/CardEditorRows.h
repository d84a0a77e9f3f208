#pragma once

#include "editing/EditorBlockTable.h"

#include <initializer_list>
#include <string>
#include <vector>

// Pieces of the block tables the card and certificate editors share.
namespace cardrows {

// The slot of the holder's person group or dates group.
EditorControlRow::SlotPath personSlot(TextEditControl PersonEditControls::*member);
EditorControlRow::SlotPath personDateSlot(DateEditControl PersonEditControls::*member);
EditorControlRow::SlotPath datesSlot(DateEditControl DatesEditControls::*member);
// The slot `pick` answers of a per-type holder.
template <class Holder, class Pick> EditorControlRow::SlotPath holderSlot(Pick pick) {
    return [pick](DocumentEditControls& controls) -> EditControlSlot& {
        return pick(dynamic_cast<Holder&>(controls));
    };
}

// The factory with another placeholder than the row's: a fixed text, or a key of the document
// strings (for rows whose title and placeholder are of different sorts).
EditorControlRow::Factory withFixedPlaceholder(EditorControlRow::Factory factory, std::string text);
EditorControlRow::Factory withPlaceholderKey(EditorControlRow::Factory factory, std::string key);

// The holder's last, first and middle names (the Theme's person fields), the first starting a
// block titled `title` (a key, or a fixed text with `fixedTitle`).
std::vector<EditorControlRow> nameRows(const std::string& title, bool fixedTitle = false);
// The holder's birth date and birth place, continuing the block before unless titled.
EditorControlRow birthDateRow(const std::string& title = {}, bool fixedTitle = false);
EditorControlRow birthPlaceRow(const std::string& title = {}, bool fixedTitle = false);

// The holder's names in a block titled with the fixed text `title`, then the birth date.
std::vector<EditorControlRow> holderRows(const std::string& title);
// The number on the number pad in a block of its own, titled and placeholdered "Номер".
EditorControlRow fixedNumberRow(InputLimit limit);
// The expiry date, placeholdered "Срок действия".
EditorControlRow fixedExpiryRow();
// The policy's letterhead number ("nn nn nnnnnnn") in a block titled by key.
EditorControlRow letterHeadNumberRow();

// Makes a made field take typed letters in capitals (pasted text stays as it came).
void typeAllCapitals(const TextEditControl& slot);
// The same for the last, first and middle names.
void typeNamesInCapitals(const PersonEditControls& person);

} // namespace cardrows
