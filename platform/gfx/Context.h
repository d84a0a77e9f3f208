#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextLayout.h"

#include <optional>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace gfx {

// The one painter of the program: draws in points over a Cairo context whose device pixels are
// points x scale. Views draw through it, the renderer walks the view tree with it, and offscreen
// images are drawn with it.
class Context final {
public:
    // Draws into the image's pixels, one point being `scale()` pixels.
    explicit Context(Image& target);
    // Draws through a Cairo context already mapping points to device pixels at `scale`.
    Context(cairo_t* cr, double scale);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    double scale() const { return m_scale; }
    cairo_t* cairo() const { return m_cr; }

    // -- state: transform, clip and alpha are saved and restored together
    void save();
    void restore();
    class SavedState final {
    public:
        explicit SavedState(Context& context) : m_context(context) { m_context.save(); }
        ~SavedState() { m_context.restore(); }
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;

    private:
        Context& m_context;
    };

    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& transform);
    AffineTransform transform() const;
    // The same in device pixels: the device scale included.
    AffineTransform deviceTransform() const;

    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, double radius);
    // The clip in current coordinates; null when everything is clipped away.
    Rect clipBounds() const;

    // Multiplies the alpha of everything drawn from now on (until restore).
    void setAlpha(double alpha);
    double alpha() const { return m_alpha.back(); }
    // Everything drawn between begin and end is composited as one layer with the alpha. With a
    // reach (current coordinates) the layer holds only the whole device pixels around it: what is
    // drawn past them is lost, so the reach must hold everything drawn in the layer.
    void beginTransparencyLayer(double alpha, const std::optional<Rect>& reach = std::nullopt);
    void endTransparencyLayer();

    // -- shapes
    // Makes every pixel of the target transparent (ignores the clip and the transform).
    void clearAll();
    void fillRect(const Rect& rect, const Color& color);
    void fillRoundedRect(const Rect& rect, double radius, const Color& color);
    void fillEllipse(const Rect& rect, const Color& color);
    void fillPolygon(const std::vector<Point>& points, const Color& color);
    void fillLinearGradient(const Rect& rect, Point from, Point to, const Color& start, const Color& end);
    // A line of the width, centred on the segment. Horizontal and vertical lines are moved by
    // less than a pixel so they cover whole device pixels (a 0.5-point line at scale 2 is one
    // sharp pixel row).
    void strokeLine(Point from, Point to, const Color& color, double width);
    // A border of the width drawn inside the rectangle, as a layer border is.
    void strokeRectInside(const Rect& rect, const Color& color, double width, double cornerRadius = 0);

    // -- images
    // While on, a picture drawn much smaller than its pixels is drawn quickly from a copy with
    // fewer of them (Image::halved), filtered bilinearly: a little coarser than at rest, for the
    // frames of a zoom under way, which a frame at rest follows.
    void setPicturesInMotion(bool inMotion) { m_picturesInMotion = inMotion; }
    bool picturesInMotion() const { return m_picturesInMotion; }
    // Stretched to the rectangle; stretchable images keep their caps; `tint` fills the image's
    // alpha with a colour (template images).
    void drawImage(const Image& image, const Rect& rect, double alpha = 1.0, std::optional<Color> tint = {});
    // Repeats the image at its point size from the rectangle's origin. Drawn at another size than
    // its pixels', it is filtered over one period of its repetition where that falls on whole
    // device pixels, and that period repeated (the same pixels).
    void drawImageTiled(const Image& image, const Rect& rect);

    // -- text
    void drawText(const TextLayout& layout, Point origin);
    // Lays the text out in the rectangle's width (lines that do not fit its height are dropped)
    // and draws it from the rectangle's top; answers the size drawn.
    Size drawText(const AttributedString& text, const Rect& rect, TextLayoutOptions options = {});
    Size drawString(std::string_view text, const Rect& rect, const Font& font, const Color& color,
                    TextAlignment alignment = TextAlignment::Left,
                    LineBreakMode mode = LineBreakMode::TruncateTail);
    // One line whose baseline starts at the point.
    void drawStringAtBaseline(std::string_view text, Point baseline, const Font& font, const Color& color);

private:
    void setColor(const Color& color);
    void roundedRectPath(const Rect& rect, double radius);
    double snap(double deviceCoordinate, double deviceWidth) const;
    void drawImagePart(const Image& image, const Rect& source, const Rect& destination, double alpha,
                       const std::optional<Color>& tint);

    cairo_t* m_cr;
    double m_scale;
    std::vector<double> m_alpha{1.0};
    std::vector<double> m_layerAlpha;
    bool m_picturesInMotion{false};
};

// How many device pixels repeated pictures drawn on this thread were filtered over (a picture
// repeated at another size than its pixels': the period drawn once, or every pixel covered) (tests).
std::uint64_t repeatedPixelsFilteredOnThisThread();

} // namespace gfx
