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
};

std::span<const VehicleForm> vehicleForms();
