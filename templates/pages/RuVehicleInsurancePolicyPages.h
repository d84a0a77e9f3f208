/*
 * Lays out the single page of the vehicle insurance policy for phone and tablet. Each layout is a
 * list of named slots wrapped in a page table, and the policy's controller fills whichever table
 * it is given. The names of the period slots are put together at run time from a date prefix and a
 * box suffix, so searching the controller for a full name such as period.end.month.2 finds
 * nothing.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian vehicle insurance policy (104): one page; the insurance period is written one
// digit per box, six boxes a date (day, month, the year's last two digits).
namespace templates::pages::ru_vehicle_insurance_policy {

inline constexpr Slot kPhoneSlots[] = {
    slot("serial", 132.5, 176, 27.5, {12, 0}),
    slot("number", 191.5, kEnd, 27.5, {12, 0}),
    slot("period.begin.day.1", 106, 124, 108.5, {17, 0}).centred(),
    slot("period.begin.day.2", 125, 145, 108.5, {17, 0}).centred(),
    slot("period.begin.month.1", 158, 176, 108.5, {17, 0}).centred(),
    slot("period.begin.month.2", 177, 197, 108.5, {17, 0}).centred(),
    slot("period.begin.year.3", 226.5, 244.5, 108.5, {17, 0}).centred(),
    slot("period.begin.year.4", 245.5, 265.5, 108.5, {17, 0}).centred(),
    slot("period.end.day.1", 106, 124, 139.5, {17, 0}).centred(),
    slot("period.end.day.2", 125, 145, 139.5, {17, 0}).centred(),
    slot("period.end.month.1", 158, 176, 139.5, {17, 0}).centred(),
    slot("period.end.month.2", 177, 197, 139.5, {17, 0}).centred(),
    slot("period.end.year.3", 226.5, 244.5, 139.5, {17, 0}).centred(),
    slot("period.end.year.4", 245.5, 265.5, 139.5, {17, 0}).centred(),
    slot("contract.cost", 91, 203, 182.5, {17, 0}),
    slot("company.name", 91, 265, 223, {14, 0}),
    slot("company.address", 91, 265, 263, {14, 0}),
    slot("company.address", 91, 265.5, 277, {14, 0}),
    slot("company.phone", 91, 265.5, 312.5, {14, 0}),
    slot("company.agent", 91, 265.5, 341.5, {14, 0}),
};
// Mirrors the phone list name for name. Here too the two dates share their horizontal spans, at
// heights 158 and 203.
inline constexpr Slot kPadSlots[] = {
    slot("serial", 190.5, 254, 40, {18, 0}),
    slot("number", 276, kEnd, 40, {18, 0}),
    slot("period.begin.day.1", 152, 178.5, 158, {28, 0}).centred(),
    slot("period.begin.day.2", 180, 209, 158, {28, 0}).centred(),
    slot("period.begin.month.1", 227, 253.5, 158, {28, 0}).centred(),
    slot("period.begin.month.2", 255, 284, 158, {28, 0}).centred(),
    slot("period.begin.year.3", 326, 352.5, 158, {28, 0}).centred(),
    slot("period.begin.year.4", 354, 383, 158, {28, 0}).centred(),
    slot("period.end.day.1", 152, 178.5, 203, {28, 0}).centred(),
    slot("period.end.day.2", 180, 209, 203, {28, 0}).centred(),
    slot("period.end.month.1", 227, 253.5, 203, {28, 0}).centred(),
    slot("period.end.month.2", 255, 284, 203, {28, 0}).centred(),
    slot("period.end.year.3", 326, 352.5, 203, {28, 0}).centred(),
    slot("period.end.year.4", 354, 383, 203, {28, 0}).centred(),
    slot("contract.cost", 126, 293.5, 265.5, {28, 0}),
    slot("company.name", 126, 383, 321, {22, 0}),
    slot("company.address", 126, 383, 380, {22, 0}),
    slot("company.address", 126, 383, 401, {22, 0}),
    slot("company.phone", 126, 383, 454.5, {22, 0}),
    slot("company.agent", 126, 383, 499.5, {22, 0}),
};

// Both tables carry the id "104", with no page suffix, as the policy has one page.
inline constexpr PageTable kPhone{"104", 285, 358, kPhoneSlots, {}, {}, {}};
inline constexpr PageTable kPad{"104", 405, 524, kPadSlots, {}, {}, {}};

} // namespace templates::pages::ru_vehicle_insurance_policy
