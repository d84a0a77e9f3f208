/*
 * Holds the layout of both passport pages as compile-time tables for phone and pad. Page 1 has
 * text slots and a photo frame over a finished picture. Page 2 has slots together with the titles
 * and rules that make up the form under them. These three lists share coordinates, so moving a row
 * means changing its slot, its title and its rule in step. Repeated slot names are successive
 * lines of one value, in reading order.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian internal passport (110): page 1, the personal-data spread, and page 2, the
// residence-registration page whose title, titled lines and rules the page draws itself.
namespace templates::pages::ru_passport {

inline constexpr Rgb kSerialBrown{134, 79, 20};
inline constexpr Rgb kTitleRed{137, 49, 49};
// Paler than the titles' red, so the lines stand back behind the text.
inline constexpr Rgb kRuleRose{203, 177, 177};

// From the first lastName line the rows step by 26, from 201.5 to 357.5. That value has a second
// line, which starts further left, at 82 instead of 125.
inline constexpr Slot kPage1PhoneSlots[] = {
    slot("serialPart1", 143.5, 164.5, 33, {13, 0}).centred().coloured(kSerialBrown),
    slot("serialPart2", 169.5, 190.5, 33, {13, 0}).centred().coloured(kSerialBrown),
    slot("number", 203.5, 273, 33, {13, 0}).centred().coloured(kSerialBrown),
    slot("deliveredBy", 70, 273, 62.5, {13, 0}),
    slot("deliveredBy", 6, 273, 88.5, {13, 0}),
    slot("deliveredBy", 6, 273, 114.5, {13, 0}),
    slot("dates.delivery", 56.5, 128, 140.5, {13, 0}).centred(),
    slot("codeWithMask", 204, 273, 140.5, {13, 0}),
    slot("person.lastName", 125, 273, 201.5, {14, 0}),
    slot("person.lastName", 82, 273, 227.5, {14, 0}),
    slot("person.firstName", 105, 273, 253.5, {14, 0}),
    slot("person.middleName", 125, 273, 279.5, {14, 0}),
    slot("person.birthDate", 124.5, 215.5, 305.5, {13, 0}).centred(),
    slot("person.birthPlace", 56.5, 273, 331.5, {13, 0}),
    slot("person.birthPlace", 6.5, 273, 357.5, {13, 0}),
};
// The same fifteen slots in the same order as on the phone. Rows are 38.5 or 39 apart within each
// block.
inline constexpr Slot kPage1PadSlots[] = {
    slot("serialPart1", 215, 247, 49, {20, 0}).centred().coloured(kSerialBrown),
    slot("serialPart2", 254.5, 286.5, 49, {20, 0}).centred().coloured(kSerialBrown),
    slot("number", 305, 410, 49, {20, 0}).centred().coloured(kSerialBrown),
    slot("deliveredBy", 107, 410, 93, {20, 0}),
    slot("deliveredBy", 9.5, 410, 132, {20, 0}),
    slot("deliveredBy", 9.5, 410, 171, {20, 0}),
    slot("dates.delivery", 85, 192.5, 210, {20, 0}).centred(),
    slot("codeWithMask", 306, 410, 210.5, {20, 0}),
    slot("person.lastName", 188.5, 410, 301.5, {22, 0}),
    slot("person.lastName", 123.5, 410, 340.5, {22, 0}),
    slot("person.firstName", 158.5, 410, 379, {22, 0}),
    slot("person.middleName", 188.5, 410, 418, {22, 0}),
    slot("person.birthDate", 187, 323.5, 457, {20, 0}).centred(),
    slot("person.birthPlace", 86, 410, 496, {20, 0}),
    slot("person.birthPlace", 10.5, 410, 534.5, {20, 0}),
};
// The right edge is 11.5 + 66 = 77.5, which leaves the second lastName line, starting at 82, clear
// of the photo. The bottom is 206 + 88 = 294, above the full-width birthPlace line at 357.5.
inline constexpr Frame kPage1PhoneFrames[] = {{"person.photo", 11.5, 206, 66, 88}};
// Here the photo ends at 17 + 99.5 = 116.5, and the nearest text beside it starts at 123.5.
inline constexpr Frame kPage1PadFrames[] = {{"person.photo", 17, 309, 99.5, 132.5}};

// The stripe over the photo's corner: its top-left corner relative to the photo's, and its size
// (half the pixels of "photoStripe.png").
struct Stripe {
    // Added to the photo's left edge, so a negative value makes the stripe stick out to the left,
    // and a negative dy makes it stick out above.
    double dx{0};
    double dy{0};
    double size{0};
};
inline constexpr Stripe kStripePhone{-6, -6, 36};
// With the pad photo at 17, 309 the stripe's corner falls at 8, 299.
inline constexpr Stripe kStripePad{-9, -10, 54};

// The phone and pad tables carry the same "110/1", so what tells them apart is the constant
// chosen, not this text.
inline constexpr PageTable kPage1Phone{"110/1", 280, 370, kPage1PhoneSlots, kPage1PhoneFrames, {}, {}};
inline constexpr PageTable kPage1Pad{"110/1", 420, 550, kPage1PadSlots, kPage1PadFrames, {}, {}};

// Rows are 28 apart, from 53.5 to 333.5, and each baseline is 1.5 above its rule: 53.5 over the
// rule at 55, 333.5 over the one at 335. Building, corpus and apartment share one row and are
// centred between the ends of their own short rules.
inline constexpr Slot kPage2PhoneSlots[] = {
    slot("registration.date", 129, 252.5, 53.5, {13, 0}),
    slot("registration.residence.region", 67, 252.5, 81.5, {13, 0}),
    slot("registration.residence.district", 67, 252.5, 109.5, {13, 0}),
    slot("registration.residence.point", 67, 252.5, 137.5, {13, 0}),
    slot("registration.residence.street", 67, 252.5, 165.5, {13, 0}),
    slot("registration.residence.building", 59, 107.5, 193.5, {12, 0}).centred(),
    slot("registration.residence.corpus", 141.5, 181, 193.5, {12, 0}).centred(),
    slot("registration.residence.apartment", 204.5, 252.5, 193.5, {12, 0}).centred(),
    slot("registration.department", 67, 252.5, 221.5, {13, 0}),
    slot("registration.department", 20, 252.5, 249.5, {13, 0}),
    slot("registration.department", 20, 252.5, 277.5, {13, 0}),
    slot("registration.department", 20, 252.5, 305.5, {13, 0}),
    slot("registration.department", 20, 252.5, 333.5, {13, 0}),
};
// Baselines sit 3 or 4 above their rules here, for example 71 over 75 and 158 over 161.
inline constexpr Slot kPage2PadSlots[] = {
    slot("registration.date", 174, 405.5, 71, {18, 0}),
    slot("registration.residence.region", 90, 405.5, 114, {18, 0}),
    slot("registration.residence.district", 90, 405.5, 158, {18, 0}),
    slot("registration.residence.point", 90, 405.5, 201, {18, 0}),
    slot("registration.residence.street", 90, 405.5, 244, {18, 0}),
    slot("registration.residence.building", 80, 156.5, 286, {16, 0}).centred(),
    slot("registration.residence.corpus", 207.5, 277, 286, {16, 0}).centred(),
    slot("registration.residence.apartment", 312.5, 405.5, 286, {16, 0}).centred(),
    slot("registration.department", 90, 405.5, 329, {18, 0}),
    slot("registration.department", 25, 405.5, 372, {18, 0}),
    slot("registration.department", 25, 405.5, 415, {18, 0}),
    slot("registration.department", 25, 405.5, 458, {18, 0}),
    slot("registration.department", 25, 405.5, 501, {18, 0}),
};

// A fitted title in the page's serif face, left edge at x, ending before its rule.
constexpr Title formTitle(std::string_view text, double x, double ruleX, double baseline, int size) {
    // The start of the rule serves as the title's right limit, so "Корп." on the phone has 141.5 -
    // 111.5 = 30 units to fit in. Values are given by position and must follow the member order of
    // Title.
    return Title{text,     false,     false,       TextCase::AsIs, x,         ruleX,
                 baseline, {size, 0}, Align::Left, Face::Times,    kTitleRed, true};
}
constexpr Rule formRule(double x, double endX, double y) {
    // Callers choose only the position. The rest is fixed here, so a change restyles the rules on
    // phone and pad together.
    return Rule{x, endX, y, 0.5, kRuleRose, 1};
}

// The page title, centred on the page, then the titled lines.
inline constexpr Title kPage2PhoneTitles[] = {
    {"место жительства",
     false,
     false,
     TextCase::AsIs,
     0,
     kEnd,
     21.5,
     {16, 0},
     Align::Centre,
     Face::Times,
     kTitleRed,
     true},
    formTitle("Дата регистрации", 20, 114, 55, 12),
    formTitle("Рег-н", 20, 59, 83, 12),
    formTitle("Р-н", 20, 59, 111, 12),
    formTitle("Пункт", 20, 59, 139, 12),
    formTitle("Улица", 20, 59, 167, 12),
    formTitle("Дом", 20, 59, 195, 12),
    formTitle("Корп.", 111.5, 141.5, 195, 12),
    formTitle("Кв.", 185.5, 204.5, 195, 12),
    formTitle("Кем", 20, 59, 223, 12),
};
// The same ten titles as on the phone. The first is written out in full because formTitle aligns
// to the left, while this one is centred across the whole page.
inline constexpr Title kPage2PadTitles[] = {
    {"место жительства",
     false,
     false,
     TextCase::AsIs,
     0,
     kEnd,
     31.5,
     {26, 0},
     Align::Centre,
     Face::Times,
     kTitleRed,
     true},
    formTitle("Дата регистрации", 25, 154, 75, 16),
    formTitle("Рег-н", 25, 80, 118, 16),
    formTitle("Р-н", 25, 80, 161, 16),
    formTitle("Пункт", 25, 80, 204, 16),
    formTitle("Улица", 25, 80, 247, 16),
    formTitle("Дом", 25, 80, 290, 16),
    formTitle("Корп.", 162.5, 207.5, 290, 16),
    formTitle("Кв.", 284.5, 312.5, 290, 16),
    formTitle("Кем", 25, 80, 333, 16),
};
// The rules of the titled lines (top edge on the title's baseline), then the untitled rules.
inline constexpr Rule kPage2PhoneRules[] = {
    formRule(114, 252.5, 55),  formRule(59, 252.5, 83),     formRule(59, 252.5, 111),
    formRule(59, 252.5, 139),  formRule(59, 252.5, 167),    formRule(59, 107.5, 195),
    formRule(141.5, 181, 195), formRule(204.5, 252.5, 195), formRule(59, 252.5, 223),
    formRule(20, 252.5, 251),  formRule(20, 252.5, 279),    formRule(20, 252.5, 307),
    formRule(20, 252.5, 335),
};
// Thirteen rules: the first nine start where a title ends, and the last four start at the left
// margin, 25, to carry on the department's text.
inline constexpr Rule kPage2PadRules[] = {
    formRule(154, 405, 75), formRule(80, 405, 118),   formRule(80, 405, 161),    formRule(80, 405, 204),
    formRule(80, 405, 247), formRule(80, 156.5, 290), formRule(207.5, 277, 290), formRule(312.5, 405, 290),
    formRule(80, 405, 333), formRule(25, 405, 376),   formRule(25, 405, 419),    formRule(25, 405, 462),
    formRule(25, 405, 505),
};

// The frames are empty, as this page has no photo. Rules come before titles in the table, although
// drawForm draws the titles first.
inline constexpr PageTable kPage2Phone{"110/2",          272, 370, kPage2PhoneSlots, {}, kPage2PhoneRules,
                                       kPage2PhoneTitles};
inline constexpr PageTable kPage2Pad{"110/2", 430, 550, kPage2PadSlots, {}, kPage2PadRules, kPage2PadTitles};

} // namespace templates::pages::ru_passport
