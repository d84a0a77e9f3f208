#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// The navigation bar's title view: a one-line title and, when the screen has several pages,
// page dots under it that take no touches.
class PageControlTitleView : public ui::View {
public:
    static std::shared_ptr<PageControlTitleView> initWithLabel(std::shared_ptr<ui::Label> label) {
        return ui::make<PageControlTitleView>(std::move(label));
    }
    void init() override;

    const std::shared_ptr<ui::Label>& label() const { return m_label; }
    // Present while there are pages.
    const std::shared_ptr<ui::PageControl>& pageControl() const { return m_pageControl; }
    std::string title() const { return m_label->text(); }
    void setTitle(const std::string& title);
    int numberOfPages() const;
    // 0 removes the dots; a later positive number makes new ones.
    void setNumberOfPages(int pages);
    int currentPage() const;
    void setCurrentPage(int page);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    // Only holds its subviews: nothing of its own to draw, so nothing of its size is kept.
    bool drawsOwnContent() const override { return false; }

    static constexpr double kPageControlHeight = 22;
    static constexpr double kLabelHeightWithoutPages = 44;

protected:
    explicit PageControlTitleView(std::shared_ptr<ui::Label> label);

private:
    std::shared_ptr<ui::PageControl> makePageControl() const;

    std::shared_ptr<ui::Label> m_label;
    double m_labelHeight{0};
    std::shared_ptr<ui::PageControl> m_pageControl;
};
