/*
 * Holds the tree of views together with their geometry, look, layout and touch routing. Setters of
 * animatable values report the old and new value to the Animator before storing, then ask the
 * window for a redraw; the stored value is the final one at once, while the presentation accessors
 * read the value in flight. Insertions and removals go through insertAt and detach, which keep the
 * order of the hooks. Layout requests climb to the root as flags, and layoutIfNeeded follows those
 * flags back down.
 */
#include "platform/ui/View.h"

#include "platform/ui/Animator.h"
#include "platform/ui/ContentCache.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <typeinfo>

namespace ui {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// No view means window coordinates, the same meaning a null view has in the conversions below.
gfx::Point Touch::locationIn(const View* view) const {
    return view ? view->convertPointFromView(windowLocation, nullptr) : windowLocation;
}

gfx::Point Touch::previousLocationIn(const View* view) const {
    return view ? view->convertPointFromView(previousWindowLocation, nullptr) : previousWindowLocation;
}

// The members are set directly, so no size hook or animation runs during construction. A frame of
// (10, 20, 100, 50) gives bounds (0, 0, 100, 50) and centre (60, 45); a null frame gives an empty
// view at the origin.
View::View(const Rect& frame) {
    const Rect f = frame.isNull() ? Rect() : frame.standardized();
    m_bounds = Rect({0, 0}, f.size);
    m_center = {f.x() + f.width() / 2, f.y() + f.height() / 2};
}

View::~View() = default;

// -- animation

void View::animate(double duration, const std::function<void()>& animations, AnimationCompletion completion) {
    animate(duration, 0, 0, animations, std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                   AnimationCompletion completion) {
    AnimationTiming timing;
    timing.duration = duration;
    timing.delay = delay;
    timing.options = options;
    timing.curve = curveFromOptions(options);
    Animator::main().animate(timing, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    Animator::main().performWithoutAnimation(changes);
}

// Call it before storing the new value. A view with presentation values reports even outside an
// animation, because those values would otherwise go on hiding the new one from the presentation
// accessors.
void View::willAnimate(AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to) {
    // The common case, a plain change of a view that nothing moves, costs one check.
    if (!m_presentation && !Animator::main().currentTiming())
        return;
    Animator::main().propertyWillChange(*this, property, from, to);
}

// Each property falls back by itself: a view whose centre alone is moving still answers its stored
// bounds, transform, alpha and colour.
Point View::presentationCenter() const {
    return m_presentation && m_presentation->center ? *m_presentation->center : m_center;
}

Rect View::presentationBounds() const {
    return m_presentation && m_presentation->bounds ? *m_presentation->bounds : m_bounds;
}

AffineTransform View::presentationTransform() const {
    return m_presentation && m_presentation->transform ? *m_presentation->transform : m_transform;
}

double View::presentationAlpha() const {
    return m_presentation && m_presentation->alpha ? *m_presentation->alpha : m_alpha;
}

gfx::Color View::presentationBackgroundColor() const {
    return m_presentation && m_presentation->backgroundColor ? *m_presentation->backgroundColor
                                                             : m_backgroundColor;
}

// The anchor point comes from the stored state, as it is not among the animated properties.
AffineTransform View::presentationTransformToSuperview() const {
    if (!m_presentation)
        return transformToSuperview();
    return placement(presentationCenter(), presentationBounds(), presentationTransform(), m_anchorPoint);
}

Rect View::presentationFrame() const {
    const Rect b = presentationBounds();
    return presentationTransformToSuperview().apply(Rect({b.x(), b.y()}, b.size));
}

// -- geometry

Rect View::frame() const {
    // Without a transform the bounds' origin cancels out, so the matrix can be skipped: centre
    // (60, 45), size 100 by 50 and anchor (0.5, 0.5) give (10, 20, 100, 50). Otherwise the answer
    // is the box around the transformed bounds.
    if (m_transform.isIdentity())
        return Rect(m_center.x - m_bounds.width() * m_anchorPoint.x,
                    m_center.y - m_bounds.height() * m_anchorPoint.y, m_bounds.width(), m_bounds.height());
    return transformToSuperview().apply(Rect({m_bounds.x(), m_bounds.y()}, m_bounds.size));
}

// Works through setCenter and setBounds, so both parts can animate and a new size reaches the
// subviews. A null rectangle changes nothing.
void View::setFrame(const Rect& frame) {
    if (frame.isNull())
        return;
    const Rect f = frame.standardized();
    // With a transform the frame is only a bounding box: the size becomes the bounds' size.
    setCenter({f.x() + f.width() * m_anchorPoint.x, f.y() + f.height() * m_anchorPoint.y});
    // The bounds' origin is kept, so a view whose content is scrolled stays scrolled.
    setBounds(Rect(m_bounds.origin, f.size));
    invalidate();
}

void View::setBounds(const Rect& bounds) {
    if (bounds.isNull() || bounds.standardized() == m_bounds)
        return;
    // The old size is needed after the change, to work out how far each subview's margins stretch.
    const Rect old = m_bounds;
    willAnimate(AnimatedProperty::Bounds, old, bounds.standardized());
    m_bounds = bounds.standardized();
    // A change of origin alone moves the content without any resizing, layout or size hook.
    if (old.size != m_bounds.size) {
        resizeSubviews(old.size);
        setNeedsLayout();
        if (m_contentMode == ContentMode::Redraw)
            setNeedsDisplay();
        // Told last, so an override finds the new bounds and the subviews already autoresized.
        boundsSizeDidChange();
    }
    invalidate();
}

void View::setCenter(Point center) {
    if (center == m_center)
        return;
    willAnimate(AnimatedProperty::Center, m_center, center);
    m_center = center;
    invalidate();
}

void View::setTransform(const AffineTransform& transform) {
    // Reset ahead of the equality check, so a plain transform drops an earlier depth scale even
    // when the matrix stays the same.
    m_scaleZ = 1;
    if (transform == m_transform)
        return;
    willAnimate(AnimatedProperty::Transform, m_transform, transform);
    m_transform = transform;
    invalidate();
}

void View::setScale3D(double sx, double sy, double sz) {
    setTransform(AffineTransform::scale(sx, sy));
    // Has to follow setTransform, which puts the depth back to 1.
    m_scaleZ = sz;
}

void View::setAnchorPoint(Point anchor) {
    if (anchor == m_anchorPoint)
        return;
    // The centre stays, so the frame moves: a view 100 wide centred at x 50 starts at 0 with
    // anchor x 0.5, and at 50 with anchor x 0.
    m_anchorPoint = anchor;
    invalidate();
}

// Brings the anchor to the origin, applies the transform there, then moves it to the centre, so
// scaling and turning happen around the anchor. With bounds (0, 0, 100, 50), the middle as anchor,
// a scale of 2 and centre (60, 45), the corner (0, 0) goes to (-50, -25), (-100, -50) and ends at
// (-40, -5).
AffineTransform View::placement(Point center, const Rect& bounds, const AffineTransform& transform,
                                Point anchor) {
    return AffineTransform::translation(-(bounds.x() + bounds.width() * anchor.x),
                                        -(bounds.y() + bounds.height() * anchor.y))
        .concatenated(transform)
        .concatenated(AffineTransform::translation(center.x, center.y));
}

AffineTransform View::transformToSuperview() const {
    return placement(m_center, m_bounds, m_transform, m_anchorPoint);
}

// Joins the steps from this view up to the root, leaving out the root's own placement. For a view
// without a superview the result is the identity.
AffineTransform View::transformToRoot() const {
    AffineTransform t;
    for (const View* v = this; v; v = v->m_superview.lock().get()) {
        if (v->m_superview.expired())
            break; // the root's coordinates are the window's
        t = t.concatenated(v->transformToSuperview());
    }
    return t;
}

// Goes by way of the root, so both views have to be in the same tree for the result to mean
// anything. No view asks for root coordinates.
Point View::convertPointToView(Point point, const View* view) const {
    const Point inRoot = transformToRoot().apply(point);
    return view ? view->transformToRoot().inverted().apply(inRoot) : inRoot;
}

Point View::convertPointFromView(Point point, const View* view) const {
    const Point inRoot = view ? view->transformToRoot().apply(point) : point;
    return transformToRoot().inverted().apply(inRoot);
}

// The matrices are joined before the rectangle is touched: applying them in turn would box a
// rotated rectangle twice and make it larger.
Rect View::convertRectToView(const Rect& rect, const View* view) const {
    AffineTransform t = transformToRoot();
    if (view)
        t = t.concatenated(view->transformToRoot().inverted());
    return t.apply(rect);
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    AffineTransform t = view ? view->transformToRoot() : AffineTransform();
    t = t.concatenated(transformToRoot().inverted());
    return t.apply(rect);
}

// -- tree

std::size_t View::indexOf(const View& view) const {
    for (std::size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == &view)
            return i;
    // One past the end means the view is not a child; callers test for it before using the index.
    return m_subviews.size();
}

// Runs twice for a move: with `did` false while the old links still stand, then with `did` true
// once they have changed. Each view is told before its children.
void View::notifyWindowChange(Window* newWindow, bool did) {
    // The first responder gives up focus as it leaves its window, whether it likes it or not.
    if (!did)
        if (Window* oldWindow = window(); oldWindow && oldWindow != newWindow && isFirstResponder())
            oldWindow->resignFirstResponder(true);
    if (did) {
        // Out of a window nothing is drawn: let the pixels go; in a new one, the inherited look
        // may differ.
        m_drawnContent.reset();
        m_needsDisplay = true;
        didMoveToWindow();
    } else {
        willMoveToWindow(newWindow);
    }
    // Copied because a hook may add or remove subviews during the walk.
    const auto children = m_subviews;
    for (const auto& child : children)
        child->notifyWindowChange(newWindow, did);
}

// With `notify` false it only cuts the links: insertAt sends the hooks itself, so that a move
// between parents tells of one move and not of a removal too.
void View::detach(bool notify) {
    auto parent = m_superview.lock();
    if (!parent)
        return;
    // Looked up while the view is still linked; once the superview is reset the window can no
    // longer be found from here.
    Window* oldWindow = window();
    if (notify) {
        willMoveToSuperview(nullptr);
        if (oldWindow)
            notifyWindowChange(nullptr, false);
    }
    parent->invalidate();
    // Looked up after the hooks, which may have reordered or emptied the list; hence the check
    // before erasing.
    const std::size_t index = parent->indexOf(*this);
    auto keep = shared_from_this(); // erasing may drop the last owner
    if (index < parent->m_subviews.size())
        parent->m_subviews.erase(parent->m_subviews.begin() + static_cast<std::ptrdiff_t>(index));
    m_superview.reset();
    parent->setNeedsLayout();
    if (notify) {
        didMoveToSuperview();
        if (oldWindow)
            notifyWindowChange(nullptr, true);
    }
}

// The order of hooks for a new parent is: will move to superview, will move to window, the
// relinking, did move to superview, did move to window. The window hooks run only when the window
// really changes.
void View::insertAt(std::shared_ptr<View> view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOf(*view))
        return; // a view cannot hold itself or its ancestors
    if (view->m_superview.lock().get() == this) {
        // Moving within this view: no superview hooks.
        const std::size_t at = indexOf(*view);
        m_subviews.erase(m_subviews.begin() + static_cast<std::ptrdiff_t>(at));
        // Taking the view out shifts the later ones down. Moving A to index 2 in A, B, C leaves B,
        // C, so the index becomes 1 and A still lands before C.
        if (index > at)
            --index;
        m_subviews.insert(
            m_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())), view);
        subviewOrderDidChange();
        invalidate();
        return;
    }
    // Both windows are read before any link changes, as they decide whether the window hooks run
    // at all.
    Window* newWindow = window();
    Window* oldWindow = view->window();
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow)
        view->notifyWindowChange(newWindow, false);
    view->detach(false);
    view->m_superview = weak_from_this();
    // The index is cut to the list's length as it is now, after the hooks and the detaching, which
    // may have shortened it.
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())),
                      view);
    subviewOrderDidChange();
    view->didMoveToSuperview();
    if (oldWindow != newWindow)
        view->notifyWindowChange(newWindow, true);
    // Layout marks made while the view stood apart stopped at its own root; marking again carries
    // them through the new ancestors to the window.
    view->setNeedsLayout();
    view->markSubtreeNeedsLayout();
    setNeedsLayout();
    invalidate();
}

void View::addSubview(std::shared_ptr<View> view) {
    insertAt(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    insertAt(std::move(view), index);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View& sibling) {
    const std::size_t at = indexOf(sibling);
    // A sibling that is not a child here puts the view in front of all the others.
    insertAt(std::move(view), at < m_subviews.size() ? at : m_subviews.size());
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View& sibling) {
    const std::size_t at = indexOf(sibling);
    insertAt(std::move(view), at < m_subviews.size() ? at + 1 : m_subviews.size());
}

void View::bringSubviewToFront(const View& view) {
    const std::size_t at = indexOf(view);
    if (at < m_subviews.size())
        insertAt(m_subviews[at], m_subviews.size());
}

void View::sendSubviewToBack(const View& view) {
    const std::size_t at = indexOf(view);
    if (at < m_subviews.size())
        insertAt(m_subviews[at], 0);
}

void View::removeFromSuperview() {
    detach(true);
}

// A view counts as its own descendant, since the walk starts at the view itself.
bool View::isDescendantOf(const View& view) const {
    for (const View* v = this; v; v = v->m_superview.lock().get())
        if (v == &view)
            return true;
    return false;
}

// A live controller comes before the superview, so whatever climbs the responder chain meets it
// ahead of the views above.
Responder* View::nextResponder() const {
    if (auto controller = m_viewController.lock())
        return controller.get(); // the controller is owned above this view, so it outlives the call
    if (auto controller = m_owningController.lock())
        return controller.get(); // the controller is owned above this view, so it outlives the call
    return m_superview.lock().get();
}

// True when there is nothing to end: no window, or a focus outside this view. Otherwise the
// window's answer is passed on.
bool View::endEditing(bool force) {
    Window* w = window();
    if (!w)
        return true;
    // A first responder that is not a view turns null here and counts as outside.
    auto first = std::dynamic_pointer_cast<View>(w->firstResponder());
    if (!first || (first.get() != this && !first->isDescendantOf(*this)))
        return true;
    return w->resignFirstResponder(force);
}

// Walks to the root on each call, and answers null when that root is not a Window. A Window
// answers itself.
Window* View::window() const {
    const View* v = this;
    while (auto parent = v->m_superview.lock())
        v = parent.get();
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    if (m_tag == tag)
        return shared_from_this();
    // Depth first, so with equal tags the view itself wins, then the earliest branch.
    for (const auto& child : m_subviews)
        if (auto found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

// -- look

void View::invalidate() {
    // Outside a window there is nothing to redraw, so the request is dropped.
    if (Window* w = window())
        w->setNeedsRedraw();
}

void View::setHidden(bool hidden) {
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    invalidate();
}

void View::setAlpha(double alpha) {
    // Clamped before the comparison, so 1.5 on an opaque view is no change and starts no
    // animation.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    willAnimate(AnimatedProperty::Alpha, m_alpha, alpha);
    m_alpha = alpha;
    invalidate();
}

void View::setBackgroundColor(const gfx::Color& color) {
    if (color == m_backgroundColor)
        return;
    willAnimate(AnimatedProperty::BackgroundColor, m_backgroundColor, color);
    m_backgroundColor = color;
    invalidate();
}

void View::setClipsToBounds(bool clips) {
    if (clips == m_clipsToBounds)
        return;
    m_clipsToBounds = clips;
    invalidate();
}

void View::setCornerRadius(double radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = std::max(0.0, radius);
    invalidate();
}

void View::setBorderWidth(double width) {
    if (width == m_borderWidth)
        return;
    m_borderWidth = std::max(0.0, width);
    invalidate();
}

void View::setBorderColor(const gfx::Color& color) {
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    invalidate();
}

void View::setShadowOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_shadowOpacity)
        return;
    m_shadowOpacity = opacity;
    invalidate();
}

void View::setShadowRadius(double radius) {
    radius = std::max(0.0, radius);
    if (radius == m_shadowRadius)
        return;
    m_shadowRadius = radius;
    invalidate();
}

void View::setShadowOffset(Size offset) {
    if (offset == m_shadowOffset)
        return;
    m_shadowOffset = offset;
    invalidate();
}

void View::setShadowColor(const gfx::Color& color) {
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    invalidate();
}

void View::setShadowPath(std::optional<ShadowPath> path) {
    if (path == m_shadowPath)
        return;
    m_shadowPath = std::move(path);
    invalidate();
}

Rect View::presentationFrameWithShadow() const {
    const Rect frame = presentationFrame();
    if (m_shadowOpacity <= 0)
        return frame;
    // The path is in the view's own coordinates and has to be brought into the superview's; the
    // frame is there already.
    const Rect shape = m_shadowPath ? presentationTransformToSuperview().apply(m_shadowPath->rect) : frame;
    // A frame of (0, 0, 100, 50) with offset (0, 3) and radius 5 casts (-5, -2, 110, 60), which
    // covers the frame as well.
    const Rect shadow =
        shape.offsetBy(m_shadowOffset.width, m_shadowOffset.height).insetBy(-m_shadowRadius, -m_shadowRadius);
    return frame.unionWith(shadow);
}

gfx::Color View::tintColor() const {
    // The nearest tint up the tree wins, beginning with the view's own; the blue below is for a
    // tree where none is set.
    for (const View* v = this; v; v = v->m_superview.lock().get())
        if (v->m_tintColor)
            return *v->m_tintColor;
    return gfx::Color::rgb(0, 122 / 255.0, 1);
}

void View::setTintColor(std::optional<gfx::Color> color) {
    if (color == m_tintColor)
        return;
    m_tintColor = color;
    // Descendants without a tint take this one, so what they have drawn may show the old colour.
    markSubtreeNeedsDisplay();
    invalidate();
}

// Sets flags only; the caller asks for the redraw, once for the whole branch.
void View::markSubtreeNeedsDisplay() {
    m_needsDisplay = true;
    for (const auto& child : m_subviews)
        child->markSubtreeNeedsDisplay();
}

void View::setContentMode(ContentMode mode) {
    if (mode == m_contentMode)
        return;
    m_contentMode = mode;
    setNeedsDisplay();
}

// -- layout

void View::markSubtreeNeedsLayout() {
    // Every ancestor is flagged, because layoutIfNeeded skips a branch whose top carries no flag.
    for (View* v = this; v; v = v->m_superview.lock().get())
        v->m_subtreeNeedsLayout = true;
    if (Window* w = window())
        w->scheduleUpdate();
}

void View::setNeedsLayout() {
    m_needsLayout = true;
    markSubtreeNeedsLayout();
}

void View::layoutIfNeeded() {
    // Neither flag means that nothing below asked for layout, so the whole branch is passed over.
    if (!m_needsLayout && !m_subtreeNeedsLayout)
        return;
    // Both flags are cleared before their work begins, so a request made during layout stays for
    // another pass and is not wiped out.
    m_subtreeNeedsLayout = false;
    if (m_needsLayout) {
        m_needsLayout = false;
        // Held strongly across the layout, so the controller told of its start is still there to
        // hear of its end.
        const auto controller = m_viewController.lock();
        if (controller)
            controller->layoutWillRun();
        layoutSubviews();
        if (controller)
            controller->layoutDidRun();
    }
    // Children come after their parent, so sizes given in layoutSubviews are laid out in the same
    // pass. The copy allows for a child changing the list.
    const auto children = m_subviews;
    for (const auto& child : children)
        child->layoutIfNeeded();
}

void View::resizeSubviews(Size oldSize) {
    if (!m_autoresizesSubviews)
        return;
    // The bounds already hold the new size here, which is why the old one is passed in.
    const auto children = m_subviews;
    for (const auto& child : children)
        child->autoresize(oldSize, m_bounds.size);
}

namespace {

// Shares a change of length among the flexible parts in proportion to their sizes (evenly when
// they are all zero).
void distribute(double delta, double& a, bool flexA, double& b, bool flexB, double& c, bool flexC) {
    // With 100 to share between a flexible width of 150 and a flexible right margin of 50, the
    // width gains 75 and the margin 25. Were both zero, each would gain 50. With no flexible part
    // nothing changes.
    const int count = int(flexA) + int(flexB) + int(flexC);
    if (count == 0 || delta == 0)
        return;
    const double total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
    auto share = [&](double part) { return total > 0 ? delta * part / total : delta / count; };
    const double da = flexA ? share(a) : 0, db = flexB ? share(b) : 0, dc = flexC ? share(c) : 0;
    a += da;
    b += db;
    c += dc;
}

} // namespace

void View::autoresize(Size oldSuper, Size newSuper) {
    const unsigned mask = m_autoresizingMask;
    // Position and size stay as they are, so the change of the superview shows up at the right and
    // bottom.
    if (mask == AutoresizingNone)
        return;
    Rect f = frame();
    // The right margin is measured against the old width. In a superview going from 320 to 480, a
    // view at x 10 that is 300 wide and has only a flexible width becomes 460 wide and keeps 10 on
    // both sides.
    double left = f.x(), width = f.width(), right = oldSuper.width - f.maxX();
    distribute(newSuper.width - oldSuper.width, left, mask & FlexibleLeftMargin, width, mask & FlexibleWidth,
               right, mask & FlexibleRightMargin);
    double top = f.y(), height = f.height(), bottom = oldSuper.height - f.maxY();
    distribute(newSuper.height - oldSuper.height, top, mask & FlexibleTopMargin, height,
               mask & FlexibleHeight, bottom, mask & FlexibleBottomMargin);
    // A shrinking superview can push a length below zero, so it stops at 0. Through setBounds a
    // new size goes on to this view's own subviews.
    setFrame(Rect(left, top, std::max(0.0, width), std::max(0.0, height)));
}

Size View::sizeThatFits(Size) const {
    // The current size, whatever is offered, so sizeToFit changes nothing unless a subclass
    // measures its content.
    return m_bounds.size;
}

void View::sizeToFit() {
    const Size size = sizeThatFits(m_bounds.size);
    const Rect f = frame();
    setFrame(Rect(f.origin, size));
}

// -- drawing

void View::setNeedsDisplay() {
    m_needsDisplay = true;
    invalidate();
}

bool View::isShownInWindow() const {
    if (!window())
        return false;
    // The view's bounds as they reach the window, cut by every view above that clips and by the
    // window itself; the same threshold of alpha as the renderer's.
    Rect shown = presentationBounds();
    // Carries the visible part upwards, one superview at a time, and gives up once it is empty or
    // an ancestor is hidden or nearly transparent.
    for (const View* v = this; v;) {
        if (v->isHidden() || v->presentationAlpha() < 0.01)
            return false;
        const auto parent = v->superview();
        // The root cuts whether or not it clips, since nothing shows outside the window.
        if (v->clipsToBounds() || !parent) {
            shown = shown.intersection(v->presentationBounds());
            if (shown.isEmpty())
                return false;
        }
        if (!parent)
            break;
        // Into the superview's coordinates, ready to be cut by its bounds. Under a rotation this
        // is a bounding box, so a view just out of sight can still count as shown.
        shown = v->presentationTransformToSuperview().apply(shown);
        v = parent.get();
    }
    return true;
}

void View::drawRect(gfx::Context&, const Rect&) {}

bool View::drawsOwnContent() const {
    // Every view is made through make<T>, so a plain view is exactly this class.
    return typeid(*this) != typeid(detail::Made<View>);
}

bool View::isOpaqueOverBounds() const {
    // Rounded corners let what lies behind show through, so even a solid colour does not cover the
    // bounds then.
    return presentationBackgroundColor().alpha >= 1 && cornerRadius() <= 0;
}

// -- hit testing

bool View::pointInside(Point point) const {
    return m_bounds.contains(point);
}

std::shared_ptr<View> View::hitTest(Point point) {
    // Failing here rules out the whole branch, so a subview sticking out of its superview is not
    // hit there. The stored values are used: a view in motion is hit where it is going, not where
    // it is seen.
    if (m_hidden || m_alpha < 0.01 || !isUserInteractionEnabled() || !pointInside(point))
        return nullptr;
    // Later subviews lie on top, so they are asked first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const auto child = *it; // a hit test may change the list
        const Point local = child->transformToSuperview().inverted().apply(point);
        if (auto hit = child->hitTest(local))
            return hit;
    }
    // No subview took the point, so it belongs to this view.
    return shared_from_this();
}

// -- touches

void View::touchesBegan(const Touch& touch) {
    // An unhandled touch climbs until some view overrides the method. It carries window
    // coordinates, so it needs no conversion on the way.
    if (auto parent = superview())
        parent->touchesBegan(touch);
}

void View::touchesMoved(const Touch& touch) {
    if (auto parent = superview())
        parent->touchesMoved(touch);
}

void View::touchesEnded(const Touch& touch) {
    if (auto parent = superview())
        parent->touchesEnded(touch);
}

void View::touchesCancelled(const Touch& touch) {
    if (auto parent = superview())
        parent->touchesCancelled(touch);
}

void View::scrollWheel(const ScrollEvent& event) {
    if (auto parent = superview())
        parent->scrollWheel(event);
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer)
        return;
    // A recognizer serves one view at a time. It leaves the old one first, because that removal
    // clears the link set below.
    if (auto old = recognizer->view(); old && old.get() != this)
        old->removeGestureRecognizer(*recognizer);
    // Adding it again to the same view keeps its place and makes no second entry.
    if (std::find(m_recognizers.begin(), m_recognizers.end(), recognizer) != m_recognizers.end())
        return;
    recognizer->m_view = weak_from_this();
    m_recognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
    std::erase_if(m_recognizers, [&](const auto& r) {
        if (r.get() != &recognizer)
            return false;
        // Cleared while the list still holds the recognizer, as the erasing may drop its last
        // owner.
        r->m_view.reset();
        return true;
    });
}

} // namespace ui
