/*
 * Draws the fill and the hairline itself and shows everything else as subviews: the back button,
 * the items' views, and a label or title view in the middle. New items, a new back indicator or a
 * change reported by the top item rebuild all of these but the label, which lasts as long as the
 * bar. Layout then places the sides first and gives the title what is left between them. Setters
 * that touch only the fill just ask for a redraw.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BlurView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kEdgeMargin = 8;
constexpr double kItemSpacing = 8;
constexpr double kBackIndicatorWidth = 13;
constexpr double kBackTitleGap = 6;
const gfx::Font kDefaultTitleFont("HelveticaNeue-Medium", 17);
const gfx::Font kBackTitleFont("HelveticaNeue", 17);
// A title too wide for the room between the items gives up points down to this share of its
// font's size before it is cut.
constexpr double kTitleMinimumScale = 0.5;

// Sets both together, so the smallest size follows the font: 17 points gives floor(17 * 0.5) = 8.
void setTitleFont(Label& label, const gfx::Font& font) {
    label.setFont(font);
    label.setMinimumFontSize(std::floor(font.pointSize() * kTitleMinimumScale));
}

// The back button: the indicator (the bar's image in its own colours, or a chevron in the tint)
// and the title of the item below. Dims while pressed; a release inside runs the action.
class BackButton : public View {
public:
    std::function<void()> action;

    void setContent(std::shared_ptr<const gfx::Image> indicator, std::string title) {
        m_indicator = std::move(indicator);
        m_title = std::move(title);
        setNeedsDisplay();
    }
    const std::string& title() const { return m_title; }

    // The chevron with a title 40 points wide needs 13 + 2 + 6 + 40 = 61. Drawing takes off only
    // 13 + 6, so the text gets 42, two points more than it measured. Without a title the sum is
    // 15, raised to the least width of 30.
    gfx::Size sizeThatFits(gfx::Size size) const override {
        const double indicator = m_indicator ? m_indicator->size().width : kBackIndicatorWidth;
        double width = indicator + 2;
        if (!m_title.empty())
            width += kBackTitleGap + gfx::TextMeasurer::shared().singleLineWidth(m_title, kBackTitleFont);
        return {std::max(width, 30.0), size.height};
    }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override {
        View::drawRect(context, rect);
        const gfx::Rect b = bounds();
        const double alpha = m_pressed ? 0.3 : 1.0;
        double x = 0;
        if (m_indicator) {
            const gfx::Size s = m_indicator->size();
            context.drawImage(*m_indicator, gfx::Rect(0, (b.height() - s.height) / 2, s.width, s.height),
                              alpha);
            x = s.width;
        } else {
            // The platform's own chevron, 12.5 points high, in the tint colour.
            const gfx::Color tint = tintColor();
            // Dims by scaling the tint's own alpha, not by replacing it: a tint at 0.5 is drawn at
            // 0.15 while pressed.
            const gfx::Color ink = tint.withAlpha(tint.alpha * alpha);
            const double mid = b.height() / 2;
            context.strokeLine({10.5, mid - 10.5}, {2, mid}, ink, 3);
            context.strokeLine({2, mid}, {10.5, mid + 10.5}, ink, 3);
            x = kBackIndicatorWidth;
        }
        if (!m_title.empty()) {
            const gfx::Color tint = tintColor();
            context.drawString(
                m_title,
                gfx::Rect(x + kBackTitleGap, (b.height() - 21) / 2, b.width() - x - kBackTitleGap, 21),
                kBackTitleFont, tint.withAlpha(tint.alpha * alpha));
        }
    }

    void touchesBegan(const Touch&) override { setPressed(true); }
    // Sliding off the button lifts the dimming and sliding back on restores it, so the look tells
    // whether a release would count.
    void touchesMoved(const Touch& touch) override { setPressed(pointInside(touch.locationIn(this))); }
    void touchesCancelled(const Touch&) override { setPressed(false); }
    void touchesEnded(const Touch& touch) override {
        setPressed(false);
        // The action comes last and nothing of the button is used after it, since it may lead to
        // setItems, which replaces the button.
        if (pointInside(touch.locationIn(this)) && action)
            action();
    }

protected:
    using View::View;

private:
    void setPressed(bool pressed) {
        if (pressed == m_pressed)
            return;
        m_pressed = pressed;
        setNeedsDisplay();
    }

    std::shared_ptr<const gfx::Image> m_indicator;
    std::string m_title;
    bool m_pressed{false};
};

} // namespace

// The label has to exist before any setter for the style or title attributes is called, as they
// use it without a check; `make` sees to that by running init before it hands the bar out.
void NavigationBar::init() {
    View::init();
    setAutoresizingMask(FlexibleWidth | FlexibleBottomMargin);
    m_titleLabel = Label::create();
    m_titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_titleLabel->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    setTitleFont(*m_titleLabel, kDefaultTitleFont);
    m_titleLabel->setTextColor(titleColor());
    addSubview(m_titleLabel);
}

void NavigationBar::setTranslucent(bool translucent) {
    if (translucent == m_translucent)
        return;
    m_translucent = translucent;
    setNeedsDisplay();
}

void NavigationBar::setBarStyle(BarStyle style) {
    if (style == m_barStyle)
        return;
    m_barStyle = style;
    m_titleLabel->setTextColor(titleColor());
    setNeedsDisplay();
}

void NavigationBar::setBarTintColor(std::optional<gfx::Color> color) {
    if (color == m_barTint)
        return;
    m_barTint = color;
    setNeedsDisplay();
}

// A null image removes the entry, so drawing goes back to the tint or style for those metrics.
void NavigationBar::setBackgroundImage(std::shared_ptr<const gfx::Image> image, BarMetrics metrics) {
    if (image)
        m_backgrounds[metrics] = std::move(image);
    else
        m_backgrounds.erase(metrics);
    setNeedsDisplay();
}

std::shared_ptr<const gfx::Image> NavigationBar::backgroundImage(BarMetrics metrics) const {
    const auto it = m_backgrounds.find(metrics);
    return it == m_backgrounds.end() ? nullptr : it->second;
}

void NavigationBar::setShadowHidden(bool hidden) {
    if (hidden == m_shadowHidden)
        return;
    m_shadowHidden = hidden;
    setNeedsDisplay();
}

void NavigationBar::setBackIndicatorImage(std::shared_ptr<const gfx::Image> image) {
    m_backIndicator = std::move(image);
    // The back button is given its indicator only when it is built, so a new picture needs a
    // rebuild and not just a redraw.
    rebuildContent();
}

void NavigationBar::setBackIndicatorTransitionMaskImage(std::shared_ptr<const gfx::Image> image) {
    m_backMask = std::move(image);
}

// Attributes replace the earlier ones as a whole: a font left out brings back the default, and a
// colour left out brings back the bar style's.
void NavigationBar::setTitleTextAttributes(TitleTextAttributes attributes) {
    m_titleAttributes = std::move(attributes);
    setTitleFont(*m_titleLabel, m_titleAttributes.font.value_or(kDefaultTitleFont));
    m_titleLabel->setTextColor(titleColor());
    setNeedsLayout();
}

void NavigationBar::setLandscapePhone(bool landscape) {
    if (landscape == m_landscapePhone)
        return;
    m_landscapePhone = landscape;
    // Tells the items now on the bar; those that come later learn of it in rebuildContent.
    for (const auto* items : {m_topItem ? &m_topItem->leftBarButtonItems() : nullptr,
                              m_topItem ? &m_topItem->rightBarButtonItems() : nullptr})
        if (items)
            for (const auto& item : *items)
                item->setLandscapePhone(landscape);
    setNeedsDisplay();
    setNeedsLayout();
}

// A colour from the attributes wins over the bar style, so a change of style then leaves the title
// as it is.
gfx::Color NavigationBar::titleColor() const {
    if (m_titleAttributes.color)
        return *m_titleAttributes.color;
    return m_barStyle == BarStyle::Black ? gfx::Color::white() : gfx::Color::black();
}

void NavigationBar::setItems(std::shared_ptr<NavigationItem> top, std::optional<std::string> backTitle,
                             bool /*animated*/) {
    // The item that leaves may live on elsewhere, and its changes must no longer rebuild this bar.
    // When the same item is set again, its callback is simply renewed below.
    if (m_topItem && m_topItem != top)
        m_topItem->onChange = nullptr;
    m_topItem = std::move(top);
    m_backTitle = std::move(backTitle);
    if (m_topItem) {
        // Held weakly because the item may outlive the bar, and because the bar owns the item: a
        // strong pointer in its callback would keep both alive for good.
        std::weak_ptr<View> weak = weak_from_this();
        m_topItem->onChange = [weak](bool) {
            if (const auto self = std::static_pointer_cast<NavigationBar>(weak.lock()))
                self->rebuildContent();
        };
    }
    rebuildContent();
}

std::optional<std::string> NavigationBar::backButtonTitle() const {
    if (!m_backButton)
        return std::nullopt;
    // The cast holds because rebuildContent puts nothing but a BackButton in m_backButton.
    return static_cast<const BackButton&>(*m_backButton).title();
}

std::shared_ptr<View> NavigationBar::backButtonView() const {
    return m_backButton;
}

void NavigationBar::rebuildContent() {
    // A view that has since been added to another parent, such as another bar showing the same
    // item, is left where it is.
    for (const auto& view : m_itemViews)
        if (view->superview().get() == this)
            view->removeFromSuperview();
    m_itemViews.clear();
    if (m_backButton)
        m_backButton->removeFromSuperview();
    m_backButton.reset();

    const auto& item = m_topItem;
    // Left items take the back button's place. An empty back title still gives a button, with the
    // indicator alone; only a missing title means there is none.
    const bool showsBack =
        item && m_backTitle && !item->hidesBackButton() && item->leftBarButtonItems().empty();
    if (showsBack) {
        auto back = make<BackButton>();
        back->setContent(m_backIndicator, *m_backTitle);
        std::weak_ptr<View> weak = weak_from_this();
        back->action = [weak] {
            if (const auto self = std::static_pointer_cast<NavigationBar>(weak.lock()); self && self->onBack)
                self->onBack();
        };
        m_backButton = back;
        addSubview(back);
    }
    if (item) {
        for (const auto* items : {&item->leftBarButtonItems(), &item->rightBarButtonItems()})
            for (const auto& barItem : *items) {
                barItem->setLandscapePhone(m_landscapePhone);
                if (auto view = barItem->view()) {
                    addSubview(view);
                    m_itemViews.push_back(std::move(view));
                }
            }
        if (const auto& titleView = item->titleView()) {
            // The height the title view came with: a shorter landscape bar squeezes it only while
            // it is that short.
            if (m_titleView.lock() != titleView) {
                m_titleView = titleView;
                m_titleViewHeight = titleView->frame().height();
            }
            addSubview(titleView);
            m_itemViews.push_back(titleView);
        }
    }
    // The label is emptied as well as hidden when a title view stands in for it, and gets its text
    // back on the next rebuild without one.
    m_titleLabel->setText(item && !item->titleView() ? item->title() : std::string());
    m_titleLabel->setHidden(!item || item->titleView() != nullptr);
    setNeedsLayout();
}

// `left` and `right` start 8 points inside the edges and close in as each item is placed, so the
// order of these steps decides the layout. Whatever lies between them at the end is the title's
// room.
void NavigationBar::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double height = b.height();
    double left = kEdgeMargin;
    double right = b.width() - kEdgeMargin;

    if (m_backButton) {
        const gfx::Size size = m_backButton->sizeThatFits({b.width() / 3, height});
        // A long back title gets at most a third of the bar, about 106.7 points of 320, so it
        // cannot push the title out.
        m_backButton->setFrame(gfx::Rect(left, 0, std::min(size.width, b.width() / 3), height));
        left += m_backButton->bounds().width() + kItemSpacing;
    }
    if (m_topItem) {
        for (const auto& barItem : m_topItem->leftBarButtonItems()) {
            // An item without a view still moves the edge on by its width, and so leaves a blank
            // space.
            const double width = barItem->widthInBar(height);
            if (auto view = barItem->view())
                view->setFrame(gfx::Rect(left, 0, width, height));
            left += width + kItemSpacing;
        }
        // Right items run from the right edge inwards, the first outermost.
        for (const auto& barItem : m_topItem->rightBarButtonItems()) {
            const double width = barItem->widthInBar(height);
            right -= width;
            if (auto view = barItem->view())
                view->setFrame(gfx::Rect(right, 0, width, height));
            right -= kItemSpacing;
        }
    }
    // The title is centred on the bar when it fits between the items, else in the room left.
    const double room = std::max(0.0, right - left);
    // On a bar 320 wide with left 100 and right 312, a title of 100 sits centred at x = 110. One
    // of 200 would start at 60, under the left items, and is moved to 100. With no room the width
    // is 0, and the max keeps the upper bound from falling below the lower, which std::clamp
    // requires.
    const auto centred = [&](double width, double h) {
        width = std::min(width, room);
        double x = (b.width() - width) / 2;
        x = std::clamp(x, left, std::max(left, right - width));
        return gfx::Rect(x, (height - h) / 2, width, h);
    };
    if (m_topItem && m_topItem->titleView()) {
        const auto& view = m_topItem->titleView();
        // Uses the remembered height, not the frame's, which an earlier layout may have cut: a
        // 40-point view squeezed to 32 in the landscape bar returns to 40 in the 44-point one. A
        // height of 0 takes the whole bar.
        const double own = m_titleView.lock() == view ? m_titleViewHeight : view->frame().height();
        view->setFrame(centred(view->frame().width(), std::min(own > 0 ? own : height, height)));
    } else {
        const gfx::Size size = m_titleLabel->sizeThatFits({room, height});
        m_titleLabel->setFrame(centred(size.width, std::min(size.height, height)));
    }
}

void NavigationBar::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    View::drawRect(context, rect);
    // A bar at y = 20 and 44 high fills from -20 over 64 points, so the fill starts at the top of
    // its superview.
    const gfx::Rect b = bounds();
    // The fill reaches up under the status band, as the phone's bar does.
    const gfx::Rect fill(0, -frame().y(), b.width(), b.height() + frame().y());
    // The metrics do not stand in for each other: in landscape with only a Default image set this
    // is null, and the tint or style fills the bar.
    const auto image = backgroundImage(m_landscapePhone ? BarMetrics::LandscapePhone : BarMetrics::Default);
    // What scrolls under a translucent bar shows through it blurred, never readable.
    if (m_translucent && !image)
        m_backdropBlur.apply(context, fill, kBackdropBlurRadius);
    if (image) {
        context.drawImage(*image, fill);
    } else if (m_barTint) {
        context.fillRect(fill, *m_barTint);
    } else {
        // Translucency sets the alpha of this plain fill only, as a bar tint brings its own. A
        // translucent black bar comes to 0.94 * 0.9 = 0.846.
        const double alpha = m_translucent ? 0.94 : 1.0;
        context.fillRect(fill, m_barStyle == BarStyle::Black ? gfx::Color::black(alpha * 0.9)
                                                             : gfx::Color::rgb(0.97, 0.97, 0.97, alpha));
    }
    if (!m_shadowHidden && !image)
        context.strokeLine({0, b.height() - 0.25}, {b.width(), b.height() - 0.25}, gfx::Color::black(0.3),
                           0.5);
}

} // namespace ui
