#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "platform/ui/CollectionView.h"
#include "viewing/DocumentScanGalleryDataSource.h"

#include <functional>
#include <memory>
#include <vector>

class EditScanGalleryView;

// What the scan gallery editor's view tells its screen (which is also the view's main-view
// delegate, for the layout guides).
class EditScanGalleryViewDelegate {
public:
    virtual ~EditScanGalleryViewDelegate() = default;
    virtual void editScanGalleryViewAddAction(EditScanGalleryView& view) = 0;
    virtual void editScanGalleryViewDidChangeItemSelection(EditScanGalleryView& view, ui::IndexPath path,
                                                           bool selected) = 0;
};

// The editor's grid: a tile per scan with a shadow, and an "add" tile at the end while not
// selecting. In select mode every scan tile carries a selection mark and a tap toggles it.
// Inserts and deletes animate in one batch each and call their completion when done.
class EditScanGalleryView : public DorvellaBackgroundView,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate {
public:
    using CellModels = DocumentScanGalleryDataSourceDelegate::CellModels;
    using Completion = std::function<void()>;

    static constexpr const char* kReuseIdentifier = "ReuseIdentifier";

    void buildLayout() override;
    double whiteLayerAlpha() const override { return 0.42; }
    void layoutSubviews() override;

    void setEditDelegate(std::weak_ptr<EditScanGalleryViewDelegate> delegate) {
        m_editDelegate = std::move(delegate);
    }

    // Scans shown (the add tile not counted).
    int cellCount() const { return static_cast<int>(m_cellModels.size()); }
    const CellModels& cellModels() const { return m_cellModels; }
    bool isSelectMode() const { return m_selectMode; }
    // Leaving select mode empties the selection.
    void setSelectMode(bool selectMode);
    std::vector<ui::IndexPath> selectedIndexPaths() const { return m_selectedIndexPaths; }

    void reloadDataWithCellModels(CellModels models);
    // Appends one model at the end, animated.
    void insertDataWithCellModel(DocumentScanCollectionViewCellModel::Pointer model, Completion completion);
    // Appends the models and inserts their items in one animated batch; then scrolls to the bottom
    // when something lies below the visible part.
    void insertDataWithCellModels(const CellModels& models, const std::vector<ui::IndexPath>& paths,
                                  Completion completion);
    // Drops the models at those rows (places before the call) in one animated batch.
    void deleteDataWithIndexPaths(const std::vector<ui::IndexPath>& paths, Completion completion);

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_collectionView; }

    // -- grid
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, ui::IndexPath) override;
    std::optional<gfx::EdgeInsets> insetForSection(ui::CollectionView&, int) override;
    std::optional<double> minimumInteritemSpacing(ui::CollectionView&, int) override { return kSpacing; }
    std::optional<double> minimumLineSpacing(ui::CollectionView&, int) override { return kSpacing; }

    static constexpr double kSpacing = 13;

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    void scrollToBottomIfNeeded();

    std::shared_ptr<ui::CollectionView> m_collectionView;
    CellModels m_cellModels;
    std::vector<ui::IndexPath> m_selectedIndexPaths;
    bool m_selectMode{false};
    std::weak_ptr<EditScanGalleryViewDelegate> m_editDelegate;
};
