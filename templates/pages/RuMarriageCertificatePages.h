/*
 * Holds the certificate's layout for the phone and for the iPad as slots looked up by value name.
 * A name listed more than once stands for consecutive rows of one long value, in order from the
 * top down. The two layouts repeat the same names in the same order but have their own measured
 * coordinates, so a changed row has to be changed in both.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian marriage certificate (112). As on the birth certificate, the act record's date
// runs year, month, day; the date of issue day, month, year.
namespace templates::pages::ru_marriage_certificate {

// The first row of a long value starts further right than those after it: the registration place
// begins at 102, then twice at 23, on baselines 272.5, 289.5 and 307. Keep such rows in this
// order. The parts of a date are found by name, so the act's year can stand left of its month and
// day.
inline constexpr Slot kPhoneSlots[] = {
    slot("husband.lastName", 52, 241, 53.5, {11, 0}),
    slot("husband.firstAndMiddleNameRu", 23, 241, 70.5, {11, 0}),
    slot("husband.birthDate", 84.5, 241, 87.5, {11, 0}),
    slot("husband.birthPlace", 88.5, 241, 104, {11, 0}),
    slot("husband.birthPlace", 23, 241, 121, {11, 0}),
    slot("wife.lastName", 59, 241, 137.5, {11, 0}),
    slot("wife.firstAndMiddleNameRu", 23, 241, 154, {11, 0}),
    slot("wife.birthDate", 84.5, 241, 171.5, {11, 0}),
    slot("wife.birthPlace", 90, 241, 188.5, {11, 0}),
    slot("wife.birthPlace", 23, 241, 205, {11, 0}),
    slot("marriageDate", 91, 241, 222, {11, 0}),
    slot("act.date.year", 45.5, 85, 239, {11, 0}).centred(),
    slot("act.date.month", 104.5, 157, 239, {11, 0}).centred(),
    slot("act.date.day", 187.5, 218.5, 239, {11, 0}).centred(),
    slot("act.recordNumber", 138, 241, 256, {11, 0}),
    slot("registrationPlace", 102, 241, 272.5, {11, 0}),
    slot("registrationPlace", 23, 241, 289.5, {11, 0}),
    slot("registrationPlace", 23, 241, 307, {11, 0}),
    slot("dates.delivery.day", 108, 131, 323.5, {12, 0}).centred(),
    slot("dates.delivery.month", 136, 199, 323.5, {11, 0}).centred(),
    slot("dates.delivery.year", 203.5, 235.5, 323.5, {12, 0}).centred(),
    slot("serialAndNumber", 0, kEnd, 344, {13, 0}).centred().coloured(kPageRed),
};
// Serial and number run from 0 to kEnd, the page's full width, so on this 396-point page they are
// centred on 198.
inline constexpr Slot kPadSlots[] = {
    slot("husband.lastName", 78, 361.5, 79.5, {16, 0}),
    slot("husband.firstAndMiddleNameRu", 34.5, 361.5, 105, {16, 0}),
    slot("husband.birthDate", 127, 361.5, 130, {16, 0}),
    slot("husband.birthPlace", 132.5, 361.5, 155.5, {16, 0}),
    slot("husband.birthPlace", 34.5, 361.5, 181, {16, 0}),
    slot("wife.lastName", 89, 361.5, 205, {16, 0}),
    slot("wife.firstAndMiddleNameRu", 34.5, 361.5, 230.5, {16, 0}),
    slot("wife.birthDate", 127, 361.5, 255.5, {16, 0}),
    slot("wife.birthPlace", 134.5, 361.5, 281, {16, 0}),
    slot("wife.birthPlace", 34.5, 361.5, 306.5, {16, 0}),
    slot("marriageDate", 136.5, 361.5, 331.5, {16, 0}),
    slot("act.date.year", 68.5, 127.5, 357, {16, 0}).centred(),
    slot("act.date.month", 156.5, 235.5, 357, {16, 0}).centred(),
    slot("act.date.day", 281.5, 327.5, 357, {16, 0}).centred(),
    slot("act.recordNumber", 201, 361.5, 382, {16, 0}),
    slot("registrationPlace", 151.5, 361.5, 407.5, {16, 0}),
    slot("registrationPlace", 34.5, 361.5, 433, {16, 0}),
    slot("registrationPlace", 34.5, 361.5, 458, {16, 0}),
    slot("dates.delivery.day", 162, 196.5, 483.5, {18, 0}).centred(),
    slot("dates.delivery.month", 204.5, 298.5, 483.5, {16, 0}).centred(),
    slot("dates.delivery.year", 304.5, 353, 483.5, {18, 0}).centred(),
    slot("serialAndNumber", 0, kEnd, 515, {20, 0}).centred().coloured(kPageRed),
};

// The iPad page is 1.5 times as wide, 264 to 396, but not quite as much taller: 352 would give
// 528, not 525. Its slots can't be had by scaling these.
inline constexpr PageTable kPhone{"112", 264, 352, kPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPad{"112", 396, 525, kPadSlots, {}, {}, {}};

} // namespace templates::pages::ru_marriage_certificate
