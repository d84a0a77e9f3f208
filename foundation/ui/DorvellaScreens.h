#pragma once

#include "platform/core/Slot.h"

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

class DorvellaViewController;
class DocumentScanGalleryDataSource;

// The three outcomes of the settings screens.
class SettingsViewControllerDelegate {
public:
    virtual ~SettingsViewControllerDelegate() = default;
    virtual void
    settingsViewControllerDidComplete(const std::shared_ptr<DorvellaViewController>& settings) = 0;
    virtual void
    settingsViewControllerDidDeleteAllData(const std::shared_ptr<DorvellaViewController>& settings) = 0;
    virtual void
    settingsViewControllerDidRestorefromBackup(const std::shared_ptr<DorvellaViewController>& settings) = 0;
};

// The screens of higher layers that the base screen reaches: slots the program fills at start
// (tests fill them with fakes). Calling an empty slot is a wiring fault, reported by the slot's
// name; the step that needed it then does nothing.
struct DorvellaScreens {
    // The cover shown over the top screen after the background.
    core::Slot<std::shared_ptr<DorvellaViewController>()> makeResumeScreen{
        "DorvellaScreens.makeResumeScreen"};
    // The settings screens, told of their outcomes through the delegate (the package settings get none).
    core::Slot<std::shared_ptr<DorvellaViewController>(std::weak_ptr<SettingsViewControllerDelegate>)>
        makeSettings{"DorvellaScreens.makeSettings"};
    core::Slot<std::shared_ptr<DorvellaViewController>(std::weak_ptr<SettingsViewControllerDelegate>)>
        makeSyncSettings{"DorvellaScreens.makeSyncSettings"};
    core::Slot<std::shared_ptr<DorvellaViewController>()> makePackageSettings{
        "DorvellaScreens.makePackageSettings"};
    // Starts the first-run sequence from the initiator's stack.
    core::Slot<void(const std::shared_ptr<ui::ViewController>& initiator, bool animated)>
        performStartSequence{"DorvellaScreens.performStartSequence"};
    // A new documents list.
    core::Slot<std::shared_ptr<DorvellaViewController>()> makeDocumentsList{
        "DorvellaScreens.makeDocumentsList"};
    // Reloads the documents when the controller is the documents list; answers whether it was.
    core::Slot<bool(ui::ViewController&)> reloadIfDocumentsList{"DorvellaScreens.reloadIfDocumentsList"};
    // The create-document screen, without a thumbnail bundle.
    core::Slot<std::shared_ptr<DorvellaViewController>()> makeCreateDocument{
        "DorvellaScreens.makeCreateDocument"};
    // The scan gallery editor over a scan list, told of its outcome through the delegate; with the
    // close button it dismisses itself (the tablet form sheet).
    core::Slot<std::shared_ptr<DorvellaViewController>(
        const std::shared_ptr<DocumentScanGalleryDataSource>& dataSource,
        std::weak_ptr<ui::ViewController> delegate, bool closeButtonEnabled)>
        makeEditScanGallery{"DorvellaScreens.makeEditScanGallery"};
    // Whether the controller is a document editor (the scan gallery is pushed over an editor on
    // both idioms).
    core::Slot<bool(const ui::ViewController&)> isDocumentEditor{"DorvellaScreens.isDocumentEditor"};
    // The package list of the first run; `skip` and `completion` (after a package installed) are
    // the caller's next steps.
    core::Slot<std::shared_ptr<DorvellaViewController>(std::function<void()> skip,
                                                       std::function<void()> completion)>
        makeFirstRunPackageList{"DorvellaScreens.makeFirstRunPackageList"};

    static DorvellaScreens& shared();
};
