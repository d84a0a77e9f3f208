#include "foundation/ui/IconTextRowView.h"

namespace {

// The row's own layout without an icon: the label 20 points in from both sides.
constexpr double kInset = 20;

} // namespace

IconTextRowView::IconTextRowView(const gfx::Rect& frame) : View(frame) {}

void IconTextRowView::init() {
    View::init();
    m_imageView = ui::ImageView::create();
    m_imageView->setContentMode(ui::ContentMode::Center);
    m_label = ui::Label::create();
    m_label->setFont(gfx::Font("HelveticaNeue", 20));
    m_label->setTextColor(gfx::Color::black());
    addSubview(m_imageView);
    addSubview(m_label);
}

void IconTextRowView::setImage(std::shared_ptr<const gfx::Image> image) {
    m_imageView->setImage(std::move(image));
    setNeedsLayout();
}

void IconTextRowView::setText(const std::string& text) {
    m_label->setText(text);
}

void IconTextRowView::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Size size = bounds().size;
    const auto& image = m_imageView->image();
    if (!image) {
        m_imageView->setFrame({kInset, 0, 0, size.height});
        m_label->setFrame({kInset, 0, std::max(0.0, size.width - 2 * kInset), size.height});
        return;
    }
    const double width = image->size().width;
    m_imageView->setFrame({kInset, 0, width, size.height});
    // The label starts 20 points after the icon and keeps 20 points of the row's width free.
    m_label->setFrame({kInset + width + 20, 0, std::max(0.0, size.width - width - 40), size.height});
}
