/*
 * Lists where each value of a one-page certificate goes, once for the phone and once for the pad,
 * and hands each list to its own table. The tables carry no frames, rules or titles, so values are
 * all they place on the page.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Ukrainian pension insurance certificate (202): one page, every value in the medium face.
namespace templates::pages::uk_pension_insurance_certificate {

constexpr Slot medium(std::string_view value, Coord x, Coord endX, double baseline, FontRange font) {
    return slot(value, x, endX, baseline, font).in(Face::Medium);
}

// The first birthDateAndPlace line starts at 132 and the next two at 19: one text that begins
// partway along a row and carries on from the left. deliveredBy does the same over two lines, so
// the order of equal keys matters.
inline constexpr Slot kPhoneSlots[] = {
    medium("serial", 40, 82, 14, {11, 0}),
    medium("number", 249, 291, 14, {11, 0}),
    medium("certificateNumber", 112, 202, 75, {13, 0}),
    medium("person.lastName", 66, 210, 93, {13, 0}),
    medium("person.firstName", 42, 210, 107, {13, 0}),
    medium("person.middleName", 76, 210, 120, {13, 0}),
    medium("person.birthDateAndPlace", 132, 287, 134, {11, 0}),
    medium("person.birthDateAndPlace", 19, 287, 145, {11, 0}),
    medium("person.birthDateAndPlace", 19, 287, 157, {11, 0}),
    medium("dates.delivery", 120, 187, 171, {11, 0}),
    medium("deliveredBy", 121, 287, 185, {11, 0}),
    medium("deliveredBy", 19, 287, 197, {11, 0}),
    medium("service.number1", 67, lessEnd(67), 219, {10, 0}).centred(),
};
// Has the same keys in the same order as the phone list; a line added to one is needed in the
// other.
inline constexpr Slot kPadSlots[] = {
    medium("serial", 54, 110, 19, {14, 0}),
    medium("number", 332, 388, 19, {14, 0}),
    medium("certificateNumber", 150, 270, 100, {17, 0}),
    medium("person.lastName", 88, 280, 125, {17, 0}),
    medium("person.firstName", 56, 280, 143, {17, 0}),
    medium("person.middleName", 102, 280, 161, {17, 0}),
    medium("person.birthDateAndPlace", 177, 383, 179, {14, 0}),
    medium("person.birthDateAndPlace", 26, 383, 194, {14, 0}),
    medium("person.birthDateAndPlace", 26, 383, 210, {14, 0}),
    medium("dates.delivery", 160, 250, 229, {14, 0}),
    medium("deliveredBy", 162, 383, 246, {14, 0}),
    medium("deliveredBy", 26, 383, 262, {14, 0}),
    medium("service.number1", 90, lessEnd(90), 291, {13, 0}).centred(),
};

inline constexpr PageTable kPhone{"202", 310, 230, kPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPad{"202", 414, 300, kPadSlots, {}, {}, {}};

} // namespace templates::pages::uk_pension_insurance_certificate
