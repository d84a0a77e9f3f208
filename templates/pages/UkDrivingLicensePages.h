#pragma once

#include "templates/pages/PageTable.h"

// The Ukrainian driving licence (204): the front (holder, dates, issuing body, categories,
// photo) and the back, one row per category type and the restrictions line.
namespace templates::pages::uk_driving_license {

constexpr Slot medium(std::string_view value, double x, double endX, double baseline, FontRange font) {
    return slot(value, x, endX, baseline, font).in(Face::Medium);
}

inline constexpr Slot kPage1PhoneSlots[] = {
    medium("person.lastName", 108, 273, 48, {11, 0}),
    medium("person.firstName", 108, 273, 71, {11, 0}),
    medium("person.birthDate", 108, 174, 107, {11, 0}),
    medium("person.birthPlace", 174, 273, 107, {11, 0}),
    medium("dates.delivery", 108, 174, 119, {11, 0}),
    medium("dates.expiration", 108, 174, 131, {11, 0}),
    medium("serialAndNumber", 108, 194, 143, {11, 0}),
    medium("categories", 25, 121, 171, {11, 0}),
    medium("categories", 25, 121, 183, {11, 0}),
    medium("categories", 25, 121, 195, {11, 0}),
    medium("deliveredBy", 194, 273, 131, {10, 0}),
    medium("deliveredBy", 194, 273, 141, {10, 0}),
    medium("deliveredBy", 194, 273, 151, {10, 0}),
    medium("notes", 167, 273, 171, {10, 0}),
    medium("notes", 167, 273, 179, {10, 0}),
    slot("person.lastNameEn", 108, 273, 58, {10, 0}),
    slot("person.firstNameEn", 108, 273, 81, {10, 0}),
    slot("person.middleName", 108, 273, 93, {10, 0}),
};
inline constexpr Slot kPage1PadSlots[] = {
    medium("person.lastName", 144, 364, 64, {14, 0}),
    medium("person.firstName", 144, 364, 95, {14, 0}),
    medium("person.birthDate", 144, 232, 142, {14, 0}),
    medium("person.birthPlace", 232, 364, 142, {14, 0}),
    medium("dates.delivery", 144, 232, 158, {14, 0}),
    medium("dates.expiration", 144, 232, 174, {14, 0}),
    medium("serialAndNumber", 144, 232, 190, {14, 0}),
    medium("categories", 33, 162, 228, {13, 0}),
    medium("categories", 33, 162, 244, {13, 0}),
    medium("categories", 33, 162, 260, {13, 0}),
    medium("deliveredBy", 259, 364, 174, {12, 0}),
    medium("deliveredBy", 259, 364, 187, {12, 0}),
    medium("deliveredBy", 259, 364, 200, {12, 0}),
    medium("notes", 223, 364, 228, {12, 0}),
    medium("notes", 223, 364, 239, {12, 0}),
    slot("person.lastNameEn", 144, 364, 78, {13, 0}),
    slot("person.firstNameEn", 144, 364, 109, {13, 0}),
    slot("person.middleName", 144, 364, 124, {13, 0}),
};
inline constexpr Frame kPage1PhoneFrames[] = {{"person.photo", 11, 55, 72, 89, 4}};
inline constexpr Frame kPage1PadFrames[] = {{"person.photo", 15, 74, 96, 118, 4}};

inline constexpr PageTable kPage1Phone{"204/1", 285, 240, kPage1PhoneSlots, kPage1PhoneFrames, {}, {}};
inline constexpr PageTable kPage1Pad{"204/1", 380, 315, kPage1PadSlots, kPage1PadFrames, {}, {}};

// The back: a row per category type at its baseline (tram and trolleybus have none), each with
// three cells, issue date, expiry date and notes; the restrictions line below.
inline constexpr TableRow kRowsPhone[] = {
    {9, "A1", 32},  {0, "A", 46},     {10, "B1", 60}, {1, "B", 74},   {11, "C1", 88},
    {2, "C", 102},  {12, "D1", 116},  {3, "D", 130},  {4, "BE", 145}, {13, "C1E", 159},
    {5, "CE", 173}, {14, "D1E", 187}, {6, "DE", 201}, {15, "T", 215},
};
inline constexpr TableRow kRowsPad[] = {
    {9, "A1", 42},  {0, "A", 61},     {10, "B1", 80}, {1, "B", 99},   {11, "C1", 118},
    {2, "C", 137},  {12, "D1", 156},  {3, "D", 175},  {4, "BE", 194}, {13, "C1E", 213},
    {5, "CE", 232}, {14, "D1E", 251}, {6, "DE", 270}, {15, "T", 289},
};
// The cells of a row; their baseline is the row's (0 here).
inline constexpr Slot kCellsPhone[] = {
    medium("category.dates.delivery", 90, 140.5, 0, {8, 3}),
    medium("category.dates.expiration", 143, 193.5, 0, {8, 3}),
    slot("category.notes", 197, 275, 0, {10, 0}),
};
// 68 points hold a date of the form's face at 13 points, not of our wider substitute: a date may
// give up a point rather than be cut.
inline constexpr Slot kCellsPad[] = {
    medium("category.dates.delivery", 119, 187, 0, {12, 1}),
    medium("category.dates.expiration", 190, 258, 0, {12, 1}),
    slot("category.notes", 261, 367, 0, {12, 0}),
};
inline constexpr Slot kPage2PhoneSlots[] = {slot("restrictions", 35, 275, 230, {10, 0})};
inline constexpr Slot kPage2PadSlots[] = {slot("restrictions", 49, 367, 305.5, {12, 0})};

inline constexpr PageTable kPage2Phone{"204/2", 285, 240, kPage2PhoneSlots, {}, {}, {}};
inline constexpr PageTable kPage2Pad{"204/2", 380, 315, kPage2PadSlots, {}, {}, {}};

} // namespace templates::pages::uk_driving_license
