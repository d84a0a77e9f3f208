/*
 * Holds the layout of both military ID pages as compile-time tables, one for the phone and one for
 * the pad. A slot gives a field name, its left and right edges, a baseline and a font size, and
 * the page controllers look slots up by that name. A name that appears several times describes
 * successive lines of one value, so the order of those entries matters. The pad numbers are not an
 * exact multiple of the phone ones, so a change to one table has to be worked out separately for
 * the other.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian military ID (109): page 1 with the holder and the issue, page 2 with specialty,
// rank, reserve, fitness and commissariat.
namespace templates::pages::ru_military_id {

// Used for the serial and number in all four slot tables, so a change here recolours both pages on
// both devices.
inline constexpr Rgb kSerialRed{137, 49, 49};

// Below the serial the baselines step by 21.5, from 113.5 to 264. The first deliveredBy line
// starts at 167.5 and the next two at 11.5, so the value begins part-way along its row and
// continues from the left margin.
inline constexpr Slot kPage1PhoneSlots[] = {
    slot("serialAndNumber", 0, kEnd, 91, {16, 0}).centred().coloured(kSerialRed),
    slot("person.lastName", 70, 234.5, 113.5, {12, 0}),
    slot("person.firstName", 45, 234.5, 135, {12, 0}),
    slot("person.middleName", 70, 234.5, 156.5, {12, 0}),
    slot("person.birthDate", 98, 234.5, 178, {12, 0}),
    slot("deliveredBy", 167.5, 234.5, 199.5, {12, 0}),
    slot("deliveredBy", 11.5, 234.5, 221, {12, 0}),
    slot("deliveredBy", 11.5, 234.5, 242.5, {12, 0}),
    slot("dates.delivery.day", 101.5, 124.5, 264, {13, 0}).centred(),
    slot("dates.delivery.month", 129.5, 192.5, 264, {13, 0}).centred(),
    slot("dates.delivery.year", 196.5, 229, 264, {13, 0}).centred(),
};
// Rows are 32 or 32.5 apart here. Names must match the phone table, because the same fill code
// serves both.
inline constexpr Slot kPage1PadSlots[] = {
    slot("serialAndNumber", 0, kEnd, 143, {26, 0}).centred().coloured(kSerialRed),
    slot("person.lastName", 110.5, 353, 172.5, {18, 0}),
    slot("person.firstName", 73, 353, 204.5, {18, 0}),
    slot("person.middleName", 110.5, 353, 237, {18, 0}),
    slot("person.birthDate", 152.5, 353, 269, {18, 0}),
    slot("deliveredBy", 256.5, 353, 301.5, {18, 0}),
    slot("deliveredBy", 19.5, 353, 333.5, {18, 0}),
    slot("deliveredBy", 19.5, 353, 365.5, {18, 0}),
    slot("dates.delivery.day", 154, 188.5, 398, {20, 0}).centred(),
    slot("dates.delivery.month", 196, 290, 398, {20, 0}).centred(),
    slot("dates.delivery.year", 296, 344, 398, {20, 0}).centred(),
};
// The numbers are left, top, width and height. The photo ends at 12 + 55.5 = 67.5, clear of the
// day slot at 101.5, and at 260 + 74 = 334, inside the page height of 345.
inline constexpr Frame kPage1PhoneFrames[] = {{"person.photo", 12, 260, 55.5, 74}};
inline constexpr Frame kPage1PadFrames[] = {{"person.photo", 17.5, 388.5, 84.5, 111.5}};

// After the size come slots, frames, rules and titles. The last two are empty because this page
// draws no form of its own.
inline constexpr PageTable kPage1Phone{"109/1", 248, 345, kPage1PhoneSlots, kPage1PhoneFrames, {}, {}};
inline constexpr PageTable kPage1Pad{"109/1", 372, 512, kPage1PadSlots, kPage1PadFrames, {}, {}};

// Fourteen rows, 21.5 apart, run from 52 to 331.5 under the serial. Short values share a row: the
// order's number and the three parts of its date all sit on baseline 181.
inline constexpr Slot kPage2PhoneSlots[] = {
    slot("serialAndNumber", 0, kEnd, 21, {16, 0}).centred().coloured(kSerialRed),
    slot("vus.number", 48, 93, 52, {8, 5}).centred(),
    slot("vus.codeWithMask", 141.5, 236, 52, {12, 0}).centred(),
    slot("rank.rank", 103, 236, 73.5, {12, 0}),
    slot("rank.rank", 13, 236, 95, {12, 0}),
    slot("rank.awardedBy", 92, 236, 116.5, {12, 0}),
    slot("rank.awardedBy", 13, 236, 138, {12, 0}),
    slot("rank.awardedBy", 13, 236, 159.5, {12, 0}),
    slot("rank.order.number", 24.5, 78, 181, {8, 5}).centred(),
    slot("rank.order.date.day", 103, 126, 181, {12, 0}).centred(),
    slot("rank.order.date.month", 131, 194, 181, {12, 0}).centred(),
    slot("rank.order.date.year", 198, 230.5, 181, {12, 0}).centred(),
    slot("reserve.category", 65.5, 105, 202.5, {12, 0}).centred(),
    slot("reserve.group", 175.5, 235.5, 202.5, {12, 0}).centred(),
    slot("reserve.staff", 57.5, 236, 224, {12, 0}),
    slot("reserve.staff", 13, 236, 245.5, {12, 0}),
    slot("suitability", 116, 236, 267, {12, 0}),
    slot("commissariat", 83, 236, 288.5, {12, 0}),
    slot("commissariat", 13, 236, 310, {12, 0}),
    slot("commissariat", 13, 236, 331.5, {12, 0}),
};
// This table has 18 slots against the phone's 20, since rank.awardedBy and commissariat get two
// lines each instead of three.
inline constexpr Slot kPage2PadSlots[] = {
    slot("serialAndNumber", 0, kEnd, 32.5, {26, 0}).centred().coloured(kSerialRed),
    slot("vus.number", 71.5, 139.5, 77, {10, 10}).centred(),
    slot("vus.codeWithMask", 211.5, 353, 77, {18, 0}).centred(),
    slot("rank.rank", 154, 353, 109.5, {18, 0}),
    slot("rank.rank", 19.5, 353, 141, {18, 0}),
    slot("rank.awardedBy", 137.5, 353, 172, {18, 0}),
    slot("rank.awardedBy", 19.5, 353, 205, {18, 0}),
    slot("rank.order.number", 36.5, 102, 237.5, {10, 10}).centred(),
    slot("rank.order.date.day", 154, 188.5, 237.5, {18, 0}).centred(),
    slot("rank.order.date.month", 196, 290, 237.5, {18, 0}).centred(),
    slot("rank.order.date.year", 296, 345, 237.5, {18, 0}).centred(),
    slot("reserve.category", 98, 157, 269, {18, 0}).centred(),
    slot("reserve.group", 262.5, 352.5, 269, {18, 0}).centred(),
    slot("reserve.staff", 86, 353, 302, {18, 0}),
    slot("reserve.staff", 19.5, 353, 334, {18, 0}),
    slot("suitability", 173.5, 353, 366, {18, 0}),
    slot("commissariat", 124, 353, 430.5, {18, 0}),
    slot("commissariat", 19.5, 353, 463, {18, 0}),
};

// The frames are empty as well, as page 2 has no photo.
inline constexpr PageTable kPage2Phone{"109/2", 248, 345, kPage2PhoneSlots, {}, {}, {}};
inline constexpr PageTable kPage2Pad{"109/2", 372, 512, kPage2PadSlots, {}, {}, {}};

} // namespace templates::pages::ru_military_id
