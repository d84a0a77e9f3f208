/*
 * Lays out the pension insurance certificate as constant data: phone and tablet each have a list
 * of slots, tying value names to places on the page, and a page table that wraps the list. The
 * page controller picks one table and writes its values by name, so a renamed slot has to be
 * renamed in both lists and in the controller.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian pension insurance certificate (105): the number in four boxes, the holder, the
// birth date and the registration date split into day, month name and year.
namespace templates::pages::ru_pension_insurance_certificate {

// person.birthPlace appears twice, at 211 and 234, which gives one value two lines on the form;
// the controller still writes it with a single call.
inline constexpr Slot kPhoneSlots[] = {
    slot("numberPart1", 62, 98, 86.5, {14, 0}).centred(),
    slot("numberPart2", 105.5, 142, 86.5, {14, 0}).centred(),
    slot("numberPart3", 150, 185.5, 86.5, {14, 0}).centred(),
    slot("numberPart4", 201.5, 225, 86.5, {14, 0}).centred(),
    slot("person.lastName", 62.5, 225, 111, {13, 0}),
    slot("person.firstName", 62.5, 225, 134, {13, 0}),
    slot("person.middleName", 62.5, 225, 157, {13, 0}),
    slot("person.birthDate.day", 102.5, 127.5, 188, {13, 0}).centred(),
    slot("person.birthDate.month", 131, 194, 188, {13, 0}).centred(),
    slot("person.birthDate.year", 197.5, 233, 188, {13, 0}).centred(),
    slot("person.birthPlace", 21.5, 225, 211, {13, 0}),
    slot("person.birthPlace", 21.5, 225, 234, {13, 0}),
    slot("dates.delivery.day", 128.5, 153.5, 254.5, {13, 0}).centred(),
    slot("dates.delivery.month", 157, 220, 254.5, {13, 0}).centred(),
    slot("dates.delivery.year", 223.5, 259, 254.5, {13, 0}).centred(),
};
// Holds the same names in the same order as the phone list. The coordinates are not one fixed
// multiple of the phone's: numberPart1 starts at 95 against 62, but person.lastName at 80 against
// 62.5, so a moved slot needs its own figures here.
inline constexpr Slot kPadSlots[] = {
    slot("numberPart1", 95, 141.5, 110.5, {20, 0}).centred(),
    slot("numberPart2", 152, 197.5, 110.5, {20, 0}).centred(),
    slot("numberPart3", 208, 254, 110.5, {20, 0}).centred(),
    slot("numberPart4", 274.5, 305, 110.5, {20, 0}).centred(),
    slot("person.lastName", 80, 305, 141.5, {18, 0}),
    slot("person.firstName", 80, 305, 171, {18, 0}),
    slot("person.middleName", 80, 305, 200.5, {18, 0}),
    slot("person.birthDate.day", 136.5, 169, 235, {18, 0}).centred(),
    slot("person.birthDate.month", 173.5, 254.5, 235, {18, 0}).centred(),
    slot("person.birthDate.year", 258.5, 304.5, 235, {18, 0}).centred(),
    slot("person.birthPlace", 27.5, 305, 265, {18, 0}),
    slot("person.birthPlace", 27.5, 305, 294.5, {18, 0}),
    slot("dates.delivery.day", 165.5, 197, 324, {18, 0}).centred(),
    slot("dates.delivery.month", 202, 282, 324, {18, 0}).centred(),
    slot("dates.delivery.year", 287, 333, 324, {18, 0}).centred(),
};

inline constexpr PageTable kPhone{"105", 280, 265, kPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPad{"105", 360, 335, kPadSlots, {}, {}, {}};

} // namespace templates::pages::ru_pension_insurance_certificate
