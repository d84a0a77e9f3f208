/*
 * Shows a document's scans as a thumbnail grid and carries edits of them into the document and its
 * store. Filling the page makes it the scan list's delegate and asks that list to prepare; the
 * result arrives in cellModels, which puts up or removes the placeholder card and reloads the
 * grid. Cells are drawn from the last list received, while a tapped thumbnail opens the viewer on
 * the document's own scans. A save from the editor changes the document first and stores it
 * afterwards, so a failed save has to be rolled back.
 */
#include "viewing/ScansPageViewController.h"

#include "app/ScreenTransition.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/documents/DDocument.h"
#include "model/documents/DScan.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "viewing/DisplayScanGalleryViewController.h"
#include "viewing/DocumentScanCollectionViewCell.h"

#include <unicode/unistr.h>

namespace {

constexpr double kTopInset = 64;

struct GridMetrics {
    gfx::Size itemSize;
    // On iPad this is used for the top and bottom only; insetForSection works out the sides from
    // the grid's width.
    double sectionInset;
    // Serves both as the gap between thumbnails in a row and as the gap between rows.
    double spacing;
};

GridMetrics gridMetrics() {
    if (IsIpad())
        return {Theme::viewScanThumbnailSize(), 45, 45};
    return {Theme::viewScanThumbnailSize(), 16, 13};
}

// ICU maps whole characters rather than bytes, so accented letters are raised too and the text may
// grow: "ß" becomes "SS". Without an argument, toUpper() follows ICU's default locale.
std::string upperCase(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(out);
    return out;
}

// Shared by showPlaceholder and placeholderFonts, so the title font is fitted to exactly the text
// that is shown, capitals included.
std::string placeholderTitle() {
    return upperCase(LocalizedStringForKey("document.pages.scans.placeholder.title"));
}

} // namespace

// Needs a shared_ptr that already owns the page, so it cannot be used from the constructor.
std::shared_ptr<ScansPageViewController> ScansPageViewController::self() {
    return std::static_pointer_cast<ScansPageViewController>(shared_from_this());
}

void ScansPageViewController::loadPageView() {
    const auto root = view();
    m_collectionView = ui::CollectionView::create(root->bounds());
    m_collectionView->setBackgroundColor(gfx::Color::clear());
    // cellForItem casts what it dequeues under this identifier to DocumentScanCollectionViewCell
    // without a check, so the factory here must go on making that type.
    m_collectionView->registerCell(kCellReuseIdentifier,
                                   [] { return DocumentScanCollectionViewCell::create(); });
    m_collectionView->setAlwaysBounceVertical(true);
    const auto me = self();
    m_collectionView->setDataSource(me);
    m_collectionView->setCollectionDelegate(me);
    setPageView(m_collectionView);
}

void ScansPageViewController::fillWithDocument(const std::shared_ptr<model::DDocument>& document) {
    DocumentPageViewController::fillWithDocument(document);
    if (const auto& source = scanGalleryDataSource()) {
        // The page becomes the delegate before it asks for data; in the other order, a list that
        // answers at once would have nobody to tell.
        source->setDelegate1(self());
        source->prepareData();
    }
}

std::string ScansPageViewController::preferredNavigationTitle() const {
    return LocalizedStringForKey("screens.scans.title");
}

// The choice is made from the scans at the moment of the call. Items already in the bar do not
// follow a later change, which is why saving asks the delegate to update the navigation item.
Theme::Items ScansPageViewController::preferredNavigationButtonItems() {
    if (document() && !document()->scans().empty())
        return DocumentPageViewController::preferredNavigationButtonItems();
    const std::weak_ptr<ScansPageViewController> weak = self();
    return Theme::barCreateButton([weak] {
        if (const auto page = weak.lock())
            page->didTapEdit();
    });
}

void ScansPageViewController::viewWillLayoutSubviews() {
    DocumentPageViewController::viewWillLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root || !m_collectionView)
        return;
    const gfx::Rect box = root->bounds();
    gfx::Rect frame = m_collectionView->frame();
    frame.size = box.size;
    frame.origin.x = 0;
    // The frame has just taken the page's height, so this comes to 0: for a height of 600, 600 / 2
    // - 600 / 2.
    frame.origin.y = std::max(0.0, box.height() / 2 - frame.height() / 2);
    m_collectionView->setFrame(frame);
    const gfx::EdgeInsets insets{kTopInset, 0, 0, 0};
    // A grid resting at its old top edge moves with the new inset, so the first row starts below
    // the bar rather than under it.
    const bool atTop = m_collectionView->contentInset().top != insets.top &&
                       m_collectionView->contentOffset().y <= -m_collectionView->contentInset().top;
    // atTop has to be worked out before this call because it compares the offset with the old
    // inset. With an old inset of 0 and an offset of 0 it is true, and the offset becomes -64. On
    // later passes the inset is already 64, so atTop is false and the user's scroll position is
    // left alone.
    m_collectionView->setContentInset(insets);
    if (atTop)
        m_collectionView->setContentOffset({0, -insets.top}, false);
    m_collectionView->setScrollIndicatorInsets(insets);
    if (m_newPlaceholderView) {
        // Size first, then centre: the card gets neither in showPlaceholder and relies on this
        // pass for both.
        m_newPlaceholderView->sizeToFit();
        m_newPlaceholderView->setCenter({box.width() / 2, box.height() / 2});
    }
}

// On iPad the side insets depend on the grid's width, so the layout is thrown away to have them
// asked for again.
void ScansPageViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                               double duration) {
    DocumentPageViewController::willRotateToInterfaceOrientation(orientation, duration);
    if (m_collectionView)
        m_collectionView->invalidateLayout();
}

void ScansPageViewController::addTapOnEmptySpaceRecognizer(
    const std::shared_ptr<ui::GestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    // Called for its side effect: it loads the view, and loadPageView then creates the grid used
    // below.
    view();
    const std::weak_ptr<ui::CollectionView> weakGrid = m_collectionView;
    // The touch is converted to the grid's own coordinates, in which items are looked up. The grid
    // is held weakly because the recognizer is added to that same grid, and a strong reference
    // could tie the two into a cycle.
    recognizer->shouldReceiveTouch = [weakGrid](ui::GestureRecognizer&, const ui::Touch& touch) {
        const auto grid = weakGrid.lock();
        return grid && !grid->indexPathForItemAtPoint(touch.locationIn(grid.get())).has_value();
    };
    m_collectionView->addGestureRecognizer(recognizer);
}

void ScansPageViewController::editScans() {
    if (const auto transition = transitions())
        transition->presentScanGalleryForEditWithScansDataSource(scanGalleryDataSource());
}

// -- scan list

void ScansPageViewController::startPreparingData() {
    showProgressHUD();
}

void ScansPageViewController::stopPreparingData() {
    hideProgressHUD();
}

// The models are stored before the reload, since the grid then asks numberOfItems and cellForItem
// for them. The card pointer doubles as the "card is shown" flag: a second empty list adds no
// second card, and clearing the pointer lets a later empty list show a new one. The index paths
// are not needed because the whole grid is reloaded.
void ScansPageViewController::cellModels(const CellModels& models, const IndexPaths& /*indexPaths*/) {
    m_cellModels = models;
    if (!models.empty() && m_newPlaceholderView) {
        m_newPlaceholderView->removeFromSuperview();
        m_newPlaceholderView = nullptr;
    } else if (models.empty() && !m_newPlaceholderView) {
        showPlaceholder();
    }
    if (m_collectionView)
        m_collectionView->reloadData();
}

std::vector<gfx::Font> ScansPageViewController::placeholderFonts() {
    return {ZDPopupView::titleFontFitting(placeholderTitle()), ZDPopupView::messageFont()};
}

void ScansPageViewController::showPlaceholder() {
    m_newPlaceholderView = ZDPopupView::create();
    m_newPlaceholderView->setTitle(placeholderTitle());
    m_newPlaceholderView->setAttributedMessage(
        LocalizedStringForKey("document.pages.scans.placeholder.message"), 4, gfx::TextAlignment::Center);
    // The page owns the card and the card keeps this handler, so a strong reference to the page
    // would keep both alive for good.
    const std::weak_ptr<ScansPageViewController> weak = self();
    m_newPlaceholderView->addButtonWithTitle(LocalizedStringForKey("option.to.add"), 1,
                                             [weak](const std::shared_ptr<ZDPopupView>&) {
                                                 if (const auto page = weak.lock())
                                                     page->editScans();
                                             });
    view()->addSubview(m_newPlaceholderView);
    // Requests the layout pass in which viewWillLayoutSubviews sizes and centres the card.
    view()->setNeedsLayout();
}

// -- grid

int ScansPageViewController::numberOfItems(ui::CollectionView&, int /*section*/) {
    // Until the first list arrives there are no models at all, which counts as an empty grid.
    return m_cellModels ? static_cast<int>(m_cellModels->size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> ScansPageViewController::cellForItem(ui::CollectionView& grid,
                                                                             ui::IndexPath path) {
    auto cell = std::static_pointer_cast<DocumentScanCollectionViewCell>(
        grid.dequeueReusableCell(kCellReuseIdentifier, path));
    // A row past the end of the list gets a cell without a new model instead of an out-of-range
    // read.
    if (m_cellModels && path.row() < static_cast<int>(m_cellModels->size()))
        cell->setModel((*m_cellModels)[static_cast<std::size_t>(path.row())]);
    cell->setShowBorder(true);
    return cell;
}

void ScansPageViewController::didSelectItem(ui::CollectionView& grid, ui::IndexPath path) {
    grid.deselectItem(path, false);
    const auto navigation = navigationController();
    if (!navigation || !document())
        return;
    auto viewer = DisplayScanGalleryViewController::create();
    // The row was counted in the cell models but is used as an index into the document's scans, so
    // both lists must keep the same order.
    viewer->setInitialImageIndex(path.row());
    viewer->setDocument(document());
    viewer->setDocumentScans(document()->scans());
    navigation->pushViewController(viewer, true);
}

std::optional<gfx::Size> ScansPageViewController::sizeForItem(ui::CollectionView&, ui::IndexPath) {
    return gridMetrics().itemSize;
}

// The phone uses 16 on all four sides. On iPad the top and bottom are 45, and the sides come from
// the grid's width, the thumbnail's width and the gap.
std::optional<gfx::EdgeInsets> ScansPageViewController::insetForSection(ui::CollectionView& grid, int) {
    const GridMetrics metrics = gridMetrics();
    if (!IsIpad())
        return gfx::EdgeInsets{metrics.sectionInset, metrics.sectionInset, metrics.sectionInset,
                               metrics.sectionInset};
    const double h =
        UIUtility::horizontalInsets(grid.bounds().width(), metrics.itemSize.width, metrics.spacing);
    return gfx::EdgeInsets{metrics.sectionInset, h, metrics.sectionInset, h};
}

std::optional<double> ScansPageViewController::minimumInteritemSpacing(ui::CollectionView&, int) {
    return gridMetrics().spacing;
}

std::optional<double> ScansPageViewController::minimumLineSpacing(ui::CollectionView&, int) {
    return gridMetrics().spacing;
}

// -- scan gallery editor

void ScansPageViewController::editScanGalleryViewControllerDidRequestSaveScans(
    EditScanGalleryViewController& editor, const Scans& scans, Completion completion) {
    const auto saved = document();
    const auto source = scanGalleryDataSource();
    if (!saved) {
        if (completion)
            completion();
        return;
    }
    // Has to be taken before setScans replaces the list; it is what a failed save puts back.
    const Scans previous = saved->scans();
    saved->setScans(scans);
    fillWithDocument(saved);
    // The first scan added, or the last one removed, changes which button the bar needs.
    if (const auto receiver = delegate())
        receiver->documentPageRequestUpdateNavigationItem(*this);
    const std::weak_ptr<ScansPageViewController> weak = self();
    const std::weak_ptr<ui::ViewController> weakEditor = editor.weak_from_this();
    // The document and the scan list are held strongly, so the rollback still happens if the page
    // has gone by then; the page and the editor are held weakly and only matter for showing the
    // result. The error alone decides between failure and success, the bool is ignored.
    saved->saveWithCompletion(
        [weak, weakEditor, saved, source, previous, completion](bool, std::optional<core::Error> error) {
            if (error) {
                // Nothing of the edit reached the store: show it, and go back to what is stored.
                saved->setScans(previous);
                if (source)
                    source->dropChanges();
                if (const auto page = weak.lock()) {
                    if (const auto receiver = page->delegate())
                        receiver->documentPageRequestUpdateNavigationItem(*page);
                    // Said where it is seen: on the editor while it covers the page.
                    auto shown = std::dynamic_pointer_cast<DorvellaViewController>(weakEditor.lock());
                    // The editor counts as visible only if it still exists and its loaded view is
                    // in a window; otherwise the page shows the alert.
                    if (!shown || !shown->viewIfLoaded() || !shown->viewIfLoaded()->window())
                        shown = page;
                    shown->showFailureAlert(
                        errors::failureMessage("screens.scans.save.error.message", error));
                }
            } else if (source) {
                source->rememberChanges();
            }
            if (completion)
                completion();
        });
}
