/*
 * Shows scan models as a grid, keeps the selection made in it and reports taps to a weakly held
 * edit delegate. The grid pulls its content from this view, so each change of the models or the
 * mode ends in a reload or a batch update that makes it ask again. A row at or past the number of
 * models stands for the add tile, and both the cell and the tap code test for that before they
 * touch a model. buildLayout has to run before the methods that change data, as they use the grid
 * without a null check.
 */
#include "viewing/EditScanGalleryView.h"

#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "viewing/DocumentScanCollectionViewCell.h"

#include <algorithm>
#include <set>

void EditScanGalleryView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    m_collectionView = ui::CollectionView::create(bounds());
    m_collectionView->setBackgroundColor(gfx::Color::clear());
    m_collectionView->setAlwaysBounceVertical(true);
    m_collectionView->registerCell(kReuseIdentifier, [] { return DocumentScanCollectionViewCell::create(); });
    // shared_from_this needs a shared_ptr that already owns the view, so this can't be done from a
    // constructor.
    const auto me = std::static_pointer_cast<EditScanGalleryView>(shared_from_this());
    m_collectionView->setDataSource(me);
    m_collectionView->setCollectionDelegate(me);
    addSubview(m_collectionView);
}

void EditScanGalleryView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    if (!m_collectionView)
        return;
    m_collectionView->setFrame(bounds());
    const gfx::EdgeInsets insets{topLayoutGuideLength(), 0, 0, 0};
    // A grid resting at its old top moves with a new inset, so the first row starts below the bar.
    const bool atTop = m_collectionView->contentInset().top != insets.top &&
                       m_collectionView->contentOffset().y <= -m_collectionView->contentInset().top;
    // atTop has to be worked out before this call, because it compares with the old inset. With an
    // old inset of 0, a new one of 64 and an offset of 0 the test holds and the offset becomes
    // -64; a grid scrolled to 200 stays where it is.
    m_collectionView->setContentInset(insets);
    m_collectionView->setScrollIndicatorInsets(insets);
    if (atTop)
        m_collectionView->setContentOffset({0, -insets.top}, false);
}

void EditScanGalleryView::setSelectMode(bool selectMode) {
    m_selectMode = selectMode;
    if (!selectMode)
        m_selectedIndexPaths.clear();
    // The mode decides both the item count (the add tile) and the marks on the tiles, so the whole
    // grid is read again.
    m_collectionView->reloadData();
}

// The selection is kept by row, not by model: going from 5 models to 3 with rows 1 and 4 selected
// keeps row 1, whichever model is there now. The new models have to be in place first, since
// cellCount() reads them.
void EditScanGalleryView::reloadDataWithCellModels(CellModels models) {
    m_cellModels = std::move(models);
    // A selection of rows that no longer exist means nothing.
    std::erase_if(m_selectedIndexPaths,
                  [this](const ui::IndexPath& path) { return path.row() >= cellCount(); });
    m_collectionView->reloadData();
}

void EditScanGalleryView::insertDataWithCellModel(DocumentScanCollectionViewCellModel::Pointer model,
                                                  Completion completion) {
    // The count before the append is the new item's row: with 3 scans it is row 3, and the add
    // tile moves on to row 4.
    const ui::IndexPath path = ui::IndexPath::forRow(cellCount(), 0);
    insertDataWithCellModels({std::move(model)}, {path}, std::move(completion));
}

void EditScanGalleryView::insertDataWithCellModels(const CellModels& models,
                                                   const std::vector<ui::IndexPath>& paths,
                                                   Completion completion) {
    const std::weak_ptr<EditScanGalleryView> weak =
        std::static_pointer_cast<EditScanGalleryView>(shared_from_this());
    // The first lambda captures by reference and so relies on being run before this call returns.
    // The second may run later, so it owns the completion and holds the view weakly; the
    // completion is called even when the view has gone.
    m_collectionView->performBatchUpdates(
        [&] {
            // Models go to the end whatever the paths say, so the caller must pass the rows that
            // follow the last scan, one per model, to keep the grid's count right.
            m_cellModels.insert(m_cellModels.end(), models.begin(), models.end());
            m_collectionView->insertItems(paths);
        },
        [weak, completion = std::move(completion)](bool) {
            if (auto view = weak.lock())
                view->scrollToBottomIfNeeded();
            if (completion)
                completion();
        });
}

// The selection is left alone although later rows move up, so a caller that deletes selected scans
// has to clear it, as leaving select mode does.
void EditScanGalleryView::deleteDataWithIndexPaths(const std::vector<ui::IndexPath>& paths,
                                                   Completion completion) {
    std::set<int> rows;
    for (const auto& path : paths)
        rows.insert(path.row());
    m_collectionView->performBatchUpdates(
        [&] {
            // Copying the survivors in one pass keeps the rows valid throughout, where erasing one
            // by one would shift them. Rows 0 and 2 taken from A, B, C, D leave B, D.
            CellModels kept;
            for (std::size_t i = 0; i < m_cellModels.size(); ++i)
                if (!rows.count(static_cast<int>(i)))
                    kept.push_back(m_cellModels[i]);
            m_cellModels = std::move(kept);
            m_collectionView->deleteItems(paths);
        },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void EditScanGalleryView::scrollToBottomIfNeeded() {
    // With content 1000 high, an offset of 200 and a visible height of 600, 200 lies below and the
    // offset goes to 400.
    const double below = m_collectionView->contentSize().height - m_collectionView->contentOffset().y -
                         m_collectionView->bounds().height();
    if (below > 0)
        m_collectionView->setContentOffset(
            {0, m_collectionView->contentSize().height - m_collectionView->bounds().height()}, true);
}

int EditScanGalleryView::numberOfItems(ui::CollectionView&, int) {
    return cellCount() + (m_selectMode ? 0 : 1);
}

std::shared_ptr<ui::CollectionViewCell> EditScanGalleryView::cellForItem(ui::CollectionView& grid,
                                                                         ui::IndexPath path) {
    auto cell = std::static_pointer_cast<DocumentScanCollectionViewCell>(
        grid.dequeueReusableCell(kReuseIdentifier, path));
    if (path.row() >= cellCount()) {
        cell->setAddTypeCell(true);
        // Clipping and shadow opacity are set on both paths, because a reused cell can still carry
        // the values of its last use.
        cell->setClipsToBounds(true);
        cell->setShadowOpacity(0);
        return cell;
    }
    cell->setModel(m_cellModels[static_cast<std::size_t>(path.row())]);
    // The shadow falls outside the cell's bounds, so clipping would cut it off.
    cell->setClipsToBounds(false);
    cell->setShadowOpacity(0.6);
    cell->setShadowRadius(2);
    cell->setShadowOffset({0, 1});
    cell->setShadowPath(ui::View::ShadowPath{cell->bounds(), 0});
    const bool selected = m_selectMode && std::find(m_selectedIndexPaths.begin(), m_selectedIndexPaths.end(),
                                                    path) != m_selectedIndexPaths.end();
    cell->setEditMode(m_selectMode, selected);
    return cell;
}

void EditScanGalleryView::didSelectItem(ui::CollectionView& grid, ui::IndexPath path) {
    // The grid's own selection is dropped at once; m_selectedIndexPaths is the one that counts.
    grid.deselectItem(path, false);
    const auto delegate = m_editDelegate.lock();
    if (path.row() >= cellCount()) {
        if (!m_selectMode && delegate)
            delegate->editScanGalleryViewAddAction(*this);
        return;
    }
    if (!m_selectMode)
        return;
    const auto found = std::find(m_selectedIndexPaths.begin(), m_selectedIndexPaths.end(), path);
    // This is the state after the tap: a path not found is about to be added.
    const bool selected = found == m_selectedIndexPaths.end();
    if (selected)
        m_selectedIndexPaths.push_back(path);
    else
        m_selectedIndexPaths.erase(found);
    m_collectionView->reloadData();
    // Told last, so a delegate that reads selectedIndexPaths() sees the new selection.
    if (delegate)
        delegate->editScanGalleryViewDidChangeItemSelection(*this, path, selected);
}

std::optional<gfx::Size> EditScanGalleryView::sizeForItem(ui::CollectionView&, ui::IndexPath) {
    return Theme::editScanThumbnailSize();
}

std::optional<gfx::EdgeInsets> EditScanGalleryView::insetForSection(ui::CollectionView& grid, int) {
    // kSpacing is also the gap reported to the grid, so the side inset is worked out with the same
    // spacing.
    const double h =
        UIUtility::horizontalInsets(grid.bounds().width(), Theme::editScanThumbnailSize().width, kSpacing);
    return gfx::EdgeInsets{16, h, 16, h};
}
