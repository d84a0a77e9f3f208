#pragma once

#include "foundation/ui/DorvellaRowLook.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZTTextView.h"

#include <memory>
#include <optional>
#include <string>

// The multi-line edit field (a document's notes, the password hint): blue 16-point text on the
// house row, drawn by a background view behind the text view, and a placeholder the view draws
// itself while it is empty. The look flags are its own (a text view is no control); disabled
// only dims the row, the view stays editable.
class EditTextView : public ZTTextView, public DorvellaRowLook {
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

    // -- look flags (DorvellaRowLook) and the row's own state; setting one does not redraw
    bool isHighlighted() const override { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Kept for the row's flags; no arrow is drawn.
    bool disclosureIndicatorVisible() const override { return m_disclosureIndicatorVisible; }
    void setDisclosureIndicatorVisible(bool visible) { m_disclosureIndicatorVisible = visible; }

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
    bool m_highlighted{false};
    bool m_enabled{true};
    bool m_disclosureIndicatorVisible{false};
};
