/*
 * Shows a data source's items as cells laid out by a flow layout, with cells only for the items in
 * view. invalidateLayout() marks the counts and slots as stale, and prepareLayout() rebuilds them
 * from the source and delegate when a layout pass or a query next needs them. layoutSubviews()
 * then recycles cells that left the view and makes missing ones. Batch updates and a finished
 * reorder first rename the cells on screen to their items' new paths, so that the layout pass that
 * follows moves them instead of making them again. While an item is lifted, slotFrame() shifts its
 * neighbours without changing the source.
 */
#include "platform/ui/CollectionView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

CollectionView::CollectionView(const gfx::Rect& frame) : ScrollView(frame) {}

void CollectionView::init() {
    ScrollView::init();
    setAlwaysBounceVertical(true);
    // The recognizer is held by this view, so its callbacks take a weak pointer; a strong one
    // would keep both alive for good.
    std::weak_ptr<CollectionView> weak = std::static_pointer_cast<CollectionView>(shared_from_this());
    m_reorderPress = LongPressGestureRecognizer::create([weak](GestureRecognizer& r) {
        if (auto self = weak.lock())
            self->handleReorder(static_cast<LongPressGestureRecognizer&>(r));
    });
    m_reorderPress->setMinimumPressDuration(kReorderPressDuration);
    m_reorderPress->shouldBegin = [weak](GestureRecognizer& r) {
        auto self = weak.lock();
        auto source = self ? self->dataSource() : nullptr;
        if (!source)
            return false;
        // The press begins only over an item that the source allows to move, so not between items.
        const auto path = self->indexPathForItemAtPoint(r.locationInView(self.get()));
        return path && source->canMoveItem(*self, *path);
    };
    m_reorderPress->setEnabled(false);
    addGestureRecognizer(m_reorderPress);
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& source) {
    m_dataSource = source;
    reloadData();
}

void CollectionView::setCollectionDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate) {
    m_collectionDelegate = delegate;
    // The same object also serves as the scroll view's delegate. Its sizes and spacings shape the
    // layout, so the slots are worked out again, but cells and selection stay, unlike after
    // reloadData().
    setDelegate(delegate);
    invalidateLayout();
}

void CollectionView::invalidateLayout() {
    m_layoutValid = false;
    setNeedsLayout();
}

void CollectionView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    invalidateLayout();
}

void CollectionView::contentOffsetDidChange() {
    ScrollView::contentOffsetDidChange();
    setNeedsLayout(); // other items come into view
}

// -- cells

void CollectionView::registerCell(const std::string& identifier, CellFactory factory) {
    m_cells.registerCell(identifier, std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        IndexPath) {
    return m_cells.dequeue(identifier);
}

void CollectionView::resetForPool(CollectionViewCell& cell) {
    // A cell can come back faded out by a batch update or still scaled by a lift. The reset is
    // kept out of any running animation so that it takes effect at once.
    View::performWithoutAnimation([&] {
        cell.setAlpha(1);
        cell.setTransform({});
    });
}

void CollectionView::reloadData() {
    m_cells.recycleAll();
    m_selection.clear();
    invalidateLayout();
}

int CollectionView::numberOfSections() {
    prepareLayout();
    return static_cast<int>(m_counts.size());
}

int CollectionView::numberOfItems(int section) {
    prepareLayout();
    return section >= 0 && section < static_cast<int>(m_counts.size())
               ? m_counts[static_cast<std::size_t>(section)]
               : 0;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    return m_cells.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    return m_cells.paths();
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath path) const {
    return m_cells.at(path);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    return m_cells.pathOf(cell);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point point) {
    prepareLayout();
    return m_layout.itemAt(point);
}

std::optional<gfx::Rect> CollectionView::frameForItem(IndexPath path) {
    prepareLayout();
    return m_layout.frameOf(path);
}

// -- layout

void CollectionView::prepareLayout() {
    if (m_layoutValid)
        return;
    // Set before the source and delegate are asked, so that a query they make back into this view,
    // such as numberOfItems(), returns instead of starting another prepare without end.
    m_layoutValid = true;
    m_counts.clear();
    auto source = dataSource();
    if (source) {
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int s = 0; s < sections; ++s)
            m_counts.push_back(std::max(0, source->numberOfItems(*this, s)));
    }
    CollectionViewFlowLayout::Metrics metrics;
    std::weak_ptr<CollectionViewDelegate> weak = m_collectionDelegate;
    auto* self = this; // the functions are used only inside prepare() below
    const auto& l = m_layout;
    metrics.itemSize = [weak, self, &l](IndexPath p) {
        auto d = weak.lock();
        return d ? d->sizeForItem(*self, p).value_or(l.itemSize) : l.itemSize;
    };
    metrics.sectionInset = [weak, self, &l](int s) {
        auto d = weak.lock();
        return d ? d->insetForSection(*self, s).value_or(l.sectionInset) : l.sectionInset;
    };
    metrics.minimumInteritemSpacing = [weak, self, &l](int s) {
        auto d = weak.lock();
        return d ? d->minimumInteritemSpacing(*self, s).value_or(l.minimumInteritemSpacing)
                 : l.minimumInteritemSpacing;
    };
    metrics.minimumLineSpacing = [weak, self, &l](int s) {
        auto d = weak.lock();
        return d ? d->minimumLineSpacing(*self, s).value_or(l.minimumLineSpacing) : l.minimumLineSpacing;
    };
    m_layout.prepare(bounds().width(), m_counts, metrics);
    setContentSize(m_layout.contentSize());
    // A turn of the device (wider rows, fewer of them) or fewer items can leave the offset past
    // the new end, over nothing but background: at rest it comes back to the end.
    const gfx::Point end = maximumContentOffset();
    // Without insets, content 1000 high in a view 600 high ends at 400, so an offset of 700
    // becomes 400. During a drag or a glide the offset is left alone.
    if (!isTracking() && !isDragging() && !isDecelerating() && contentOffset().y > end.y)
        setContentOffset({contentOffset().x, end.y});
}

std::optional<gfx::Rect> CollectionView::slotFrame(IndexPath path) {
    if (!m_lifted || path.section != m_lifted->from.section)
        return m_layout.frameOf(path);
    // The lifted item is taken out of the order and put back at the slot it is over.
    int slot = path.item;
    // With item 1 lifted over slot 3, item 2 closes the gap at slot 1, item 3 goes to 2, and item
    // 4 drops to 3 and is pushed back to 4.
    const int from = m_lifted->from.item, at = m_lifted->at.item;
    if (path.item == from)
        slot = at;
    else {
        if (path.item > from)
            --slot;
        if (slot >= at)
            ++slot;
    }
    return m_layout.frameOf({path.section, slot});
}

std::shared_ptr<CollectionViewCell> CollectionView::makeCell(IndexPath path) {
    auto source = dataSource();
    if (!source)
        return nullptr;
    auto cell = source->cellForItem(*this, path);
    if (!cell)
        return nullptr;
    const auto frame = slotFrame(path);
    // A new cell is placed without animation even when the layout pass runs inside one, or it
    // would fly in from its old frame. During a batch update it starts clear, and layoutSubviews()
    // then sets its alpha to 1 inside the animation, which fades it in.
    View::performWithoutAnimation([&] {
        if (frame)
            cell->setFrame(*frame);
        cell->setAlpha(m_fadeInNewCells ? 0 : 1);
    });
    cell->setSelected(m_selection.isSelected(path));
    insertSubview(cell, 0); // below the indicators' layer and the lifted cell
    return cell;
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    prepareLayout();
    // Read after prepareLayout(), which may have moved the content offset.
    const gfx::Rect visible = bounds();
    std::set<IndexPath> wanted;
    for (std::size_t s = 0; s < m_counts.size(); ++s)
        for (int i = 0; i < m_counts[s]; ++i) {
            const IndexPath path{static_cast<int>(s), i};
            const auto frame = slotFrame(path);
            if (frame && frame->intersects(visible))
                wanted.insert(path);
        }
    // The lifted cell stays filed under the path it came from until drop(), and must not be
    // recycled when that item's slot scrolls out of view.
    if (m_lifted)
        wanted.insert(m_lifted->from);
    m_cells.recycleAllBut(wanted);
    auto& shown = m_cells.shown();
    for (const auto& path : wanted) {
        // Looking up a missing path adds an empty entry; makeCell() fills it, or it is erased so
        // that later passes ask the source again.
        auto& cell = shown[path];
        if (!cell) {
            cell = makeCell(path);
            if (!cell) {
                shown.erase(path);
                continue;
            }
        }
        if (m_lifted && path == m_lifted->from)
            continue; // it follows the finger
        if (const auto frame = slotFrame(path))
            cell->setFrame(*frame);
        cell->setAlpha(1);
    }
}

// -- batch updates

void CollectionView::insertItems(const std::vector<IndexPath>& paths) {
    // Inside a batch the changes are only queued. Outside one, an empty batch runs at once and
    // picks them up; the same goes for deletes, moves and section reloads.
    for (const auto& p : paths)
        m_updates.push_back({Update::Kind::Insert, p, p});
    if (!m_inBatch)
        performBatchUpdates({});
}

void CollectionView::deleteItems(const std::vector<IndexPath>& paths) {
    for (const auto& p : paths)
        m_updates.push_back({Update::Kind::Delete, p, p});
    if (!m_inBatch)
        performBatchUpdates({});
}

void CollectionView::moveItem(IndexPath from, IndexPath to) {
    m_updates.push_back({Update::Kind::Move, from, to});
    if (!m_inBatch)
        performBatchUpdates({});
}

void CollectionView::reloadSections(const std::set<int>& sections) {
    for (const int s : sections)
        m_updates.push_back({Update::Kind::ReloadSection, {s, 0}, {s, 0}});
    if (!m_inBatch)
        performBatchUpdates({});
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates,
                                         std::function<void(bool)> completion) {
    auto keep = shared_from_this();
    // A valid layout keeps the counts last read, so these are the old counts provided the source
    // changes its data inside `updates`, or after the last prepare.
    const std::vector<int> oldCounts = (prepareLayout(), m_counts);
    m_inBatch = true;
    if (updates)
        updates();
    m_inBatch = false;
    const auto changes = std::move(m_updates);
    m_updates.clear();
    m_layoutValid = false;
    prepareLayout();

    // Where each old item goes: deleted and reloaded ones nowhere, moved ones to their target,
    // the rest in order into the places that inserts and move targets leave free.
    std::map<IndexPath, IndexPath> moved;
    std::set<IndexPath> gone;
    std::set<int> reloaded;
    std::map<int, std::set<int>> taken; // new places of inserts and move targets per section
    // Deletes, reloads and the start of a move name items by their old places; inserts and move
    // targets name new places. The two numberings must not be mixed.
    for (const auto& u : changes) {
        switch (u.kind) {
        case Update::Kind::Delete:
            gone.insert(u.path);
            break;
        case Update::Kind::Insert:
            taken[u.path.section].insert(u.path.item);
            break;
        case Update::Kind::Move:
            moved[u.path] = u.to;
            taken[u.to.section].insert(u.to.item);
            break;
        case Update::Kind::ReloadSection:
            reloaded.insert(u.path.section);
            break;
        }
    }
    std::map<IndexPath, IndexPath> mapping;
    for (std::size_t s = 0; s < oldCounts.size(); ++s) {
        const int section = static_cast<int>(s);
        int next = 0;
        // Deleting item 1 and inserting at 0 in a section of five leaves place 0 taken, so old
        // item 0 goes to 1, and items 2, 3 and 4 keep their places.
        for (int i = 0; i < oldCounts[s]; ++i) {
            const IndexPath old{section, i};
            if (gone.contains(old) || reloaded.contains(section))
                continue;
            if (const auto m = moved.find(old); m != moved.end()) {
                mapping[old] = m->second;
                continue;
            }
            while (taken[section].contains(next))
                ++next;
            mapping[old] = {section, next++};
        }
    }

    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> kept;
    std::vector<std::shared_ptr<CollectionViewCell>> leaving;
    for (const auto& [path, cell] : m_cells.shown()) {
        const auto to = mapping.find(path);
        if (to != mapping.end() && (to->second.section < static_cast<int>(m_counts.size())) &&
            to->second.item < m_counts[static_cast<std::size_t>(to->second.section)])
            kept[to->second] = cell;
        else
            leaving.push_back(cell);
    }
    // Renamed before the layout pass, which then finds these cells under their new paths and
    // slides them there from their present frames. The leaving cells are no longer filed under a
    // path but stay in the view while they fade.
    m_cells.rename(std::move(kept));
    m_selection.remap(mapping);

    m_fadeInNewCells = true;
    std::weak_ptr<CollectionView> weak = std::static_pointer_cast<CollectionView>(shared_from_this());
    View::animate(
        kUpdateDuration,
        [&] {
            // The layout has to run inside the block, both to be animated and while
            // m_fadeInNewCells is set.
            setNeedsLayout();
            layoutIfNeeded();
            for (const auto& cell : leaving)
                cell->setAlpha(0);
        },
        [weak, leaving, completion = std::move(completion)](bool finished) {
            // The leaving cells reach the pool only after their fade. The weak pointer lets the
            // view go in the meantime; `completion` is called either way.
            if (auto self = weak.lock())
                for (const auto& cell : leaving)
                    self->m_cells.recycle(cell);
            if (completion)
                completion(finished);
        });
    m_fadeInNewCells = false;
}

// -- selection

CellSelection::CellLookup CollectionView::cellLookup() const {
    // Holds a bare pointer to this view, so a lookup is for use at once and not for keeping.
    return [this](IndexPath path) { return cellForItem(path); };
}

void CollectionView::selectItem(IndexPath path, bool) {
    m_selection.select(path, cellLookup());
}

void CollectionView::deselectItem(IndexPath path, bool) {
    m_selection.deselect(path, cellLookup());
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return m_selection.selected();
}

void CollectionView::touchesBegan(const Touch& touch) {
    // A touch during a glide records no touched item, so lifting that finger selects nothing.
    if (!allowsSelection() || isDecelerating())
        return;
    m_selection.highlight(indexPathForItemAtPoint(touch.locationIn(this)), cellLookup());
}

void CollectionView::touchesMoved(const Touch&) {}

void CollectionView::touchesEnded(const Touch& touch) {
    // Read first, as lifting the highlight forgets the path. A tap counts only when the finger
    // lifts over the item it came down on.
    const auto path = m_selection.touched();
    m_selection.highlight(std::nullopt, cellLookup());
    if (!path || indexPathForItemAtPoint(touch.locationIn(this)) != path)
        return;
    auto keep = shared_from_this();
    m_selection.tap(
        *path, cellLookup(),
        [this](IndexPath p) {
            if (auto d = collectionDelegate())
                d->didDeselectItem(*this, p);
        },
        [this](IndexPath p) {
            if (auto d = collectionDelegate())
                d->didSelectItem(*this, p);
        });
}

void CollectionView::touchesCancelled(const Touch&) {
    m_selection.highlight(std::nullopt, cellLookup());
}

// -- reordering

void CollectionView::handleReorder(LongPressGestureRecognizer& press) {
    auto keep = shared_from_this();
    const gfx::Point location = press.locationInView(this);
    // Kept in window coordinates, where a resting finger stays put while the content scrolls
    // beneath it.
    m_lastDragLocation = press.locationInView(nullptr);
    switch (press.state()) {
    case GestureRecognizer::State::Began: {
        const auto path = indexPathForItemAtPoint(location);
        auto cell = path ? cellForItem(*path) : nullptr;
        if (!cell)
            return;
        // This also forgets the touched item, so the end of the press is not taken for a tap.
        m_selection.highlight(std::nullopt, cellLookup());
        const gfx::Point centre = cell->center();
        // The grip is the finger's offset from the cell's centre and keeps the cell from jumping:
        // pressed at (110, 60) with the centre at (100, 50) it is (10, 10), and a finger at (150,
        // 90) then puts the centre at (140, 80).
        m_lifted = Lift{*path, *path, {location.x - centre.x, location.y - centre.y}, cell};
        bringSubviewToFront(*cell);
        auto d = collectionDelegate();
        const gfx::AffineTransform lifted =
            d ? d->liftedItemTransform(*this) : gfx::AffineTransform::scale(1.1, 1.1);
        View::animate(d ? d->liftDuration(*this) : 0.2, [&] { cell->setTransform(lifted); });
        break;
    }
    case GestureRecognizer::State::Changed:
        dragLifted(location);
        autoScroll();
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        drop();
        break;
    default:
        break;
    }
}

void CollectionView::dragLifted(gfx::Point location) {
    if (!m_lifted)
        return;
    m_lifted->cell->setCenter({location.x - m_lifted->grip.x, location.y - m_lifted->grip.y});
    // The slot under the finger, within the lifted item's section.
    const auto over = m_layout.nearestItem(location);
    // Only a change of slot starts a layout pass; over another section the item keeps its last
    // slot.
    if (over && over->section == m_lifted->from.section && *over != m_lifted->at) {
        m_lifted->at = *over;
        View::animate(kUpdateDuration, [&] {
            setNeedsLayout();
            layoutIfNeeded();
        });
    }
}

void CollectionView::autoScroll() {
    // m_autoScrolling means a step is already queued. Each move of the finger calls this too, and
    // without the flag would start a further chain of steps and speed the scrolling up.
    if (!m_lifted || m_autoScrolling)
        return;
    const gfx::Point at = convertPointFromView(m_lastDragLocation, nullptr);
    const gfx::Rect visible = bounds();
    double speed = 0;
    // Speed grows from 0 at the inner side of the margin to full at the edge: half way in it is
    // half, and beyond the edge it stays at full.
    if (at.y < visible.y() + kAutoScrollMargin)
        speed = -kAutoScrollSpeed * (1 - std::max(0.0, at.y - visible.y()) / kAutoScrollMargin);
    else if (at.y > visible.maxY() - kAutoScrollMargin)
        speed = kAutoScrollSpeed * (1 - std::max(0.0, visible.maxY() - at.y) / kAutoScrollMargin);
    if (speed == 0)
        return;
    const gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const double y = std::clamp(contentOffset().y + speed / 60.0, lo.y, hi.y);
    // At either end of the content the chain stops; a later move of the finger can start it again.
    if (y == contentOffset().y)
        return;
    setContentOffset({contentOffset().x, y});
    dragLifted(convertPointFromView(m_lastDragLocation, nullptr));
    // Keeps scrolling while the finger rests near the edge.
    m_autoScrolling = true;
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().postAfter(1.0 / 60.0, [weak] {
        auto self = std::static_pointer_cast<CollectionView>(weak.lock());
        if (!self)
            return;
        self->m_autoScrolling = false;
        // The finger may have lifted since; with no lifted item this call ends the chain.
        self->autoScroll();
    });
}

void CollectionView::drop() {
    if (!m_lifted)
        return;
    // Copied and cleared first, so that the layout below uses plain slots and places the dropped
    // cell like the others.
    const Lift lift = *m_lifted;
    m_lifted.reset();
    auto source = dataSource();
    if (lift.from != lift.at && source)
        source->moveItem(*this, lift.from, lift.at);
    // The cells now stand for the items in their new order.
    ReusableCells<CollectionViewCell>::Shown renamed;
    for (const auto& [path, cell] : m_cells.shown()) {
        IndexPath to = path;
        if (path.section == lift.from.section && lift.from != lift.at) {
            if (path == lift.from)
                to = lift.at;
            else {
                // The same shift as in slotFrame(), so each cell is filed under the slot it
                // already occupies.
                int slot = path.item;
                if (path.item > lift.from.item)
                    --slot;
                if (slot >= lift.at.item)
                    ++slot;
                to.item = slot;
            }
        }
        renamed[to] = cell;
    }
    m_cells.rename(std::move(renamed));
    m_layoutValid = false;
    View::animate(kUpdateDuration, [&] {
        lift.cell->setTransform({});
        setNeedsLayout();
        layoutIfNeeded();
    });
}

} // namespace ui
