/*
 * Moves a view's content by shifting the origin of its bounds, driven by a pan, the wheel,
 * animated calls or zooming. A drag runs beginDrag, then dragTo for each movement, then release,
 * which picks a resting point and starts a glide. Glides, offset animations and zooms share one
 * set of motion fields and advance through scheduleFrame and stepMotion, so starting one replaces
 * another. Offset changes made here pass through applyOffset, which tells the delegate; since the
 * delegate may call back in, state is set before such calls or checked again after them.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace physics = scrollphysics;

namespace {

// Scroll views dragged at once (nested ones): the loop tracks while any is.
int g_trackingCount = 0;

constexpr double kIndicatorThickness = 2.5;
constexpr double kIndicatorInset = 2.5;
// In seconds, counted from the latest scroll step that shows the indicators; isStill() can stay
// false for that long after motion ends.
constexpr double kIndicatorLinger = 0.5;
// The wheel's drag gives this share of its speed to the glide, so a notch glides a little.
constexpr double kWheelMomentum = 0.5;

} // namespace

// The scroll view's own pan: it knows when a finger lands (a glide stops) and lifts, and begins
// only along an axis the scroll view can move.
class ScrollView::Pan : public PanGestureRecognizer {
public:
    std::weak_ptr<ScrollView> scroll;

protected:
    using PanGestureRecognizer::PanGestureRecognizer;
    void touchBegan(const Touch& touch) override {
        PanGestureRecognizer::touchBegan(touch);
        if (auto s = scroll.lock())
            s->fingerDown();
    }
    void touchEnded(const Touch& touch) override {
        PanGestureRecognizer::touchEnded(touch);
        if (auto s = scroll.lock())
            s->fingerUp();
    }
    void touchCancelled(const Touch& touch) override {
        PanGestureRecognizer::touchCancelled(touch);
        if (auto s = scroll.lock())
            s->fingerUp();
    }
    bool movementBegins(gfx::Point delta) const override {
        auto s = scroll.lock();
        if (!PanGestureRecognizer::movementBegins(delta) || !s)
            return false;
        // The finger's movement is in the window's coordinates; the axis is judged in the scroll
        // view's own, which a turned interface (the phone on its side) turns against the window's.
        const gfx::Point origin = s->convertPointFromView({0, 0}, nullptr);
        // Both ends of the movement are converted and then subtracted, so the view's position and
        // scroll offset cancel out and only the direction and length of the movement remain.
        const gfx::Point tip = s->convertPointFromView(delta, nullptr);
        return s->panMayBegin({tip.x - origin.x, tip.y - origin.y});
    }
};

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

ScrollView::~ScrollView() {
    // Gives back this view's share of g_trackingCount. A view destroyed in mid-drag or mid-glide
    // would otherwise leave the main loop tracking for good.
    setTrackingMode(false);
}

void ScrollView::init() {
    View::init();
    auto pan = make<Pan>();
    // shared_from_this() needs an owning shared_ptr, which does not exist yet in the constructor,
    // hence this separate init(). The pan holds the view weakly because the view holds the pan; a
    // strong pointer would keep both alive.
    pan->scroll = std::static_pointer_cast<ScrollView>(shared_from_this());
    std::weak_ptr<ScrollView> weak = pan->scroll;
    pan->addAction([weak](GestureRecognizer& r) {
        if (auto self = weak.lock())
            self->handlePan(static_cast<PanGestureRecognizer&>(r));
    });
    m_pan = pan;
    addGestureRecognizer(m_pan);
}

// -- geometry

void ScrollView::setContentSize(gfx::Size size) {
    if (size == m_contentSize)
        return;
    // The offset is not clamped here. Content that shrinks can leave it past the new edge until
    // something such as comeToRest() or a release brings it back.
    m_contentSize = size;
    setNeedsDisplay();
}

gfx::Point ScrollView::minimumContentOffset() const {
    // A top inset of 20 makes the smallest offset -20, which leaves 20 points free above the
    // content.
    return {-m_contentInset.left, -m_contentInset.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Size size = bounds().size;
    // Content 1000 high with a bottom inset of 30 in a view 600 high gives 430. Content shorter
    // than the view would give less than the minimum; raising it to the minimum keeps the range
    // valid for std::clamp and marks the axis as having nothing to scroll.
    return {std::max(minimum.x, m_contentSize.width + m_contentInset.right - size.width),
            std::max(minimum.y, m_contentSize.height + m_contentInset.bottom - size.height)};
}

gfx::Point ScrollView::clampedOffset(gfx::Point offset) const {
    const gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
    if (inset == m_contentInset)
        return;
    m_contentInset = inset;
    setNeedsDisplay();
}

void ScrollView::setScrollIndicatorInsets(const gfx::EdgeInsets& insets) {
    if (insets == m_indicatorInsets)
        return;
    m_indicatorInsets = insets;
    setNeedsDisplay();
}

void ScrollView::setScrollEnabled(bool enabled) {
    if (enabled == m_scrollEnabled)
        return;
    m_scrollEnabled = enabled;
    // The pan is created in init(), so a change of this setting must come after it.
    m_pan->setEnabled(enabled);
}

void ScrollView::setDecelerationRate(double rate) {
    // The rate must stay below 1: glideDistance divides by 1 - rate, and the glide's timing
    // divides by the rate's logarithm, which is 0 at 1.
    m_decelerationRate = std::clamp(rate, 0.5, 0.9999);
}

void ScrollView::applyOffset(gfx::Point offset, bool showingIndicators) {
    // An unchanged offset causes no redraw, no indicators and no delegate call. The offset is
    // taken as given, so callers that must stay within the edges clamp it first; dragTo and an
    // overshooting glide rely on being able to go past them.
    if (offset == contentOffset())
        return;
    setBounds(gfx::Rect(offset, bounds().size));
    if (showingIndicators)
        showIndicators();
    contentOffsetDidChange();
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    // Stops a running glide or animation even when the new offset equals the present one;
    // otherwise its next frame would move the content away again.
    stopMotion();
    if (!animated) {
        // Placed, not scrolled: as on the phone, no indicator shows.
        applyOffset(offset, false);
        return;
    }
    // With nowhere to go no animation starts, so scrollViewDidEndScrollingAnimation is not called
    // for this request.
    if (offset == contentOffset())
        return;
    m_motion = Motion::Animation;
    m_motionFrom = contentOffset();
    m_motionTo = offset;
    m_motionStart = core::RunLoop::main().now();
    scheduleFrame();
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
    const gfx::Rect visible = bounds();
    gfx::Point offset = contentOffset();
    // The far edge is handled before the near one, so a rect larger than the view shows its start.
    // With 0 to 100 visible and a rect from 50 to 200, the offset first becomes 100 and is then
    // pulled back to 50.
    if (rect.maxX() > visible.maxX())
        offset.x += rect.maxX() - visible.maxX();
    if (rect.x() < offset.x)
        offset.x = rect.x();
    if (rect.maxY() > visible.maxY())
        offset.y += rect.maxY() - visible.maxY();
    if (rect.y() < offset.y)
        offset.y = rect.y();
    setContentOffset(clampedOffset(offset), animated);
}

// -- dragging

bool ScrollView::canScrollHorizontally() const {
    // Equal limits mean that the content fits along this axis; it can then be dragged only if it
    // is set to bounce regardless.
    return m_scrollEnabled &&
           (maximumContentOffset().x > minimumContentOffset().x || m_alwaysBounceHorizontal);
}

bool ScrollView::canScrollVertically() const {
    return m_scrollEnabled && (maximumContentOffset().y > minimumContentOffset().y || m_alwaysBounceVertical);
}

bool ScrollView::panMayBegin(gfx::Point movement) const {
    // A drag along an axis this view cannot move is left to an outer scroll view.
    return std::abs(movement.x) > std::abs(movement.y) ? canScrollHorizontally() : canScrollVertically();
}

void ScrollView::setTrackingMode(bool tracking) {
    // Each view counts at most once, however often it is told the same mode. The shared count lets
    // an inner view finish without ending the tracking that an outer one still needs.
    if (tracking == m_inTrackingMode)
        return;
    m_inTrackingMode = tracking;
    g_trackingCount += tracking ? 1 : -1;
    core::RunLoop::main().setTracking(g_trackingCount > 0);
}

void ScrollView::fingerDown() {
    m_tracking = true;
    // A finger on a gliding scroll view stops it where it is.
    if (m_motion == Motion::Glide)
        stopMotion();
}

void ScrollView::fingerUp() {
    m_tracking = false;
    // A finger that stopped a glide past an edge and lifts without a drag (a tap) would leave the
    // content out there; it springs back as a release at rest does.
    if (!m_dragging && m_motion == Motion::None)
        springBack();
}

void ScrollView::springBack() {
    const gfx::Point target = clampedOffset(contentOffset());
    if (target == contentOffset())
        return;
    // Announced here because stepMotion() reports the end of a glide with
    // scrollViewDidEndDecelerating, whether or not a drag led to it.
    if (auto d = delegate())
        d->scrollViewWillBeginDecelerating(*this);
    startGlide(target, m_decelerationRate);
}

void ScrollView::beginDrag() {
    // Runs while m_dragging is still false, so a glide being stopped also ends its tracking;
    // setTrackingMode(true) below then takes it up for the drag.
    stopMotion();
    // A block animation moving the content (a pager's page animation) stops where it shows: the
    // finger takes hold of what it touched, not of where the animation was going.
    if (Animator::main().isAnimating(*this, AnimatedProperty::Bounds))
        applyOffset(presentationBounds().origin);
    m_dragging = true;
    // Read only after the motion has stopped and the shown position has been applied. Drag
    // translations are measured from this offset, and release() derives the starting page from it.
    m_dragStartOffset = contentOffset();
    setTrackingMode(true);
    // The edit menu over a field this view carries would point where the field no longer is.
    if (Window* w = window(); w && w->editMenu().isVisible())
        if (const auto first = std::dynamic_pointer_cast<View>(w->firstResponder());
            first && first->isDescendantOf(*this))
            w->editMenu().hide();
    if (auto d = delegate())
        d->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragTo(gfx::Point unbanded) {
    // The argument is where the content would be if it followed the finger exactly. The rubber
    // band is worked out afresh from that raw position each time; feeding back the drawn offset
    // would apply the resistance twice. An axis that cannot scroll keeps its present offset.
    const gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const gfx::Size size = bounds().size;
    gfx::Point offset = contentOffset();
    if (canScrollHorizontally())
        offset.x = m_bounces ? physics::rubberBand(unbanded.x, lo.x, hi.x, size.width)
                             : std::clamp(unbanded.x, lo.x, hi.x);
    if (canScrollVertically())
        offset.y = m_bounces ? physics::rubberBand(unbanded.y, lo.y, hi.y, size.height)
                             : std::clamp(unbanded.y, lo.y, hi.y);
    applyOffset(offset);
}

std::shared_ptr<ScrollView> ScrollView::outerPager() const {
    // Finds the nearest ancestor that pages; scroll views in between that do not page are passed
    // over.
    for (auto v = superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v.get()); scroll && scroll->isPagingEnabled())
            return std::static_pointer_cast<ScrollView>(v);
    return nullptr;
}

void ScrollView::dragHandedOn(gfx::Point excess) {
    // The first call starts a drag on the pager and fixes its start offset. The excess is the
    // whole distance past the inner edge, not the step since the last call, so it is added to that
    // start offset and an excess of zero puts the pager back there.
    if (!m_handedDragging) {
        m_handedDragging = true;
        beginDrag();
    }
    dragTo({m_dragStartOffset.x + excess.x, m_dragStartOffset.y + excess.y});
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    // Delegate calls made while handling the pan may release the last outside reference, so the
    // view holds itself until this returns.
    auto keep = shared_from_this();
    switch (pan.state()) {
    case GestureRecognizer::State::Began:
        beginDrag();
        // Forgets any pager left from an earlier drag before the first movement is worked out
        // below.
        m_handedTo.reset();
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        const gfx::Point t = pan.translationInView(this);
        // The content follows the finger, so the offset moves the opposite way: from 100, a finger
        // 30 points to the left gives 130.
        gfx::Point unbanded{m_dragStartOffset.x - t.x, m_dragStartOffset.y - t.y};
        if (const auto pager = outerPager()) {
            // Along an axis both can move, what goes past this view's edge moves the pager; once
            // handed on, the drag stays with the pager (back to its start) until the finger lifts.
            const gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
            gfx::Point excess;
            if (canScrollHorizontally() && pager->canScrollHorizontally())
                excess.x = unbanded.x - std::clamp(unbanded.x, lo.x, hi.x);
            if (canScrollVertically() && pager->canScrollVertically())
                excess.y = unbanded.y - std::clamp(unbanded.y, lo.y, hi.y);
            // With a right edge at 300 and an unbanded x of 340, this view stays at 300 and the
            // pager moves by 40. If the finger returns to 290 the excess is 0, but the pager is
            // still called, so that it goes back to its start.
            if (excess != gfx::Point{} || !m_handedTo.expired()) {
                m_handedTo = pager;
                unbanded = {unbanded.x - excess.x, unbanded.y - excess.y};
                pager->dragHandedOn(excess);
            }
        }
        dragTo(unbanded);
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        const bool ended = pan.state() == GestureRecognizer::State::Ended;
        // A cancelled pan is released with no speed, so the content still settles within the edges
        // or on a page instead of staying where the drag broke off.
        const gfx::Point v = ended ? pan.velocityInView(this) : gfx::Point{};
        if (const auto pager = m_handedTo.lock()) {
            m_handedTo.reset();
            // The pager pages with the finger's speed; this view stays at its edge.
            pager->m_handedDragging = false;
            // The speed is measured again in the pager's own coordinates. Dividing by 1000 turns
            // points per second into the points per millisecond the physics uses, and the sign
            // flips as it does for the translation: 600 becomes -0.6.
            const gfx::Point pagerV = ended ? pan.velocityInView(pager.get()) : gfx::Point{};
            pager->release({pager->canScrollHorizontally() ? -pagerV.x / 1000 : 0,
                            pager->canScrollVertically() ? -pagerV.y / 1000 : 0});
            // This view's own drag must end too, or its dragging state and its share of the
            // tracking count would remain.
            release({0, 0});
            break;
        }
        release({canScrollHorizontally() ? -v.x / 1000 : 0, canScrollVertically() ? -v.y / 1000 : 0});
        break;
    }
    default:
        break;
    }
}

void ScrollView::release(gfx::Point velocity) {
    const gfx::Point offset = contentOffset();
    const gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    gfx::Point target;
    double rate = m_decelerationRate;
    if (m_pagingEnabled) {
        const gfx::Size page = bounds().size;
        auto settle = [&](double at, double v, double start, double size, double low, double high) {
            // Without a page size there is nothing to divide by, so the axis stays where it is.
            if (size <= 0)
                return at;
            // The last offset plus one page is the whole extent: a limit of 800 with pages of 400
            // gives 3. The small subtraction keeps a rounding error from turning an exact 3 into
            // 4.
            const int count = static_cast<int>(std::ceil((high + size) / size - 1e-9));
            const int startPage = static_cast<int>(std::lround(start / size));
            const int p = physics::targetPage(at, v, size, startPage, std::max(1, count));
            // A last page that is only partly filled ends at the edge. With a limit of 500 and
            // pages of 400, page 2 would lie at 800 and is held at 500.
            return std::clamp(p * size, low, high);
        };
        target = {settle(offset.x, velocity.x, m_dragStartOffset.x, page.width, lo.x, hi.x),
                  settle(offset.y, velocity.y, m_dragStartOffset.y, page.height, lo.y, hi.y)};
        // Paging settles at the fast rate whatever m_decelerationRate says.
        rate = physics::kDecelerationFast;
    } else {
        target = {physics::restingOffset(offset.x, velocity.x, rate, lo.x, hi.x),
                  physics::restingOffset(offset.y, velocity.y, rate, lo.y, hi.y)};
    }
    if (auto d = delegate())
        d->scrollViewWillEndDragging(*this, velocity, target);
    m_dragging = false;
    // The delegate may have asked for any offset; a glide ends within the edges.
    target = clampedOffset(target);
    const bool glides = std::abs(target.x - offset.x) >= physics::kRestDistance ||
                        std::abs(target.y - offset.y) >= physics::kRestDistance;
    if (auto d = delegate())
        d->scrollViewDidEndDragging(*this, glides);
    // Less than half a point remains on both axes, so the content is placed at once. No
    // deceleration is announced, and tracking ends here because no glide will end it later.
    if (!glides) {
        setTrackingMode(false);
        applyOffset(target);
        return;
    }
    if (auto d = delegate())
        d->scrollViewWillBeginDecelerating(*this);
    startGlide(target, rate);
    // A fling into an edge it would have passed goes past it and springs back, as on the phone
    // (not when paging, nor when the delegate chose another end).
    if (!m_pagingEnabled && m_bounces) {
        // From 700 with an edge at 800, a velocity of 1 at rate 0.998 would travel 499 points, to
        // 1199. The target stays 800 while 1199 becomes the natural end, which makes stepMotion()
        // use the overshoot. This has to follow startGlide(), which resets the natural end to the
        // target.
        const gfx::Point natural{offset.x + physics::glideDistance(velocity.x, rate),
                                 offset.y + physics::glideDistance(velocity.y, rate)};
        auto beyond = [](double end, double edge, double at, double lowEdge, double highEdge) {
            // A release that is already past the edge does not count: it only has to come back,
            // without another overshoot.
            return (edge == lowEdge && end < lowEdge && at >= lowEdge) ||
                   (edge == highEdge && end > highEdge && at <= highEdge);
        };
        if (canScrollHorizontally() && target.x != offset.x &&
            beyond(natural.x, target.x, offset.x, lo.x, hi.x))
            m_motionNatural.x = natural.x;
        if (canScrollVertically() && target.y != offset.y &&
            beyond(natural.y, target.y, offset.y, lo.y, hi.y))
            m_motionNatural.y = natural.y;
    }
}

// -- motion

void ScrollView::stopMotion() {
    // A glide stopped ends the tracking it kept (a drag that stops it takes tracking up again).
    if (m_motion == Motion::Glide && !m_dragging)
        setTrackingMode(false);
    m_motion = Motion::None;
    // A frame already posted still fires, but finds a different generation and does nothing.
    // Clearing m_frameScheduled as well lets a new motion post its own frame straight away.
    ++m_frameGeneration;
    m_frameScheduled = false;
}

void ScrollView::startGlide(gfx::Point target, double rate) {
    m_motion = Motion::Glide;
    m_motionFrom = contentOffset();
    m_motionTo = target;
    // Equal ends mean a plain glide; release() changes this afterwards for an axis that is to
    // overshoot.
    m_motionNatural = target;
    m_motionRate = rate;
    m_motionStart = core::RunLoop::main().now();
    scheduleFrame();
}

void ScrollView::scheduleFrame() {
    // At most one live frame is pending, so a motion started from a delegate call inside
    // stepMotion() does not run at double pace.
    if (m_frameScheduled)
        return;
    m_frameScheduled = true;
    const std::uint64_t generation = m_frameGeneration;
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().postAfter(1.0 / 60.0, [weak, generation] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self || self->m_frameGeneration != generation)
            return;
        self->m_frameScheduled = false;
        self->stepMotion();
    });
}

void ScrollView::stepMotion() {
    // The callbacks below may drop the last outside reference to this view.
    auto keep = shared_from_this();
    // Positions come from the time since the start, not from adding up steps, so a late frame
    // lands where the motion should be by then instead of slowing it.
    const double elapsed = core::RunLoop::main().now() - m_motionStart;
    switch (m_motion) {
    case Motion::None:
        return;
    case Motion::Glide: {
        const double ms = elapsed * 1000;
        auto along = [&](double from, double to, double natural) {
            return natural != to ? physics::overshootOffset(from, natural, to, m_motionRate, ms)
                                 : physics::glideOffset(from, to, m_motionRate, ms);
        };
        const gfx::Point at{along(m_motionFrom.x, m_motionTo.x, m_motionNatural.x),
                            along(m_motionFrom.y, m_motionTo.y, m_motionNatural.y)};
        applyOffset(at);
        // applyOffset() has called the delegate, which may have stopped this glide or started
        // something else, so the kind of motion is checked again. Exact comparison works because
        // the physics functions return the target or edge itself once close enough.
        if (m_motion == Motion::Glide && at == m_motionTo) {
            // The motion is cleared before the delegate hears of the end, so a new one it starts
            // from that call is not wiped out.
            m_motion = Motion::None;
            setTrackingMode(false);
            if (auto d = delegate())
                d->scrollViewDidEndDecelerating(*this);
            return;
        }
        break;
    }
    case Motion::Animation:
    case Motion::Zoom: {
        const double p = curveProgress(AnimationCurve::EaseInOut, elapsed / kAnimationDuration);
        // Remembered because applying the offset or zoom calls the delegate, which may replace the
        // motion. The end is reported only if the same kind is still running.
        const Motion motion = m_motion;
        if (motion == Motion::Zoom) {
            // The focus is the middle of the visible area, measured from its top left corner, so
            // an animated zoom keeps the centre of the view in place.
            const gfx::Rect b = bounds();
            applyZoom(m_zoomFrom + (m_zoomTo - m_zoomFrom) * p, {b.midX() - b.x(), b.midY() - b.y()});
        } else {
            applyOffset({m_motionFrom.x + (m_motionTo.x - m_motionFrom.x) * p,
                         m_motionFrom.y + (m_motionTo.y - m_motionFrom.y) * p});
        }
        if (m_motion == motion && p >= 1) {
            m_motion = Motion::None;
            if (auto d = delegate())
                d->scrollViewDidEndScrollingAnimation(*this);
            return;
        }
        break;
    }
    }
    if (m_motion != Motion::None)
        scheduleFrame();
}

// -- zoom

void ScrollView::setMinimumZoomScale(double scale) {
    m_minimumZoom = std::max(0.01, scale);
    // Raising the minimum above the maximum lifts the maximum with it, since std::clamp needs
    // limits in order. The present scale is left alone until the next zoom call clamps it.
    m_maximumZoom = std::max(m_maximumZoom, m_minimumZoom);
}

void ScrollView::setMaximumZoomScale(double scale) {
    // A maximum below the minimum is raised to it; here the minimum wins.
    m_maximumZoom = std::max(m_minimumZoom, scale);
}

void ScrollView::setZoomScale(double scale, bool animated) {
    scale = std::clamp(scale, m_minimumZoom, m_maximumZoom);
    stopMotion();
    const gfx::Rect b = bounds();
    if (!animated) {
        // Applied even when the scale is unchanged, which brings the transform and content size in
        // line with the view the delegate now supplies.
        applyZoom(scale, {b.midX() - b.x(), b.midY() - b.y()});
        return;
    }
    if (scale == m_zoomScale)
        return;
    m_motion = Motion::Zoom;
    m_zoomFrom = m_zoomScale;
    m_zoomTo = scale;
    m_motionStart = core::RunLoop::main().now();
    scheduleFrame();
}

void ScrollView::zoomAbout(gfx::Point point, double scale) {
    stopMotion();
    const gfx::Point offset = contentOffset();
    // The point arrives in this view's coordinates, which include the scroll offset; applyZoom()
    // wants its distance from the visible top left corner.
    applyZoom(std::clamp(scale, m_minimumZoom, m_maximumZoom), {point.x - offset.x, point.y - offset.y});
}

void ScrollView::zoomBySteps(int steps) {
    const gfx::Rect b = bounds();
    // Negative steps divide by the step factor; the result is clamped to the zoom limits in
    // zoomAbout().
    zoomAbout(b.center(), m_zoomScale * std::pow(kZoomStep, steps));
}

void ScrollView::applyZoom(double scale, gfx::Point focus) {
    auto d = delegate();
    auto zooming = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    // Without a view to zoom nothing changes, not even m_zoomScale.
    if (!zooming || scale <= 0)
        return;
    const double old = m_zoomScale;
    m_zoomScale = scale;
    // The zooming view is scaled about its top left corner, which stays at the content's origin.
    // A zoom held at a limit leaves it where it stands: the delegate may have moved it (a picture
    // centred in its page), and hears of no zoom to put it back.
    const gfx::Size size = zooming->bounds().size;
    const gfx::AffineTransform transform = gfx::AffineTransform::scale(scale, scale);
    if (scale != old || zooming->transform() != transform) {
        zooming->setTransform(transform);
        const gfx::Point anchor = zooming->anchorPoint();
        zooming->setCenter({size.width * scale * anchor.x, size.height * scale * anchor.y});
    }
    // Must come before the offset is worked out, because clampedOffset() takes its limits from the
    // content size.
    setContentSize({size.width * scale, size.height * scale});
    // The content under the focus point stays under it.
    const gfx::Point offset = contentOffset();
    // From offset 100 with the focus at 50, going from scale 1 to 2 gives (100 + 50) * 2 - 50 =
    // 250. The content point that was at 150 is now at 300, again 50 points into the view.
    // Clamping may shift it near an edge.
    const double ratio = old > 0 ? scale / old : 1;
    applyOffset(
        clampedOffset({(offset.x + focus.x) * ratio - focus.x, (offset.y + focus.y) * ratio - focus.y}));
    if (old != scale)
        d->scrollViewDidZoom(*this);
}

// -- wheel

void ScrollView::scrollWheel(const ScrollEvent& event) {
    if (event.zoom) {
        auto d = delegate();
        if (d && d->viewForZoomingInScrollView(*this)) {
            const gfx::Point at = convertPointFromView(event.windowLocation, nullptr);
            // A dy of -kWheelNotch multiplies the scale by one kZoomStep, and parts of a notch by
            // a matching fraction of the step, so fine-grained wheels zoom smoothly.
            zoomAbout(at, m_zoomScale * std::pow(kZoomStep, -event.dy / kWheelNotch));
            return;
        }
        View::scrollWheel(event);
        return;
    }
    const bool horizontal = event.dx != 0 && canScrollHorizontally();
    const bool vertical = event.dy != 0 && canScrollVertically();
    if (!horizontal && !vertical) {
        View::scrollWheel(event); // an outer scroll view may take it
        return;
    }
    auto& loop = core::RunLoop::main();
    // The first event opens a drag and later ones extend it until the wheel rests, so the delegate
    // sees one drag for a run of notches.
    if (!m_wheelDragging) {
        beginDrag();
        m_wheelDragging = true;
        m_wheelOffset = contentOffset();
        m_wheelStart = loop.now();
        m_wheelTravel = {};
    }
    const gfx::Point delta{horizontal ? event.dx : 0, vertical ? event.dy : 0};
    // A running position without the rubber band, as dragTo() expects; starting from the drawn
    // offset each time would compound the resistance.
    m_wheelOffset = {m_wheelOffset.x + delta.x, m_wheelOffset.y + delta.y};
    m_wheelTravel = {m_wheelTravel.x + delta.x, m_wheelTravel.y + delta.y};
    dragTo(m_wheelOffset);
    // Let go once the wheel rests.
    const std::uint64_t generation = ++m_wheelGeneration;
    std::weak_ptr<View> weak = weak_from_this();
    // Each event posts its own timer and moves the generation on, so timers from earlier events do
    // nothing and the release follows the last one.
    loop.postAfter(kWheelRelease, [weak, generation] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self || self->m_wheelGeneration != generation || !self->m_wheelDragging)
            return;
        self->m_wheelDragging = false;
        // Average speed in points per millisecond: 120 points over 0.4 s give 0.3, halved to 0.15
        // by kWheelMomentum. The lower bound on the time keeps the divisor from becoming tiny. No
        // sign is flipped, as the travel is already in the offset's direction.
        const double elapsed =
            std::max(core::RunLoop::main().now() - self->m_wheelStart, kWheelRelease) * 1000;
        self->release({self->m_wheelTravel.x / elapsed * kWheelMomentum,
                       self->m_wheelTravel.y / elapsed * kWheelMomentum});
    });
}

// -- indicators

void ScrollView::showIndicators() {
    auto& loop = core::RunLoop::main();
    m_indicatorsUntil = loop.now() + kIndicatorLinger;
    std::weak_ptr<View> weak = weak_from_this();
    // Drawn once more after they lapse, without them; not again for an earlier step's call, nor
    // after they were taken away (comeToRest), which drew them away itself.
    loop.postAfter(kIndicatorLinger + 0.01, [weak] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        // Further scrolling pushes m_indicatorsUntil later, so this earlier callback fails the
        // time test and leaves the redraw to the newer one. Zero marks the lapse as handled.
        if (self && self->m_indicatorsUntil > 0 && core::RunLoop::main().now() >= self->m_indicatorsUntil) {
            self->m_indicatorsUntil = 0;
            self->setNeedsDisplay();
        }
    });
}

bool ScrollView::isStill() const {
    if (m_dragging || m_motion != Motion::None)
        return false;
    // Indicators show only along a way the content can scroll.
    const gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const bool hasIndicator =
        (m_showsVerticalIndicator && hi.y > lo.y) || (m_showsHorizontalIndicator && hi.x > lo.x);
    // The lingering time counts as not still, since the indicators remain visible and have yet to
    // be drawn away.
    return !hasIndicator || core::RunLoop::main().now() >= m_indicatorsUntil;
}

void ScrollView::comeToRest() {
    if (m_dragging)
        return;
    // Ends a glide or animation early, without the delegate's end calls that stepMotion() would
    // make. A drag is left alone above because release() will settle it.
    stopMotion();
    applyOffset(clampedOffset(contentOffset()), false);
    // Tested before the time is zeroed: a redraw is needed only if the indicators were still
    // showing.
    if (m_indicatorsUntil > core::RunLoop::main().now())
        setNeedsDisplay();
    m_indicatorsUntil = 0;
}

void ScrollView::drawAfterSubviews(gfx::Context& context, const gfx::Rect& rect) {
    if (isStill())
        return;
    const gfx::Color ink = gfx::Color::black(0.35);
    // The rect is used as the whole visible bounds: its origin serves as the scroll offset and its
    // size as the visible extent. A smaller dirty area would give bars of the wrong length and
    // place.
    const gfx::Rect area = rect.inset(m_indicatorInsets);
    const gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    auto bar = [](double visible, double content, double offset, double low, double high, double length) {
        // Length in proportion to what is visible, shortened while the rubber band pulls.
        const double overshoot = offset < low ? low - offset : offset > high ? offset - high : 0;
        // With 600 of 1200 points visible and a track of 595 the bar is 297.5 long; pulled 40
        // points past an edge it shrinks to 257.5. It never gets shorter than 7.
        const double size = std::max(7.0, length * visible / std::max(content, visible) - overshoot);
        const double progress = high > low ? std::clamp((offset - low) / (high - low), 0.0, 1.0) : 0;
        // Progress is spread over the track left free by the bar, so the bar touches the track's
        // end exactly at the last offset.
        return std::pair{(length - size) * progress, size};
    };
    if (m_showsVerticalIndicator && hi.y > lo.y) {
        const double length = area.height() - 2 * kIndicatorInset;
        const auto [at, size] =
            bar(rect.height(), m_contentSize.height + m_contentInset.top + m_contentInset.bottom, rect.y(),
                lo.y, hi.y, length);
        context.fillRoundedRect(gfx::Rect(area.maxX() - kIndicatorInset - kIndicatorThickness,
                                          area.y() + kIndicatorInset + at, kIndicatorThickness, size),
                                kIndicatorThickness / 2, ink);
    }
    if (m_showsHorizontalIndicator && hi.x > lo.x) {
        const double length = area.width() - 2 * kIndicatorInset;
        const auto [at, size] =
            bar(rect.width(), m_contentSize.width + m_contentInset.left + m_contentInset.right, rect.x(),
                lo.x, hi.x, length);
        context.fillRoundedRect(gfx::Rect(area.x() + kIndicatorInset + at,
                                          area.maxY() - kIndicatorInset - kIndicatorThickness, size,
                                          kIndicatorThickness),
                                kIndicatorThickness / 2, ink);
    }
}

} // namespace ui
