#pragma once

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/SubtreePicture.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class ContentCache;

// Draws a view tree: each view's background (with its corner radius), its own content, its
// subviews in order and its border on top, with its alpha as one layer. A view's own content is
// what its drawRect drew last, kept between frames until the view asks for display (ContentCache).
// The window host and the picture tests use the same code.
class Renderer final {
public:
    // Draws `view` and its subviews with the view's bounds at the context's current coordinates
    // (the view's own frame position is not applied).
    static void draw(View& view, gfx::Context& context);
    // Lays the tree out if it needs it, then draws the view into a new image of its bounds' size
    // at the scale, over `background` (transparent when none).
    static std::shared_ptr<gfx::Image> render(View& view, double scale,
                                              std::optional<gfx::Color> background = std::nullopt);
    // Draws the pictures of the views in `view`'s subtree that keep their subtree's picture, at
    // the place each rests at in its window drawn at `scale`, where one is not kept already: for
    // a zoom about to start (a document growing in), whose first frame then only scales them.
    // Called before the zoom's animations begin, so that the time this takes is not part of the
    // first frame's, nor a jump in the zoom.
    static void keepPicturesAtRest(View& view, double scale);
    // Draws `view` as `draw` does, for a picture of its own at another scale than the window's (a
    // wide blur's backdrop, drawn at the size it is blurred at): what the views keep for the
    // window (their content, their subtree's picture) is composed scaled and neither drawn anew
    // nor replaced, so that the window's next frame finds it as it was; a view with nothing kept
    // for its state draws itself in place.
    static void drawReduced(View& view, gfx::Context& context);

private:
    // `zooming`: the scale of a view above is being animated, so the scale this subtree is shown
    // at changes from frame to frame. `reduced`: a drawing for drawReduced.
    static void drawSubtree(View& view, gfx::Context& context, bool zooming = false, bool reduced = false);
    // The view and its subtree drawn view by view, the view at the alpha.
    static void drawTree(View& view, gfx::Context& context, double alpha, bool zooming, bool reduced = false);
    // The view's kept picture composed scaled for drawReduced; answers no when it holds none of
    // the subtree as it is.
    static bool composeKeptPictureReduced(View& view, const SubtreePicture& picture, gfx::Context& context,
                                          double alpha);
    // The view's own content for drawReduced: its kept pixels scaled, or drawn in place when they
    // are not of its state.
    static void drawContentReduced(View& view, gfx::Context& context, const gfx::Rect& bounds);
    // Composes the view's kept picture, made anew when the subtree changed and then stayed the
    // same for a frame (`keepsWhenStill`), or scaled while a zoom around it changes only its
    // scale, laid at the view's alpha; answers no when the subtree is drawn view by view this frame.
    static bool drawKeptPicture(View& view, SubtreePicture& picture, gfx::Context& context, double alpha,
                                bool zooming, bool keepsWhenStill);
    // Draws the subtree into a new picture for the device transform `m` and keeps it with the
    // signature it has once drawn; answers no when where the subtree leaves ink is not known.
    static bool keepPicture(View& view, SubtreePicture& picture, double scale, const gfx::AffineTransform& m);
    // The device transform the view will have once every animation above it has ended, from the
    // one it has now (upright only; none otherwise), the root resting on whole device pixels.
    static std::optional<gfx::AffineTransform> restingDeviceTransform(const View& view,
                                                                      const gfx::AffineTransform& device);
    // What the subtree draws, at the device transform's scale and place within a pixel; none for
    // a subtree that is not known by its state, or a turned or mirrored one.
    static std::optional<SubtreePicture::Signature> pictureSignature(const View& view,
                                                                     const gfx::AffineTransform& m);
    static bool signSubtree(const View& view, SubtreePicture::Signature& signature, bool root);
    // The view's kept content, drawn anew if it must be; null for a view drawn in place or one with
    // nothing of its own to draw.
    static ContentCache* keptContent(View& view, const gfx::Context& context, const gfx::Rect& bounds);
    static void drawInPlace(View& view, gfx::Context& context, const gfx::Rect& bounds);
    // Moves the context's origin by less than a device pixel onto a whole one.
    static void snapToDevicePixels(gfx::Context& context);
    // The index of the last of the subviews that leaves every device pixel of `visible` (the
    // superview's coordinates, the context's) opaque, by itself or through its subviews `depth`
    // levels down; none when none does. `zooming`: the superview's picture-keeping descendants
    // are scaled.
    static std::optional<std::size_t> coveringSubview(const std::vector<std::shared_ptr<View>>& children,
                                                      const gfx::Context& context, const gfx::Rect& visible,
                                                      bool zooming, int depth);
    // Whether the view's subviews, drawn with the context's transform and clip, leave every device
    // pixel of the view that can show opaque, so that its own background and content are not seen.
    static bool coveredBySubviews(const View& view, gfx::Context& context, bool zooming, bool reduced);
    // Whole device pixels: left, top, right, bottom.
    struct DevicePixels {
        double left, top, right, bottom;
    };
    // The whole device pixels inside (`inward`) or around the rectangle in device pixels.
    static DevicePixels devicePixelsOf(const gfx::Rect& device, bool inward);
    // Whether the view, drawn with the device transform `m`, leaves every device pixel of `area`
    // opaque, itself or through its subviews `depth` levels down.
    static bool coversOpaquely(const View& view, gfx::AffineTransform m, const DevicePixels& area,
                               bool zooming, int depth);
    // Whether the view's place is being animated: it is shown between where it was and where it goes.
    static bool isSliding(const View& view);
    // Whether the view's transform is being animated (a zoom in or out).
    static bool isZooming(const View& view);
    // Whether everything the view draws is one paint, which can take the view's alpha.
    static bool paintsOnce(const View& view, const ContentCache* kept);
    // Whether View::drawAfterSubviews may draw anything now.
    static bool drawsOverSubviews(const View& view);
    // Whether the view leaves no ink but its subviews' (`ownHidden`: its own drawing is not drawn).
    static bool leavesInkOnlyThroughSubviews(const View& view, bool ownHidden);
    // Whether no two of the view's shown subviews can leave ink on the same device pixel, as the
    // context lays them; no when where one leaves ink is not known, or for many subviews.
    static bool subviewsApart(const View& view, const gfx::Context& context);
    static void drawShadow(View& view, gfx::Context& context, const gfx::Rect& bounds);
    // Where the view's subtree can leave ink, in the view's coordinates, with a device pixel to
    // spare; none when that is not known.
    static std::optional<gfx::Rect> reach(const View& view, const gfx::Context& context);
    static std::optional<gfx::Rect> reach(const View& view, double scale);
    static std::optional<gfx::Rect> subtreeReach(const View& view);
};

} // namespace ui
