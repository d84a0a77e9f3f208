#pragma once

#include "platform/core/Slot.h"

#include <functional>
#include <memory>

// The long-lived objects of the application flow, owned by higher layers (the application
// delegate fills these slots at launch; tests fill them with fakes). The base screen reaches them
// here, so that it needs no header of the model, the templates or the legacy reader. Calling an
// empty slot is a wiring fault, reported by the slot's name; it answers null.
namespace model {
class Domain;
class DFolder;
} // namespace model
namespace templates {
class DocumentPackageManager;
}
class DorvellaViewController;
class LegacySettings;
class ScreenTransition;

struct DorvellaServices {
    core::Slot<std::shared_ptr<model::Domain>()> domain{"DorvellaServices.domain"};
    // The first folder of the signed-in account's user, or null.
    core::Slot<std::shared_ptr<model::DFolder>()> defaultFolder{"DorvellaServices.defaultFolder"};
    core::Slot<std::shared_ptr<templates::DocumentPackageManager>()> packageManager{
        "DorvellaServices.packageManager"};
    // The older release's settings.
    core::Slot<std::shared_ptr<LegacySettings>()> settings{"DorvellaServices.settings"};
    // The screen transition object with its source set to the asking screen.
    core::Slot<std::shared_ptr<ScreenTransition>(const std::shared_ptr<DorvellaViewController>& source)>
        transitions{"DorvellaServices.transitions"};

    static DorvellaServices& shared();
};
