/*
 * Holds the slot tables of a one-page form, for phone and pad, as compile-time constants. Both
 * tables list the same values in the same order with their own coordinates, so one map of texts by
 * name fills either.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Ukrainian identification-number reference (203): one page, every value in the medium
// face. An issuing body of two lines moves its first line up to `kTwoLineFirstBaseline*`.
namespace templates::pages::uk_identification_number_reference {

constexpr Slot medium(std::string_view value, Coord x, Coord endX, double baseline, FontRange font) {
    return slot(value, x, endX, baseline, font).in(Face::Medium);
}

// The two deliveredBy rows must stay next to each other: adjacent rows of one value are drawn as
// one text flowing over them.
inline constexpr Slot kPhoneSlots[] = {
    medium("deliveredBy", 19, lessEnd(19), 46, {10, 0}).centred(),
    medium("deliveredBy", 19, lessEnd(19), 53, {10, 0}).centred(),
    medium("person.lastName", 108, 281, 73, {12, 0}),
    medium("person.firstAndMiddleNameRu", 108, 281, 84, {12, 0}),
    medium("number", 108, 281, 101, {12, 0}),
    medium("dates.entry", 108, 210, 138, {12, 0}),
    medium("dates.delivery", 108, 210, 175, {12, 0}),
    medium("numberNWithMask", 16, 90, 195, {12, 0}),
    medium("numberGWithMask", 16, 90, 208, {12, 0}),
};
inline constexpr Slot kPadSlots[] = {
    medium("deliveredBy", 26, lessEnd(26), 61, {12, 0}).centred(),
    medium("deliveredBy", 26, lessEnd(26), 70, {12, 0}).centred(),
    medium("person.lastName", 144, 375, 97, {12, 0}),
    medium("person.firstAndMiddleNameRu", 144, 375, 112, {12, 0}),
    medium("number", 144, 375, 135, {12, 0}),
    medium("dates.entry", 144, 280, 184, {12, 0}),
    medium("dates.delivery", 144, 280, 234, {12, 0}),
    medium("numberNWithMask", 21, 120, 260, {12, 0}),
    medium("numberGWithMask", 21, 120, 278, {12, 0}),
};
// On the phone 43 in place of 46 widens the gap to the second line at 53 from 7 to 10 points; on
// the pad 57 in place of 61 widens it from 9 to 13.
inline constexpr double kTwoLineFirstBaselinePhone = 43;
inline constexpr double kTwoLineFirstBaselinePad = 57;

inline constexpr PageTable kPhone{"203", 297, 218, kPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPad{"203", 396, 290, kPadSlots, {}, {}, {}};

} // namespace templates::pages::uk_identification_number_reference
