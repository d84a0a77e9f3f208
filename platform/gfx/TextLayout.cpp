/*
 * Turns attributed text into a PangoLayout and keeps the lines that may be shown, with their
 * positions in points. The constructor does the work through build(): it sets text, fonts and
 * colours, lays out once to count lines, cuts to the line and height limits, then records size and
 * lines. Drawing, hit testing, caret and selection then read that stored state. The line pointers
 * belong to the PangoLayout, so they last as long as it is neither changed nor released. Work on
 * the PangoLayout happens under the FontSystem lock; empty text has no PangoLayout, and the
 * methods answer for that first.
 */
#include "platform/gfx/TextLayout.h"

#include "platform/gfx/FontSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <pango/pangocairo.h>

namespace gfx {
namespace {

// Pango measures in whole units of 1/1024 point, so 12.5 points become 12800. Rounding to the
// nearest unit keeps a value from drifting down as truncation would.
int pangoUnits(double points) {
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}
double points(int units) {
    return static_cast<double>(units) / PANGO_SCALE;
}

// Maps 0..1 to Pango's 16-bit range; values outside are clamped first, since they would wrap
// around in the cast. 0.5 gives 32768.
guint16 channel(double value) {
    return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535));
}

// Start and end are byte offsets into the UTF-8 text, end excluded. The list takes ownership of
// the attribute, so callers do not free it.
void insert(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

// Builds the Pango attributes for the runs and reports the fonts they use to the FontSystem. The
// caller holds the font lock and owns the returned list.
PangoAttrList* attributesOf(const AttributedString& text, const TextLayoutOptions& options,
                            FontSystem& fonts) {
    PangoAttrList* list = pango_attr_list_new();
    const std::string& s = text.string();
    // The default font counts as used when there are no runs at all or at least one run names no
    // font; otherwise it is not reported.
    bool defaultFontShows = text.runs().empty();
    for (const auto& run : text.runs()) {
        const std::size_t start = core::text::byteOffset(s, run.range.location);
        const std::size_t end = core::text::byteOffset(s, run.range.end(), true);
        defaultFontShows = defaultFontShows || !run.attributes.font;
        if (run.attributes.font) {
            fonts.noteUsed(*run.attributes.font);
            PangoFontDescription* description = FontSystem::describe(*run.attributes.font);
            // The attribute copies the description, so ours is freed right after.
            insert(list, pango_attr_font_desc_new(description), start, end);
            pango_font_description_free(description);
        }
        // A run without a colour still gets a foreground attribute, or it would be drawn in
        // whatever source colour the Cairo context has at the time.
        const Color color = run.attributes.color.value_or(options.defaultColor);
        insert(list, pango_attr_foreground_new(channel(color.red), channel(color.green), channel(color.blue)),
               start, end);
        if (color.alpha < 1) // Pango reads an alpha of 0 as "unset": the faintest it can show is 1
            insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(channel(color.alpha), 1)), start,
                   end);
        if (run.attributes.underline)
            insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
    }
    if (defaultFontShows)
        fonts.noteUsed(options.defaultFont);
    // A word broken for want of room gets no hyphen added: a login, code or password must read as
    // it is typed.
    insert(list, pango_attr_insert_hyphens_new(FALSE), 0, s.size());
    return list;
}

// The share of the free width that goes to the left of the text: none for left and justified, half
// for centre, all for right.
double alignmentFactor(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return 0.5;
    case TextAlignment::Right:
        return 1.0;
    default:
        return 0.0;
    }
}

// Justified falls to left here, because Pango takes justification as a separate switch that
// build() sets beside the alignment.
PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

struct LineBox {
    PangoLayoutLine* line;
    PangoRectangle logical; // in layout coordinates
    int baseline;
};

// Reads the lines in order, top to bottom. A Pango layout has at least one line, so the result is
// not empty. The pointers go stale as soon as the layout is changed and laid out again, so build()
// calls this again after such a change.
std::vector<LineBox> linesOf(PangoLayout* layout) {
    std::vector<LineBox> lines;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        LineBox box;
        box.line = pango_layout_iter_get_line_readonly(iter);
        pango_layout_iter_get_line_extents(iter, nullptr, &box.logical);
        box.baseline = pango_layout_iter_get_baseline(iter);
        lines.push_back(box);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return lines;
}

// Where the text an ellipsis stands for starts, in bytes; none on a line Pango did not cut.
std::optional<std::size_t> ellipsisStart(PangoLayoutLine* line) {
    for (GSList* run = line->runs; run; run = run->next) {
        const auto* item = static_cast<PangoGlyphItem*>(run->data)->item;
        if (item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS)
            return static_cast<std::size_t>(item->offset);
    }
    return std::nullopt;
}

} // namespace

namespace {
// Atomic so that layouts may be built on several threads; relaxed order is enough because the
// number guards no other data.
std::atomic<std::uint64_t> g_builtLayouts{0};
} // namespace

TextLayout::TextLayout(const AttributedString& text, const TextLayoutOptions& options) {
    g_builtLayouts.fetch_add(1, std::memory_order_relaxed);
    build(text, options);
}

std::uint64_t TextLayout::builtCount() {
    return g_builtLayouts.load(std::memory_order_relaxed);
}

TextLayout::~TextLayout() {
    // A moved-from layout or one of empty text holds nothing, and then the lock is not taken.
    if (m_layout) {
        auto guard = FontSystem::shared().lock();
        g_object_unref(m_layout);
    }
}

// Taking the PangoLayout and leaving null behind keeps a single owner, so it is released once. The
// line pointers stay valid because the PangoLayout itself does not move.
TextLayout::TextLayout(TextLayout&& other) noexcept
    : m_layout(std::exchange(other.m_layout, nullptr)), m_lines(std::move(other.m_lines)),
      m_size(other.m_size), m_truncated(other.m_truncated), m_text(std::move(other.m_text)),
      m_shift(other.m_shift) {}

TextLayout& TextLayout::operator=(TextLayout&& other) noexcept {
    if (this != &other) {
        // The old contents go to a local that releases them, under the font lock, when this block
        // ends.
        TextLayout old(std::move(*this));
        m_layout = std::exchange(other.m_layout, nullptr);
        m_lines = std::move(other.m_lines);
        m_size = other.m_size;
        m_truncated = other.m_truncated;
        m_text = std::move(other.m_text);
        m_shift = other.m_shift;
    }
    return *this;
}

void TextLayout::build(const AttributedString& text, const TextLayoutOptions& options) {
    // Leaves the PangoLayout null, the lines empty and the size zero, which the other methods test
    // for.
    if (text.empty())
        return;
    auto& fonts = FontSystem::shared();
    // Held to the end of build(), since the font context is shared and Pango shapes text in the
    // middle of the calls below.
    auto guard = fonts.lock();
    m_layout = pango_layout_new(fonts.context());

    const std::string& s = text.string();
    m_text = s;
    pango_layout_set_text(m_layout, s.data(), static_cast<int>(s.size()));
    PangoFontDescription* base = FontSystem::describe(options.defaultFont);
    pango_layout_set_font_description(m_layout, base);
    pango_font_description_free(base);
    PangoAttrList* attributes = attributesOf(text, options, fonts);
    pango_layout_set_attributes(m_layout, attributes);
    // The layout holds its own reference to the list, so this drops only ours.
    pango_attr_list_unref(attributes);

    const ParagraphStyle style = text.paragraphStyle();
    const LineBreakMode mode = options.lineBreakMode.value_or(style.lineBreakMode);
    const TextAlignment alignment = options.alignment.value_or(style.alignment);
    pango_layout_set_spacing(m_layout, pangoUnits(style.lineSpacing));
    pango_layout_set_alignment(m_layout, pangoAlignment(alignment));
    pango_layout_set_justify(m_layout, alignment == TextAlignment::Justified);

    // A one-line clipped label does not wrap: its line runs past the edge and is cut there.
    const bool wraps = options.width > 0 && !(options.maximumLines == 1 && mode == LineBreakMode::Clip);
    if (wraps) {
        pango_layout_set_width(m_layout, pangoUnits(options.width));
        // WORD_CHAR breaks between words and falls back to breaking inside a word that is wider
        // than the line.
        pango_layout_set_wrap(m_layout,
                              mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    }

    // This first pass has no ellipsis, so it shows how many lines the whole text needs; the limits
    // below are checked against that.
    std::vector<LineBox> lines = linesOf(m_layout);
    std::size_t allowed = lines.size();
    if (options.maximumLines > 0)
        allowed = std::min(allowed, static_cast<std::size_t>(options.maximumLines));
    if (options.height > 0) {
        const int limit = pangoUnits(options.height);
        std::size_t fitting = 0;
        while (fitting < allowed && lines[fitting].logical.y + lines[fitting].logical.height <= limit)
            ++fitting;
        allowed = std::max<std::size_t>(fitting, 1);
    }
    if (allowed < lines.size()) {
        m_truncated = true;
        const bool truncates = mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail ||
                               mode == LineBreakMode::TruncateMiddle;
        if (truncates && wraps) {
            // Pango keeps the lines that fit in the height and puts the ellipsis in the last one.
            const PangoRectangle& last = lines[allowed - 1].logical;
            pango_layout_set_ellipsize(m_layout, mode == LineBreakMode::TruncateHead ? PANGO_ELLIPSIZE_START
                                                 : mode == LineBreakMode::TruncateMiddle
                                                     ? PANGO_ELLIPSIZE_MIDDLE
                                                     : PANGO_ELLIPSIZE_END);
            // The limit is the bottom of the last allowed line plus a quarter point (256 units) of
            // slack, so that this line still counts as fitting.
            pango_layout_set_height(m_layout, last.y + last.height + PANGO_SCALE / 4);
            lines = linesOf(m_layout);
            // Pango may cut right after a space, which then stands before the ellipsis as if a
            // word were missing from the end: the text is cut before the space instead, and the
            // shorter line fits as the longer one did.
            const auto cut = mode == LineBreakMode::TruncateTail && lines.size() >= allowed
                                 ? ellipsisStart(lines[allowed - 1].line)
                                 : std::nullopt;
            // In "Hello big world" cut at byte 10, byte 9 is a space: the end moves back to 9 and
            // the text becomes "Hello big…". Text that is all spaces up to the cut leaves the
            // ellipsis alone.
            if (cut && *cut > 0 && *cut <= m_text.size() && m_text[*cut - 1] == ' ') {
                std::size_t end = *cut;
                while (end > 0 && m_text[end - 1] == ' ')
                    --end;
                // m_text must stay the same string as the layout's text, because the caret and
                // selection methods turn indexes into byte offsets with it. The attributes keep
                // their byte ranges, so the ellipsis takes the style of the bytes it replaces.
                m_text = m_text.substr(0, end) + "\u2026";
                pango_layout_set_text(m_layout, m_text.data(), static_cast<int>(m_text.size()));
                // The text now carries its own ellipsis, so Pango's cutting is switched off before
                // the lines are read again.
                pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_NONE);
                pango_layout_set_height(m_layout, -1);
                lines = linesOf(m_layout);
            }
        }
        // Modes without an ellipsis lose their extra lines here. The minimum matters because
        // resize() would otherwise add boxes with no line when the new layout has fewer than
        // allowed.
        lines.resize(std::min(allowed, lines.size()));
    }

    // Without a wrap width the block of lines is aligned in the given width by hand; a line
    // longer than the width is cut at its edge.
    double shift = 0;
    if (!wraps && options.width > 0) {
        int widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, line.logical.x + line.logical.width);
        // A 60 point line centred in 100 moves by (100 - 60) * 0.5 = 20. A 130 point line aligned
        // right moves by -30, so its end meets the right edge and its start lies outside.
        shift = (options.width - points(widest)) * alignmentFactor(alignment);
        if (points(widest) > options.width)
            m_truncated = true;
    }

    m_shift = shift;
    double width = 0;
    for (const auto& box : lines) {
        PangoRectangle own;
        pango_layout_line_get_extents(box.line, nullptr, &own);
        // The line's box in the layout less its box around its own origin gives the origin's x,
        // which is where drawing has to start.
        m_lines.push_back({box.line, shift + points(box.logical.x - own.x), points(box.baseline),
                           points(box.logical.y), points(box.logical.height)});
        width = std::max(width, points(box.logical.width));
    }
    // Pango may let an ellipsized line run past its wrap width by a unit (1/1024 pt); the block
    // still answers the width it was given.
    if (wraps)
        width = std::min(width, options.width);
    // There is a last line here: the layout has at least one, and the limits above let no fewer
    // than one through.
    const PangoRectangle& bottom = lines.back().logical;
    m_size = {width, points(bottom.y + bottom.height)};
}

// Finds the line whose band holds the point, then the character in it. Unlike indexAtPoint() it
// does not reach for the nearest text.
std::optional<std::size_t> TextLayout::characterIndexAt(Point point) const {
    if (!m_layout)
        return std::nullopt;
    auto guard = FontSystem::shared().lock();
    for (const auto& line : m_lines) {
        PangoRectangle logical;
        pango_layout_line_get_extents(line.line, nullptr, &logical);
        // Line extents are measured from the baseline, so logical.y is negative above it.
        const double top = line.baseline + points(logical.y);
        // The bottom edge is excluded, so a point on an edge two lines share belongs to the lower
        // one.
        if (point.y < top || point.y >= top + points(logical.height))
            continue;
        const double x = point.x - line.x;
        if (x < points(logical.x) || x >= points(logical.x + logical.width))
            return std::nullopt;
        int index = 0, trailing = 0;
        // `trailing` is left unused: the question is which character was hit, not which side of it
        // is nearer.
        pango_layout_line_x_to_index(line.line, pangoUnits(x), &index, &trailing);
        const char* text = pango_layout_get_text(m_layout);
        return core::text::utf16Index(text, static_cast<std::size_t>(index));
    }
    return std::nullopt;
}

double TextLayout::firstBaseline() const {
    return m_lines.empty() ? 0.0 : m_lines.front().baseline;
}

int TextLayout::unknownGlyphCount() const {
    if (!m_layout)
        return 0;
    auto guard = FontSystem::shared().lock();
    // Pango counts over its whole layout, so lines dropped from m_lines are included.
    return pango_layout_get_unknown_glyphs_count(m_layout);
}

void TextLayout::draw(cairo_t* cr, Point origin) const {
    if (m_lines.empty())
        return;
    auto guard = FontSystem::shared().lock();
    for (const auto& line : m_lines) {
        // Pango draws a line from its baseline, so the current point is set there and not at the
        // line's top.
        cairo_move_to(cr, origin.x + line.x, origin.y + line.baseline);
        pango_cairo_show_layout_line(cr, line.line);
    }
}

std::optional<Rect> TextLayout::caretRect(std::size_t index) const {
    if (!m_layout || m_lines.empty())
        return std::nullopt;
    auto guard = FontSystem::shared().lock();
    const int byte = static_cast<int>(core::text::byteOffset(m_text, index));
    PangoRectangle strong;
    pango_layout_get_cursor_pos(m_layout, byte, &strong, nullptr);
    // A caret in a line that is not shown stays at the end of the last shown one.
    const Line& last = m_lines.back();
    // Half a line of margin tells a hidden line from the last shown one. If that starts at 20 and
    // is 16 high, the limit is 28: a caret at 20 is on it, one at 36 is below.
    if (points(strong.y) > last.top + last.height / 2) {
        PangoRectangle ink, logical;
        pango_layout_line_get_extents(last.line, &ink, &logical);
        return Rect(last.x + points(logical.x + logical.width), last.top, 0, last.height);
    }
    return Rect(m_shift + points(strong.x), points(strong.y), 0, points(strong.height));
}

std::size_t TextLayout::indexAtPoint(Point point) const {
    if (!m_layout || m_lines.empty())
        return 0;
    auto guard = FontSystem::shared().lock();
    const Line& last = m_lines.back();
    // A point above goes to the first line and one below to the last shown. The 0.01 keeps y
    // inside that line, so the layout's hidden lines are not hit.
    const double y = std::clamp(point.y, 0.0, last.top + last.height - 0.01);
    int byte = 0, trailing = 0;
    pango_layout_xy_to_index(m_layout, pangoUnits(point.x - m_shift), pangoUnits(y), &byte, &trailing);
    // `trailing` counts characters past the one hit: the caret goes after it.
    const char* p = m_text.c_str() + byte;
    // In "ab", a point on the right half of "a" gives byte 0 and trailing 1, so the caret lands at
    // index 1. The test of *p stops at the end of the text.
    for (; trailing > 0 && *p; --trailing)
        p = g_utf8_next_char(p);
    return core::text::utf16Index(m_text, static_cast<std::size_t>(p - m_text.c_str()));
}

std::vector<Rect> TextLayout::selectionRects(core::text::Range range) const {
    std::vector<Rect> rects;
    if (!m_layout || range.length == 0)
        return rects;
    auto guard = FontSystem::shared().lock();
    const int start = static_cast<int>(core::text::byteOffset(m_text, range.location));
    const int end = static_cast<int>(core::text::byteOffset(m_text, range.end(), true));
    for (const auto& line : m_lines) {
        const int lineStart = line.line->start_index;
        const int lineEnd = lineStart + line.line->length;
        if (end <= lineStart || start >= lineEnd)
            continue;
        int* ranges = nullptr;
        int count = 0;
        // The range is clamped to the line because Pango stretches a range that goes beyond the
        // line out to the layout's edge. Text of mixed direction can give several pieces in one
        // line, each with its own rectangle.
        pango_layout_line_get_x_ranges(line.line, std::max(start, lineStart), std::min(end, lineEnd), &ranges,
                                       &count);
        for (int i = 0; i < count; ++i) {
            const double x0 = m_shift + points(ranges[2 * i]);
            const double x1 = m_shift + points(ranges[2 * i + 1]);
            rects.emplace_back(x0, line.top, x1 - x0, line.height);
        }
        // Pango allocates the array anew for each line and leaves it to the caller to free.
        g_free(ranges);
    }
    return rects;
}

} // namespace gfx
