/*
 * Holds the slot lists and page tables for both pages of the vehicle registration certificate,
 * each in a phone and a tablet form. Two controllers use them, one for each page, and address the
 * slots by name, so the names in a page's two lists and in its controller have to stay alike. The
 * serial and number slot is repeated on both pages and is written by both controllers.
 */
#pragma once

#include "templates/pages/PageTable.h"

// The Russian vehicle registration certificate (111): page 1 the vehicle, page 2 engine,
// passport and notes; both end with the certificate's serial and number in red.
namespace templates::pages::ru_vehicle_certificate {

// Rows are 31 apart, from 111.5 down to 328.5. vehicle.makeAndModel takes two of them: the first
// starts at 146.5, the second further left at 20.5, so the continuation has more width.
inline constexpr Slot kPage1PhoneSlots[] = {
    slot("vehicle.sign", 146.5, 265.5, 111.5, {12, 4}),
    slot("vehicle.vin", 84.5, 265.5, 142.5, {12, 4}),
    slot("vehicle.makeAndModel", 146.5, 265.5, 173.5, {16, 0}),
    slot("vehicle.makeAndModel", 20.5, 265.5, 204.5, {16, 0}),
    slot("vehicle.year", 146.5, 265.5, 235.5, {16, 0}),
    slot("vehicle.engine.model", 146.5, 265.5, 266.5, {12, 4}),
    slot("vehicle.chassis", 146.5, 265.5, 297.5, {12, 4}),
    slot("vehicle.body", 84.5, 265.5, 328.5, {12, 4}),
    slot("serialAndNumberWithMask", 0, kEnd, 352, {14, 0}).centred().coloured(kPageRed),
};
// The order matches the phone list, with rows 44 or 44.5 apart instead of 31.
inline constexpr Slot kPage1PadSlots[] = {
    slot("vehicle.sign", 203, 376.5, 157, {18, 6}),
    slot("vehicle.vin", 114, 376.5, 201.5, {18, 6}),
    slot("vehicle.makeAndModel", 203, 376.5, 245.5, {24, 0}),
    slot("vehicle.makeAndModel", 29.5, 376.5, 290, {24, 0}),
    slot("vehicle.year", 203, 376.5, 334.5, {24, 0}),
    slot("vehicle.engine.model", 203, 376.5, 378.5, {18, 6}),
    slot("vehicle.chassis", 203, 376.5, 423, {18, 6}),
    slot("vehicle.body", 114, 376.5, 467.5, {18, 6}),
    slot("serialAndNumberWithMask", 0, kEnd, 500, {22, 0}).centred().coloured(kPageRed),
};

// Phone and tablet share the id "111/1"; the part after the slash tells this page from "111/2".
inline constexpr PageTable kPage1Phone{"111/1", 286, 362, kPage1PhoneSlots, {}, {}, {}};
inline constexpr PageTable kPage1Pad{"111/1", 406, 512, kPage1PadSlots, {}, {}, {}};

// Page 2 follows the same 31-step rows as page 1 but begins one row higher, at 80.5. The
// passport's serial and number share the row at 266.5, and notes has two rows, the second starting
// further left.
inline constexpr Slot kPage2PhoneSlots[] = {
    slot("vehicle.type", 82.5, 265.5, 80.5, {12, 4}),
    slot("vehicle.category", 211.5, 265.5, 111.5, {12, 4}),
    slot("vehicle.engine.number", 111.5, 265.5, 142.5, {16, 0}),
    slot("vehicle.color", 63, 265.5, 173.5, {16, 0}),
    slot("vehicle.engine.power", 192.5, 265.5, 204.5, {12, 4}),
    slot("vehicle.engine.capacity", 196.5, 265.5, 235.5, {12, 4}),
    slot("vehicle.passport.serial", 117.5, 166.5, 266.5, {12, 4}).centred(),
    slot("vehicle.passport.number", 183, 265.5, 266.5, {12, 4}).centred(),
    slot("notes", 137.5, 265.5, 297.5, {14, 0}),
    slot("notes", 21, 265.5, 328.5, {14, 0}),
    slot("serialAndNumberWithMask", 0, kEnd, 352, {14, 0}).centred().coloured(kPageRed),
};
// Engine power and capacity both start at 279.5 here, while on the phone they start at 192.5 and
// 196.5.
inline constexpr Slot kPage2PadSlots[] = {
    slot("vehicle.type", 114.5, 376.5, 112.5, {18, 6}),
    slot("vehicle.category", 304, 376.5, 157, {18, 6}),
    slot("vehicle.engine.number", 164, 376.5, 201.5, {24, 0}),
    slot("vehicle.color", 93.5, 376.5, 245.5, {24, 0}),
    slot("vehicle.engine.power", 279.5, 376.5, 290, {18, 6}),
    slot("vehicle.engine.capacity", 279.5, 376.5, 334.5, {18, 6}),
    slot("vehicle.passport.serial", 171.5, 233, 378.5, {18, 6}).centred(),
    slot("vehicle.passport.number", 267, 376.5, 378.5, {18, 6}).centred(),
    slot("notes", 197, 376.5, 423, {22, 0}),
    slot("notes", 29, 376.5, 467.5, {22, 0}),
    slot("serialAndNumberWithMask", 0, kEnd, 500, {22, 0}).centred().coloured(kPageRed),
};

// The page sizes equal those of page 1, so the red line sits at the same height on both pages: 352
// on the phone, 500 on the tablet.
inline constexpr PageTable kPage2Phone{"111/2", 286, 362, kPage2PhoneSlots, {}, {}, {}};
inline constexpr PageTable kPage2Pad{"111/2", 406, 512, kPage2PadSlots, {}, {}, {}};

} // namespace templates::pages::ru_vehicle_certificate
