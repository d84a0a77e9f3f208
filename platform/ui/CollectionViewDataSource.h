#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>

namespace ui {

class CollectionView;
class CollectionViewCell;

// Where a collection view gets its items and cells.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    // Dequeue the cell with CollectionView::dequeueReusableCell and fill it.
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, IndexPath path) = 0;
    // Whether a long press may lift the item to move it (reordering on).
    virtual bool canMoveItem(CollectionView&, IndexPath) { return false; }
    // The user dropped the item at a new place: move it in the data (once per drop).
    virtual void moveItem(CollectionView&, IndexPath /*from*/, IndexPath /*to*/) {}
};

} // namespace ui
