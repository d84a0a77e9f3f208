/*
 * Keeps a text with its font, colour and paragraph settings, measures it and draws it centred
 * vertically. Setters store the new value and go through textChanged, which drops two caches: the
 * layout for the current bounds and the last measured size. Both are rebuilt on demand from
 * layoutOptions, which hands the label's settings over as defaults. Drawing also passes through
 * fittedFont, so a one-line plain text may be drawn smaller than sizeThatFits measured it.
 */
#include "platform/ui/Label.h"

#include "platform/gfx/TextMeasurer.h"

#include <algorithm>

namespace ui {

Label::Label(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

// Both caches depend on the text and its styling, so they are dropped together; a change that
// bypassed this would go on drawing the old layout.
void Label::textChanged() {
    m_layout.reset();
    m_measured.reset();
    setNeedsDisplay();
}

void Label::setText(std::string text) {
    m_attributed = false;
    m_text = gfx::AttributedString(std::move(text));
    textChanged();
}

void Label::setAttributedText(gfx::AttributedString text) {
    m_attributed = true;
    m_text = std::move(text);
    // The label's font and colour become those at the start of the text, as the phone reports.
    if (!m_text.empty()) {
        const auto first = m_text.attributesAt(0);
        if (first.font)
            m_font = *first.font;
        if (first.color)
            m_textColor = *first.color;
    }
    textChanged();
}

// Plain text takes the label's settings through layoutOptions when it is laid out, so only
// attributed text has its attributes rewritten here; the caches go in both cases.
void Label::restyle(const std::function<void(gfx::TextAttributes&)>& change) {
    if (m_attributed)
        m_text.modifyAttributes(m_text.wholeRange(), change);
    textChanged();
}

void Label::setFont(const gfx::Font& font) {
    m_font = font;
    restyle([&](gfx::TextAttributes& a) { a.font = font; });
}

void Label::setTextColor(const gfx::Color& color) {
    m_textColor = color;
    restyle([&](gfx::TextAttributes& a) { a.color = color; });
}

void Label::setTextAlignment(gfx::TextAlignment alignment) {
    m_alignment = alignment;
    restyle([&](gfx::TextAttributes& a) {
        if (a.paragraphStyle)
            a.paragraphStyle->alignment = alignment;
    });
}

void Label::setNumberOfLines(int lines) {
    m_numberOfLines = std::max(0, lines);
    textChanged();
}

void Label::setLineBreakMode(gfx::LineBreakMode mode) {
    m_lineBreakMode = mode;
    restyle([&](gfx::TextAttributes& a) {
        if (a.paragraphStyle)
            a.paragraphStyle->lineBreakMode = mode;
    });
}

void Label::setMinimumFontSize(double size) {
    size = std::max(0.0, size);
    if (size == m_minimumFontSize)
        return;
    m_minimumFontSize = size;
    textChanged();
}

gfx::Font Label::fittedFont(double width) const {
    if (m_minimumFontSize <= 0 || m_attributed || m_numberOfLines != 1 || width <= 0 || m_text.empty())
        return m_font;
    auto options = layoutOptions();
    const auto fits = [&](const gfx::Font& font) {
        options.defaultFont = font;
        return gfx::TextMeasurer::shared().boundingSize(m_text, {0, 0}, options).width <= width;
    };
    gfx::Font font = m_font;
    // Each step takes off one point but stops at the minimum: from 17 with a minimum of 15.5 the
    // sizes tried are 17, 16 and 15.5, and the last is returned even if it is still too wide.
    while (!fits(font) && font.pointSize() > m_minimumFontSize)
        font = font.withSize(std::max(m_minimumFontSize, font.pointSize() - 1));
    return font;
}

gfx::TextLayoutOptions Label::layoutOptions() const {
    gfx::TextLayoutOptions options;
    options.defaultFont = m_font;
    options.defaultColor = m_textColor;
    options.maximumLines = m_numberOfLines;
    bool styled = false;
    for (const auto& run : m_text.runs())
        styled = styled || run.attributes.paragraphStyle.has_value();
    // One run with a paragraph style is enough to leave the label's alignment and line-break mode
    // out for the whole text.
    if (!styled) {
        options.alignment = m_alignment;
        options.lineBreakMode = m_lineBreakMode;
    }
    return options;
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (m_text.empty())
        return {0, 0};
    const double width = m_numberOfLines != 1 && size.width > 0 ? size.width : 0;
    const std::uint64_t measurer = gfx::TextMeasurer::sharedGeneration();
    // The width is 0, meaning unbounded, for a one-line label, so such a label reuses its answer
    // whatever width is asked for. A new measurer generation makes the answer stale even at the
    // same width.
    if (!m_measured || m_measured->width != width || m_measured->measurer != measurer)
        m_measured = Measured{width, measurer,
                              gfx::TextMeasurer::shared().boundingSize(m_text, {width, 0}, layoutOptions())};
    return m_measured->size;
}

gfx::Size Label::sizeShrunkToWidth(double width) const {
    if (m_text.empty())
        return {0, 0};
    auto options = layoutOptions();
    options.defaultFont = fittedFont(width);
    return gfx::TextMeasurer::shared().boundingSize(m_text, {0, 0}, options);
}

const gfx::TextLayout& Label::textLayout() const {
    if (!m_layout) {
        auto options = layoutOptions();
        options.defaultFont = fittedFont(bounds().width());
        options.width = bounds().width();
        options.height = bounds().height();
        m_layout = std::make_unique<gfx::TextLayout>(m_text, options);
    }
    return *m_layout;
}

double Label::firstBaselineY() const {
    const auto& layout = textLayout();
    // The same centring as in drawRect: in bounds 40 high, a layout 20 high with its baseline at
    // 15 has it drawn at 10 + 15 = 25.
    return (bounds().height() - layout.size().height) / 2 + layout.firstBaseline();
}

void Label::boundsSizeDidChange() {
    // The measured size stays, since it is keyed by the width asked for and not by the bounds.
    m_layout.reset();
}

void Label::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    if (m_text.empty())
        return;
    const auto& layout = textLayout();
    context.drawText(layout, {rect.x(), rect.y() + (rect.height() - layout.size().height) / 2});
}

} // namespace ui
