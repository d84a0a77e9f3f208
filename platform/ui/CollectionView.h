#pragma once

#include "platform/ui/CellSelection.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ReusableCells.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {

// A scrolling grid of cells placed by a flow layout. Only the cells of visible items exist; the
// others wait in a reuse pool per identifier. A tap highlights then selects an item (the cell is
// selected before the delegate hears of it). Batch updates (insert, delete, move, reload a
// section) animate the grid to its new order, then run their completion. With reordering on, a
// long press lifts a movable cell with the delegate's transform, the cell follows the finger,
// the others make room as it passes, the grid scrolls near its edges, and the drop reports one
// move to the data source.
class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    static constexpr double kUpdateDuration = 0.25;
    static constexpr double kReorderPressDuration = 0.5;
    static constexpr double kAutoScrollMargin = 40;
    // Points per second at the very edge.
    static constexpr double kAutoScrollSpeed = 600;

    static std::shared_ptr<CollectionView> create(const gfx::Rect& frame = {}) {
        return make<CollectionView>(frame);
    }
    void init() override;

    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& source);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setCollectionDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return m_collectionDelegate.lock(); }
    CollectionViewFlowLayout& layout() { return m_layout; }
    void invalidateLayout();

    // -- cells
    void registerCell(const std::string& identifier, CellFactory factory);
    // A cell from the pool (prepared for reuse) or a new one; the identifier must be registered.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath path);
    void reloadData();
    int numberOfSections();
    int numberOfItems(int section);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    // None when the item is not on screen.
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath path) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    // In content coordinates (the view's own).
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point point);
    std::optional<gfx::Rect> frameForItem(IndexPath path);

    // -- batch updates: inside `updates` change the data, then say what changed (deleted and
    // reloaded items by their old places, inserted ones and move targets by their new places)
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    void insertItems(const std::vector<IndexPath>& paths);
    void deleteItems(const std::vector<IndexPath>& paths);
    void moveItem(IndexPath from, IndexPath to);
    void reloadSections(const std::set<int>& sections);

    // -- selection (from code: no delegate call)
    bool allowsSelection() const { return m_selection.allowsSelection(); }
    void setAllowsSelection(bool allows) { m_selection.setAllowsSelection(allows); }
    void selectItem(IndexPath path, bool animated);
    void deselectItem(IndexPath path, bool animated);
    std::vector<IndexPath> indexPathsForSelectedItems() const;

    // -- reordering
    bool isReorderingEnabled() const { return m_reorderPress->isEnabled(); }
    void setReorderingEnabled(bool enabled) { m_reorderPress->setEnabled(enabled); }
    const std::shared_ptr<LongPressGestureRecognizer>& reorderGestureRecognizer() const {
        return m_reorderPress;
    }
    bool isReordering() const { return m_lifted.has_value(); }

    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    explicit CollectionView(const gfx::Rect& frame = {});
    void contentOffsetDidChange() override;
    void boundsSizeDidChange() override;

private:
    struct Update {
        enum class Kind { Insert, Delete, Move, ReloadSection } kind;
        IndexPath path;
        IndexPath to;
    };
    struct Lift {
        IndexPath from;
        IndexPath at;
        gfx::Point grip; // the finger's offset from the cell's centre
        std::shared_ptr<CollectionViewCell> cell;
    };

    void prepareLayout();
    // Where an item is drawn: its own slot, or the one it makes room in while another is dragged.
    std::optional<gfx::Rect> slotFrame(IndexPath path);
    // Whatever an update or a lift left on a cell, undone before it waits for reuse.
    static void resetForPool(CollectionViewCell& cell);
    CellSelection::CellLookup cellLookup() const;
    std::shared_ptr<CollectionViewCell> makeCell(IndexPath path);
    void handleReorder(LongPressGestureRecognizer& press);
    void dragLifted(gfx::Point location);
    void autoScroll();
    void drop();

    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_collectionDelegate;
    CollectionViewFlowLayout m_layout;
    bool m_layoutValid{false};
    std::vector<int> m_counts;
    ReusableCells<CollectionViewCell> m_cells{&CollectionView::resetForPool};
    CellSelection m_selection;

    std::vector<Update> m_updates;
    bool m_inBatch{false};
    bool m_fadeInNewCells{false};

    std::shared_ptr<LongPressGestureRecognizer> m_reorderPress;
    std::optional<Lift> m_lifted;
    gfx::Point m_lastDragLocation; // window coordinates
    bool m_autoScrolling{false};
};

} // namespace ui
