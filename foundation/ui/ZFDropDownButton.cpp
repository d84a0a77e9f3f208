/*
 * Swaps the content view of a header button, ignoring the view it already holds, and stretches it
 * over the button's bounds on layout.
 */
#include "foundation/ui/ZFDropDownButton.h"

void ZFDropDownButton::setDropDownContentView(std::shared_ptr<ui::View> view) {
    if (m_content == view)
        return;
    if (m_content)
        m_content->removeFromSuperview();
    m_content = std::move(view);
    if (m_content)
        addSubview(m_content);
    setNeedsLayout();
}

void ZFDropDownButton::layoutSubviews() {
    Button::layoutSubviews();
    if (m_content)
        m_content->setFrame(bounds());
}
