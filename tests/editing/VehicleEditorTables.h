#pragma once

#include "EditorRoundTrip.h"

#include <functional>
#include <memory>
#include <span>

class EditDocumentViewController;

// The forms of the vehicle and driving licence editors as the round-trip tables tell them.
struct VehicleForm {
    const char* name;
    long typeCode;
    std::span<const edittest::RoundTripRow> rows;
    std::span<const edittest::FieldShape> shapes;
    std::function<std::shared_ptr<EditDocumentViewController>()> make;
    // The test driver does not yet bring the lowest fields of a form sheet this long out from
    // under the tablet's keyboard band: such a form runs on the phone only, and only its first
    // rows are filled on the tablet.
    bool fitsTheTabletDriver{true};
};

std::span<const VehicleForm> vehicleForms();
