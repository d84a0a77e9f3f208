/*
 * Keeps a list of actions with event masks and turns touches into calls on that list. While the
 * control is enabled, each touch handler first updates the tracking flags and the highlight and
 * sends its events last, so actions see the new state. While it is disabled, touches go to the
 * View handlers instead. The setters return early when nothing changes, so stateDidChange and the
 * redraw follow real changes only.
 */
#include "platform/ui/Control.h"

#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace ui {

Control::Control(const gfx::Rect& frame) : View(frame) {}

void Control::addEntry(const void* key, std::weak_ptr<const void> alive, Action action, unsigned events) {
    // An empty std::function throws when called, and an entry with no events could never run.
    if (!action || events == 0)
        return;
    Entry entry;
    entry.target = key;
    entry.alive = std::move(alive);
    // Callables come with a null key and an empty weak pointer, which reads as expired; this flag
    // keeps sendActionsForControlEvents from dropping them.
    entry.hasTarget = key != nullptr;
    entry.id = m_nextId++;
    entry.action = std::move(action);
    entry.events = events;
    m_entries.push_back(std::move(entry));
}

void Control::removeTarget(const void* target, unsigned events) {
    // Only the given bits go: an entry for TouchDown and TouchUpInside (0x41) that loses
    // TouchUpInside (0x40) stays with 0x01.
    for (auto& entry : m_entries)
        if (!target || entry.target == target)
            entry.events &= ~events;
    std::erase_if(m_entries, [](const Entry& e) { return e.events == 0; });
}

Control::ActionId Control::addAction(Action action, unsigned events) {
    const ActionId id = m_nextId;
    addEntry(nullptr, {}, std::move(action), events);
    return id;
}

void Control::removeAction(ActionId id) {
    std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
}

unsigned Control::allControlEvents() const {
    unsigned all = 0;
    for (const auto& entry : m_entries)
        all |= entry.events;
    return all;
}

void Control::sendActionsForControlEvents(unsigned events) {
    std::erase_if(m_entries, [](const Entry& e) { return e.hasTarget && e.alive.expired(); });
    auto keep = shared_from_this(); // an action may release the control
    const auto entries = m_entries; // actions may add or remove actions
    // The copy fixes the set for this send: an action added midway waits for the next one, and one
    // removed midway still runs.
    for (const auto& entry : entries)
        if (entry.events & events)
            entry.action(*this);
}

void Control::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled && m_tracking) {
        m_tracking = false;
        m_touchInside = false;
        // Cleared directly, not through setHighlighted, so stateDidChange runs once for the whole
        // change.
        m_highlighted = false;
        cancelTracking();
    }
    stateDidChange();
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    stateDidChange();
    setNeedsDisplay();
}

unsigned Control::state() const {
    unsigned bits = 0;
    if (m_highlighted)
        bits |= static_cast<unsigned>(ControlState::Highlighted);
    if (!m_enabled)
        bits |= static_cast<unsigned>(ControlState::Disabled);
    if (m_selected)
        bits |= static_cast<unsigned>(ControlState::Selected);
    return bits;
}

bool Control::keepsTouchFromAncestorGesture(const GestureRecognizer& recognizer) const {
    // Only a plain one-tap recognizer competes with the control's own touch-up-inside.
    const auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    return m_enabled && tap && tap->numberOfTapsRequired() == 1;
}

bool Control::isInsideForTracking(gfx::Point point) const {
    // Negative insets grow the rectangle: bounds of 100 by 40 at the origin take x from -70 to 170
    // and y from -70 to 110.
    return bounds().insetBy(-kTrackingMargin, -kTrackingMargin).contains(point);
}

bool Control::beginTracking(const Touch&) {
    return true;
}

bool Control::continueTracking(const Touch&) {
    return true;
}

void Control::endTracking(const Touch&) {}

void Control::cancelTracking() {}

void Control::touchesBegan(const Touch& touch) {
    if (!m_enabled) {
        View::touchesBegan(touch);
        return;
    }
    auto keep = shared_from_this();
    m_touchInside = true;
    // When the hook returns false, the later hooks are skipped for this touch, but the highlight
    // and the events go on.
    m_tracking = beginTracking(touch);
    setHighlighted(true);
    sendActionsForControlEvents(touch.tapCount > 1 ? ControlEvent::TouchDown | ControlEvent::TouchDownRepeat
                                                   : ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touch& touch) {
    if (!m_enabled) {
        View::touchesMoved(touch);
        return;
    }
    // With tracking stopped, moves count until the touch leaves; after that exit both flags are
    // false and further moves end here.
    if (!m_tracking && !m_touchInside)
        return;
    auto keep = shared_from_this();
    const bool wasInside = m_touchInside;
    m_touchInside = isInsideForTracking(touch.locationIn(this));
    setHighlighted(m_touchInside);
    if (m_tracking)
        m_tracking = continueTracking(touch);
    // Leaving sends TouchDragOutside and TouchDragExit in one mask (0x28), so an action listening
    // to both runs once.
    unsigned events = m_touchInside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    if (wasInside != m_touchInside)
        events |= m_touchInside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const Touch& touch) {
    if (!m_enabled) {
        View::touchesEnded(touch);
        return;
    }
    auto keep = shared_from_this();
    // Measured before endTracking, so a hook that moves or resizes the control cannot change which
    // event is sent.
    const bool inside = isInsideForTracking(touch.locationIn(this));
    if (m_tracking)
        endTracking(touch);
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const Touch& touch) {
    if (!m_enabled) {
        View::touchesCancelled(touch);
        return;
    }
    auto keep = shared_from_this();
    if (m_tracking)
        cancelTracking();
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

} // namespace ui
