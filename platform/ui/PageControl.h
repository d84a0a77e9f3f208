#pragma once

#include "platform/ui/Control.h"

#include <memory>

namespace ui {

// A row of dots, one per page, the current one brighter, centred in the bounds. A tap on the
// left or right half moves one page and sends value-changed; setting the page from code sends
// nothing.
class PageControl : public Control {
public:
    static constexpr double kDotDiameter = 7;
    static constexpr double kDotSpacing = 9;
    static constexpr double kHeight = 37;

    static std::shared_ptr<PageControl> create(const gfx::Rect& frame = {}) {
        return make<PageControl>(frame);
    }

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Kept within the pages.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    const gfx::Color& pageIndicatorTintColor() const { return m_dotColor; }
    void setPageIndicatorTintColor(const gfx::Color& color);
    const gfx::Color& currentPageIndicatorTintColor() const { return m_currentColor; }
    void setCurrentPageIndicatorTintColor(const gfx::Color& color);

    // The size the dots of `pages` need.
    static gfx::Size sizeForNumberOfPages(int pages);
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    using Control::Control;
    void endTracking(const Touch& touch) override;

private:
    int m_pages{0};
    int m_current{0};
    bool m_hidesForSinglePage{false};
    gfx::Color m_dotColor{gfx::Color::white(1, 0.35)};
    gfx::Color m_currentColor{gfx::Color::white()};
};

} // namespace ui
