#pragma once

#include <functional>
#include <memory>

// The long-lived objects of the application flow, owned by higher layers (the application
// delegate fills these slots at launch; tests fill them with fakes). The base screen reaches them
// here, so that it needs no header of the model, the templates or the legacy reader. An empty
// slot answers null.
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
    std::function<std::shared_ptr<model::Domain>()> domain;
    // The first folder of the signed-in account's user, or null.
    std::function<std::shared_ptr<model::DFolder>()> defaultFolder;
    std::function<std::shared_ptr<templates::DocumentPackageManager>()> packageManager;
    // The older release's settings.
    std::function<std::shared_ptr<LegacySettings>()> settings;
    // The screen transition object with its source set to the asking screen.
    std::function<std::shared_ptr<ScreenTransition>(const std::shared_ptr<DorvellaViewController>& source)>
        transitions;

    static DorvellaServices& shared();
};
