/*
 * Registers factory closures for the settings screens in one shared object, so code that knows
 * only the base screen type can open them. Each closure creates its screen, passes on any delegate
 * or callbacks, and returns it as the base type. A slot has to be filled before it is used, and a
 * second call simply replaces the closures.
 */
#include "app/AppWiring.h"

#include "app/FirstRunPackageListViewController.h"
#include "app/PackageSettingsViewController.h"
#include "app/SettingsViewController.h"
#include "app/SyncSettingsViewController.h"
#include "foundation/ui/DorvellaScreens.h"

void installAppWiring() {
    auto& screens = DorvellaScreens::shared();
    screens.makeSettings = [](std::weak_ptr<SettingsViewControllerDelegate> delegate) {
        auto settings = SettingsViewController::create();
        // The delegate stays weak on its way through, so the factory does not prolong its life.
        settings->setDelegate(std::move(delegate));
        return std::static_pointer_cast<DorvellaViewController>(settings);
    };
    screens.makeSyncSettings = [](std::weak_ptr<SettingsViewControllerDelegate> delegate) {
        auto sync = SyncSettingsViewController::create();
        sync->setDelegate(std::move(delegate));
        return std::static_pointer_cast<DorvellaViewController>(sync);
    };
    screens.makePackageSettings = [] {
        return std::static_pointer_cast<DorvellaViewController>(PackageSettingsViewController::create());
    };
    screens.makeFirstRunPackageList = [](std::function<void()> skip, std::function<void()> completion) {
        auto list = FirstRunPackageListViewController::create();
        // The list's callback receives the controller, while the caller's takes no argument, so a
        // wrapper drops it. The wrapper itself is never empty, hence the test inside: calling an
        // empty std::function would throw.
        list->setSkip([skip = std::move(skip)](FirstRunPackageListViewController&) {
            if (skip)
                skip();
        });
        list->setCompletion([completion = std::move(completion)](FirstRunPackageListViewController&) {
            if (completion)
                completion();
        });
        return std::static_pointer_cast<DorvellaViewController>(list);
    };
}
