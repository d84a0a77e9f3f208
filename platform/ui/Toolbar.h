#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BarStyle.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

// A bar of items along the bottom of a screen: items at their own widths from the edges inwards,
// fixed spaces at theirs (a negative one pulls the next item outwards), and the room left shared
// by the flexible spaces. 44 points high; 32 for a phone in landscape. The default style is light
// with a hairline on top, the black one dark; translucent bars let a little through.
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kLandscapePhoneHeight = 32;
    static constexpr double kEdgeMargin = 8;
    static constexpr double kItemSpacing = 8;

    static std::shared_ptr<Toolbar> create(const gfx::Rect& frame = {}) { return make<Toolbar>(frame); }

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    BarStyle barStyle() const { return m_style; }
    void setBarStyle(BarStyle style);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    // Items show their landscape images.
    void setLandscapePhone(bool landscape);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

protected:
    using View::View;

private:
    std::vector<std::shared_ptr<BarButtonItem>> m_items;
    std::vector<std::shared_ptr<View>> m_itemViews;
    BarStyle m_style{BarStyle::Default};
    bool m_translucent{true};
    bool m_landscapePhone{false};
};

} // namespace ui
