#pragma once

#include "templates/pages/PageTable.h"

// The bank card (0, shared by the Russian and the Ukrainian card): the front, composed of the
// colour plate, overlay, chip, valid-thru mark and payment-system badge, and the back below it.
// Front and back are each one table; W on the back is the back's width.
namespace templates::pages::bank_card {

inline constexpr Slot kFrontPhoneSlots[] = {
    slot("bank.name", 19, 265, 33, {17, 0}).in(Face::Bold).coloured(kWhite),
    slot("numberWithMask", 10, 265, 99.5, {21, 2}).centred().in(Face::OcrA).coloured(kWhite),
    slot("person.fullNameEn", 10, 188, 150, {12, 4}).right().in(Face::OcrA).coloured(kWhite),
    slot("validThru", 10, 188, 130, {16, 0}).right().in(Face::OcrA).coloured(kWhite),
};
inline constexpr Slot kFrontPadSlots[] = {
    slot("bank.name", 27.5, 381, 47, {24, 0}).in(Face::Bold).coloured(kWhite),
    slot("numberWithMask", 14.5, 381, 142, {30, 4}).centred().in(Face::OcrA).coloured(kWhite),
    slot("person.fullNameEn", 14.5, 271, 214.5, {18, 6}).right().in(Face::OcrA).coloured(kWhite),
    slot("validThru", 14.5, 271, 186, {22, 0}).right().in(Face::OcrA).coloured(kWhite),
};

// The card's parts on the front: the chip, the valid-thru mark (its x follows the expiry text,
// its right edge `validThruGap` left of it) and the payment-system badge; the back lies
// `backGap` below the front.
struct Parts {
    double chipX{0};
    double chipY{0};
    double validThruY{0};
    double validThruGap{0};
    double badgeX{0};
    double badgeY{0};
    double backGap{0};
};
inline constexpr Parts kPartsPhone{19, 53, 119, 1, 193, 102, 5};
inline constexpr Parts kPartsPad{27.5, 76, 170, 2, 278, 146, 25};

inline constexpr Slot kBackPhoneSlots[] = {
    slot("pinWithLabel", 26, 257, 87, {17, 0}),
    slot("cvc", 26, 250, 87, {17, 0}).right(),
    slot("backside.text.1", 19, lessEnd(19), 107, {6, 0}).centred(),
    slot("backside.text.2", 19, lessEnd(19), 137, {6, 0}).centred(),
    slot("backside.text.3", 19, lessEnd(19), 144, {6, 0}).centred(),
};
inline constexpr Slot kBackPadSlots[] = {
    slot("pinWithLabel", 37.5, 370, 124.5, {24, 0}),
    slot("cvc", 37.5, 360, 124.5, {24, 0}).right(),
    slot("backside.text.1", 27, lessEnd(27), 153, {9, 0}).centred(),
    // The card's two-line notice is set a point smaller than the signature line: at 9 points its
    // longer line runs past the back of our tablet card.
    slot("backside.text.2", 27, lessEnd(27), 197, {8, 0}).centred(),
    slot("backside.text.3", 27, lessEnd(27), 208, {8, 0}).centred(),
};

inline constexpr PageTable kFrontPhone{"0/front", 284, 180, kFrontPhoneSlots, {}, {}, {}};
inline constexpr PageTable kFrontPad{"0/front", 408, 258, kFrontPadSlots, {}, {}, {}};
inline constexpr PageTable kBackPhone{"0/back", 284, 180, kBackPhoneSlots, {}, {}, {}};
inline constexpr PageTable kBackPad{"0/back", 408, 258, kBackPadSlots, {}, {}, {}};

} // namespace templates::pages::bank_card
