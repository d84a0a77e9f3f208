#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <optional>

namespace ui {

class CollectionView;

// What a collection view asks of and tells its owner, on top of the scroll view's calls. The
// flow layout's questions answer none to use the layout's own values.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItem(CollectionView&, IndexPath) {}
    virtual void didDeselectItem(CollectionView&, IndexPath) {}
    virtual std::optional<gfx::Size> sizeForItem(CollectionView&, IndexPath) { return std::nullopt; }
    virtual std::optional<gfx::EdgeInsets> insetForSection(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacing(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacing(CollectionView&, int) { return std::nullopt; }
    // The look of a lifted cell while it is dragged, and how long it takes to lift.
    virtual gfx::AffineTransform liftedItemTransform(CollectionView&) {
        return gfx::AffineTransform::scale(1.1, 1.1);
    }
    virtual double liftDuration(CollectionView&) { return 0.2; }
};

} // namespace ui
