/*
 * Holds one page's geometry twice, for the phone and for the iPad: where each named value goes,
 * how large it is set and which values are red. A slot gives a left edge, a right edge, a baseline
 * and a size, in points of its own page. Each page table joins its slots with the photo frame and
 * the page's size. Both layouts carry the same value names, so a row added to one belongs in the
 * other too.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian passport for travel abroad (102): its one data page.
namespace templates::pages::ru_foreign_passport {

inline constexpr Slot kPhoneSlots[] = {
    slot("person.lastName", 88.5, 295, 105.5, {14, 0}),
    slot("person.lastNameEn", 88.5, 295, 119.5, {14, 0}),
    slot("person.firstAndMiddleNameRu", 88.5, 295, 147.5, {14, 0}),
    slot("person.firstNameEn", 88.5, 295, 161.5, {14, 0}),
    slot("numberWithMask", 157.5, 295, 212.5, {14, 0}).coloured(kPageRed),
    slot("person.citizenship", 89.5, 295, 243, {12, 0}).coloured(kPageRed),
    slot("person.birthDate", 89.5, 295, 271.5, {12, 0}),
    slot("person.birthPlace", 89.5, 295, 300, {12, 0}),
    slot("dates.delivery", 14, 167.5, 328, {12, 0}),
    slot("dates.expiration", 14, 167.5, 356, {12, 0}),
    slot("deliveredBy", 167.5, 295, 328, {12, 0}),
};
inline constexpr Slot kPadSlots[] = {
    slot("person.lastName", 133, 442, 159, {20, 0}),
    slot("person.lastNameEn", 133, 442, 180, {20, 0}),
    slot("person.firstAndMiddleNameRu", 133, 442, 222.5, {20, 0}),
    slot("person.firstNameEn", 133, 442, 243.5, {20, 0}),
    slot("numberWithMask", 236.5, 442, 321, {20, 0}).coloured(kPageRed),
    slot("person.citizenship", 134, 442, 366, {18, 0}).coloured(kPageRed),
    slot("person.birthDate", 134, 442, 408, {18, 0}),
    slot("person.birthPlace", 134, 442, 452, {18, 0}),
    slot("dates.delivery", 22, 252, 494, {18, 0}),
    slot("dates.expiration", 22, 252, 536, {18, 0}),
    slot("deliveredBy", 252, 442, 494, {18, 0}),
};
// The photo ends at 15 + 66 = 81, short of the names at 88.5, and at 212 + 88 = 300, the birth
// place's baseline.
inline constexpr Frame kPhoneFrames[] = {{"person.photo", 15, 212, 66, 88}};
inline constexpr Frame kPadFrames[] = {{"person.photo", 23, 319, 99.5, 132.5}};

inline constexpr PageTable kPhone{"102", 310, 365, kPhoneSlots, kPhoneFrames, {}, {}};
inline constexpr PageTable kPad{"102", 465, 550, kPadSlots, kPadFrames, {}, {}};

} // namespace templates::pages::ru_foreign_passport
