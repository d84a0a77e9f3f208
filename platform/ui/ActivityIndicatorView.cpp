/*
 * Draws a spinner as a ring of spokes whose brightness trails off behind a leading one. Starting
 * and stopping drive m_turns, which supplies the leading step at each draw, and also show or hide
 * the view according to m_hidesWhenStopped. The natural size and the line width follow the style.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <cmath>
#include <numbers>

namespace ui {
namespace {

constexpr int kSpokes = SpinnerTurns::kSteps;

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
    // An explicit colour wins over the style's; setting nullopt brings the style's back.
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
    // While the spinner turns, the flag is only stored, and stopAnimating applies it.
    if (!m_turns.isTurning())
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    if (m_turns.isTurning())
        return;
    setHidden(false);
    m_turns.start();
}

void ActivityIndicatorView::stopAnimating() {
    if (!m_turns.isTurning())
        return;
    m_turns.stop();
    if (m_hidesWhenStopped)
        setHidden(true);
}

gfx::Size ActivityIndicatorView::sizeThatFits(gfx::Size) const {
    const double side = sideOf(m_style);
    return {side, side};
}

void ActivityIndicatorView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    m_turns.drawn();
    // The shorter side keeps the ring round when the rect is not square.
    const double side = std::min(rect.width(), rect.height());
    const gfx::Point c = rect.center();
    const double outer = side / 2, inner = side * 0.27,
                 width = side * (m_style == ActivityIndicatorStyle::WhiteLarge ? 0.09 : 0.1);
    const gfx::Color ink = color();
    for (int i = 0; i < kSpokes; ++i) {
        // The quarter turn taken off moves spoke 0 from the horizontal axis to the vertical one.
        const double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        // The brightest spoke leads; those behind it fade.
        const int behind = (m_turns.step() - i + kSpokes) % kSpokes;
        // The leading spoke keeps the full ink alpha and the farthest, kSpokes - 1 behind, gets a
        // quarter of it. Adding kSpokes before the modulo avoids a negative distance: at step 0,
        // spoke 1 is kSpokes - 1 behind.
        const double alpha = 1.0 - 0.75 * behind / (kSpokes - 1);
        // A side of 20 with line width 2 draws each spoke from radius 5.4 to 9, half a line width
        // short of the edge.
        context.strokeLine(
            {c.x + std::cos(angle) * inner, c.y + std::sin(angle) * inner},
            {c.x + std::cos(angle) * (outer - width / 2), c.y + std::sin(angle) * (outer - width / 2)},
            ink.withAlpha(ink.alpha * alpha), width);
    }
}

} // namespace ui
