#include "platform/ui/Renderer.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/ContentCache.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <bit>
#include <cairo.h>
#include <cmath>
#include <cstdint>

namespace ui {

namespace {

// How long a zoom rests before its picture, drawn for motion, is drawn at rest.
constexpr double kRestAfterZoom = 0.1;

bool isUpright(const gfx::AffineTransform& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

} // namespace

void Renderer::drawSubtree(View& view, gfx::Context& context, bool zooming, bool reduced) {
    const double alpha = view.presentationAlpha();
    if (view.isHidden() || alpha < 0.01)
        return;
    if (auto* keeper = dynamic_cast<KeepsSubtreePicture*>(&view)) {
        if (reduced ? composeKeptPictureReduced(view, keeper->subtreePicture(), context, alpha)
                    : drawKeptPicture(view, keeper->subtreePicture(), context, alpha, zooming,
                                      keeper->keepsPictureWhenStill()))
            return;
    }
    drawTree(view, context, alpha, zooming, reduced);
}

void Renderer::drawTree(View& view, gfx::Context& context, double alpha, bool zooming, bool reduced) {
    const gfx::Rect bounds = view.presentationBounds();
    const double radius = view.cornerRadius();
    const gfx::Color background = view.presentationBackgroundColor();
    // A view whose subviews leave all that shows of it opaque (the window under a screen, a screen
    // under its full-size picture) fills and draws nothing of its own: no one would see it.
    const bool ownHidden = (!background.isClear() || view.drawsOwnContent()) &&
                           coveredBySubviews(view, context, zooming, reduced);
    // Brought up to date before the layer is chosen: whether the content is blank decides it.
    ContentCache* const kept = reduced || ownHidden ? nullptr : keptContent(view, context, bounds);
    // Faded by its own alpha, or by one a superview handed down to it (below).
    const bool faded = alpha < 1.0 || context.alpha() < 1.0;
    // A reduced drawing's own content may be drawn in place: counted as such.
    const bool onePaint = paintsOnce(view, kept);
    // A faded view with no ink of its own over subviews that share no device pixel (a closing
    // document: its page and its send panel) hands its alpha down to each of them, which looks as
    // a layer of them would without one: no window's worth of pixels cleared and composed again.
    const bool handsAlphaDown = faded && !onePaint && !reduced &&
                                leavesInkOnlyThroughSubviews(view, ownHidden) && subviewsApart(view, context);
    const bool layer = faded && !onePaint && !handsAlphaDown;
    if (layer)
        context.beginTransparencyLayer(alpha, reach(view, context));
    else if (alpha < 1.0)
        context.setAlpha(alpha); // undone by the caller's saved state
    if (view.shadowOpacity() > 0)
        drawShadow(view, context, bounds);
    if (!background.isClear() && !ownHidden)
        context.fillRoundedRect(bounds, radius, background);
    if (!ownHidden) {
        gfx::Context::SavedState own(context);
        if (reduced)
            drawContentReduced(view, context, bounds);
        else if (kept)
            kept->compose(context, bounds);
        else
            drawInPlace(view, context, bounds);
    }
    {
        gfx::Context::SavedState saved(context);
        if (view.clipsToBounds())
            context.clipToRoundedRect(bounds, radius);
        // A scrolled view's content is shown as if its offset were snapped to the pixel grid (the
        // error is under half a device pixel): its views' kept content is then composed again at
        // every frame of a scroll, where a sub-pixel offset would have them all drawn anew.
        if (!reduced && dynamic_cast<const ScrollView*>(&view))
            snapToDevicePixels(context);
        const gfx::Rect visible = context.clipBounds();
        const auto children = view.subviews();
        // What lies under a subview that covers all that shows of this one with opaque pixels is
        // not seen: the views before it are not drawn.
        const std::size_t firstSeen =
            visible.isNull() ? 0 : coveringSubview(children, context, visible, zooming, 1).value_or(0);
        for (std::size_t index = firstSeen; index < children.size(); ++index) {
            const auto& child = children[index];
            // Subviews wholly outside the clip are skipped when nothing of theirs can reach into it.
            const bool contained = child->clipsToBounds() || child->subviews().empty();
            // A shadow reaches past the frame, so it counts.
            const gfx::Rect drawn = child->presentationFrameWithShadow();
            if (contained && !visible.isNull() && !drawn.isEmpty() && !visible.intersects(drawn))
                continue;
            // A page beside the one shown keeps a picture of a subtree whose ink is known: one
            // wholly outside the clip is neither drawn nor kept.
            if (!contained && !visible.isNull() && dynamic_cast<const KeepsSubtreePicture*>(child.get()))
                if (const auto ink = subtreeReach(*child);
                    ink && !visible.intersects(child->presentationTransformToSuperview().apply(*ink)))
                    continue;
            gfx::Context::SavedState placed(context);
            context.concat(child->presentationTransformToSuperview());
            // A view on its way somewhere (a push, a sheet coming up) lands on whole device pixels
            // at every frame, as a scrolled view's content does: what it and its subviews keep is
            // composed again, where a new fraction of a pixel would have it all drawn anew. It
            // ends at its exact place.
            if (!reduced && isSliding(*child))
                snapToDevicePixels(context);
            drawSubtree(*child, context, zooming || isZooming(*child), reduced);
        }
        gfx::Context::SavedState over(context);
        view.drawAfterSubviews(context, bounds);
    }
    if (view.borderWidth() > 0)
        context.strokeRectInside(bounds, view.borderColor(), view.borderWidth(), radius);
    if (layer)
        context.endTransparencyLayer();
}

ContentCache* Renderer::keptContent(View& view, const gfx::Context& context, const gfx::Rect& bounds) {
    if (!view.keepsDrawnContent() || !view.drawsOwnContent() || !ContentCache::canKeep(context)) {
        view.m_drawnContent.reset();
        return nullptr;
    }
    const bool stale = view.m_needsDisplay;
    view.m_needsDisplay = false;
    // The view's own clip goes where its content is drawn, so that an edge is cut once.
    const std::optional<double> clip =
        view.clipsToBounds() ? std::optional(view.cornerRadius()) : std::nullopt;
    if (view.m_drawnContent && view.m_drawnContent->rescalesPicture(view, context, bounds, clip, stale))
        return nullptr;
    if (!view.m_drawnContent)
        view.m_drawnContent = std::make_unique<ContentCache>();
    view.m_drawnContent->update(view, context, bounds, clip, stale);
    // Drawn in place as in motion until its drawing at rest, made beside the frames, is ready.
    if (view.m_drawnContent->waitsForDrawingBeside())
        return nullptr;
    return view.m_drawnContent.get();
}

void Renderer::drawContentReduced(View& view, gfx::Context& context, const gfx::Rect& bounds) {
    if (!view.drawsOwnContent())
        return;
    const std::optional<double> clip =
        view.clipsToBounds() ? std::optional(view.cornerRadius()) : std::nullopt;
    // Kept pixels of another state are left for the window's next frame to draw anew, as is the
    // view's request for that.
    if (!view.m_needsDisplay && view.m_drawnContent &&
        view.m_drawnContent->composeScaled(context, bounds, clip))
        return;
    if (clip)
        context.clipToRoundedRect(bounds, *clip);
    view.drawRect(context, bounds);
}

bool Renderer::composeKeptPictureReduced(View& view, const SubtreePicture& picture, gfx::Context& context,
                                         double alpha) {
    const auto signature = pictureSignature(view, context.deviceTransform());
    if (!signature || !picture.holdsSubtree(*signature))
        return false;
    gfx::Context::SavedState faded(context);
    if (alpha < 1.0)
        context.setAlpha(alpha);
    picture.composeScaled(context);
    return true;
}

void Renderer::drawInPlace(View& view, gfx::Context& context, const gfx::Rect& bounds) {
    view.m_needsDisplay = false;
    if (!view.drawsOwnContent())
        return;
    const bool rescaling = view.m_drawnContent && view.m_drawnContent->drawsInPlace();
    const bool waiting = view.m_drawnContent && view.m_drawnContent->waitsForDrawingBeside();
    if (view.clipsToBounds())
        context.clipToRoundedRect(bounds, view.cornerRadius());
    else if (rescaling || waiting)
        context.clipToRect(bounds); // as its kept drawing is cut
    if (!rescaling && !waiting) {
        view.drawRect(context, bounds);
        return;
    }
    // A picture between two scales of a zoom is drawn as for motion. Once the zoom has rested a
    // moment, wherever it stopped, a frame draws it at rest (not between two steps of a zoom
    // under way, which would draw it whole at every other frame). The view's content has not
    // changed: its pixels kept at a scale the zoom comes back to show again.
    context.setPicturesInMotion(true);
    view.drawRect(context, bounds);
    context.setPicturesInMotion(false);
    if (!rescaling)
        return; // its drawing at rest asks for a frame once made
    const std::uint64_t rescaled = view.m_drawnContent->rescaledFrames();
    core::RunLoop::main().postAfter(kRestAfterZoom, [weak = view.weak_from_this(), rescaled] {
        const auto drawn = weak.lock();
        if (drawn && drawn->m_drawnContent && drawn->m_drawnContent->drawsInPlace() &&
            drawn->m_drawnContent->rescaledFrames() == rescaled)
            drawn->invalidate();
    });
}

void Renderer::snapToDevicePixels(gfx::Context& context) {
    if (!ContentCache::canKeep(context))
        return;
    const gfx::AffineTransform m = context.deviceTransform();
    context.translate((std::round(m.tx) - m.tx) / m.a, (std::round(m.ty) - m.ty) / m.d);
}

bool Renderer::isSliding(const View& view) {
    return view.m_presentation && view.m_presentation->center;
}

bool Renderer::isZooming(const View& view) {
    return view.m_presentation && view.m_presentation->transform;
}

bool Renderer::drawsOverSubviews(const View& view) {
    // A scroll view's indicators while they show; a table's separators.
    const auto* scroll = dynamic_cast<const ScrollView*>(&view);
    return scroll && (!scroll->isStill() || dynamic_cast<const TableView*>(scroll));
}

bool Renderer::leavesInkOnlyThroughSubviews(const View& view, bool ownHidden) {
    return (ownHidden || (view.presentationBackgroundColor().isClear() && !view.drawsOwnContent())) &&
           view.shadowOpacity() <= 0 && view.borderWidth() <= 0 && !drawsOverSubviews(view);
}

bool Renderer::subviewsApart(const View& view, const gfx::Context& context) {
    const gfx::AffineTransform m = context.deviceTransform();
    if (!isUpright(m) || !ContentCache::canKeep(context))
        return false;
    const auto& children = view.subviews();
    // Each pair is looked at: a few subviews only.
    constexpr std::size_t kMostSubviews = 8;
    std::vector<DevicePixels> inked;
    for (const auto& child : children) {
        if (child->isHidden() || child->presentationAlpha() < 0.01)
            continue; // not drawn
        if (inked.size() == kMostSubviews)
            return false;
        const gfx::AffineTransform placed = child->presentationTransformToSuperview().concatenated(m);
        const auto box = reach(*child, context.scale());
        if (!box || !isUpright(placed))
            return false;
        // A device pixel more each way: laid on whole pixels as it scrolls or slides, or scaled
        // from a picture through a zoom, a subview's ink may move by less than one.
        DevicePixels pixels = devicePixelsOf(placed.apply(*box), false);
        pixels = {pixels.left - 1, pixels.top - 1, pixels.right + 1, pixels.bottom + 1};
        for (const DevicePixels& other : inked)
            if (pixels.left < other.right && other.left < pixels.right && pixels.top < other.bottom &&
                other.top < pixels.bottom)
                return false;
        inked.push_back(pixels);
    }
    return true;
}

bool Renderer::paintsOnce(const View& view, const ContentCache* kept) {
    // A leaf with nothing but its background, or nothing but its kept content, paints one thing:
    // its alpha can go on that paint, which looks as a layer would, without one. A scroll view
    // draws its indicators over the rest.
    const bool ownContent = view.drawsOwnContent();
    if ((ownContent && !kept) || !view.subviews().empty() || view.shadowOpacity() > 0 ||
        view.borderWidth() > 0 || dynamic_cast<const ScrollView*>(&view))
        return false;
    return !ownContent || view.presentationBackgroundColor().isClear() || kept->isEmpty();
}

void Renderer::drawShadow(View& view, gfx::Context& context, const gfx::Rect& bounds) {
    const auto& path = view.shadowPath();
    const gfx::Rect shape =
        (path ? path->rect : bounds).offsetBy(view.shadowOffset().width, view.shadowOffset().height);
    const double corner = path ? path->cornerRadius : view.cornerRadius();
    const double radius = view.shadowRadius();
    const gfx::Color colour = view.shadowColor();
    const double opacity = view.shadowOpacity() * colour.alpha;
    if (radius <= 0) {
        context.fillRoundedRect(shape, corner, colour.withAlpha(opacity));
        return;
    }
    // A blur of the shape, built from rings that fade outwards: the core at full strength, then
    // steps out to the radius, each adding a little.
    constexpr int kSteps = 16;
    // Where all the rings overlap (the core) the shadow has its full opacity.
    const double ringAlpha = 1.0 - std::pow(1.0 - std::min(opacity, 0.999), 1.0 / kSteps);
    context.beginTransparencyLayer(1.0);
    for (int i = kSteps; i >= 1; --i) {
        const double grow = radius * (static_cast<double>(i) / kSteps) - radius / 2;
        const gfx::Rect ring = shape.insetBy(-grow, -grow);
        if (ring.isEmpty())
            continue;
        context.fillRoundedRect(ring, std::max(0.0, corner + grow), colour.withAlpha(ringAlpha));
    }
    context.endTransparencyLayer();
}

Renderer::DevicePixels Renderer::devicePixelsOf(const gfx::Rect& device, bool inward) {
    // Edges within a millionth of a pixel of a whole one are on it.
    constexpr double kTolerance = 1e-6;
    if (inward)
        return {std::ceil(device.minX() - kTolerance), std::ceil(device.minY() - kTolerance),
                std::floor(device.maxX() + kTolerance), std::floor(device.maxY() + kTolerance)};
    return {std::floor(device.minX() + kTolerance), std::floor(device.minY() + kTolerance),
            std::ceil(device.maxX() - kTolerance), std::ceil(device.maxY() - kTolerance)};
}

std::optional<std::size_t> Renderer::coveringSubview(const std::vector<std::shared_ptr<View>>& children,
                                                     const gfx::Context& context, const gfx::Rect& visible,
                                                     bool zooming, int depth) {
    const gfx::AffineTransform m = context.deviceTransform();
    if (!isUpright(m))
        return std::nullopt;
    const DevicePixels area = devicePixelsOf(m.apply(visible), false);
    for (std::size_t index = children.size(); index-- > 0;) {
        const View& child = *children[index];
        if (coversOpaquely(child, child.presentationTransformToSuperview().concatenated(m), area,
                           zooming || isZooming(child), depth))
            return index;
    }
    return std::nullopt;
}

bool Renderer::coveredBySubviews(const View& view, gfx::Context& context, bool zooming, bool reduced) {
    const auto& children = view.subviews();
    if (children.empty())
        return false;
    // The subviews as the drawing lays them: within the view's clip, a scrolled view's on whole
    // device pixels.
    gfx::Context::SavedState probe(context);
    if (view.clipsToBounds())
        context.clipToRoundedRect(view.presentationBounds(), view.cornerRadius());
    if (!reduced && dynamic_cast<const ScrollView*>(&view))
        snapToDevicePixels(context);
    const gfx::Rect visible = context.clipBounds();
    // Deep enough to find the picture that fills a screen under the screen's own holders.
    constexpr int kCoveringDepth = 3;
    return !visible.isNull() &&
           coveringSubview(children, context, visible, zooming, kCoveringDepth).has_value();
}

bool Renderer::coversOpaquely(const View& view, gfx::AffineTransform m, const DevicePixels& area,
                              bool zooming, int depth) {
    if (view.isHidden() || view.presentationAlpha() < 1 || !isUpright(m))
        return false;
    // A picture scaled through a zoom has soft edges, and its pixels are not those the views draw.
    if (zooming && dynamic_cast<const KeepsSubtreePicture*>(&view))
        return false;
    // Laid on whole device pixels as it is drawn, when it slides.
    if (isSliding(view)) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    const DevicePixels inside = devicePixelsOf(m.apply(view.presentationBounds()), true);
    const bool fillsArea = inside.left <= area.left && inside.top <= area.top && inside.right >= area.right &&
                           inside.bottom >= area.bottom;
    // The bounds first: looking at the content may mean looking at every pixel of a picture.
    if (fillsArea && view.isOpaqueOverBounds())
        return true;
    if (depth <= 0)
        return false;
    // Or one of its subviews does, laid where the view's drawing lays it; a view that clips shows
    // them only within its bounds, square ones.
    if (view.clipsToBounds() && (view.cornerRadius() > 0 || !fillsArea))
        return false;
    if (dynamic_cast<const ScrollView*>(&view)) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    const auto& children = view.subviews();
    for (std::size_t index = children.size(); index-- > 0;) {
        const View& child = *children[index];
        if (coversOpaquely(child, child.presentationTransformToSuperview().concatenated(m), area,
                           zooming || isZooming(child), depth - 1))
            return true;
    }
    return false;
}

std::optional<gfx::Rect> Renderer::reach(const View& view, const gfx::Context& context) {
    // Content drawn in place (a turned view) is not cut to its bounds.
    if (!ContentCache::canKeep(context))
        return std::nullopt;
    return reach(view, context.scale());
}

std::optional<gfx::Rect> Renderer::reach(const View& view, double scale) {
    const auto box = subtreeReach(view);
    if (!box)
        return std::nullopt;
    const double spare = 1 / scale;
    return box->insetBy(-spare, -spare);
}

std::optional<gfx::Rect> Renderer::subtreeReach(const View& view) {
    // A view that draws in place every frame may draw past its bounds; kept content, the
    // background, the border and what draws over the subviews stay within them.
    if (!view.keepsDrawnContent())
        return std::nullopt;
    const gfx::Rect bounds = view.presentationBounds();
    // A view that only holds others (a page's root, as tall as the screen over a shorter page; a
    // pager scrolled to its page) leaves ink only where they do, within its bounds if it clips.
    const bool holdsOnly = !view.drawsOwnContent() && view.presentationBackgroundColor().isClear() &&
                           view.borderWidth() <= 0 && !drawsOverSubviews(view);
    gfx::Rect box = holdsOnly ? gfx::Rect::null() : bounds;
    if (view.shadowOpacity() > 0) {
        const auto& path = view.shadowPath();
        const double radius = view.shadowRadius();
        box = box.unionWith((path ? path->rect : bounds)
                                .offsetBy(view.shadowOffset().width, view.shadowOffset().height)
                                .insetBy(-radius, -radius));
    }
    const bool clips = view.clipsToBounds();
    if (clips && !holdsOnly)
        return box;
    gfx::Rect held = gfx::Rect::null();
    for (const auto& child : view.subviews()) {
        if (child->isHidden())
            continue;
        const gfx::AffineTransform placed = child->presentationTransformToSuperview();
        // Turned or mirrored: drawn in place.
        const auto inner = isUpright(placed) ? subtreeReach(*child) : std::nullopt;
        if (!inner && !clips)
            return std::nullopt;
        held = held.unionWith(inner ? placed.apply(*inner) : bounds);
    }
    if (clips)
        held = held.intersection(bounds);
    box = box.unionWith(held);
    return box.isNull() ? bounds : box;
}

bool Renderer::drawKeptPicture(View& view, SubtreePicture& picture, gfx::Context& context, double alpha,
                               bool zooming, bool keepsWhenStill) {
    const gfx::AffineTransform m = context.deviceTransform();
    // The picture is of the subtree at full strength and takes the view's alpha as it is laid, as
    // a layer would: a page that fades as it scrolls aside keeps its picture.
    gfx::Context::SavedState faded(context);
    if (alpha < 1.0)
        context.setAlpha(alpha);
    const auto signature = pictureSignature(view, m);
    if (!signature) {
        picture.clear();
        return false;
    }
    // A zoom shows the same views at a new scale at every frame (a document growing in or
    // shrinking away): a picture of them is scaled, where drawing every view again at each new
    // size would take more than a frame. Views with no picture yet are drawn once, at the larger
    // of the scale they have now and the one the zoom ends at, so that a zoom in ends on that
    // picture; a zoom that ends elsewhere ends on a still frame, which draws the views anew.
    if (zooming && !picture.holds(*signature)) {
        if (!picture.holdsSubtree(*signature)) {
            const auto resting = restingDeviceTransform(view, m);
            if (!keepPicture(view, picture, context.scale(), resting && resting->a > m.a ? *resting : m))
                return false;
        }
        picture.composeScaled(context);
        return true;
    }
    if (!picture.holds(*signature)) {
        if (!keepsWhenStill || !picture.seenAgain(*signature))
            return false;
        if (!keepPicture(view, picture, context.scale(), m))
            return false;
    }
    picture.compose(context);
    return true;
}

bool Renderer::keepPicture(View& view, SubtreePicture& picture, double scale, const gfx::AffineTransform& m) {
    const auto box = reach(view, scale);
    if (!box)
        return false;
    const gfx::Rect device = m.apply(*box);
    const double left = std::floor(device.minX()), top = std::floor(device.minY());
    const int width = static_cast<int>(std::ceil(device.maxX()) - left);
    const int height = static_cast<int>(std::ceil(device.maxY()) - top);
    if (width <= 0 || height <= 0)
        return false;
    auto image = gfx::Image::create(width, height, scale);
    {
        // The same mapping as the target's, shifted by whole pixels to the picture's corner.
        cairo_t* cr = cairo_create(image->surface());
        const cairo_matrix_t shifted{m.a, m.b, m.c, m.d, m.tx - left, m.ty - top};
        cairo_set_matrix(cr, &shifted);
        gfx::Context drawing(cr, scale);
        cairo_destroy(cr); // the drawing context holds its own reference
        drawTree(view, drawing, 1.0, false);
    }
    // Signed as drawn: the drawing brings the views' kept content up to date for this scale.
    auto signature = pictureSignature(view, m);
    if (!signature)
        return false;
    picture.keep(std::move(image), static_cast<int>(left - std::floor(m.tx)),
                 static_cast<int>(top - std::floor(m.ty)), m, std::move(*signature));
    return true;
}

std::optional<gfx::AffineTransform> Renderer::restingDeviceTransform(const View& view,
                                                                     const gfx::AffineTransform& device) {
    // From the view to the root as shown now, and as it will be once every animation has ended;
    // the device's own mapping of the root is what the view's device transform adds to the first.
    gfx::AffineTransform shown, resting;
    for (const View* v = &view; v; v = v->superview().get()) {
        if (!v->superview())
            break; // the root's coordinates are the context's
        shown = shown.concatenated(v->presentationTransformToSuperview());
        resting = resting.concatenated(v->transformToSuperview());
    }
    if (!shown.isInvertible())
        return std::nullopt;
    // The root's device mapping, less what a scrolled or sliding view above added to lay this
    // frame on whole device pixels (under one): at rest there is none, and the root itself lies on
    // whole pixels.
    gfx::AffineTransform root = shown.inverted().concatenated(device);
    root.tx = std::round(root.tx);
    root.ty = std::round(root.ty);
    const gfx::AffineTransform m = resting.concatenated(root);
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0)
        return std::nullopt;
    return m;
}

namespace {

void sign(SubtreePicture::Signature& signature, double value) {
    signature.push_back(std::bit_cast<std::uint64_t>(value));
}

void sign(SubtreePicture::Signature& signature, const gfx::Rect& rect) {
    for (const double value : {rect.x(), rect.y(), rect.width(), rect.height()})
        sign(signature, value);
}

void sign(SubtreePicture::Signature& signature, const gfx::Color& colour) {
    for (const double value : {colour.red, colour.green, colour.blue, colour.alpha})
        sign(signature, value);
}

} // namespace

std::optional<SubtreePicture::Signature> Renderer::pictureSignature(const View& view,
                                                                    const gfx::AffineTransform& m) {
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0)
        return std::nullopt; // turned or mirrored: drawn in place
    SubtreePicture::Signature signature;
    // The scale and the place within a device pixel (kPlacementValues); whole pixels only move
    // the picture.
    for (const double value : {m.a, m.d, m.tx - std::floor(m.tx), m.ty - std::floor(m.ty)})
        sign(signature, value);
    if (!signSubtree(view, signature, true))
        return std::nullopt;
    return signature;
}

bool Renderer::signSubtree(const View& view, SubtreePicture::Signature& signature, bool root) {
    signature.push_back(reinterpret_cast<std::uintptr_t>(&view));
    signature.push_back(view.isHidden());
    if (view.isHidden())
        return true;
    // Drawn in place, or drawing by the clock (a scroll view's indicators while they show): not
    // known by its state.
    if (!view.keepsDrawnContent())
        return false;
    if (const auto* scroll = dynamic_cast<const ScrollView*>(&view); scroll && !scroll->isStill())
        return false;
    if (!root) {
        const gfx::AffineTransform placed = view.presentationTransformToSuperview();
        if (placed.b != 0 || placed.c != 0 || placed.a <= 0 || placed.d <= 0)
            return false;
        for (const double value : {placed.a, placed.d, placed.tx, placed.ty})
            sign(signature, value);
    }
    // The root's own alpha goes on the picture as it is laid, not into it.
    if (!root)
        sign(signature, view.presentationAlpha());
    sign(signature, view.presentationBounds());
    sign(signature, view.cornerRadius());
    signature.push_back(view.clipsToBounds());
    sign(signature, view.presentationBackgroundColor());
    sign(signature, view.borderWidth());
    sign(signature, view.borderColor());
    sign(signature, view.shadowOpacity());
    sign(signature, view.shadowRadius());
    sign(signature, view.shadowOffset().width);
    sign(signature, view.shadowOffset().height);
    sign(signature, view.shadowColor());
    const auto& path = view.shadowPath();
    signature.push_back(path.has_value());
    if (path) {
        sign(signature, path->rect);
        sign(signature, path->cornerRadius);
    }
    // Content about to be drawn anew, or drawn anew since: a new picture.
    signature.push_back(view.m_needsDisplay);
    signature.push_back(view.m_drawnContent ? view.m_drawnContent->generation() : 0);
    const auto& children = view.subviews();
    signature.push_back(children.size());
    for (const auto& child : children)
        if (!signSubtree(*child, signature, false))
            return false;
    return true;
}

void Renderer::keepPicturesAtRest(View& view, double scale) {
    if (view.isHidden())
        return;
    if (auto* keeper = dynamic_cast<KeepsSubtreePicture*>(&view)) {
        // From the view to the window's coordinates, which the device shows at the scale.
        gfx::AffineTransform toWindow;
        for (const View* v = &view; v->superview(); v = v->superview().get())
            toWindow = toWindow.concatenated(v->transformToSuperview());
        const gfx::AffineTransform m = toWindow.concatenated(gfx::AffineTransform::scale(scale, scale));
        SubtreePicture& picture = keeper->subtreePicture();
        if (const auto signature = pictureSignature(view, m); signature && !picture.holds(*signature))
            keepPicture(view, picture, scale, m);
        return;
    }
    for (const auto& child : view.subviews())
        keepPicturesAtRest(*child, scale);
}

void Renderer::draw(View& view, gfx::Context& context) {
    gfx::Context::SavedState saved(context);
    const gfx::Rect bounds = view.presentationBounds();
    context.translate(-bounds.x(), -bounds.y());
    drawSubtree(view, context);
}

void Renderer::drawReduced(View& view, gfx::Context& context) {
    gfx::Context::SavedState saved(context);
    const gfx::Rect bounds = view.presentationBounds();
    context.translate(-bounds.x(), -bounds.y());
    drawSubtree(view, context, false, true);
}

std::shared_ptr<gfx::Image> Renderer::render(View& view, double scale, std::optional<gfx::Color> background) {
    // A layout may ask for more layout (a parent resizing its children); a few rounds settle it.
    for (int round = 0; round < 8 && view.needsLayoutInSubtree(); ++round)
        view.layoutIfNeeded();
    const gfx::Size size = view.bounds().size;
    auto image = gfx::Image::create(static_cast<int>(std::lround(size.width * scale)),
                                    static_cast<int>(std::lround(size.height * scale)), scale);
    gfx::Context context(*image);
    if (background)
        context.fillRect(gfx::Rect({0, 0}, size), *background);
    draw(view, context);
    return image;
}

} // namespace ui
