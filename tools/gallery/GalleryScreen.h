#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"
#include "tools/gallery/GalleryPage.h"

#include <memory>
#include <vector>

namespace gallery {

// The gallery's frame: the page title on top, the page in the middle and a toolbar with the
// previous and next buttons at the bottom.
class GalleryScreen : public ui::View {
public:
    static std::shared_ptr<GalleryScreen> create(const gfx::Rect& frame) {
        return ui::make<GalleryScreen>(frame);
    }
    void init() override;
    void layoutSubviews() override;

    void showPage(std::size_t index);
    std::size_t pageIndex() const { return m_index; }

protected:
    using View::View;

private:
    gfx::Rect contentFrame() const;

    std::vector<GalleryPage> m_pages;
    std::size_t m_index{0};
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::View> m_page;
    std::shared_ptr<ui::Toolbar> m_toolbar;
};

} // namespace gallery
