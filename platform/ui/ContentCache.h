#pragma once

#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ui {

class View;

// What one view's drawRect drew, kept in pixels between frames (or, for a view whose drawing is
// one image shown as it is, that image's own pixels). A frame then composes the kept
// pixels and calls drawRect only for a view marked with setNeedsDisplay, or whose bounds, scale
// or place within a device pixel changed. The pixels are drawn at the sub-pixel place where they
// are shown, so a kept content looks exactly as if it had been drawn in place. A view's sole image
// at its own scale is never drawn into kept pixels: it is composed from its own pixels, filtered
// only where it lands between device pixels (a scrolled list moves it there at every frame).
// A picture drawn larger than the window's pixels (a zoomed photograph) is kept only where it
// shows: a scroll draws what comes into sight and moves what stays, and a zoom that comes back to
// the scale it left finds its pixels kept.
class ContentCache final {
public:
    // Whether content can be kept for the context's current transform: only a scale with a
    // translation (a turned or mirrored view is drawn in place every frame).
    static bool canKeep(const gfx::Context& context);

    // Draws the view's content (its drawRect for `bounds`, the view's own coordinates being the
    // context's current ones), cut by the view's own rounded clip when it has one: from the kept
    // pixels while they fit, else by drawing anew. The same as update, then compose.
    void draw(View& view, gfx::Context& context, const gfx::Rect& bounds, std::optional<double> clipRadius,
              bool stale);
    // Draws the content anew into the kept pixels when they do not fit the context's transform or
    // are stale; draws nothing into the context.
    void update(View& view, const gfx::Context& context, const gfx::Rect& bounds,
                std::optional<double> clipRadius, bool stale);
    // Composes the kept pixels at the context's place for `bounds`, with the context's alpha.
    void compose(gfx::Context& context, const gfx::Rect& bounds) const;
    // Composes the kept pixels, whatever scale and place they were drawn for, over `bounds` in the
    // context's current coordinates, filtered bilinearly, with the context's alpha: for a picture
    // at another scale than the window's that must leave them as they are (a wide blur's backdrop:
    // shrunk, each of its pixels is two by two of the kept ones, where averaging all those it
    // covers took ten times as long as drawing the views, and the blur evens the difference out).
    // Answers no, composing nothing, when they are not the drawing of `bounds` with that clip.
    bool composeScaled(gfx::Context& context, const gfx::Rect& bounds,
                       std::optional<double> clipRadius) const;

    // Whether the view's picture alone (its soleImage) is asked for at another scale than the one
    // it was last drawn at, in the same bounds: a zoom under way, where keeping it would draw the
    // whole picture anew at every frame, at a deep zoom many screens of pixels for one. Then
    // nothing is kept (the caller draws in place, cut to what shows) until a frame keeps the
    // scale of the one before. `stale`: the view asked to be drawn anew.
    bool rescalesPicture(const View& view, const gfx::Context& context, const gfx::Rect& bounds,
                         std::optional<double> clipRadius, bool stale);
    // The last frame drew the view in place, rescaled.
    bool drawsInPlace() const { return m_inPlace; }
    // Counts the frames drawn in place, rescaled: unchanged since a frame means none since.
    std::uint64_t rescaledFrames() const { return m_rescaledFrames; }

    // A sole picture's drawing at rest is being made beside the frames (View::drawsAtRestBeside):
    // nothing is composed meanwhile (the caller draws the picture in place as in motion); once it
    // is made, the view's window is asked for a frame, which composes it.
    bool waitsForDrawingBeside() const { return m_beside && !m_valid; }
    // A frame of the window begins. A drawing beside the frames whose turn comes after a whole
    // frame that did not draw its view (a page swiped away, a screen gone) is not made.
    static void frameBegins();
    // Drawings at rest made beside the frames so far, by every cache (tests, diagnostics).
    static std::uint64_t drawingsMadeBeside();

    // The last drawing left no pixel (nothing to compose).
    bool isEmpty() const { return m_valid && !m_shown; }
    // Device pixels drawn anew so far (whatever was drawn into kept pixels; a picture shown from its
    // own pixels draws none).
    std::uint64_t pixelsDrawn() const { return m_pixelsDrawn; }
    // Changes whenever the content is drawn anew; no two drawings of any caches share one.
    std::uint64_t generation() const { return m_generation; }

private:
    struct Key {
        gfx::Rect bounds;
        double scaleX{0};
        double scaleY{0};
        double fractionX{0};
        double fractionY{0};
        std::optional<double> clipRadius;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The picture a sole-image view's drawing is made of, and where: the same picture at the same
    // place, scale and fraction of a pixel draws the same pixels.
    struct Source {
        std::shared_ptr<const gfx::Image> image;
        gfx::Rect where;
    };

    // Shows the view's sole image itself when it is shown at its own scale, upright; answers no
    // when it must be drawn.
    bool showSoleImage(const std::optional<Source>& source, const Key& key, int width, int height);
    // The part of a picture's drawing (from the whole-pixel corner of the bounds, `width` by
    // `height` pixels in all) to keep: all of it, or when it has more pixels than the window, what
    // the context's clip shows of it.
    static gfx::Rect keptPart(const gfx::Context& context, const Key& key, int width, int height);
    // Draws `part` of the drawing into m_drawn, moving what pixels of the same drawing hold of it.
    void drawPart(View& view, const gfx::AffineTransform& m, double scale, const Key& key, const gfx::Rect& part,
                  const std::optional<Source>& source);
    // The view asked to be drawn anew: no pixels drawn before are shown again (the last ones'
    // memory is reused).
    void forgetDrawings();
    // Draws the view into `pixels`, whose first pixel is `corner` of the drawing's, within `box`
    // of them (cleared first when `clear`).
    void drawBox(View& view, gfx::Image& pixels, const gfx::AffineTransform& m, double scale, const Key& key,
                 gfx::Point corner, const gfx::Rect& box, bool clear);
    // A new drawing of the source about to be drawn: the last one, when of the same picture, goes
    // aside for a zoom that comes back to its scale (and the one aside gives its pixels up when
    // they fit a part of `width` by `height`); any other is let go of.
    void setAsideFor(const std::optional<Source>& source, int width, int height);
    // Whether pixels of this drawing are at hand, to be moved rather than drawn.
    bool holdsPixelsOf(const Key& key, const gfx::Rect& part, const std::optional<Source>& source) const;
    // The view's sole picture drawn at rest into `part` beside the frames: takes it into m_drawn
    // once made and answers yes; else starts it (replacing one of another drawing) and answers no.
    bool takeDrawingBeside(View& view, const gfx::AffineTransform& m, double scale, const Key& key,
                           const gfx::Rect& part, const Source& source);

    // Pixels drawRect drew: `part` of the drawing for `key`, of `image` placed at `where` when the
    // view is a sole picture's (not kept alive by them).
    struct Drawing {
        std::shared_ptr<gfx::Image> pixels;
        gfx::Rect part;
        Key key;
        std::weak_ptr<const gfx::Image> image;
        gfx::Rect where;
        // Whether they are of the picture at that place (at any scale).
        bool isOf(const std::optional<Source>& source) const;
        // How many of its pixels are those of `part` of the same picture's drawing for `key`.
        double sharedArea(const Key& key, const gfx::Rect& part, const std::optional<Source>& source) const;
    };
    // The last drawing, reused for the next of the same size, and its pixels moved into the next of
    // the same picture at the same scale.
    Drawing m_drawn;
    // The drawing of the same picture before the last at another scale: a zoom that comes back to
    // it shows it again.
    Drawing m_before;
    // Pixels given up by a drawing, reused for the next part of that size.
    std::shared_ptr<gfx::Image> m_spare;
    // The drawing at rest being made beside the frames, and what it is of; dropped as it goes.
    struct Beside;
    std::shared_ptr<Beside> m_beside;
    // The part of the drawing's pixels kept for m_key, and whether it is less than all of them.
    gfx::Rect m_part;
    bool m_cut{false};
    std::uint64_t m_pixelsDrawn{0};
    // What is composed: the drawn pixels or the view's sole image; null when nothing shows.
    std::shared_ptr<const gfx::Image> m_shown;
    // Where m_shown's first pixel lies from the whole-pixel corner of the view's bounds, in device
    // pixels: whole for drawn pixels, a fraction for a sole image between device pixels.
    gfx::Point m_origin;
    // The part of the bounds' pixels that m_shown inks, from the same corner; set whenever
    // m_shown is. Nothing outside it is composed.
    gfx::Rect m_ink;
    Key m_key;
    bool m_valid{false};
    bool m_inPlace{false};
    std::uint64_t m_rescaledFrames{0};
    std::uint64_t m_generation{0};
};

} // namespace ui
