/*
 * Gives the positions of every value on the old-format licence, once for iPhone and once for iPad,
 * as compile-time constants. A small helper makes each slot bold, the slots and the photo frame
 * are collected in a PageTable, and the page controller picks one table and addresses its slots by
 * name. Both tables must therefore carry the same names.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The old-format Russian driving licence (101): one page, every value in the bold face.
namespace templates::pages::ru_driving_license {

// The slot is returned by value, so a call can be extended, as the serial does with right(). The
// name is only a view of its text and is best given as a literal, which lasts as long as the
// tables.
constexpr Slot bold(std::string_view value, double x, double endX, double baseline, FontRange font) {
    return slot(value, x, endX, baseline, font).in(Face::Bold);
}

// The serial is aligned to its right edge at 124 and the number starts at 144, so the gap between
// them stays 20 whatever the serial's length. Names listed twice, the place of residence and the
// notes, have two lines each.
inline constexpr Slot kPhoneSlots[] = {
    bold("serial", 82, 124, 36.5, {14, 0}).right(),
    bold("number", 144, 225, 36.5, {14, 0}),
    bold("category", 229, 297, 36.5, {14, 0}),
    bold("person.lastName", 139, 297, 53, {13, 0}),
    bold("person.lastNameEn", 139, 297, 66, {13, 0}),
    bold("person.firstName", 139, 297, 81.5, {13, 0}),
    bold("person.firstNameEn", 139, 297, 94, {13, 0}),
    bold("person.middleName", 139, 297, 107, {13, 0}),
    bold("person.birthDate", 206.5, 297, 124, {12, 0}),
    bold("person.birthPlace", 92.5, 297, 136, {11, 0}),
    bold("person.livePlace", 178, 297, 153, {11, 0}),
    bold("person.livePlace", 178, 297, 164, {11, 0}),
    bold("deliveredBy", 14.5, 154, 188.5, {13, 0}),
    // 65 points (79.5 on iPad) hold a date of the form's bold face at 12 (14) points, not of our
    // wider substitute: a date may give up points rather than be cut.
    bold("dates.delivery", 232, 297, 177, {10, 2}),
    bold("dates.expiration", 232, 297, 188.5, {10, 2}),
    bold("notes", 60, 297, 203.5, {11, 0}),
    bold("notes", 60, 297, 213.5, {11, 0}),
};
// As on iPhone, only the two dates have a second font number other than zero; the rest keep their
// size.
inline constexpr Slot kPadSlots[] = {
    bold("serial", 100, 153.5, 44.5, {18, 0}).right(),
    bold("number", 179, 280, 44.5, {18, 0}),
    bold("category", 285, 365.5, 44.5, {18, 0}),
    bold("person.lastName", 172.5, 365.5, 65, {16, 0}),
    bold("person.lastNameEn", 172.5, 365.5, 81, {16, 0}),
    bold("person.firstName", 172.5, 365.5, 100, {16, 0}),
    bold("person.firstNameEn", 172.5, 365.5, 115, {16, 0}),
    bold("person.middleName", 172.5, 365.5, 133, {16, 0}),
    bold("person.birthDate", 259, 365.5, 151.5, {14, 0}),
    bold("person.birthPlace", 114.5, 365.5, 167, {13, 0}),
    bold("person.livePlace", 226, 365.5, 188.5, {13, 0}),
    bold("person.livePlace", 226, 365.5, 202, {13, 0}),
    bold("deliveredBy", 18.5, 192.5, 232.5, {16, 0}),
    bold("dates.delivery", 286, 365.5, 218, {13, 1}),
    bold("dates.expiration", 286, 365.5, 232.5, {13, 1}),
    bold("notes", 71, 365.5, 251, {13, 0}),
    bold("notes", 71, 365.5, 263, {13, 0}),
};
// The photograph ends at x 84 and y 161, left of the birthplace line, which starts at 92.5, and
// above the issuer at 188.5.
inline constexpr Frame kPhoneFrames[] = {{"person.photo", 14.5, 69.5, 69.5, 91.5, 2}};
inline constexpr Frame kPadFrames[] = {{"person.photo", 18, 85.5, 85.5, 112.5, 2}};

// This page has its own size, 312 by 225, so positions cannot be carried over from the new-format
// tables, which are drawn on 300 by 210.
inline constexpr PageTable kPhone{"101", 312, 225, kPhoneSlots, kPhoneFrames, {}, {}};
inline constexpr PageTable kPad{"101", 385, 275, kPadSlots, kPadFrames, {}, {}};

} // namespace templates::pages::ru_driving_license
