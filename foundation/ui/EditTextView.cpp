/*
 * Builds a multi-line text view whose row look is painted by a separate view behind it, and keeps
 * one flag saying whether the placeholder is painted. Text set from code and the text-change
 * notification both lead to the same flag update, which asks for a redraw when the flag flips;
 * painting then only reads the flag.
 */
#include "foundation/ui/EditTextView.h"

#include "foundation/ui/ZTView.h"
#include "platform/core/NotificationCenter.h"

EditTextView::~EditTextView() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void EditTextView::init() {
    ZTTextView::init();
    setTextColor(Theme::blueTintColor());
    setFont(Theme::fontWithSize(16));
    setBackgroundColor(gfx::Color::clear());
    m_enabled = true;
    // Both closures hold the view weakly. A strong capture in the observer would keep the view
    // alive, so the destructor that removes the observer would never run.
    std::weak_ptr<View> weak = weak_from_this();
    core::NotificationCenter::defaultCenter().addObserver(
        this, kTextDidChangeNotification, this, [weak](const core::Notification&) {
            if (auto self = std::static_pointer_cast<EditTextView>(weak.lock()))
                self->updatePlaceholder();
        });
    auto background = ZTView::create();
    background->setBackgroundColor(gfx::Color::clear());
    background->setOpaque(false);
    background->setZt_drawRect([weak](ZTView&, gfx::Context& context, const gfx::Rect& rect) {
        if (auto self = std::static_pointer_cast<EditTextView>(weak.lock()))
            Theme::drawDorvellaControl(*self, context, rect);
    });
    setBackgroundView(std::move(background));
}

void EditTextView::setText(const std::string& text) {
    ZTTextView::setText(text);
    updatePlaceholder();
}

void EditTextView::setPlaceholder(const std::string& placeholder) {
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    updatePlaceholder();
}

void EditTextView::updatePlaceholder() {
    const bool draw = !m_placeholder.empty() && m_placeholderColor && text().empty();
    if (draw == m_shouldDrawPlaceholder)
        return;
    m_shouldDrawPlaceholder = draw;
    setNeedsDisplay();
}

void EditTextView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    ZTTextView::drawRect(context, rect);
    // The colour is tested again because its setter leaves the flag alone: the flag can still be
    // true when there is no colour to dereference.
    if (!m_shouldDrawPlaceholder || !m_placeholderColor)
        return;
    const gfx::Size size = frame().size;
    // In a frame 320 wide and 100 high the text gets a box 304 by 84 that starts at x 5.
    context.drawString(m_placeholder,
                       {kPlaceholderX, kPlaceholderInset, size.width - 2 * kPlaceholderInset,
                        size.height - 2 * kPlaceholderInset},
                       *font(), *m_placeholderColor, gfx::TextAlignment::Left, gfx::LineBreakMode::WordWrap);
}
