#pragma once

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

namespace ui {

// A view whose bounds origin (the content offset) moves over a larger content, as on the phone:
// dragged by its pan recognizer with a rubber band past the edges, released into a glide
// (will-end-dragging may change where it ends), paged one page per fling, zoomed between limits.
// A touch that moves past the pan's slop becomes a scroll and cancels the content's touch; a tap
// still reaches the content. While dragged the main run loop is in tracking mode; glides and
// animated offsets run on run-loop deadlines in every mode. The mouse wheel is a short drag with
// its momentum; Ctrl+wheel zooms about the pointer. The run loop stays in tracking mode from the
// drag until its glide ends. A scroll view inside a pager (a zoomed page) hands the part of a drag
// that goes past its own edge on to the pager, which moves and pages with it.
class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(const gfx::Rect& frame = {}) { return make<ScrollView>(frame); }
    void init() override;
    ~ScrollView() override;

    void setDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }

    // -- geometry
    gfx::Size contentSize() const { return m_contentSize; }
    void setContentSize(gfx::Size size);
    gfx::Point contentOffset() const { return bounds().origin; }
    // Stops a glide or an animated offset. Animated: moves there in 0.3 s (did-scroll each frame),
    // the indicators showing; not animated, the content is placed there and no indicator shows.
    void setContentOffset(gfx::Point offset, bool animated = false);
    const gfx::EdgeInsets& contentInset() const { return m_contentInset; }
    void setContentInset(const gfx::EdgeInsets& inset);
    const gfx::EdgeInsets& scrollIndicatorInsets() const { return m_indicatorInsets; }
    void setScrollIndicatorInsets(const gfx::EdgeInsets& insets);
    // The offsets of the content's start and end with the insets.
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;
    // Makes the rectangle (content coordinates) visible with the least movement.
    void scrollRectToVisible(const gfx::Rect& rect, bool animated);

    // -- behaviour
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool paging) { m_pagingEnabled = paging; }
    // Per millisecond (ScrollPhysics: normal or fast).
    double decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(double rate);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }

    // -- zoom (the delegate names the view that zooms)
    double minimumZoomScale() const { return m_minimumZoom; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return m_maximumZoom; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return m_zoomScale; }
    // Within the limits; the centre of the visible part stays where it is.
    void setZoomScale(double scale, bool animated = false);
    // Zooms keeping the content under `point` (own coordinates) in place, as a pinch does.
    void zoomAbout(gfx::Point point, double scale);
    // Zooms by whole steps of a wheel notch (negative: out) about the middle of what is shown, as
    // the zoom keys do.
    void zoomBySteps(int steps);

    // -- state
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_motion == Motion::Glide; }
    // A finger (or the wheel) is on the content, whether or not it has moved it yet.
    bool isTracking() const { return m_tracking; }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return m_pan; }
    // Neither moving nor showing an indicator (none shows along a way its content cannot scroll):
    // what it draws then follows from its state alone, not from the clock.
    bool isStill() const;
    // Brought to rest at once where it shows, within its edges and without indicators (the
    // content goes under something that covers it): still from here on. A drag keeps going.
    void comeToRest();

    void scrollWheel(const ScrollEvent& event) override;
    void drawAfterSubviews(gfx::Context& context, const gfx::Rect& rect) override;
    // Only the indicators, over the subviews: nothing of its own is kept, so scrolling (a new
    // bounds origin at every step) draws nothing anew.
    bool drawsOwnContent() const override { return false; }

    // How long a wheel must rest before its short drag is let go.
    static constexpr double kWheelRelease = 0.08;
    // Ctrl+wheel zooms by this factor for each notch of wheel travel.
    static constexpr double kZoomStep = 1.1;
    static constexpr double kWheelNotch = 40;
    static constexpr double kAnimationDuration = 0.3;

protected:
    explicit ScrollView(const gfx::Rect& frame = {});
    // Every change of the content offset ends here.
    virtual void contentOffsetDidChange() {}

private:
    class Pan;
    enum class Motion { None, Glide, Animation, Zoom };
    void handlePan(PanGestureRecognizer& pan);
    bool panMayBegin(gfx::Point movement) const;
    void fingerDown();
    void fingerUp();
    // Glides back within the edges from past them.
    void springBack();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    // Moves the content; the indicators show for a while when it is scrolled, not when it is placed.
    void applyOffset(gfx::Point offset, bool showingIndicators = true);
    void beginDrag();
    void dragTo(gfx::Point unbanded);
    void release(gfx::Point velocityPerMs);
    // The nearest paging scroll view around this one, which takes a drag past this one's edge.
    std::shared_ptr<ScrollView> outerPager() const;
    // The pager's side of a handed drag: `excess` points past the inner view's edge.
    void dragHandedOn(gfx::Point excess);
    void stopMotion();
    void startGlide(gfx::Point target, double rate);
    void scheduleFrame();
    void stepMotion();
    void setTrackingMode(bool tracking);
    void applyZoom(double scale, gfx::Point focus);
    void showIndicators();
    gfx::Point clampedOffset(gfx::Point offset) const;

    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    gfx::Size m_contentSize;
    gfx::EdgeInsets m_contentInset;
    gfx::EdgeInsets m_indicatorInsets;
    bool m_scrollEnabled{true};
    bool m_bounces{true};
    bool m_alwaysBounceVertical{false};
    bool m_alwaysBounceHorizontal{false};
    bool m_pagingEnabled{false};
    double m_decelerationRate{0.998};
    bool m_showsHorizontalIndicator{true};
    bool m_showsVerticalIndicator{true};
    double m_minimumZoom{1};
    double m_maximumZoom{1};
    double m_zoomScale{1};

    bool m_dragging{false};
    bool m_tracking{false};
    bool m_inTrackingMode{false};
    gfx::Point m_dragStartOffset;
    gfx::Point m_dragStartPage;
    // The pager this view's drag went on to, while it does.
    std::weak_ptr<ScrollView> m_handedTo;
    bool m_handedDragging{false};

    Motion m_motion{Motion::None};
    gfx::Point m_motionFrom;
    gfx::Point m_motionTo;
    // Where a glide would end without the edges: past an edge it overshoots and springs back.
    gfx::Point m_motionNatural;
    double m_motionStart{0};
    double m_motionRate{0.998};
    double m_zoomFrom{1};
    double m_zoomTo{1};
    bool m_frameScheduled{false};
    std::uint64_t m_frameGeneration{0};

    // The wheel's short drag.
    bool m_wheelDragging{false};
    gfx::Point m_wheelOffset; // where the drag would be without the rubber band
    double m_wheelStart{0};
    gfx::Point m_wheelTravel;
    std::uint64_t m_wheelGeneration{0};

    double m_indicatorsUntil{0};
};

} // namespace ui
