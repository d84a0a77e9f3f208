#include "platform/ui/StatusBar.h"

#include "platform/core/Clock.h"

#include <cmath>
#include <ctime>
#include <numbers>

namespace ui {

namespace {

// Draws the band: the time in the middle, a battery on the right and, while the network is busy,
// a small spinner on the left; dark or light by the style.
class StatusBandView : public View {
public:
    void setState(StatusBarStyle style, bool activity) {
        if (style == m_style && activity == m_activity)
            return;
        m_style = style;
        m_activity = activity;
        setNeedsDisplay();
    }

    // The clock moves on by itself: drawn at every frame.
    bool keepsDrawnContent() const override { return false; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override {
        View::drawRect(context, rect);
        const gfx::Color ink =
            m_style == StatusBarStyle::LightContent ? gfx::Color::white() : gfx::Color::black();
        const gfx::Rect b = bounds();
        const std::time_t now = static_cast<std::time_t>(core::WallClock::now());
        std::tm local{};
        localtime_r(&now, &local);
        char text[8];
        std::snprintf(text, sizeof text, "%d:%02d", local.tm_hour, local.tm_min);
        context.drawString(text, gfx::Rect(0, 3, b.width(), 14), gfx::Font("HelveticaNeue-Medium", 12), ink,
                           gfx::TextAlignment::Center);

        // Battery: an outlined body, a nub and a full charge.
        const gfx::Rect body(b.width() - 31, 6, 22, 9);
        context.strokeRectInside(body, ink, 1, 2);
        context.fillRect(gfx::Rect(body.x() + 2, body.y() + 2, body.width() - 4, body.height() - 4), ink);
        context.fillRect(gfx::Rect(body.maxX() + 0.5, body.y() + 3, 1.5, 3), ink);

        if (m_activity) {
            // Twelve spokes fading round, as the phone's small spinner.
            const gfx::Point centre{10, 10};
            for (int i = 0; i < 12; ++i) {
                const double angle = i * std::numbers::pi / 6;
                const gfx::Point inner{centre.x + 3 * std::cos(angle), centre.y + 3 * std::sin(angle)};
                const gfx::Point outer{centre.x + 6 * std::cos(angle), centre.y + 6 * std::sin(angle)};
                context.strokeLine(inner, outer, ink.withAlpha(0.25 + 0.75 * i / 11), 1.2);
            }
        }
    }

protected:
    using View::View;

private:
    StatusBarStyle m_style{StatusBarStyle::Default};
    bool m_activity{false};
};

} // namespace

void StatusBar::changed(bool animated) {
    if (m_view) {
        static_cast<StatusBandView&>(*m_view).setState(m_style, m_networkActivity);
        m_view->setHidden(m_hidden);
    }
    if (onChange)
        onChange(animated);
}

void StatusBar::setStyle(StatusBarStyle style, bool animated) {
    if (style == m_style)
        return;
    m_style = style;
    changed(animated);
}

void StatusBar::setHidden(bool hidden, bool animated) {
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    changed(animated);
}

void StatusBar::setNetworkActivityIndicatorVisible(bool visible) {
    if (visible == m_networkActivity)
        return;
    m_networkActivity = visible;
    changed(false);
}

const std::shared_ptr<View>& StatusBar::view() {
    if (!m_view) {
        auto band = make<StatusBandView>(gfx::Rect(0, 0, 320, kHeight));
        band->setUserInteractionEnabled(false);
        band->setState(m_style, m_networkActivity);
        band->setHidden(m_hidden);
        m_view = std::move(band);
    }
    return m_view;
}

} // namespace ui
