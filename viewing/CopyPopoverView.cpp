/*
 * Draws the bubble as a picture button with a text label laid over it, and reports the button's
 * taps through a plain callback. Two flags, turned over and completed, decide the picture, the
 * text and where the label sits; each change of a flag updates the subviews and asks for a new
 * layout.
 */
#include "viewing/CopyPopoverView.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/NamedImages.h"

#include <numbers>

void CopyPopoverView::init() {
    View::init();
    setBackgroundColor(gfx::Color::clear());
    m_button = ui::Button::create(ui::ButtonType::Custom);
    m_button->setBackgroundImage(gfx::imageNamed("copyPopover"), ui::ControlState::Normal);
    m_button->setBackgroundImage(gfx::imageNamed("copyPopoverHighlighted"), ui::ControlState::Highlighted);
    addSubview(m_button);
    m_label = ui::Label::create();
    m_label->setFont(Theme::fontWithSize(20));
    m_label->setTextColor(gfx::Color::white());
    m_label->setBackgroundColor(gfx::Color::clear());
    // The label lies over the button, so it must let touches through or taps on the text would be
    // lost.
    m_label->setUserInteractionEnabled(false);
    addSubview(m_label);
    // The setter would see no change from the initial false and return, leaving the label without
    // text.
    updateCompletedAppearance(false);
}

// The offered size is ignored. A missing picture gives an empty size.
gfx::Size CopyPopoverView::sizeThatFits(gfx::Size) const {
    const auto image = gfx::imageNamed(m_completedAppearance ? "copyPopoverHighlighted" : "copyPopover");
    return image ? image->size() : gfx::Size{};
}

void CopyPopoverView::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    m_button->setBounds({{0, 0}, size});
    // The button may be rotated, so bounds and centre are set in place of a frame. At height 50
    // the label's centre lies at 17.5 upright and 32.5 turned over, which keeps it off the arrow.
    m_button->setCenter({size.width / 2, size.height / 2});
    m_label->sizeToFit();
    m_label->setCenter({size.width / 2, size.height / 2 + textOffset()});
}

void CopyPopoverView::setRotated(bool rotated) {
    if (rotated != m_rotated)
        updateRotated(rotated);
}

void CopyPopoverView::setCompletedAppearance(bool completed) {
    if (completed != m_completedAppearance)
        updateCompletedAppearance(completed);
}

void CopyPopoverView::updateRotated(bool rotated) {
    m_rotated = rotated;
    // Only the button turns, so the text stays upright.
    m_button->setTransform(rotated ? gfx::AffineTransform::rotation(std::numbers::pi)
                                   : gfx::AffineTransform());
    setNeedsLayout();
}

void CopyPopoverView::updateCompletedAppearance(bool completed) {
    m_completedAppearance = completed;
    m_label->setText(LocalizedStringForKey(completed ? "option.done" : "option.to.copy"));
    m_button->setBackgroundImage(gfx::imageNamed(completed ? "copyPopoverHighlighted" : "copyPopover"),
                                 ui::ControlState::Normal);
    setNeedsLayout();
}

void CopyPopoverView::addTarget(std::function<void()> action) {
    m_button->addAction([action = std::move(action)](ui::Control&) { action(); },
                        ui::ControlEvent::TouchUpInside);
}

// This text lasts until the completed look next changes, which writes its own.
void CopyPopoverView::setText(const std::string& text) {
    m_label->setText(text);
    setNeedsLayout();
}
