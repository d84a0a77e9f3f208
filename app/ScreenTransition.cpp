/*
 * Takes the asking screen to the scan gallery editor, by a push or in a sheet. The source is held
 * weakly and locked for the length of the call, so a screen already gone opens nothing.
 */
#include "app/ScreenTransition.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/NavigationController.h"

void ScreenTransition::presentScanGalleryForEditWithScansDataSource(
    const std::shared_ptr<DocumentScanGalleryDataSource>& dataSource) {
    const auto source = m_source.lock();
    const auto& screens = DorvellaScreens::shared();
    if (!source)
        return;
    // The gallery is told the opposite of this flag, so it is built for the way it will be shown.
    const bool push = !IsIpad() || screens.isDocumentEditor(*source);
    auto gallery = screens.makeEditScanGallery(dataSource, source, !push);
    if (!gallery)
        return;
    if (push) {
        // Without a navigation controller there is nothing to push onto, and the gallery is
        // dropped.
        if (const auto navigation = source->navigationController())
            navigation->pushViewController(std::move(gallery), true);
        return;
    }
    auto navigation = DorvellaNavigationController::create(std::move(gallery));
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    Theme::setNavigationControllerStyleWhite(*navigation);
    source->presentViewController(std::move(navigation), true);
}
