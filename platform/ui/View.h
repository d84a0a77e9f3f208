#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Make.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class ContentCache;
class GestureRecognizer;
class View;
class ViewController;
class Window;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// The one finger of the desktop (the mouse), in window coordinates.
struct Touch {
    TouchPhase phase{TouchPhase::Began};
    // The desktop's right button: a long press recognizes at once.
    bool pressAndHold{false};
    gfx::Point windowLocation;
    gfx::Point previousWindowLocation;
    double timestamp{0};
    int tapCount{1};

    gfx::Point locationIn(const View* view) const;
    gfx::Point previousLocationIn(const View* view) const;
};

struct ScrollEvent {
    gfx::Point windowLocation;
    // Points to move the content by; positive dy moves it up (the wheel turned towards the user).
    double dx{0};
    double dy{0};
    // Ctrl was held: a pinch (dy > 0 zooms out).
    bool zoom{false};
};

// Bits of the autoresizing mask: which parts of the frame follow a change of the superview's size.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// A rectangle of the screen that draws itself and holds subviews, as on the phone: the frame is
// derived from the centre, the bounds and the transform (about the anchor point); subviews are
// drawn in order, the last on top. Views are held by shared_ptr; the superview link is weak.
// Everything here runs on the main thread. A view is a responder: what it does not take goes to
// its controller (when it is a controller's root view), then to its superview.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    static std::shared_ptr<View> create(const gfx::Rect& frame = {}) { return make<View>(frame); }
    // Set-up after construction, where overridden hooks are reached; overrides call the base first.
    virtual void init() { m_didRunBaseInit = true; }
    bool didRunBaseInit() const { return m_didRunBaseInit; }

    // -- block animations: inside `animations`, changes of frame, bounds, centre, transform, alpha
    // and background colour (and the layout they trigger) move with the timing; the completion runs
    // on a later turn (see Animator).
    static void animate(double duration, const std::function<void()>& animations,
                        AnimationCompletion completion = {});
    static void animate(double duration, double delay, unsigned options,
                        const std::function<void()>& animations, AnimationCompletion completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);

    // -- the drawn values: the model's, or where an animation has got to
    gfx::Point presentationCenter() const;
    gfx::Rect presentationBounds() const;
    gfx::AffineTransform presentationTransform() const;
    double presentationAlpha() const;
    gfx::Color presentationBackgroundColor() const;
    gfx::Rect presentationFrame() const;
    gfx::AffineTransform presentationTransformToSuperview() const;

    // -- geometry, in the superview's coordinates (frame, centre) and the view's own (bounds)
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const { return m_bounds; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return m_center; }
    void setCenter(gfx::Point center);
    const gfx::AffineTransform& transform() const { return m_transform; }
    // Sets the transform; a three-axis scale set before goes back to a depth scale of 1.
    void setTransform(const gfx::AffineTransform& transform);
    // A scale in three axes about the anchor point, as a layer animation gives it: x and y become
    // the transform (drawn, hit tested and animated as any transform); the view is flat, so z is
    // only kept for whoever reads it back.
    void setScale3D(double sx, double sy, double sz);
    double scaleZ() const { return m_scaleZ; }
    // The point of the bounds (0..1 in each direction) that sits at the centre and that the
    // transform turns about.
    gfx::Point anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(gfx::Point anchor);

    // -- tree
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Adds on top; a view that has another superview leaves it first.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewBelow(std::shared_ptr<View> view, const View& sibling);
    void insertSubviewAbove(std::shared_ptr<View> view, const View& sibling);
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    void removeFromSuperview();
    bool isDescendantOf(const View& view) const;
    // The window at the root of the tree, or null.
    Window* window() const;
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // This view or the first descendant (depth first) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    // The controller whose root view this is, or null.
    std::shared_ptr<ViewController> owningViewController() const { return m_viewController.lock(); }

    // -- look
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    // Clear by default.
    const gfx::Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const gfx::Color& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    const gfx::Color& borderColor() const { return m_borderColor; }
    void setBorderColor(const gfx::Color& color);
    // The layer's shadow, drawn behind the view and outside its bounds: none while the opacity is
    // 0. The path (a rounded rectangle in the view's coordinates) defaults to the bounds with the
    // corner radius.
    struct ShadowPath {
        gfx::Rect rect;
        double cornerRadius{0};
        friend bool operator==(const ShadowPath&, const ShadowPath&) = default;
    };
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    gfx::Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(gfx::Size offset);
    const gfx::Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const gfx::Color& color);
    const std::optional<ShadowPath>& shadowPath() const { return m_shadowPath; }
    void setShadowPath(std::optional<ShadowPath> path);
    // The frame grown by what the shadow draws outside it.
    gfx::Rect presentationFrameWithShadow() const;
    // Inherited from the superview when not set; the system blue at the root.
    gfx::Color tintColor() const;
    void setTintColor(std::optional<gfx::Color> color);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    // Subclasses that never take touches override it.
    virtual bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    // Views that draw text answer their font (labels, fields); others have none.
    virtual std::optional<gfx::Font> font() const { return std::nullopt; }

    // -- layout
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // This view or one of its descendants asked for layout.
    bool needsLayoutInSubtree() const { return m_needsLayout || m_subtreeNeedsLayout; }
    // Lays out this view if it asked for it, then every descendant that did, parents first.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool autoresizes) { m_autoresizesSubviews = autoresizes; }
    // The size the view wants within `size`; the current size by default.
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    void sizeToFit();

    // -- drawing
    // Marks what drawRect drew as out of date. The renderer keeps what each view drew and calls
    // drawRect again only for a view marked so (or whose bounds, scale or place within a device
    // pixel changed), once, at the next frame; moving, fading, covering or uncovering a view
    // reuses what it drew. A view whose drawing reads state of its own calls this when that state
    // changes.
    void setNeedsDisplay();
    // Marks what drawRect drew as out of date without asking the window for a frame: for a view
    // not shown (isShownInWindow) whose next frame that shows it must draw it anew.
    void setNeedsDisplayWhenShown() { m_needsDisplay = true; }
    bool needsDisplay() const { return m_needsDisplay; }
    // Whether a frame now would show any of the view: it is in a window, neither it nor a view
    // above it is hidden or wholly transparent, and some of its bounds lie within the window and
    // within every view above it that clips. As drawn (the values animations have got to).
    bool isShownInWindow() const;
    // Draws the view's own content in its bounds, after the background is filled and before the
    // subviews. The context's transform, clip and alpha are restored afterwards; what is drawn
    // outside the bounds is cut off, unless the view keeps no drawn content.
    virtual void drawRect(gfx::Context& context, const gfx::Rect& rect);
    // Whether the renderer may keep what drawRect drew between frames. A view whose drawing reads
    // more than its own state (its place in the superview, the clock) answers no: it is drawn in
    // place at every frame.
    virtual bool keepsDrawnContent() const { return true; }
    // Whether drawRect draws anything: no, for a view of the plain class, which has only its
    // background, border and subviews; nothing is kept for a view that answers no. A class whose
    // drawRect is the plain one may answer no too; a subclass of it that draws answers yes.
    virtual bool drawsOwnContent() const;
    // An image that is the whole of what drawRect draws in `bounds`: drawn as it is, untinted, in
    // `where`. The renderer shows such an image's own pixels where they land on whole device
    // pixels at its scale, rather than keeping a drawn copy.
    struct SoleImage {
        std::shared_ptr<const gfx::Image> image;
        gfx::Rect where;
    };
    virtual std::optional<SoleImage> soleImage(const gfx::Rect& /*bounds*/) const { return std::nullopt; }
    // Whether the drawing at rest of its sole image into its kept pixels may be made on the
    // pictures' thread (MadeBeside) while the frames draw the picture in place as in motion
    // (gfx::Context::setPicturesInMotion), until it is ready. Only for a view whose drawRect draws
    // just that image in that place.
    virtual bool drawsAtRestBeside() const { return false; }
    // Whether the view's own drawing, its background and content, leaves every pixel of its bounds
    // opaque whatever lies under it (its alpha and its subviews aside): an opaque background
    // without rounded corners, or content that covers the bounds with opaque pixels. The renderer
    // does not draw what such a view hides.
    virtual bool isOpaqueOverBounds() const;
    // Draws over the subviews (a scroll view's indicators), in the view's own coordinates.
    virtual void drawAfterSubviews(gfx::Context& /*context*/, const gfx::Rect& /*rect*/) {}

    // -- hit testing, in the view's own coordinates
    // The deepest visible, interactive view under the point, last subviews first.
    virtual std::shared_ptr<View> hitTest(gfx::Point point);
    virtual bool pointInside(gfx::Point point) const;

    // -- conversion; a null view means the window (the root of the tree)
    gfx::Point convertPointToView(gfx::Point point, const View* view) const;
    gfx::Point convertPointFromView(gfx::Point point, const View* view) const;
    gfx::Rect convertRectToView(const gfx::Rect& rect, const View* view) const;
    gfx::Rect convertRectFromView(const gfx::Rect& rect, const View* view) const;
    // Maps this view's coordinates to its superview's.
    gfx::AffineTransform transformToSuperview() const;

    // -- touches and scrolling; by default passed on to the superview
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);
    virtual void scrollWheel(const ScrollEvent& event);

    // -- responder chain
    Responder* nextResponder() const override;
    // The controller whose root view this is; it comes between this view and its superview in
    // the responder chain. The controller sets it.
    void setOwningController(std::weak_ptr<Responder> controller) {
        m_owningController = std::move(controller);
    }
    std::shared_ptr<Responder> owningController() const { return m_owningController.lock(); }
    // Makes the first responder resign when it is this view or one of its descendants; with
    // `force` it resigns even when it would rather not. Yes when no such responder is first
    // afterwards.
    bool endEditing(bool force);
    // Whether this view, under the finger, keeps the touch from a recognizer of one of its
    // ancestors (a control keeps its tap from a "tap the background" recognizer).
    virtual bool keepsTouchFromAncestorGesture(const GestureRecognizer& /*recognizer*/) const {
        return false;
    }

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return m_recognizers;
    }

protected:
    explicit View(const gfx::Rect& frame = {});

    // Hooks around changes of the superview and of the window.
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    // The bounds' size changed (after autoresizing the subviews).
    virtual void boundsSizeDidChange() {}
    // Asks the window to draw again.
    void invalidate();
    // After a subview was added, inserted or moved (the window keeps its levels in order).
    virtual void subviewOrderDidChange() {}

    Window* responderWindow() const override { return window(); }
    std::weak_ptr<Responder> weakResponder() override { return weak_from_this(); }

private:
    friend class Window;
    friend class ViewController;
    friend class Animator;
    friend class Renderer;
    struct Presentation {
        std::optional<gfx::Point> center;
        std::optional<gfx::Rect> bounds;
        std::optional<gfx::AffineTransform> transform;
        std::optional<double> alpha;
        std::optional<gfx::Color> backgroundColor;
    };
    void willAnimate(AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to);
    static gfx::AffineTransform placement(gfx::Point center, const gfx::Rect& bounds,
                                          const gfx::AffineTransform& transform, gfx::Point anchor);
    void detach(bool notify);
    void insertAt(std::shared_ptr<View> view, std::size_t index);
    std::size_t indexOf(const View& view) const;
    void resizeSubviews(gfx::Size oldSize);
    void autoresize(gfx::Size oldSuperSize, gfx::Size newSuperSize);
    void markSubtreeNeedsLayout();
    // What this view and its descendants drew may read inherited state (the tint): draw anew.
    void markSubtreeNeedsDisplay();
    void notifyWindowChange(Window* newWindow, bool did);
    gfx::AffineTransform transformToRoot() const;

    std::weak_ptr<View> m_superview;
    std::weak_ptr<Responder> m_owningController;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;

    gfx::Point m_center;
    gfx::Rect m_bounds;
    gfx::AffineTransform m_transform;
    double m_scaleZ{1};
    gfx::Point m_anchorPoint{0.5, 0.5};

    bool m_hidden{false};
    double m_alpha{1.0};
    bool m_opaque{false};
    gfx::Color m_backgroundColor{gfx::Color::clear()};
    bool m_clipsToBounds{false};
    double m_cornerRadius{0};
    double m_borderWidth{0};
    gfx::Color m_borderColor{gfx::Color::black()};
    std::optional<gfx::Color> m_tintColor;
    ContentMode m_contentMode{ContentMode::ScaleToFill};
    bool m_userInteractionEnabled{true};
    int m_tag{0};
    std::weak_ptr<ViewController> m_viewController;
    // The layer of a top-level view of a window (WindowLevel); kept until given another.
    int m_windowLevel{1};

    unsigned m_autoresizingMask{AutoresizingNone};
    bool m_autoresizesSubviews{true};
    bool m_needsLayout{true};
    bool m_subtreeNeedsLayout{true};
    bool m_needsDisplay{true};
    bool m_didRunBaseInit{false};
    double m_shadowOpacity{0};
    double m_shadowRadius{3};
    gfx::Size m_shadowOffset{0, -3};
    gfx::Color m_shadowColor{gfx::Color::black()};
    std::optional<ShadowPath> m_shadowPath;
    // Present only while an animation moves one of the drawn values.
    std::unique_ptr<Presentation> m_presentation;
    // What drawRect drew last, while the view is in a window.
    std::unique_ptr<ContentCache> m_drawnContent;
};

} // namespace ui
