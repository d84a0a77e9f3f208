/*
 * Places the certificate's values on the phone's and the tablet's page picture. Each idiom has a
 * slot array wrapped in a PageTable, and both arrays name the same values in the same order, so
 * one fill routine can serve either. A renamed or added value has to change in both arrays and in
 * that routine, because PageTableFill throws on a name it cannot find.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian birth certificate (100). The act record's date runs year, month, day from left to
// right; the date of issue day, month, year.
namespace templates::pages::ru_birth_certificate {

// Rows that share a name must stay next to each other: slotsOf stops at the first different name.
// "person.birthPlace" thus yields two lines, the first starting at 92 and the second at the
// margin, 26.5; "registrationPlace" yields three. Every font range has length 0, so the sizes are
// fixed and long text is not shrunk to fit.
inline constexpr Slot kPhoneSlots[] = {
    slot("person.lastName", 52, 241, 58, {11, 0}),
    slot("person.firstAndMiddleNameRu", 26.5, 241, 77, {11, 0}),
    slot("person.birthDate", 83, 241, 96, {11, 0}),
    slot("person.birthPlace", 92, 241, 115, {11, 0}),
    slot("person.birthPlace", 26.5, 241, 134, {11, 0}),
    slot("act.date.year", 46, 85, 153, {11, 0}).centred(),
    slot("act.date.month", 104.5, 157.5, 153, {11, 0}).centred(),
    slot("act.date.day", 188, 218.5, 153, {11, 0}).centred(),
    slot("act.recordNumber", 181, 241, 172, {12, 0}),
    slot("father.fullNameRu", 48, 241, 191, {11, 0}),
    slot("father.citizenship", 26.5, 241, 210, {11, 0}),
    slot("mother.fullNameRu", 48, 241, 229, {11, 0}),
    slot("mother.citizenship", 26.5, 241, 248, {11, 0}),
    slot("registrationPlace", 110, 241, 266.5, {11, 0}),
    slot("registrationPlace", 26.5, 241, 285, {11, 0}),
    slot("registrationPlace", 26.5, 241, 304, {11, 0}),
    slot("dates.delivery.day", 108, 131, 323, {11, 0}).centred(),
    slot("dates.delivery.month", 136, 199, 323, {11, 0}).centred(),
    slot("dates.delivery.year", 203, 235.5, 323, {11, 0}).centred(),
    slot("serialAndNumber", 23, 241, 343, {13, 0}).centred().coloured(kPageRed),
};
// The tablet's places are listed on their own, not scaled from the phone's: the page is 1.5 times
// as wide (396 to 264), yet the text goes from 11 to 18 points.
inline constexpr Slot kPadSlots[] = {
    slot("person.lastName", 80.5, 361.5, 86.5, {18, 0}),
    slot("person.firstAndMiddleNameRu", 43, 361.5, 115, {18, 0}),
    slot("person.birthDate", 125, 361.5, 143.5, {18, 0}),
    slot("person.birthPlace", 140, 361.5, 172, {18, 0}),
    slot("person.birthPlace", 43, 361.5, 200, {18, 0}),
    slot("act.date.year", 69.5, 127.5, 228.5, {18, 0}).centred(),
    slot("act.date.month", 157, 236.5, 228.5, {18, 0}).centred(),
    slot("act.date.day", 282.5, 328, 228.5, {18, 0}).centred(),
    slot("act.recordNumber", 272, 361.5, 257, {20, 0}),
    slot("father.fullNameRu", 74, 361.5, 285.5, {18, 0}),
    slot("father.citizenship", 43, 361.5, 314, {18, 0}),
    slot("mother.fullNameRu", 74, 361.5, 342.5, {18, 0}),
    slot("mother.citizenship", 43, 361.5, 371, {18, 0}),
    slot("registrationPlace", 159, 361.5, 399.5, {18, 0}),
    slot("registrationPlace", 43, 361.5, 427.5, {18, 0}),
    slot("registrationPlace", 43, 361.5, 456, {18, 0}),
    slot("dates.delivery.day", 162, 197, 484.5, {18, 0}).centred(),
    slot("dates.delivery.month", 204.5, 298.5, 484.5, {18, 0}).centred(),
    slot("dates.delivery.year", 305, 353.5, 484.5, {18, 0}).centred(),
    slot("serialAndNumber", 35, 361.5, 515.5, {22, 0}).centred().coloured(kPageRed),
};

// The empty spans are frames, rules and titles: this page has no photo and draws no form of its
// own.
inline constexpr PageTable kPhone{"100", 264, 352, kPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPad{"100", 396, 525, kPadSlots, {}, {}, {}};

} // namespace templates::pages::ru_birth_certificate
