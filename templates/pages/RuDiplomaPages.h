/*
 * Places the diploma's values on the phone's and the tablet's page picture, one slot array and one
 * PageTable per idiom. Both arrays hold the same names in the same order, and the fill routine
 * relies on that: it uses one set of names for either table and splits the institution's rows
 * between town and name. Wording that depends on the kind comes in as ordinary values, so the
 * tables carry no titles.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian higher-education diploma (113): every label centred. The page writes the award
// lines ("ПРИСУЖДЕНА ...", the degree, "по ...") itself, by the diploma's kind.
namespace templates::pages::ru_diploma {

// kEnd resolves to the page's width, so 0..kEnd centres on the whole page: 267 / 2 = 133.5, close
// to the 133.25 of the 23.5..243 rows. The helpers centred, in and coloured each return a changed
// copy, so their order in a chain does not matter. Names are compared whole:
// "degree.disciplineTitle" is no part of the "degree.discipline" flow, nor "award.degree" of
// "award". The rows of one flow must stay adjacent.
inline constexpr Slot kPhoneSlots[] = {
    slot("registrationNumber", 23.5, 78, 24.5, {9, 0}).centred(),
    slot("dates.delivery", 188, 243, 24.5, {9, 0}).centred(),
    slot("institution", 23.5, 243, 56.5, {9, 0}).centred(),
    slot("institution", 23.5, 243, 73.5, {9, 0}).centred(),
    slot("institution", 23.5, 243, 91, {9, 0}).centred(),
    slot("institution", 23.5, 243, 108, {9, 0}).centred(),
    slot("institution", 23.5, 243, 125.5, {9, 0}).centred(),
    slot("cumLaude", 0, kEnd, 155, {8, 0}).centred().coloured(kPageRed),
    slot("serialAndNumber", 0, kEnd, 168.5, {11, 0}).centred().coloured(kPageRed),
    slot("stateCertificationBoardDate", 47, 216.5, 202.5, {11, 0}).centred(),
    slot("person.lastName", 23.5, 243, 220, {13, 0}).centred().in(Face::Medium),
    slot("person.firstAndMiddleNameRu", 23.5, 243, 237.5, {13, 0}).centred().in(Face::Medium),
    slot("award", 0, kEnd, 253, {8, 0}).centred().in(Face::Bold).coloured(kPageDarkRed),
    slot("award.degree", 0, kEnd, 264, {10, 0}).centred().in(Face::Bold).coloured(kPageDarkRed),
    slot("degree.qualification", 23.5, 243, 281, {9, 0}).centred(),
    slot("degree.disciplineTitle", 23.5, 243, 298.5, {9, 0}).centred(),
    slot("degree.discipline", 23.5, 243, 316, {9, 0}).centred(),
    slot("degree.discipline", 23.5, 243, 333, {9, 0}).centred(),
    slot("degree.discipline", 23.5, 243, 350.5, {9, 0}).centred(),
};
// Sizes do not follow one factor: registration number and date go from 9 to 12 points, the
// institution from 9 to 14. Change each idiom on its own.
inline constexpr Slot kPadSlots[] = {
    slot("registrationNumber", 35, 117, 35, {12, 0}).centred(),
    slot("dates.delivery", 281, 362.5, 35, {12, 0}).centred(),
    slot("institution", 35, 362.5, 83.5, {14, 0}).centred(),
    slot("institution", 35, 362.5, 109.5, {14, 0}).centred(),
    slot("institution", 35, 362.5, 135, {14, 0}).centred(),
    slot("institution", 35, 362.5, 161, {14, 0}).centred(),
    slot("institution", 35, 362.5, 187.5, {14, 0}).centred(),
    slot("cumLaude", 0, kEnd, 233, {11, 0}).centred().coloured(kPageRed),
    slot("serialAndNumber", 0, kEnd, 252, {17, 0}).centred().coloured(kPageRed),
    slot("stateCertificationBoardDate", 70.5, 323.5, 302, {16, 0}).centred(),
    slot("person.lastName", 35, 362.5, 328, {20, 0}).centred().in(Face::Medium),
    slot("person.firstAndMiddleNameRu", 35, 362.5, 353.5, {20, 0}).centred().in(Face::Medium),
    slot("award", 0, kEnd, 376, {12, 0}).centred().in(Face::Bold).coloured(kPageDarkRed),
    slot("award.degree", 0, kEnd, 393, {14, 0}).centred().in(Face::Bold).coloured(kPageDarkRed),
    slot("degree.qualification", 35, 362.5, 419, {14, 0}).centred(),
    slot("degree.disciplineTitle", 35, 362.5, 445, {14, 0}).centred(),
    slot("degree.discipline", 35, 362.5, 471, {14, 0}).centred(),
    slot("degree.discipline", 35, 362.5, 496.5, {14, 0}).centred(),
    slot("degree.discipline", 35, 362.5, 522.5, {14, 0}).centred(),
};

// The width given here is what kEnd counts from, so changing it moves the centre of the full-width
// rows.
inline constexpr PageTable kPhone{"113", 267, 360, kPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPad{"113", 398, 532, kPadSlots, {}, {}, {}};

} // namespace templates::pages::ru_diploma
