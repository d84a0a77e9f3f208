#pragma once

#include "editing/editors/RuDrivingLicenseNewEditControls.h"

#include <memory>

// The form of a Ukrainian driving licence: the new-format licence's form with the restrictions
// (mapped by the editor's table).
class UkDrivingLicenseEditControls final : public RuDrivingLicenseNewEditControls {
public:
    static std::shared_ptr<UkDrivingLicenseEditControls> create() {
        return std::make_shared<UkDrivingLicenseEditControls>();
    }

    TextEditControl restrictions;
};
