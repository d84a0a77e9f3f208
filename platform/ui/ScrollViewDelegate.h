#pragma once

#include "platform/gfx/Geometry.h"

#include <memory>

namespace ui {

class ScrollView;
class View;

// What a scroll view tells its owner; every operation has an empty default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // After every change of the content offset: by the user, by code or by an animation.
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // On release: `velocity` in points per millisecond (positive: the offset grows); the target
    // offset may be changed and the scroll view then settles there.
    virtual void scrollViewWillEndDragging(ScrollView&, gfx::Point /*velocity*/,
                                           gfx::Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    // After an animated setContentOffset or zoom from code.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // The view that zooms; none means no zooming.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) {}
};

} // namespace ui
