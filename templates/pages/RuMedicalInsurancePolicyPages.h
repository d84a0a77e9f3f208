/*
 * Holds the layouts of three policy forms, each for the phone and for the iPad. The paper forms
 * take one table per device, while the card takes one for each side, measured from that side's own
 * corner. Slots are found by value name, so their order in a list matters only among slots of the
 * same name. The coordinates of the two devices are separate measurements, and a change to one has
 * to be carried to the other by hand.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The three forms of the Russian medical insurance policy: the old paper policy (106), the
// paper policy with a letterhead number (107) and the card (108, front and back side).
namespace templates::pages::ru_medical_insurance_policy {

// The period's two dates share their columns and lie 19 points apart, on baselines 305 and 324;
// the contract date's parts start 14 points further left. Only the living place has a second size
// figure other than 0, which gives its size some leeway.
inline constexpr Slot kOldPhoneSlots[] = {
    slot("company.name", 20.5, 243, 27, {13, 0}).centred(),
    slot("serial", 49.5, 112.5, 144, {12, 0}).centred(),
    slot("number", 155, 243, 144, {12, 0}).centred(),
    slot("person.lastName", 105, 243, 172.5, {12, 0}).centred(),
    slot("person.firstAndMiddleNameRu", 20.5, 243, 191.5, {12, 0}).centred(),
    slot("person.birthDate", 20.5, 243, 210.5, {12, 0}).centred(),
    slot("person.livePlace", 20.5, 243, 229.5, {10, 2}).centred(),
    slot("contract.date.day", 24, 48.5, 267, {13, 0}).centred(),
    slot("contract.date.month", 54, 121, 267, {13, 0}).centred(),
    slot("contract.date.year", 125, 159.5, 267, {13, 0}).centred(),
    slot("contract.number", 32.5, 170, 286, {13, 0}),
    slot("period.begin.day", 38, 62.5, 305, {13, 0}).centred(),
    slot("period.begin.month", 68, 135, 305, {13, 0}).centred(),
    slot("period.begin.year", 139, 172, 305, {13, 0}).centred(),
    slot("period.end.day", 38, 62.5, 324, {13, 0}).centred(),
    slot("period.end.month", 68, 135, 324, {13, 0}).centred(),
    slot("period.end.year", 139, 172, 324, {13, 0}).centred(),
};
// Here the period's columns start about 21.5 points right of the contract date's, as with the days
// at 57.5 and 36.
inline constexpr Slot kOldPadSlots[] = {
    slot("company.name", 32, 365.5, 39.5, {20, 0}).centred(),
    slot("serial", 75, 170, 214.5, {18, 0}).centred(),
    slot("number", 233.5, 365.5, 214.5, {18, 0}).centred(),
    slot("person.lastName", 158.5, 365.5, 257.5, {18, 0}).centred(),
    slot("person.firstAndMiddleNameRu", 32, 365.5, 286, {18, 0}).centred(),
    slot("person.birthDate", 32, 365.5, 314.5, {18, 0}).centred(),
    slot("person.livePlace", 32, 365.5, 342.5, {14, 4}).centred(),
    slot("contract.date.day", 36, 73, 399, {20, 0}).centred(),
    slot("contract.date.month", 81, 181.5, 399, {20, 0}).centred(),
    slot("contract.date.year", 187.5, 240, 399, {20, 0}).centred(),
    slot("contract.number", 49, 255, 427.5, {20, 0}),
    slot("period.begin.day", 57.5, 94.5, 455.5, {20, 0}).centred(),
    slot("period.begin.month", 102.5, 203, 455.5, {20, 0}).centred(),
    slot("period.begin.year", 209.5, 261.5, 455.5, {20, 0}).centred(),
    slot("period.end.day", 57.5, 94.5, 484, {20, 0}).centred(),
    slot("period.end.month", 102.5, 203, 484, {20, 0}).centred(),
    slot("period.end.year", 209.5, 261.5, 484, {20, 0}).centred(),
};

// The iPad page is 398 by 495, while 1.5 times this one would be 396 by 502.5, so its slots are
// not scaled copies.
inline constexpr PageTable kOldPhone{"106", 264, 335, kOldPhoneSlots, {}, {}, {}};
inline constexpr PageTable kOldPad{"106", 398, 495, kOldPadSlots, {}, {}, {}};

// The letterhead number is drawn by the page's drawer in the medium face, pure red, over
// w - 80 (iPad w - 105).
inline constexpr Slot kPaperPhoneSlots[] = {
    slot("number", 40, 234, 121, {16, 0}),
    slot("person.lastName", 40.5, 234, 168, {14, 0}),
    slot("person.firstName", 40.5, 234, 190.5, {14, 0}),
    slot("person.middleName", 40.5, 234, 213.5, {14, 0}),
    slot("person.birthDate", 40.5, 234, 235.5, {14, 0}),
    slot("dates.expiration", 63, 207, 334, {14, 0}).centred(),
    slot("letterHeadNumberWithMask", 80, lessEnd(80), 365, {12, 0})
        .centred()
        .in(Face::Medium)
        .coloured(kPureRed),
};
// lessEnd(105) ends the slot 105 points before the page's right edge. On the 410-point page it
// runs from 105 to 305 and is centred on 205, the middle of the page; changing one inset alone
// would move the number off centre.
inline constexpr Slot kPaperPadSlots[] = {
    slot("number", 58.5, 350.5, 183, {22, 0}),
    slot("person.lastName", 60.5, 350.5, 252.5, {20, 0}),
    slot("person.firstName", 60.5, 350.5, 286, {20, 0}),
    slot("person.middleName", 60.5, 350.5, 320, {20, 0}),
    slot("person.birthDate", 60.5, 350.5, 354, {20, 0}),
    slot("dates.expiration", 97, 310, 502, {20, 0}).centred(),
    slot("letterHeadNumberWithMask", 105, lessEnd(105), 548, {15, 0})
        .centred()
        .in(Face::Medium)
        .coloured(kPureRed),
};

inline constexpr PageTable kPaperPhone{"107", 274, 375, kPaperPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPaperPad{"107", 410, 560, kPaperPadSlots, {}, {}, {}};

// The card: F is the front side's width (the side picture's).
inline constexpr Slot kCardFrontPhoneSlots[] = {
    slot("numberWithMask", 0, kEnd, 132, {24, 0}).centred(),
    slot("pin", 42, 92, 164, {15, 0}),
    slot("puk", 116, kEnd, 164, {15, 0}),
};
// The number is centred over the whole side, on 155 of 310 points. The second code's slot is open
// to the right edge, while the first one's ends at 114.5, 30 points before the second begins.
inline constexpr Slot kCardFrontPadSlots[] = {
    slot("numberWithMask", 0, kEnd, 151, {28, 0}).centred(),
    slot("pin", 53, 114.5, 187, {20, 0}),
    slot("puk", 144.5, kEnd, 187, {20, 0}),
};
// The birth date and the letterhead number share baseline 166, and their slots overlap. They are
// kept apart by alignment: the number starts at the left edge, the date ends at 262.5.
inline constexpr Slot kCardBackPhoneSlots[] = {
    slot("company.phone", 99.5, 262.5, 21.5, {14, 0}),
    slot("person.lastName", 89, 262.5, 81, {15, 0}),
    slot("person.firstName", 89, 262.5, 98, {15, 0}),
    slot("person.middleName", 89, 262.5, 115, {15, 0}),
    slot("person.birthDate", 81.5, 262.5, 166, {14, 0}).right(),
    slot("expirationShort", 81.5, 262.5, 139.5, {14, 0}).right(),
    slot("letterHeadNumberWithMask", 7.75, 262.5, 166, {14, 0}),
};
// The names are set at 16 here, a point above the dates and the letterhead number, while on the
// phone the same step is from 15 to 14.
inline constexpr Slot kCardBackPadSlots[] = {
    slot("company.phone", 136.5, 300, 18.5, {18, 0}),
    slot("person.lastName", 100.5, 300, 89, {16, 0}),
    slot("person.firstName", 100.5, 300, 108, {16, 0}),
    slot("person.middleName", 100.5, 300, 127, {16, 0}),
    slot("person.birthDate", 92, 300, 189.5, {15, 0}).right(),
    slot("expirationShort", 92, 300, 158, {15, 0}).right(),
    slot("letterHeadNumberWithMask", 7.75, 300, 189.5, {15, 0}),
};
// The photo's right edge, 15.5 + 66 = 81.5, is where the slots of the two dates begin; its bottom,
// at 138, leaves the line at 166 free for the letterhead number.
inline constexpr Frame kCardBackPhoneFrames[] = {{"person.photo", 15.5, 50, 66, 88}};
// Here too the right edge, 15.5 + 76.5 = 92, meets the start of the date slots, so move them
// together.
inline constexpr Frame kCardBackPadFrames[] = {{"person.photo", 15.5, 56, 76.5, 102.5}};

// The back lies this far below the front.
inline constexpr double kCardBackGapPhone = 5;
inline constexpr double kCardBackGapPad = 25;

// The card grows far less on the iPad than the paper forms do: from 270 to 310 points in width,
// about 1.15 times.
inline constexpr PageTable kCardFrontPhone{"108/1", 270, 175, kCardFrontPhoneSlots, {}, {}, {}};
inline constexpr PageTable kCardFrontPad{"108/1", 310, 200, kCardFrontPadSlots, {}, {}, {}};
// Front and back have the same size on a device and differ in the suffix of their identifier; only
// the back has a photo frame.
inline constexpr PageTable kCardBackPhone{"108/2", 270, 175, kCardBackPhoneSlots, kCardBackPhoneFrames,
                                          {},      {}};
inline constexpr PageTable kCardBackPad{"108/2", 310, 200, kCardBackPadSlots, kCardBackPadFrames, {}, {}};

} // namespace templates::pages::ru_medical_insurance_policy
