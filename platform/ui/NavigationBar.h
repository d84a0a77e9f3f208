#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/BarStyle.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ui {

enum class BarMetrics { Default, LandscapePhone };

// The font and colour of a bar's title.
struct TitleTextAttributes {
    std::optional<gfx::Font> font;
    std::optional<gfx::Color> color;
};

// The bar along the top of a navigation stack: its fill (bar tint, background image per metrics,
// translucency, bar style), the hairline under it, and the content of the top item: the back
// button to the item below, the left and right items and the title (or title view) in the middle.
// The tint colour (View's) colours the items and the back indicator.
class NavigationBar : public View {
public:
    static std::shared_ptr<NavigationBar> create(const gfx::Rect& frame = {}) {
        return make<NavigationBar>(frame);
    }
    void init() override;

    static constexpr double kHeight = 44;
    static constexpr double kLandscapePhoneHeight = 32;
    // How far what lies under a translucent bar is blurred.
    static constexpr double kBackdropBlurRadius = 20;

    // -- look
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);
    // The fill; its alpha is kept (a translucent tint).
    std::optional<gfx::Color> barTintColor() const { return m_barTint; }
    void setBarTintColor(std::optional<gfx::Color> color);
    void setBackgroundImage(std::shared_ptr<const gfx::Image> image,
                            BarMetrics metrics = BarMetrics::Default);
    std::shared_ptr<const gfx::Image> backgroundImage(BarMetrics metrics = BarMetrics::Default) const;
    // The hairline along the bottom edge.
    bool isShadowHidden() const { return m_shadowHidden; }
    void setShadowHidden(bool hidden);
    // The arrow of the back button, drawn in its own colours; the mask says where the title may
    // slide under it. Without an image the bar draws its own chevron in the tint colour.
    void setBackIndicatorImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& backIndicatorImage() const { return m_backIndicator; }
    void setBackIndicatorTransitionMaskImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& backIndicatorTransitionMaskImage() const { return m_backMask; }
    const TitleTextAttributes& titleTextAttributes() const { return m_titleAttributes; }
    void setTitleTextAttributes(TitleTextAttributes attributes);
    // Landscape phone metrics: the 32-point bar with its own background image.
    void setLandscapePhone(bool landscape);

    // -- content
    // Shows `top` with a back button titled `backTitle` when there is an item below it.
    void setItems(std::shared_ptr<NavigationItem> top, std::optional<std::string> backTitle, bool animated);
    const std::shared_ptr<NavigationItem>& topItem() const { return m_topItem; }
    // The back button's title as shown (none while there is no back button).
    std::optional<std::string> backButtonTitle() const;
    // The back button, for tests and the host's finders; null when none is shown.
    std::shared_ptr<View> backButtonView() const;
    // A tap on the back button.
    std::function<void()> onBack;

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    // The fill reaches up under the status band, by the bar's own place: drawn at every frame.
    bool keepsDrawnContent() const override { return false; }
    // How many frames blurred what lay under the bar anew (the others reused the last blur).
    int backdropBlurCount() const { return m_backdropBlur.blurCount(); }

protected:
    using View::View;
    void boundsSizeDidChange() override { setNeedsLayout(); }

private:
    void rebuildContent();
    gfx::Color titleColor() const;

    bool m_translucent{true};
    BarStyle m_barStyle{BarStyle::Default};
    std::optional<gfx::Color> m_barTint;
    std::map<BarMetrics, std::shared_ptr<const gfx::Image>> m_backgrounds;
    bool m_shadowHidden{false};
    bool m_landscapePhone{false};
    std::shared_ptr<const gfx::Image> m_backIndicator;
    std::shared_ptr<const gfx::Image> m_backMask;
    TitleTextAttributes m_titleAttributes;

    std::shared_ptr<NavigationItem> m_topItem;
    std::optional<std::string> m_backTitle;
    std::shared_ptr<View> m_backButton;
    std::shared_ptr<Label> m_titleLabel;
    std::vector<std::shared_ptr<View>> m_itemViews; // left and right item views and the title view
    BackdropBlur m_backdropBlur;
    std::weak_ptr<View> m_titleView;
    double m_titleViewHeight{0};
};

} // namespace ui
