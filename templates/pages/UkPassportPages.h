/*
 * Holds the coordinates of three booklet pages as constant tables, each page laid out twice: for
 * the phone at 268 by 375 points and for the pad at 359 by 495. Small constexpr builders turn
 * short argument lists into rules and titles, arrays collect these with the value slots and photo
 * frames, and a PageTable per layout ties the arrays together under a page name. The pad numbers
 * are not the phone numbers times one factor, so a row that moves has to be moved in both layouts,
 * together with its rule, value and title.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Ukrainian passport (200): three pages over one bare booklet page. Each page draws its own
// rules (1 point, black at half alpha) and titles (Arial italic; the quote marks around a date's
// day in plain Arial) when it loads, and its values at every fill.
namespace templates::pages::uk_passport {

// Only the span and the height vary. Thickness, colour and alpha are fixed here, so a change to
// them reaches the rules of all three pages in both layouts.
constexpr Rule rule(Coord x, Coord endX, double y) {
    return Rule{x, endX, y, 1, kBlack, 0.5};
}
// A title of the "uk" table (both tables, "uk / ru", when bilingual) on its slot.
constexpr Title keyTitle(std::string_view key, Coord x, Coord endX, double baseline, FontRange font,
                         Align align = Align::Left, TextCase textCase = TextCase::AsIs,
                         bool bilingual = false) {
    // The first flag is true because the text is a key to look up. The quote marks and the "р." of
    // page 3 pass false there, since their text is literal.
    return Title{key,      true, bilingual, textCase,          x,      endX,
                 baseline, font, align,     Face::ArialItalic, kBlack, false};
}
constexpr Title bilingualTitle(std::string_view key, Coord x, Coord endX, double baseline, FontRange font,
                               TextCase textCase = TextCase::AsIs) {
    // Centring is fixed and the final argument turns on the second language. That flag comes last
    // in keyTitle, so the alignment and the case have to be passed by position to reach it.
    return keyTitle(key, x, endX, baseline, font, Align::Centre, textCase, true);
}
// The quote marks: "«" ends at `openEnd`, "»" starts at `closeStart`.
constexpr Title openQuote(double openEnd, double baseline, FontRange font) {
    // The slot runs from the left edge to `openEnd` and the mark is right-aligned in it, so its
    // own width needs no number. openQuote(34, 363, ...) ends at 34, exactly where the day's rule
    // begins.
    return Title{"«",      false, false,        TextCase::AsIs, 0,      openEnd,
                 baseline, font,  Align::Right, Face::Arial,    kBlack, true};
}
// Mirrors openQuote: the slot is left-aligned from `closeStart` and open towards the right.
// closeQuote(81, 363, ...) begins at 81, where the day's rule stops.
constexpr Title closeQuote(double closeStart, double baseline, FontRange font) {
    return Title{"»",      false, false,       TextCase::AsIs, closeStart, kEnd,
                 baseline, font,  Align::Left, Face::Arial,    kBlack,     true};
}

// -- page 1
inline constexpr Rule kPage1PhoneRules[] = {
    rule(10, lessEnd(10), 175), rule(10, lessEnd(10), 205), rule(10, lessEnd(10), 235),
    rule(10, lessEnd(10), 265), rule(10, lessEnd(10), 295), rule(10, lessEnd(10), 325),
    rule(10, lessEnd(10), 355),
};
// Seven rows 40 points apart, against 30 on the phone. These heights anchor the other pad lists of
// the page: a value's baseline is 4 points above its rule and a title's 11 points below, as with
// 230, 234 and 245 in the first row. The serial number alone has no rule.
inline constexpr Rule kPage1PadRules[] = {
    rule(13, lessEnd(13), 234), rule(13, lessEnd(13), 274), rule(13, lessEnd(13), 314),
    rule(13, lessEnd(13), 354), rule(13, lessEnd(13), 394), rule(13, lessEnd(13), 434),
    rule(13, lessEnd(13), 474),
};
// Each baseline lies 8 points below the rule it captions, as 183 lies under 175. Five titles serve
// seven rules, because the last two rules carry on the birth place, whose title stands under its
// first line.
inline constexpr Title kPage1PhoneTitles[] = {
    keyTitle("document.attribute.person.name.last.1", 10, lessEnd(10), 183, {9, 0}, Align::Centre),
    keyTitle("document.attribute.person.name.first.1", 10, lessEnd(10), 213, {9, 0}, Align::Centre,
             TextCase::Lower),
    keyTitle("document.attribute.person.name.middle.1", 10, lessEnd(10), 243, {9, 0}, Align::Centre,
             TextCase::Lower),
    keyTitle("document.attribute.person.birth.date", 10, lessEnd(10), 273, {9, 0}, Align::Centre),
    keyTitle("document.attribute.person.birth.place.1", 10, lessEnd(10), 303, {9, 0}, Align::Centre),
};
// In {11, 0} the length of 0 makes the size fixed, with no range to shrink through. Keys, order
// and letter case match the phone list entry by entry; only the numbers differ.
inline constexpr Title kPage1PadTitles[] = {
    keyTitle("document.attribute.person.name.last.1", 13, lessEnd(13), 245, {11, 0}, Align::Centre),
    keyTitle("document.attribute.person.name.first.1", 13, lessEnd(13), 285, {11, 0}, Align::Centre,
             TextCase::Lower),
    keyTitle("document.attribute.person.name.middle.1", 13, lessEnd(13), 325, {11, 0}, Align::Centre,
             TextCase::Lower),
    keyTitle("document.attribute.person.birth.date", 13, lessEnd(13), 365, {11, 0}, Align::Centre),
    keyTitle("document.attribute.person.birth.place.1", 13, lessEnd(13), 405, {11, 0}, Align::Centre),
};
// The three person.birthPlace entries are the lines of one value, listed from top to bottom, so
// they must stay together and in this order for the text to read on from 292 to 322 to 352.
// Baselines are 3 points above the rules, and the values start 5 points further in than the rules,
// 15 against 10, which keeps long texts off the ends of the line.
inline constexpr Slot kPage1PhoneSlots[] = {
    slot("person.lastName", 15, lessEnd(15), 172, {14, 0}).centred().in(Face::Medium),
    slot("person.firstName", 15, lessEnd(15), 202, {14, 0}).centred().in(Face::Medium),
    slot("person.middleName", 15, lessEnd(15), 232, {14, 0}).centred().in(Face::Medium),
    slot("serialAndNumber", 37, lessEnd(37), 23, {20, 0}).centred(),
    slot("person.birthDate", 15, lessEnd(15), 262, {14, 0}).centred(),
    slot("person.birthPlace", 15, lessEnd(15), 292, {14, 0}).centred(),
    slot("person.birthPlace", 15, lessEnd(15), 322, {14, 0}).centred(),
    slot("person.birthPlace", 15, lessEnd(15), 352, {14, 0}).centred(),
};
// The serial number stands apart from the rows: its baseline at 31 is above the top of the photo
// at 46, and it has its own larger size. Insets of 50 on both sides leave it 359 - 100 = 259
// points.
inline constexpr Slot kPage1PadSlots[] = {
    slot("person.lastName", 20, lessEnd(20), 230, {18, 0}).centred().in(Face::Medium),
    slot("person.firstName", 20, lessEnd(20), 270, {18, 0}).centred().in(Face::Medium),
    slot("person.middleName", 20, lessEnd(20), 310, {18, 0}).centred().in(Face::Medium),
    slot("serialAndNumber", 50, lessEnd(50), 31, {27, 0}).centred(),
    slot("person.birthDate", 20, lessEnd(20), 350, {18, 0}).centred(),
    slot("person.birthPlace", 20, lessEnd(20), 390, {18, 0}).centred(),
    slot("person.birthPlace", 20, lessEnd(20), 430, {18, 0}).centred(),
    slot("person.birthPlace", 20, lessEnd(20), 470, {18, 0}).centred(),
};
// The numbers are x, y, width and height. The photo is centred only by arithmetic, (268 - 82) / 2
// = 93, so a new width needs a new x. It ends at 34 + 111 = 145, clear of the 14 point surname on
// baseline 172.
inline constexpr Frame kPage1PhoneFrames[] = {{"person.photo", 93, 34, 82, 111}};
// Centred in the same way on the wider page: (359 - 111) / 2 = 124. The bottom edge at 46 + 148 =
// 194 stays above the surname on baseline 230.
inline constexpr Frame kPage1PadFrames[] = {{"person.photo", 124, 46, 111, 148}};

// The lists go in as slots, frames, rules, titles. The phone and pad tables share the name
// "200/1", so the name identifies the page but not the layout.
inline constexpr PageTable kPage1Phone{
    "200/1", 268, 375, kPage1PhoneSlots, kPage1PhoneFrames, kPage1PhoneRules, kPage1PhoneTitles};
// Ends written with lessEnd follow the page width, while plain numbers do not. Changing 359 would
// therefore move the right ends of the rows but leave the photo where it is.
inline constexpr PageTable kPage1Pad{
    "200/1", 359, 495, kPage1PadSlots, kPage1PadFrames, kPage1PadRules, kPage1PadTitles};

// -- page 2
inline constexpr Rule kPage2PhoneRules[] = {
    rule(10, lessEnd(10), 33),  rule(10, lessEnd(10), 63),  rule(10, lessEnd(10), 93),
    rule(10, lessEnd(10), 123), rule(10, lessEnd(10), 153), rule(10, lessEnd(10), 183),
    rule(10, lessEnd(10), 213), rule(10, lessEnd(10), 243), rule(10, lessEnd(10), 273),
    rule(10, lessEnd(10), 303), rule(10, lessEnd(10), 333), rule(34, 81, 363),
    rule(93, 234, 363),
};
// The last row is split in two at 484: 46 to 108 for the day, 124 to 313 for the month and year.
// The 16 points between them leave room for the closing quote mark.
inline constexpr Rule kPage2PadRules[] = {
    rule(13, lessEnd(13), 44),  rule(13, lessEnd(13), 84),  rule(13, lessEnd(13), 124),
    rule(13, lessEnd(13), 164), rule(13, lessEnd(13), 204), rule(13, lessEnd(13), 244),
    rule(13, lessEnd(13), 284), rule(13, lessEnd(13), 324), rule(13, lessEnd(13), 364),
    rule(13, lessEnd(13), 404), rule(13, lessEnd(13), 444), rule(46, 108, 484),
    rule(124, 313, 484),
};
// The delivery title belongs to the first of the four deliveredBy rows, 8 points under the rule at
// 243, and the rows at 183 and 213 have no title because they continue the birth place. The quote
// marks take the height of the date rules, 363, not the baseline of the day between them, 360.
inline constexpr Title kPage2PhoneTitles[] = {
    bilingualTitle("document.attribute.person.name.last.1", 10, lessEnd(10), 41, {9, 0}),
    bilingualTitle("document.attribute.person.name.first.1", 10, lessEnd(10), 71, {9, 0}, TextCase::Lower),
    bilingualTitle("document.attribute.person.name.middle.1", 10, lessEnd(10), 101, {9, 0}, TextCase::Lower),
    bilingualTitle("document.attribute.person.birth.date", 10, lessEnd(10), 131, {9, 0}),
    bilingualTitle("document.attribute.person.birth.place.1", 10, lessEnd(10), 161, {9, 0}),
    bilingualTitle("passport.attribute.delivery.2", 10, lessEnd(10), 251, {9, 0}),
    openQuote(34, 363, {10, 0}),
    closeQuote(81, 363, {10, 0}),
};
// The quote marks use the ends of the day's rule, 46 and 108. The same pair appears in
// kPage2PadRules and kPage2PadSlots, and all three places must change together or the marks will
// drift away from the day.
inline constexpr Title kPage2PadTitles[] = {
    bilingualTitle("document.attribute.person.name.last.1", 13, lessEnd(13), 55, {11, 0}),
    bilingualTitle("document.attribute.person.name.first.1", 13, lessEnd(13), 95, {11, 0}, TextCase::Lower),
    bilingualTitle("document.attribute.person.name.middle.1", 13, lessEnd(13), 135, {11, 0}, TextCase::Lower),
    bilingualTitle("document.attribute.person.birth.date", 13, lessEnd(13), 175, {11, 0}),
    bilingualTitle("document.attribute.person.birth.place.1", 13, lessEnd(13), 215, {11, 0}),
    bilingualTitle("passport.attribute.delivery.2", 13, lessEnd(13), 335, {11, 0}),
    openQuote(46, 484, {12, 0}),
    closeQuote(108, 484, {12, 0}),
};
// One slot per rule and in the same order, each 3 points above it, from 30 over 33 down to 360
// over 363. The two date slots take the exact ends of their rules without the usual inset, so the
// centred text sits in the middle of its rule.
inline constexpr Slot kPage2PhoneSlots[] = {
    slot("person.lastName", 15, lessEnd(15), 30, {14, 0}).centred().in(Face::Medium),
    slot("person.firstName", 15, lessEnd(15), 60, {14, 0}).centred().in(Face::Medium),
    slot("person.middleName", 15, lessEnd(15), 90, {14, 0}).centred().in(Face::Medium),
    slot("person.birthDate", 15, lessEnd(15), 120, {14, 0}).centred(),
    slot("person.birthPlace", 15, lessEnd(15), 150, {14, 0}).centred(),
    slot("person.birthPlace", 15, lessEnd(15), 180, {14, 0}).centred(),
    slot("person.birthPlace", 15, lessEnd(15), 210, {14, 0}).centred(),
    slot("deliveredBy", 15, lessEnd(15), 240, {14, 0}).centred(),
    slot("deliveredBy", 15, lessEnd(15), 270, {14, 0}).centred(),
    slot("deliveredBy", 15, lessEnd(15), 300, {14, 0}).centred(),
    slot("deliveredBy", 15, lessEnd(15), 330, {14, 0}).centred(),
    slot("dates.delivery.day", 34, 81, 360, {14, 0}).centred(),
    slot("dates.delivery.monthAndYear", 93, 234, 360, {14, 0}).centred(),
};
// The birth place gets three lines and deliveredBy four. Each run of equal keys carries one text
// on from line to line, so other slots must not be put between them.
inline constexpr Slot kPage2PadSlots[] = {
    slot("person.lastName", 20, lessEnd(20), 40, {18, 0}).centred().in(Face::Medium),
    slot("person.firstName", 20, lessEnd(20), 80, {18, 0}).centred().in(Face::Medium),
    slot("person.middleName", 20, lessEnd(20), 120, {18, 0}).centred().in(Face::Medium),
    slot("person.birthDate", 20, lessEnd(20), 160, {18, 0}).centred(),
    slot("person.birthPlace", 20, lessEnd(20), 200, {18, 0}).centred(),
    slot("person.birthPlace", 20, lessEnd(20), 240, {18, 0}).centred(),
    slot("person.birthPlace", 20, lessEnd(20), 280, {18, 0}).centred(),
    slot("deliveredBy", 20, lessEnd(20), 320, {18, 0}).centred(),
    slot("deliveredBy", 20, lessEnd(20), 360, {18, 0}).centred(),
    slot("deliveredBy", 20, lessEnd(20), 400, {18, 0}).centred(),
    slot("deliveredBy", 20, lessEnd(20), 440, {18, 0}).centred(),
    slot("dates.delivery.day", 46, 108, 480, {18, 0}).centred(),
    slot("dates.delivery.monthAndYear", 124, 313, 480, {18, 0}).centred(),
};

// The empty braces stand for the frames, as this page has no photo. They hold the position so that
// the rules and titles land in their own fields.
inline constexpr PageTable kPage2Phone{"200/2",          268, 375, kPage2PhoneSlots, {}, kPage2PhoneRules,
                                       kPage2PhoneTitles};
inline constexpr PageTable kPage2Pad{"200/2", 359, 495, kPage2PadSlots, {}, kPage2PadRules, kPage2PadTitles};

// -- page 3
inline constexpr Rule kPage3PhoneRules[] = {
    rule(32, lessEnd(10), 64),  rule(10, lessEnd(10), 94),  rule(10, lessEnd(10), 124),
    rule(10, lessEnd(10), 154), rule(61, lessEnd(10), 184), rule(48, lessEnd(10), 214),
    rule(48, lessEnd(10), 244), rule(35, lessEnd(10), 274), rule(35, 90, 304),
    rule(123, 182, 304),        rule(204, 258, 304),        rule(28, 66, 334),
    rule(77, 185, 334),         rule(192, 226, 334),
};
// A row with a title in front starts its rule where the title's slot ends, as at 80 for the region
// and 65 for the district. The row at 404 holds three rules, with the gaps from 120 to 165 and
// from 243 to 273 left for the titles between them. Its end at 345 is 359 - 14, the right edge of
// the full rows.
inline constexpr Rule kPage3PadRules[] = {
    rule(45, lessEnd(14), 84),  rule(14, lessEnd(14), 124), rule(14, lessEnd(14), 164),
    rule(14, lessEnd(14), 204), rule(80, lessEnd(14), 244), rule(65, lessEnd(14), 284),
    rule(64, lessEnd(14), 324), rule(44, lessEnd(14), 364), rule(44, 120, 404),
    rule(165, 243, 404),        rule(273, 345, 404),        rule(38, 89, 444),
    rule(103, 247, 444),        rule(256, 302, 444),
};
// Apart from the heading, titles stand on the row in front of their value, so their baselines
// equal the rule's height (64, 184, 214) instead of lying below it. {10, 1} means 11 points,
// shrinking to 10 where the slot is too narrow. The corpus and apartment titles are centred in the
// gaps between rules, 90 to 123 and 182 to 204.
inline constexpr Title kPage3PhoneTitles[] = {
    bilingualTitle("document.attribute.person.live.place.1", 13, lessEnd(13), 33, {10, 1}, TextCase::Upper),
    keyTitle("document.attribute.deliveredBy.7", 10, 37, 64, {10, 1}),
    keyTitle("passport.attribute.registration.residence.region", 10, 61, 184, {10, 1}),
    keyTitle("passport.attribute.registration.residence.district", 10, 48, 214, {10, 1}),
    keyTitle("passport.attribute.registration.residence.point.1", 10, 48, 244, {10, 1}),
    keyTitle("passport.attribute.registration.residence.street.2", 10, 35, 274, {10, 1}),
    keyTitle("passport.attribute.registration.residence.building.2", 10, 35, 304, {10, 1}),
    keyTitle("passport.attribute.registration.residence.corpus.2", 90, 123, 304, {10, 1}, Align::Centre),
    keyTitle("passport.attribute.registration.residence.apartment.2", 182, 204, 304, {10, 1}, Align::Centre),
    Title{"р.",
          false,
          false,
          TextCase::AsIs,
          229,
          lessEnd(10),
          334,
          {10, 1},
          Align::Left,
          Face::ArialItalic,
          kBlack,
          false},
    openQuote(28, 334, {10, 0}),
    closeQuote(66, 334, {10, 0}),
};
// The "р." is written out as a full Title because keyTitle would treat its text as a key. It
// starts at 308, 6 points after the year's rule ends at 302, so it has to move whenever that rule
// does.
inline constexpr Title kPage3PadTitles[] = {
    bilingualTitle("document.attribute.person.live.place.1", 20, lessEnd(20), 44, {14, 0}, TextCase::Upper),
    keyTitle("document.attribute.deliveredBy.7", 14, 45, 84, {14, 0}),
    keyTitle("passport.attribute.registration.residence.region", 14, 80, 244, {14, 0}),
    keyTitle("passport.attribute.registration.residence.district", 14, 65, 284, {14, 0}),
    keyTitle("passport.attribute.registration.residence.point.1", 14, 64, 324, {14, 0}),
    keyTitle("passport.attribute.registration.residence.street.2", 14, 44, 364, {14, 0}),
    keyTitle("passport.attribute.registration.residence.building.2", 14, 44, 404, {14, 0}),
    keyTitle("passport.attribute.registration.residence.corpus.2", 120, 165, 404, {14, 0}, Align::Centre),
    keyTitle("passport.attribute.registration.residence.apartment.2", 243, 273, 404, {14, 0}, Align::Centre),
    Title{"р.",
          false,
          false,
          TextCase::AsIs,
          308,
          lessEnd(14),
          444,
          {14, 0},
          Align::Left,
          Face::ArialItalic,
          kBlack,
          false},
    openQuote(38, 444, {12, 0}),
    closeQuote(89, 444, {12, 0}),
};
// Values start a little past the title that shares their row: 64 after 61 for the region, 54 after
// 48 for the district. The department text begins at 37 behind its title, then carries on over
// three full lines from 15.
inline constexpr Slot kPage3PhoneSlots[] = {
    slot("registration.department", 37, lessEnd(15), 61, {14, 0}),
    slot("registration.department", 15, lessEnd(15), 91, {14, 0}),
    slot("registration.department", 15, lessEnd(15), 121, {14, 0}),
    slot("registration.department", 15, lessEnd(15), 151, {14, 0}),
    slot("registration.residence.region", 64, lessEnd(15), 181, {14, 0}),
    slot("registration.residence.district", 54, lessEnd(15), 211, {14, 0}),
    slot("registration.residence.point", 54, lessEnd(15), 241, {14, 0}),
    slot("registration.residence.street", 40, lessEnd(15), 271, {14, 0}),
    slot("registration.residence.building", 35, 90, 301, {14, 0}).centred(),
    slot("registration.residence.corpus", 123, 182, 301, {14, 0}).centred(),
    slot("registration.residence.apartment", 204, 258, 301, {14, 0}).centred(),
    slot("registration.date.day", 28, 66, 331, {14, 0}).centred(),
    slot("registration.date.month", 77, 185, 331, {14, 0}).centred(),
    // 34 points hold four digits of the form's face at 14 points, not of our wider substitute: the
    // year may give up a point rather than be cut.
    slot("registration.date.year", 192, 226, 331, {13, 1}).centred(),
};
// The year has 46 points here, against 34 on the phone, and a fixed size. placeLabelInSlot may
// still draw a slightly too wide value smaller, but not below 18 * 0.94 = 16.92 points.
inline constexpr Slot kPage3PadSlots[] = {
    slot("registration.department", 51, lessEnd(20), 80, {18, 0}),
    slot("registration.department", 20, lessEnd(20), 120, {18, 0}),
    slot("registration.department", 20, lessEnd(20), 160, {18, 0}),
    slot("registration.department", 20, lessEnd(20), 200, {18, 0}),
    slot("registration.residence.region", 88, lessEnd(20), 240, {18, 0}),
    slot("registration.residence.district", 73, lessEnd(20), 280, {18, 0}),
    slot("registration.residence.point", 72, lessEnd(20), 320, {18, 0}),
    slot("registration.residence.street", 52, lessEnd(20), 360, {18, 0}),
    slot("registration.residence.building", 44, 120, 400, {18, 0}).centred(),
    slot("registration.residence.corpus", 165, 243, 400, {18, 0}).centred(),
    slot("registration.residence.apartment", 273, 345, 400, {18, 0}).centred(),
    slot("registration.date.day", 38, 89, 440, {18, 0}).centred(),
    slot("registration.date.month", 103, 247, 440, {18, 0}).centred(),
    slot("registration.date.year", 256, 302, 440, {18, 0}).centred(),
};

inline constexpr PageTable kPage3Phone{"200/3",          268, 375, kPage3PhoneSlots, {}, kPage3PhoneRules,
                                       kPage3PhoneTitles};
// The lowest rule is at 444, one 40 point row higher than the last one of page 2 at 484.
inline constexpr PageTable kPage3Pad{"200/3", 359, 495, kPage3PadSlots, {}, kPage3PadRules, kPage3PadTitles};

} // namespace templates::pages::uk_passport
