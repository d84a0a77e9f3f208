/*
 * Stacks a title label above page dots and lays both out from the view's own bounds. init() makes
 * the first dots and setNumberOfPages() removes or remakes them, so m_pageControl may be null and
 * the accessors check for that. Changing whether the dots exist asks for a new layout, where the
 * label takes one of two positions.
 */
#include "foundation/ui/PageControlTitleView.h"

#include "foundation/ui/ViewExtensions.h"

#include <algorithm>
#include <cmath>

// The base class is built first, so the label's bounds are read before the pointer is moved away.
// A null label gets past that step and throws in the body.
PageControlTitleView::PageControlTitleView(std::shared_ptr<ui::Label> label)
    : View(label ? label->bounds() : gfx::Rect()), m_label(std::move(label)) {
    if (!m_label)
        throw std::invalid_argument("a title view needs its label");
    // Remembered because layout without pages gives the label another height; this one is restored
    // once there are pages.
    m_labelHeight = m_label->bounds().height();
}

void PageControlTitleView::init() {
    View::init();
    m_pageControl = makePageControl();
    addSubview(m_label);
    addSubview(m_pageControl);
}

std::shared_ptr<ui::PageControl> PageControlTitleView::makePageControl() const {
    auto dots = ui::PageControl::create();
    dots->setUserInteractionEnabled(false);
    return dots;
}

void PageControlTitleView::setTitle(const std::string& title) {
    m_label->setText(title);
}

int PageControlTitleView::numberOfPages() const {
    return m_pageControl ? m_pageControl->numberOfPages() : 0;
}

void PageControlTitleView::setNumberOfPages(int pages) {
    if (pages > 0) {
        if (!m_pageControl) {
            m_pageControl = makePageControl();
            addSubview(m_pageControl);
            setNeedsLayout();
        }
    } else if (m_pageControl) {
        m_pageControl->removeFromSuperview();
        m_pageControl = nullptr;
        setNeedsLayout();
    }
    if (m_pageControl)
        m_pageControl->setNumberOfPages(pages);
}

int PageControlTitleView::currentPage() const {
    return m_pageControl ? m_pageControl->currentPage() : 0;
}

void PageControlTitleView::setCurrentPage(int page) {
    if (m_pageControl)
        m_pageControl->setCurrentPage(page);
}

gfx::Size PageControlTitleView::sizeThatFits(gfx::Size size) const {
    double width = m_label->sizeThatFits(size).width;
    if (m_pageControl && m_pageControl->numberOfPages() > 0)
        width = std::max(width, m_pageControl->sizeThatFits(size).width);
    return {width, size.height};
}

void PageControlTitleView::layoutSubviews() {
    const gfx::Rect b = bounds();
    double dotsTop = b.height();
    if (m_pageControl) {
        const gfx::Size dots = m_pageControl->sizeThatFits({0, 0});
        m_pageControl->setFrame(gfx::Rect((b.width() - dots.width) / 2, b.height() - kPageControlHeight,
                                          dots.width, kPageControlHeight));
        dotsTop = m_pageControl->frame().y();
    }
    if (numberOfPages() < 1) {
        // Centred as the bar's own title, one point higher.
        m_label->setFrame(gfx::Rect(0, (b.height() - kLabelHeightWithoutPages) / 2 - 1, b.width(),
                                    kLabelHeightWithoutPages));
        return;
    }
    // The label's end goes below the dots' top by the descender, so the space under the baseline
    // overlaps the dots. In a view 44 high the dots start at 22, and a descender of 4 puts the
    // label's end at 26.
    const double descender = std::abs(m_label->font().value_or(gfx::Font::systemFont()).descender());
    m_label->setFrame(gfx::Rect(0, 0, b.width(), m_labelHeight));
    views::setEndY(*m_label, dotsTop + descender);
}
