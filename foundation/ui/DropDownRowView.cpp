/*
 * Builds and lays out a row with a title at the left and two image marks that share one place at
 * the right. The setters store their value in a child view and ask for a new layout, because the
 * title's room depends on the size of the marks. They use the children without a check, so init
 * must have run first.
 */
#include "foundation/ui/DropDownRowView.h"

#include "foundation/core/SharedGraphics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

void DropDownRowView::init() {
    View::init();
    m_title = ui::Label::create();
    m_mark1 = ui::ImageView::create();
    m_mark2 = ui::ImageView::create();
    addSubview(m_title);
    addSubview(m_mark1);
    addSubview(m_mark2);
    setBackgroundColor(ColorRGB(234, 234, 234));
}

std::string DropDownRowView::title() const {
    return m_title->text();
}

void DropDownRowView::setTitle(const std::string& title) {
    m_title->setText(title);
    setNeedsLayout();
}

std::shared_ptr<const gfx::Image> DropDownRowView::accessoryImage1() const {
    return m_mark1->image();
}

void DropDownRowView::setAccessoryImage1(std::shared_ptr<const gfx::Image> image) {
    m_mark1->setImage(std::move(image));
    setNeedsLayout();
}

std::shared_ptr<const gfx::Image> DropDownRowView::accessoryImage2() const {
    return m_mark2->image();
}

void DropDownRowView::setAccessoryImage2(std::shared_ptr<const gfx::Image> image) {
    m_mark2->setImage(std::move(image));
    setNeedsLayout();
}

void DropDownRowView::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect b = bounds();
    // The marks are placed before the title, whose limit is read from the first mark's frame. In a
    // row 300 wide, a mark 20 wide starts at 300 - 20 - 13 = 267, which leaves the title at most
    // 267 - 15 = 252.
    for (ui::ImageView* mark : {m_mark1.get(), m_mark2.get()}) {
        mark->sizeToFit();
        const gfx::Size size = mark->frame().size;
        mark->setFrame({b.width() - size.width - kMarkRightInset, (b.height() - size.height) / 2, size.width,
                        size.height});
    }
    m_title->sizeToFit();
    gfx::Size size = m_title->frame().size;
    size.width = std::max(0.0, std::min(size.width, m_mark1->frame().x() - kTitleX));
    m_title->setFrame({kTitleX, (b.height() - size.height) / 2, size.width, size.height});
}
