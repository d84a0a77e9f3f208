#pragma once

#include "foundation/Theme.h"
#include "foundation/ZTTextView.h"

#include <memory>
#include <optional>
#include <string>

// The multi-line edit field (a document's notes, the password hint): blue 16-point text on the
// house row, drawn by a background view behind the text view, and a placeholder the view draws
// itself while it is empty. The look flags are its own (a text view is no control); disabled
// only dims the row, the view stays editable.
class EditTextView : public ZTTextView, public DorvellaControl {
public:
    static std::shared_ptr<EditTextView> create(const gfx::Rect& frame = {}) {
        return ui::make<EditTextView>(frame);
    }
    ~EditTextView() override;
    void init() override;

    const std::string& placeholder() const { return m_placeholder; }
    // A different text redraws; the same one does nothing.
    void setPlaceholder(const std::string& placeholder);
    // None stops the placeholder from being drawn (from the next text change on).
    const std::optional<gfx::Color>& placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(std::optional<gfx::Color> color) { m_placeholderColor = std::move(color); }
    // Whether the placeholder is drawn now.
    bool shouldDrawPlaceholder() const { return m_shouldDrawPlaceholder; }

    void setText(const std::string& text) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    // -- look flags; setting one does not redraw
    bool topSeparatorHidden() const override { return m_flags.topSeparatorHidden; }
    void setTopSeparatorHidden(bool hidden) { m_flags.topSeparatorHidden = hidden; }
    bool bottomSeparatorHidden() const override { return m_flags.bottomSeparatorHidden; }
    void setBottomSeparatorHidden(bool hidden) { m_flags.bottomSeparatorHidden = hidden; }
    bool topShadowVisible() const override { return m_flags.topShadowVisible; }
    void setTopShadowVisible(bool visible) { m_flags.topShadowVisible = visible; }
    bool bottomShadowVisible() const override { return m_flags.bottomShadowVisible; }
    void setBottomShadowVisible(bool visible) { m_flags.bottomShadowVisible = visible; }
    bool secondaryStyled() const override { return m_flags.secondaryStyled; }
    void setSecondaryStyled(bool styled) { m_flags.secondaryStyled = styled; }
    bool isTransparent() const override { return m_flags.transparent; }
    void setTransparent(bool transparent) { m_flags.transparent = transparent; }
    bool isHighlightColorDisabled() const override { return m_flags.highlightColorDisabled; }
    void setHighlightColorDisabled(bool disabled) { m_flags.highlightColorDisabled = disabled; }
    bool isHighlighted() const override { return m_flags.highlighted; }
    void setHighlighted(bool highlighted) { m_flags.highlighted = highlighted; }
    bool isEnabled() const override { return m_flags.enabled; }
    void setEnabled(bool enabled) { m_flags.enabled = enabled; }
    // Kept for the row's flags; no arrow is drawn.
    bool disclosureIndicatorVisible() const override { return m_flags.disclosureIndicatorVisible; }
    void setDisclosureIndicatorVisible(bool visible) { m_flags.disclosureIndicatorVisible = visible; }

    // Where the placeholder is drawn, inside the frame's size.
    static constexpr double kPlaceholderX = 5;
    static constexpr double kPlaceholderInset = 8;

protected:
    using ZTTextView::ZTTextView;

private:
    void updatePlaceholder();

    std::string m_placeholder;
    std::optional<gfx::Color> m_placeholderColor{gfx::Color::white(0.702)};
    bool m_shouldDrawPlaceholder{false};
    DorvellaControlFlags m_flags;
};
