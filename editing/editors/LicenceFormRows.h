#pragma once

#include "editing/EditorBlockTable.h"

// Slot paths of the base holder's controls for the licence editors' tables.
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

} // namespace licencerows
