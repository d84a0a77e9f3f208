/*
 * Registers the function that builds the edit gallery with the shared DorvellaScreens, which hands
 * it out as a DorvellaViewController.
 */
#include "viewing/ScanWiring.h"

#include "foundation/ui/DorvellaScreens.h"
#include "viewing/EditScanGalleryViewController.h"

namespace viewing {

void wireScanScreens() {
    DorvellaScreens::shared().makeEditScanGallery =
        [](const std::shared_ptr<DocumentScanGalleryDataSource>& dataSource,
           std::weak_ptr<ui::ViewController> delegate,
           bool closeButtonEnabled) -> std::shared_ptr<DorvellaViewController> {
        auto editor = EditScanGalleryViewController::create();
        editor->setDataSource(dataSource);
        // A delegate that is gone, or of another type, becomes null here.
        editor->setDelegate(
            std::dynamic_pointer_cast<EditScanGalleryViewControllerDelegate>(delegate.lock()));
        editor->setCloseButtonEnabled(closeButtonEnabled);
        return editor;
    };
}

} // namespace viewing
