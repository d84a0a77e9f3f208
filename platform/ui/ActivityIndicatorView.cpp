#include "platform/ui/ActivityIndicatorView.h"

#include "platform/core/RunLoop.h"

#include <cmath>
#include <numbers>

namespace ui {
namespace {

constexpr int kSpokes = 12;
constexpr double kStep = 1.0 / 12.0;

double sideOf(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
}

} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(gfx::Rect(0, 0, sideOf(style), sideOf(style))), m_style(style) {}

void ActivityIndicatorView::init() {
    View::init();
    setHidden(m_hidesWhenStopped);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
    if (style == m_style)
        return;
    m_style = style;
    setNeedsDisplay();
}

gfx::Color ActivityIndicatorView::color() const {
    if (m_color)
        return *m_color;
    return m_style == ActivityIndicatorStyle::Gray ? gfx::Color::white(0.5) : gfx::Color::white();
}

void ActivityIndicatorView::setColor(std::optional<gfx::Color> color) {
    m_color = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    if (!m_animating)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    scheduleStep();
}

void ActivityIndicatorView::stopAnimating() {
    if (!m_animating)
        return;
    m_animating = false;
    m_paused = false;
    ++m_generation;
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::scheduleStep() {
    const std::uint64_t generation = ++m_generation;
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().postAfter(kStep, [weak, generation] {
        auto self = std::static_pointer_cast<ActivityIndicatorView>(weak.lock());
        if (!self || self->m_generation != generation || !self->m_animating)
            return;
        // Off screen (out of a window, hidden, faded out or scrolled away) the turning pauses: a
        // step would only ask for frames that do not show it. The next frame that draws the
        // spinner turns it on again.
        if (!self->isShownInWindow()) {
            self->m_paused = true;
            self->setNeedsDisplayWhenShown();
            return;
        }
        self->m_step = (self->m_step + 1) % kSpokes;
        self->setNeedsDisplay();
        self->scheduleStep();
    });
}

gfx::Size ActivityIndicatorView::sizeThatFits(gfx::Size) const {
    const double side = sideOf(m_style);
    return {side, side};
}

void ActivityIndicatorView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    if (m_paused) {
        m_paused = false;
        if (m_animating)
            scheduleStep();
    }
    const double side = std::min(rect.width(), rect.height());
    const gfx::Point c = rect.center();
    const double outer = side / 2, inner = side * 0.27,
                 width = side * (m_style == ActivityIndicatorStyle::WhiteLarge ? 0.09 : 0.1);
    const gfx::Color ink = color();
    for (int i = 0; i < kSpokes; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        // The brightest spoke leads; those behind it fade.
        const int behind = (m_step - i + kSpokes) % kSpokes;
        const double alpha = 1.0 - 0.75 * behind / (kSpokes - 1);
        context.strokeLine(
            {c.x + std::cos(angle) * inner, c.y + std::sin(angle) * inner},
            {c.x + std::cos(angle) * (outer - width / 2), c.y + std::sin(angle) * (outer - width / 2)},
            ink.withAlpha(ink.alpha * alpha), width);
    }
}

} // namespace ui
