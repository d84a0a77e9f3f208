#include "tools/gallery/GalleryScreen.h"

namespace gallery {
namespace {

constexpr double kTitleHeight = 64; // the status band and the title
constexpr double kToolbarHeight = 44;

} // namespace

void GalleryScreen::init() {
    View::init();
    setBackgroundColor(gfx::Color::white());
    m_pages = galleryPages();
    m_title = ui::Label::create();
    m_title->setFont(gfx::Font::boldSystemFont(17));
    m_title->setTextAlignment(gfx::TextAlignment::Center);
    m_title->setBackgroundColor(gfx::Color::white(0.97));
    addSubview(m_title);
    m_toolbar = ui::Toolbar::create();
    std::weak_ptr<GalleryScreen> weak = std::static_pointer_cast<GalleryScreen>(shared_from_this());
    auto step = [weak](int by) {
        return [weak, by](ui::BarButtonItem&) {
            auto self = weak.lock();
            if (!self || self->m_pages.empty())
                return;
            const auto count = static_cast<int>(self->m_pages.size());
            self->showPage(static_cast<std::size_t>((static_cast<int>(self->m_index) + by + count) % count));
        };
    };
    m_toolbar->setItems({ui::BarButtonItem::withTitle("‹ Назад", ui::BarButtonItemStyle::Plain, step(-1)),
                         ui::BarButtonItem::flexibleSpace(),
                         ui::BarButtonItem::withTitle("Дальше ›", ui::BarButtonItemStyle::Plain, step(1))});
    addSubview(m_toolbar);
    showPage(0);
}

gfx::Rect GalleryScreen::contentFrame() const {
    const gfx::Rect b = bounds();
    return gfx::Rect(0, kTitleHeight, b.width(), std::max(0.0, b.height() - kTitleHeight - kToolbarHeight));
}

void GalleryScreen::showPage(std::size_t index) {
    if (m_page)
        m_page->removeFromSuperview();
    m_page = nullptr;
    if (index >= m_pages.size())
        return;
    m_index = index;
    m_title->setText(m_pages[index].title);
    m_page = m_pages[index].make(contentFrame());
    insertSubview(m_page, 0);
    setNeedsLayout();
}

void GalleryScreen::layoutSubviews() {
    const gfx::Rect b = bounds();
    m_title->setFrame(gfx::Rect(0, 20, b.width(), kTitleHeight - 20));
    m_toolbar->setFrame(gfx::Rect(0, b.height() - kToolbarHeight, b.width(), kToolbarHeight));
    if (m_page)
        m_page->setFrame(contentFrame());
}

} // namespace gallery
