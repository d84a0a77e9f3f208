#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// Read-only text: plain text in one font, colour and alignment, or attributed text. The text is
// laid out in the bounds (lines that do not fit are dropped, the last one shown cut by the line-
// break mode) and centred vertically. A one-line label sized to fit is one line high, so its
// first baseline is at its top plus the font's ascender.
class Label : public View {
public:
    static std::shared_ptr<Label> create(const gfx::Rect& frame = {}) { return make<Label>(frame); }

    // The plain characters (of the attributed text too).
    const std::string& text() const { return m_text.string(); }
    void setText(std::string text);
    // Set from the attributed text, or built from the plain text and the label's settings.
    const gfx::AttributedString& attributedText() const { return m_text; }
    void setAttributedText(gfx::AttributedString text);

    // The label's font: the system font at 17 points until one is set. Setting it restyles the
    // whole text, attributed text too; so do the colour, alignment and line-break setters.
    std::optional<gfx::Font> font() const override { return m_font; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return m_textColor; }
    void setTextColor(const gfx::Color& color);
    gfx::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(gfx::TextAlignment alignment);
    // 0 means as many as the height allows.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    gfx::LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(gfx::LineBreakMode mode);
    // 0 (the default) cuts a one-line plain text that is wider than the bounds. Above 0 the text
    // first gives up whole points, never going below this size, and is cut only if it still does
    // not fit. Multi-line and attributed texts are always drawn in their own fonts.
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double size);
    // The font the text is drawn in at the current width: the label's font, or a smaller one of
    // the same face when the text gives up points.
    gfx::Font drawnFont() const { return fittedFont(bounds().width()); }

    // The text's size: a one-line label measures its text unbounded; a multi-line label wraps it
    // in `size.width` (unbounded when 0).
    gfx::Size sizeThatFits(gfx::Size size) const override;
    // The one-line size of the text in the font it is drawn in at `width` (see minimumFontSize);
    // it can still be wider than `width`, and is sizeThatFits's without a minimum.
    gfx::Size sizeShrunkToWidth(double width) const;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    // The text laid out in the current bounds, as drawn (kept until something changes).
    const gfx::TextLayout& textLayout() const;
    // Where the text's first baseline is drawn, in the label's coordinates.
    double firstBaselineY() const;

protected:
    explicit Label(const gfx::Rect& frame = {});

private:
    gfx::TextLayoutOptions layoutOptions() const;
    gfx::Font fittedFont(double width) const;
    void textChanged();
    void restyle(const std::function<void(gfx::TextAttributes&)>& change);
    void boundsSizeDidChange() override;

    gfx::AttributedString m_text;
    bool m_attributed{false};
    gfx::Font m_font{gfx::Font::systemFont()};
    gfx::Color m_textColor{gfx::Color::black()};
    gfx::TextAlignment m_alignment{gfx::TextAlignment::Natural};
    int m_numberOfLines{1};
    gfx::LineBreakMode m_lineBreakMode{gfx::LineBreakMode::TruncateTail};
    double m_minimumFontSize{0};
    mutable std::unique_ptr<gfx::TextLayout> m_layout;
    // The last sizeThatFits answer, for the wrap width and measurer it was measured with: a
    // layout pass asks the same question several times.
    struct Measured {
        double width;
        std::uint64_t measurer;
        gfx::Size size;
    };
    mutable std::optional<Measured> m_measured;
};

} // namespace ui
