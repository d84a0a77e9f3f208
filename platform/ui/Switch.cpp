/*
 * Keeps one on/off flag and shows it twice: as the place of a round knob subview and as the colour
 * of the track drawn behind it. A touch is judged only when it ends, from how far it travelled
 * from its start; the result goes through setOn, and value-changed is sent after that. init() has
 * to run before layout, since it makes the knob that layoutSubviews places.
 */
#include "platform/ui/Switch.h"

#include <cmath>

namespace ui {
namespace {

constexpr double kKnobInset = 1.5;
constexpr double kDuration = 0.25;

} // namespace

Switch::Switch(const gfx::Rect& frame) : Control(gfx::Rect(frame.origin, kSize)) {}

void Switch::init() {
    Control::init();
    m_knob = View::create();
    m_knob->setBackgroundColor(gfx::Color::white());
    m_knob->setBorderWidth(0.5);
    m_knob->setBorderColor(gfx::Color::black(0.15));
    m_knob->setUserInteractionEnabled(false);
    addSubview(m_knob);
}

gfx::Size Switch::sizeThatFits(gfx::Size) const {
    return kSize;
}

gfx::Rect Switch::knobFrame() const {
    const double d = kSize.height - 2 * kKnobInset;
    // The knob is 31 - 2 * 1.5 = 28 points across, so its left edge is at 1.5 when off and at 51 -
    // 1.5 - 28 = 21.5 when on.
    const double x = m_on ? kSize.width - kKnobInset - d : kKnobInset;
    return gfx::Rect(x, kKnobInset, d, d);
}

void Switch::layoutSubviews() {
    const gfx::Rect knob = knobFrame();
    m_knob->setFrame(knob);
    m_knob->setCornerRadius(knob.height() / 2);
}

void Switch::setOn(bool on, bool animated) {
    if (on == m_on)
        return;
    m_on = on;
    if (animated) {
        animate(kDuration, [this] { layoutSubviews(); });
    } else {
        setNeedsLayout();
    }
    setNeedsDisplay();
}

void Switch::setOnTintColor(const gfx::Color& color) {
    if (color == m_onTint)
        return;
    m_onTint = color;
    setNeedsDisplay();
}

bool Switch::beginTracking(const Touch& touch) {
    m_trackingStart = touch.locationIn(this);
    return true;
}

void Switch::endTracking(const Touch& touch) {
    const gfx::Point end = touch.locationIn(this);
    if (!isInsideForTracking(end))
        return;
    // A drag across turns it towards the drag; a tap toggles.
    const double dx = end.x - m_trackingStart.x;
    // The limit is 51 / 3 = 17 points: a 20 point drag to the right on a switch that is already on
    // asks for on again, so the check below ends it with no event.
    const bool on = std::abs(dx) > kSize.width / 3 ? dx > 0 : !m_on;
    if (on == m_on)
        return;
    setOn(on, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::drawRect(gfx::Context& context, const gfx::Rect&) {
    const gfx::Rect track(0, 0, kSize.width, kSize.height);
    const double radius = kSize.height / 2;
    if (m_on) {
        context.fillRoundedRect(track, radius, isEnabled() ? m_onTint : m_onTint.withAlpha(0.5));
    } else {
        context.fillRoundedRect(track, radius, gfx::Color::white());
        context.strokeRectInside(track, gfx::Color::white(0.9), 1.5, radius);
    }
}

} // namespace ui
