/*
 * Holds the measurements of both sides of the card as compile-time constants, one set for iPhone
 * and one for iPad. Ordinary values are slots and frames gathered in a PageTable and found by
 * name, so the strings here must agree with those the page controllers pass. The category table on
 * the back and the marks on the front have structures of their own, because their content varies
 * with the licence and is laid out by code. The two sets are independent, and a change to one
 * usually calls for a matching change to the other.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The new-format (card) Russian driving licence (114): the front with the holder's data and a
// box of category marks, the back with the category table.
namespace templates::pages::ru_driving_license_new {

// The numbers of a slot are its left edge, right edge and baseline, followed by the font. Cyrillic
// lines, dates and the number are bold at 11 points; the Latin line under each Cyrillic one is
// regular and a point smaller.
inline constexpr Slot kPage1PhoneSlots[] = {
    slot("person.lastName", 113, 282, 32, {11, 0}).in(Face::Bold),
    slot("person.lastNameEn", 113, 282, 43, {10, 0}),
    slot("person.firstAndMiddleNameRu", 113, 282, 56.5, {11, 0}).in(Face::Bold),
    slot("person.firstAndMiddleNameEn", 113, 282, 67.5, {10, 0}),
    slot("person.birthDate", 113, 282, 81, {11, 0}).in(Face::Bold),
    slot("person.birthPlace", 113, 282, 92, {11, 0}).in(Face::Bold),
    slot("person.birthPlaceEn", 113, 282, 103, {10, 0}),
    slot("dates.delivery", 113, 198, 117.5, {11, 0}).in(Face::Bold),
    slot("dates.expiration", 216, 282, 117.5, {11, 0}).in(Face::Bold),
    slot("deliveredBy", 113, 282, 130, {11, 0}).in(Face::Bold),
    slot("deliveredByEn", 113, 282, 141, {10, 0}),
    slot("serialAndNumber", 113, 282, 154.5, {11, 0}).in(Face::Bold),
    slot("person.livePlace", 113, 282, 166.5, {11, 0}).in(Face::Bold),
    slot("person.livePlaceEn", 113, 282, 177.5, {10, 0}),
};
inline constexpr Slot kPage1PadSlots[] = {
    slot("person.lastName", 145, 373, 38, {15, 0}).in(Face::Bold),
    slot("person.lastNameEn", 145, 373, 54, {14, 0}),
    slot("person.firstAndMiddleNameRu", 145, 373, 71, {15, 0}).in(Face::Bold),
    slot("person.firstAndMiddleNameEn", 145, 373, 87, {14, 0}),
    slot("person.birthDate", 145, 373, 104, {15, 0}).in(Face::Bold),
    slot("person.birthPlace", 145, 373, 120, {15, 0}).in(Face::Bold),
    slot("person.birthPlaceEn", 145, 373, 136, {14, 0}),
    slot("dates.delivery", 145, 260.5, 153.5, {15, 0}).in(Face::Bold),
    slot("dates.expiration", 286, 373, 153.5, {15, 0}).in(Face::Bold),
    slot("deliveredBy", 145, 373, 170, {15, 0}).in(Face::Bold),
    slot("deliveredByEn", 145, 373, 186, {14, 0}),
    slot("serialAndNumber", 145, 373, 203, {15, 0}).in(Face::Bold),
    slot("person.livePlace", 145, 373, 219.5, {15, 0}).in(Face::Bold),
    slot("person.livePlaceEn", 145, 373, 235, {14, 0}),
};
inline constexpr Frame kPage1PhoneFrames[] = {
    {"person.photo", 18, 48, 64, 83, 2},
    {"categories", 113.5, 181.5, 107, 23.5},
};
// The box is 35 high here, and two rows of marks end at 17 + 16 = 33.
inline constexpr Frame kPage1PadFrames[] = {
    {"person.photo", 17.5, 59, 85.5, 112.5, 2},
    {"categories", 144, 240.5, 141, 35},
};

// Slots and frames are in the coordinates of a page 300 by 210, and all of them lie inside it.
inline constexpr PageTable kPage1Phone{"114/1", 300, 210, kPage1PhoneSlots, kPage1PhoneFrames, {}, {}};
inline constexpr PageTable kPage1Pad{"114/1", 390, 285, kPage1PadSlots, kPage1PadFrames, {}, {}};

inline constexpr Rgb kSerialRed{203, 0, 0};

// The name "notes" stands twice because the notes have two lines, 11 points apart. The first
// baseline, 169, lies below the last row of the category table, which ends at 157.
inline constexpr Slot kPage2PhoneSlots[] = {
    slot("serialAndNumber", 39, 266.5, lessEnd(15.5), {12, 0}).in(Face::Bold).right().coloured(kSerialRed),
    slot("notes", 39, 266.5, 169, {10, 0}),
    slot("notes", 39, 266.5, 180, {10, 0}),
};
// Here the last category row ends at 208 and the two lines of notes follow at 223.5 and 239.5.
inline constexpr Slot kPage2PadSlots[] = {
    slot("serialAndNumber", 47, 352, lessEnd(15.5), {18, 0}).in(Face::Bold).right().coloured(kSerialRed),
    slot("notes", 47, 352, 223.5, {14, 0}),
    slot("notes", 47, 352, 239.5, {14, 0}),
};

inline constexpr PageTable kPage2Phone{"114/2", 300, 210, kPage2PhoneSlots, {}, {}, {}};
inline constexpr PageTable kPage2Pad{"114/2", 390, 285, kPage2PadSlots, {}, {}, {}};

// The category table of the back: one row per type code 0 to 8 (y is the row's bottom; its
// texts stand `baselineAboveBottom` higher), the two date cells centred on their column, the
// notes cell from notesX, notesWidth wide; labels in the regular face at `fontSize`.
struct CategoryTable {
    // Drawing uses only the code and the y of a row. The size is fixed, so a further category type
    // needs a larger array and a new row in both tables below.
    TableRow rows[9];
    double baselineAboveBottom{0};
    double deliveryCentreX{0};
    double expirationCentreX{0};
    double notesX{0};
    double notesWidth{0};
    double fontSize{0};
};
// The values after the rows are matched to the fields by position alone. They are all doubles, so
// two that change places still compile and only show up as misplaced text. The y of each row is
// written out because the steps are uneven, 14 or 13.5.
inline constexpr CategoryTable kTablePhone{{{0, "A", 46.5},
                                            {1, "B", 60.5},
                                            {2, "C", 74},
                                            {3, "D", 88},
                                            {4, "BE", 102},
                                            {5, "CE", 115.5},
                                            {6, "DE", 129.5},
                                            {7, "Трамвай", 143.5},
                                            {8, "Троллейбус", 157}},
                                           3,
                                           107,
                                           159,
                                           188,
                                           75,
                                           9};
// The notes cell runs from 246 to 350, just inside the right edge of 352 used by the notes lines
// below the table.
inline constexpr CategoryTable kTablePad{{{0, "A", 59},
                                          {1, "B", 77.5},
                                          {2, "C", 96},
                                          {3, "D", 115},
                                          {4, "BE", 133.5},
                                          {5, "CE", 152},
                                          {6, "DE", 170.5},
                                          {7, "Трамвай", 189.5},
                                          {8, "Троллейбус", 208}},
                                         4.5,
                                         137,
                                         207,
                                         246,
                                         104,
                                         12};

// The marks of the categories box on the front: letters A to D are squares labelHeight wide, the
// pairs BE, CE and DE pairWidth, the tram and the trolleybus their own widths.
struct CategoryMarks {
    double fontSize{0};
    double labelHeight{0};
    double pairWidth{0};
    double tramWidth{0};
    double trolleybusWidth{0};
};
// These widths fill the box of 107 closely. Four squares, three pairs and six gaps of 1.5 come to
// 44 + 52.5 + 9 = 105.5, and the tram, a gap and the trolleybus to exactly 107. Any wider, the
// trolleybus would wrap to a third row at y 24, below the box's height of 23.5.
inline constexpr CategoryMarks kMarksPhone{9, 11, 17.5, 49, 56.5};
// There is more room here: the first row takes 140.5 of 141, and the second 54 + 1.5 + 71.5 = 127.
inline constexpr CategoryMarks kMarksPad{12, 16, 22.5, 54, 71.5};

} // namespace templates::pages::ru_driving_license_new
