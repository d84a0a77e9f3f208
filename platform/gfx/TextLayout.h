#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;

namespace gfx {

struct TextLayoutOptions {
    // The width lines wrap and align in; 0 or less lays every paragraph out as one unbounded line.
    double width{0};
    // Lines whose bottom would pass this height are not shown (the first line always is); 0 or
    // less means no limit.
    double height{0};
    // 0 means no limit.
    int maximumLines{0};
    // Take the place of the text's own paragraph style when given.
    std::optional<LineBreakMode> lineBreakMode;
    std::optional<TextAlignment> alignment;
    // For runs without a font or colour.
    Font defaultFont{};
    Color defaultColor{Color::black()};
};

// Attributed text laid out once, then measured and drawn as often as wanted (labels keep one
// between frames). Coordinates are points with the layout's top left at the origin.
class TextLayout final {
public:
    TextLayout(const AttributedString& text, const TextLayoutOptions& options);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // How many layouts of text this process has built: shaping is the dear part of drawing text,
    // and a view that keeps its layouts between frames builds none while nothing changes.
    static std::uint64_t builtCount();

    // Width of the widest line shown and height from the first line's top to the last one's
    // bottom; zero for empty text.
    Size size() const { return m_size; }
    // Baseline of the first line, from the top.
    double firstBaseline() const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // Some text is not shown, or shown cut by an ellipsis.
    bool isTruncated() const { return m_truncated; }
    // Characters no face of the font configuration can draw (shown as boxes).
    int unknownGlyphCount() const;

    // The UTF-16 index of the character under a point (layout coordinates), or none off the
    // lines shown.
    std::optional<std::size_t> characterIndexAt(Point point) const;

    // Draws the lines with the layout's top left at `origin` in the current Cairo transform.
    void draw(cairo_t* cr, Point origin) const;

    // -- positions, for a caret and a selection (indexes are UTF-16 units of the text)
    // The caret before the index: zero width, the line's height; nullopt for empty text.
    std::optional<Rect> caretRect(std::size_t index) const;
    // The caret index nearest to the point (a character boundary); 0 for empty text.
    std::size_t indexAtPoint(Point point) const;
    // One rectangle per shown line that the range covers.
    std::vector<Rect> selectionRects(core::text::Range range) const;

private:
    struct Line {
        PangoLayoutLine* line; // owned by the layout
        double x;
        double baseline;
        double top;
        double height;
    };
    void build(const AttributedString& text, const TextLayoutOptions& options);

    PangoLayout* m_layout{nullptr};
    std::vector<Line> m_lines;
    Size m_size;
    bool m_truncated{false};
    std::string m_text;
    // Added to Pango's x to place a line that is aligned by hand (no wrap width).
    double m_shift{0};
};

} // namespace gfx
