#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/editors/UnmappedControlSlot.h"
#include "foundation/ui/SettingsButton.h"

#include <memory>

// The form of a new-format driving licence: the base fields and the summary row of its
// categories. The editor keeps the list of categories itself and writes it at save.
class RuDrivingLicenseNewEditControls : public DocumentEditControls {
public:
    static std::shared_ptr<RuDrivingLicenseNewEditControls> create() {
        return std::make_shared<RuDrivingLicenseNewEditControls>();
    }

    // The row naming the chosen categories; a tap opens the categories screen.
    UnmappedControlSlot<SettingsButton> categories;

    // Also puts back the licence's categories.
    std::function<void(model::DDocument&)>
    snapshotOfDocument(const model::DDocument& document) const override;
};
