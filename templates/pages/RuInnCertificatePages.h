#pragma once

#include "templates/pages/PageTable.h"

// The Russian taxpayer-number certificate (103). The issuing authority is one multi-line label
// whose last line stands on its slot's baseline, growing upward.
namespace templates::pages::ru_inn_certificate {

inline constexpr Slot kPhoneSlots[] = {
    slot("person.fullNameRu", 20.5, 243, 119.5, {13, 0}).centred(),
    slot("innWithMask", 14, 250, 162, {18, 3}).centred(),
    slot("deliveredBy", 20.5, 243, 217.5, {11, 0}).centred(),
    slot("dates.delivery.day", 98.5, 128.5, 257, {14, 0}).centred(),
    slot("dates.delivery.month", 138.5, 195.5, 257, {14, 0}).centred(),
    slot("dates.delivery.year", 205, 243, 257, {14, 0}).centred(),
    slot("serial", 138, 167.5, 343, {13, 0}).centred(),
    // 67 points (100.5 on iPad) hold the nine digits of a number in the form's face at 13 (18)
    // points, not in our wider substitute: the number may give up points rather than be cut.
    slot("number", 180, 247, 343, {11, 2}).centred(),
};
inline constexpr Slot kPadSlots[] = {
    slot("person.fullNameRu", 31.5, 364, 178, {20, 0}).centred(),
    slot("innWithMask", 31.5, 364, 238, {21, 4}).centred(),
    slot("deliveredBy", 31.5, 364, 324.5, {16, 0}).centred(),
    slot("dates.delivery.day", 148, 192.5, 383.5, {20, 0}).centred(),
    slot("dates.delivery.month", 207.5, 293, 383.5, {20, 0}).centred(),
    slot("dates.delivery.year", 307, 364, 383.5, {20, 0}).centred(),
    slot("serial", 207, 250.5, 512, {18, 0}).centred(),
    slot("number", 269.5, 370, 512, {17, 1}).centred(),
};

inline constexpr PageTable kPhone{"103", 264, 352, kPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPad{"103", 396, 522, kPadSlots, {}, {}, {}};

} // namespace templates::pages::ru_inn_certificate
