#pragma once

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
// (tests fill them with fakes). An empty slot makes the step that needs it do nothing.
struct DorvellaScreens {
    // The cover shown over the top screen after the background.
    std::function<std::shared_ptr<DorvellaViewController>()> makeResumeScreen;
    // The settings screens, told of their outcomes through the delegate (the package settings get none).
    std::function<std::shared_ptr<DorvellaViewController>(std::weak_ptr<SettingsViewControllerDelegate>)>
        makeSettings;
    std::function<std::shared_ptr<DorvellaViewController>(std::weak_ptr<SettingsViewControllerDelegate>)>
        makeSyncSettings;
    std::function<std::shared_ptr<DorvellaViewController>()> makePackageSettings;
    // Starts the first-run sequence from the initiator's stack.
    std::function<void(const std::shared_ptr<ui::ViewController>& initiator, bool animated)>
        performStartSequence;
    // A new documents list.
    std::function<std::shared_ptr<DorvellaViewController>()> makeDocumentsList;
    // Reloads the documents when the controller is the documents list; answers whether it was.
    std::function<bool(ui::ViewController&)> reloadIfDocumentsList;
    // The create-document screen, without a thumbnail bundle.
    std::function<std::shared_ptr<DorvellaViewController>()> makeCreateDocument;
    // The scan gallery editor over a scan list, told of its outcome through the delegate; with the
    // close button it dismisses itself (the tablet form sheet).
    std::function<std::shared_ptr<DorvellaViewController>(
        const std::shared_ptr<DocumentScanGalleryDataSource>& dataSource,
        std::weak_ptr<ui::ViewController> delegate, bool closeButtonEnabled)>
        makeEditScanGallery;
    // Whether the controller is a document editor (the scan gallery is pushed over an editor on
    // both idioms).
    std::function<bool(const ui::ViewController&)> isDocumentEditor;
    // The package list of the first run; `skip` and `completion` (after a package installed) are
    // the caller's next steps.
    std::function<std::shared_ptr<DorvellaViewController>(std::function<void()> skip,
                                                          std::function<void()> completion)>
        makeFirstRunPackageList;

    static DorvellaScreens& shared();
};
