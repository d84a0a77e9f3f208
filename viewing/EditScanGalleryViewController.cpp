/*
 * Runs the editing of a scan list and keeps the bar buttons, the data source and the delegate in
 * step with the grid. An add starts at the add tile, which opens the photo sheet; the picked image
 * waits in m_pickedPhoto until the screen appears, then goes to the data source, the grid and the
 * delegate in that order. A removal starts in the grid, and the data source and the delegate
 * follow in its completion. The bar doesn't watch the grid, so updateBarButtonItemsAnimated has to
 * follow a change of mode, selection or count.
 */
#include "viewing/EditScanGalleryViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

std::shared_ptr<EditScanGalleryViewController> EditScanGalleryViewController::self() {
    return std::static_pointer_cast<EditScanGalleryViewController>(shared_from_this());
}

std::shared_ptr<EditScanGalleryView> EditScanGalleryViewController::galleryView() const {
    // Asking for the view this way doesn't load it, so the result is null before loadView and
    // callers have to check.
    return std::dynamic_pointer_cast<EditScanGalleryView>(viewIfLoaded());
}

void EditScanGalleryViewController::loadView() {
    const auto me = self();
    auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<EditScanGalleryView>(
        std::static_pointer_cast<DorvellaViewController>(me), IsIpad() ? 1 : 0);
    view->setEditDelegate(std::static_pointer_cast<EditScanGalleryViewDelegate>(me));
    setView(view);
}

void EditScanGalleryViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    setTitle(LocalizedStringForKey("screens.scans.title"));
    updateBarButtonItemsAnimated(false);
    // setDataSource only stores the source, so it has to be given before the view loads for its
    // messages to reach this screen.
    if (m_dataSource)
        m_dataSource->setDelegate2(self());
    const std::weak_ptr<EditScanGalleryViewController> weak = self();
    // The action is held weakly bound, since a strong capture could keep the screen alive through
    // its own action.
    setEscapeAction([weak] {
        if (const auto screen = weak.lock())
            screen->escape();
    });
}

void EditScanGalleryViewController::escape() {
    const auto navigation = navigationController();
    // While a picked photo is being added the bar takes no taps, and Escape waits as they do.
    if (navigation && !navigation->navigationBar()->isUserInteractionEnabled())
        return;
    if (const auto view = galleryView(); view && view->isSelectMode())
        cancel();
    else if (m_closeButtonEnabled)
        didTapClose();
    else if (navigation && navigation->viewControllers().size() > 1)
        navigation->popViewController(true);
}

void EditScanGalleryViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    // The screen appears again each time something shown over it closes, and the flag keeps the
    // preparation to one run. It stays false while there is no source, so a later appearance can
    // still start it.
    if (!m_dataPrepared && m_dataSource) {
        m_dataPrepared = true;
        m_dataSource->prepareData();
    }
    if (!m_pickedPhoto)
        return;
    auto photo = std::move(m_pickedPhoto);
    // Emptied before the delayed add, so another appearance doesn't add the same photo twice.
    m_pickedPhoto = nullptr;
    // The bar is locked from here through the delay and the insert, which also holds back
    // escape(). Each way out of addPickedPhoto therefore has to end in
    // setInteractionEnabled(true).
    if (auto navigation = navigationController())
        navigation->navigationBar()->setUserInteractionEnabled(false);
    const std::weak_ptr<EditScanGalleryViewController> weak = self();
    core::RunLoop::main().postAfter(kAddDelay, [weak, photo] {
        if (auto screen = weak.lock())
            screen->addPickedPhoto(photo);
    });
}

void EditScanGalleryViewController::prepareForAskPassword() {
    DorvellaViewController::prepareForAskPassword();
    if (m_photoActionSheet)
        m_photoActionSheet->cancel();
    Theme::restoreStatusBar();
}

void EditScanGalleryViewController::setInteractionEnabled(bool enabled) {
    if (auto navigation = navigationController())
        navigation->navigationBar()->setUserInteractionEnabled(enabled);
    if (auto view = viewIfLoaded())
        view->setUserInteractionEnabled(enabled);
}

// The number comes from the grid, not from the data source, so call this only after the grid has
// taken the change.
void EditScanGalleryViewController::tellCount() {
    const auto receiver = delegate();
    const auto view = galleryView();
    if (receiver && view && receiver->respondsToDidChangeScansWithCount())
        receiver->editScanGalleryViewControllerDidChangeScansWithCount(*this, view->cellCount());
}

void EditScanGalleryViewController::addPickedPhoto(std::shared_ptr<const gfx::Image> photo) {
    const auto view = galleryView();
    // The source gets the photo first and answers with the model to show. No model means no tile,
    // and the lock set in viewDidAppear is lifted at once.
    auto model = m_dataSource ? m_dataSource->scanGalleryDidAddScanImage(std::move(photo)) : nullptr;
    if (!view || !model) {
        setInteractionEnabled(true);
        return;
    }
    const std::weak_ptr<EditScanGalleryViewController> weak = self();
    view->insertDataWithCellModel(std::move(model), [weak] {
        auto screen = weak.lock();
        if (!screen)
            return;
        screen->updateBarButtonItemsAnimated(true);
        screen->tellCount();
        const auto receiver = screen->delegate();
        // Nobody to save means nothing to wait for, so the screen is unlocked here.
        if (!receiver || !receiver->respondsToDidRequestSaveScans()) {
            screen->setInteractionEnabled(true);
            return;
        }
        // Until now only the bar was locked; while the save runs the grid is locked too, so the
        // list can't be edited under it.
        screen->setInteractionEnabled(false);
        screen->showProgressHUDWithText("");
        receiver->editScanGalleryViewControllerDidRequestSaveScans(*screen, screen->m_dataSource->scans(),
                                                                   [weak] {
                                                                       if (auto saved = weak.lock()) {
                                                                           saved->hideProgressHUD();
                                                                           saved->setInteractionEnabled(true);
                                                                       }
                                                                   });
    });
}

void EditScanGalleryViewController::updateBarButtonItemsAnimated(bool animated) {
    const auto view = galleryView();
    const bool selectMode = view && view->isSelectMode();
    const std::weak_ptr<EditScanGalleryViewController> weak = self();
    // Turns a member function into a bar action that does nothing once the screen is gone.
    const auto call = [weak](void (EditScanGalleryViewController::*action)()) {
        return [weak, action] {
            if (auto screen = weak.lock())
                (screen.get()->*action)();
        };
    };
    Theme::Items left;
    if (m_closeButtonEnabled) {
        auto close = Theme::barButtonWithTitle(LocalizedStringForKey("option.to.close"),
                                               call(&EditScanGalleryViewController::didTapClose));
        left.insert(left.end(), close.begin(), close.end());
    }
    // Cancel is added after Close rather than in its place, so select mode can show both.
    if (selectMode) {
        auto cancelItems = Theme::barCancelButton(call(&EditScanGalleryViewController::cancel));
        left.insert(left.end(), cancelItems.begin(), cancelItems.end());
    }
    Theme::Items right;
    // Remove and Select share the right side, and an empty grid outside select mode gets neither.
    if (selectMode)
        right = Theme::barButtonWithTitle(LocalizedStringForKey("option.to.remove"),
                                          call(&EditScanGalleryViewController::didTapDelete));
    else if (view && view->cellCount() > 0)
        right = Theme::barSelectButton(call(&EditScanGalleryViewController::didTapEdit));
    navigationItem()->setHidesBackButton(selectMode, animated);
    setLeftBarButtonItems(std::move(left), animated);
    setRightBarButtonItems(std::move(right), animated);
    // Remove can be tapped only while something is selected. view is not null in that branch,
    // because selectMode is true only with a view.
    setRightBarButtonItemsEnabled(selectMode ? !view->selectedIndexPaths().empty() : true);
}

void EditScanGalleryViewController::didTapEdit() {
    if (auto view = galleryView())
        view->setSelectMode(true);
    // The selection is empty on entering select mode, so Remove starts out disabled.
    updateBarButtonItemsAnimated(false);
}

void EditScanGalleryViewController::cancel() {
    if (auto view = galleryView())
        view->setSelectMode(false);
    updateBarButtonItemsAnimated(false);
}

void EditScanGalleryViewController::didTapDelete() {
    const auto view = galleryView();
    if (!view)
        return;
    if (view->cellCount() == 0) {
        cancel();
        return;
    }
    // A copy is needed: cancel() in the completion empties the view's selection, and the data
    // source still has to be given these rows.
    const auto paths = view->selectedIndexPaths();
    const std::weak_ptr<EditScanGalleryViewController> weak = self();
    view->deleteDataWithIndexPaths(paths, [weak, paths] {
        auto screen = weak.lock();
        if (!screen)
            return;
        // By now the grid has its new count, so the bar that cancel() builds shows Select only if
        // scans are left.
        screen->cancel();
        // The source still holds the list as it was before the deletion, which is what these rows
        // refer to. It has to drop them before scans() is read for the save.
        if (screen->m_dataSource)
            screen->m_dataSource->scanGalleryDidDeleteScansAtIndexPaths(paths);
        screen->tellCount();
        const auto receiver = screen->delegate();
        // The empty completion means that, unlike an add, a removal doesn't lock the editor while
        // the save runs.
        if (receiver && receiver->respondsToDidRequestSaveScans() && screen->m_dataSource)
            receiver->editScanGalleryViewControllerDidRequestSaveScans(*screen, screen->m_dataSource->scans(),
                                                                       {});
    });
}

void EditScanGalleryViewController::didTapClose() {
    dismissViewController(true);
}

void EditScanGalleryViewController::editScanGalleryViewAddAction(EditScanGalleryView&) {
    // Kept in a member so that prepareForAskPassword can cancel the sheet.
    m_photoActionSheet = PhotoActionSheetForController(self());
    m_photoActionSheet->show();
}

void EditScanGalleryViewController::editScanGalleryViewDidChangeItemSelection(EditScanGalleryView&,
                                                                              ui::IndexPath, bool) {
    // Remove is enabled by the number of selected scans, so each toggle refreshes the bar.
    updateBarButtonItemsAnimated(false);
}

void EditScanGalleryViewController::photoActionSheetDidPickPhoto(ZFPhotoActionSheet&,
                                                                 std::shared_ptr<const gfx::Image> photo) {
    // Only stored here; viewDidAppear does the adding, and a second pick before that replaces the
    // first.
    m_pickedPhoto = std::move(photo);
}

void EditScanGalleryViewController::startPreparingData() {
    showProgressHUD();
}

void EditScanGalleryViewController::stopPreparingData() {
    hideProgressHUD();
}

void EditScanGalleryViewController::cellModels(const CellModels& models, const IndexPaths& indexPaths) {
    const auto view = galleryView();
    if (!view)
        return;
    // An empty grid takes the scans as an animated insert. With scans already shown an insert
    // would append the list to them, so the models are replaced instead.
    if (view->cellCount() == 0)
        view->insertDataWithCellModels(models, indexPaths, {});
    else
        view->reloadDataWithCellModels(models);
    // The bar and the count both read cellCount(), so they come after the grid has been given the
    // models.
    updateBarButtonItemsAnimated(false);
    tellCount();
}
