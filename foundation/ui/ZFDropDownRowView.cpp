/*
 * Builds a list row from a content view and a separator along its bottom edge, and divides the
 * row's height between them on layout. The separator is made in init, so its setters need no
 * content view.
 */
#include "foundation/ui/ZFDropDownRowView.h"

void ZFDropDownRowView::init() {
    Control::init();
    m_separator = ui::View::create();
    m_separator->setBackgroundColor(gfx::Color::white(0.8));
    m_separator->setUserInteractionEnabled(false);
    addSubview(m_separator);
}

void ZFDropDownRowView::setDropDownContentView(std::shared_ptr<ui::View> view) {
    if (m_content == view)
        return;
    if (m_content)
        m_content->removeFromSuperview();
    m_content = std::move(view);
    if (m_content)
        insertSubviewBelow(m_content, *m_separator);
    setNeedsLayout();
}

void ZFDropDownRowView::setSeparatorLineHidden(bool hidden) {
    m_separatorHidden = hidden;
    m_separator->setHidden(hidden);
    setNeedsLayout();
}

void ZFDropDownRowView::setSeparatorLineColor(const gfx::Color& color) {
    m_separator->setBackgroundColor(color);
}

void ZFDropDownRowView::layoutSubviews() {
    Control::layoutSubviews();
    // A hidden separator gives its strip to the content: in a row 44.5 high the content gets 44
    // with the line and 44.5 without.
    const double s = m_separatorHidden ? 0 : kSeparatorHeight;
    const gfx::Rect b = bounds();
    if (m_content)
        m_content->setFrame({0, 0, b.width(), b.height() - s});
    m_separator->setFrame({0, b.height() - s, b.width(), s});
}
