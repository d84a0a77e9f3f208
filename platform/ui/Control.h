#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

// Bits of the events a control sends, with the phone's values.
namespace ControlEvent {
inline constexpr unsigned TouchDown = 1u << 0;
inline constexpr unsigned TouchDownRepeat = 1u << 1;
inline constexpr unsigned TouchDragInside = 1u << 2;
inline constexpr unsigned TouchDragOutside = 1u << 3;
inline constexpr unsigned TouchDragEnter = 1u << 4;
inline constexpr unsigned TouchDragExit = 1u << 5;
inline constexpr unsigned TouchUpInside = 1u << 6;
inline constexpr unsigned TouchUpOutside = 1u << 7;
inline constexpr unsigned TouchCancel = 1u << 8;
inline constexpr unsigned ValueChanged = 1u << 12;
inline constexpr unsigned EditingDidBegin = 1u << 16;
inline constexpr unsigned EditingChanged = 1u << 17;
inline constexpr unsigned EditingDidEnd = 1u << 18;
inline constexpr unsigned EditingDidEndOnExit = 1u << 19;
inline constexpr unsigned AllTouchEvents = 0x00000FFFu;
inline constexpr unsigned AllEditingEvents = 0x000F0000u;
inline constexpr unsigned AllEvents = 0xFFFFFFFFu;
} // namespace ControlEvent

// Bits of a control's state, for the looks a button keeps per state.
enum class ControlState : unsigned {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2
};

// A view that turns touches into events: touch down, drags in and out, touch up inside (released
// within the bounds plus a margin) or outside, cancel, and the value and editing events its
// subclasses send. Targets are held weakly; actions run in the order they were added. Events
// follow user actions only: the state setters send none. A disabled control takes no touches of
// its own (they go on to its superview) and keeps nothing from its ancestors' recognizers.
class Control : public View {
public:
    using Action = std::function<void(Control&)>;
    // Identifies an added callable, for removeAction.
    using ActionId = std::uint64_t;
    // How far outside the bounds a touch still counts as inside, as on the phone.
    static constexpr double kTrackingMargin = 70.0;

    static std::shared_ptr<Control> create(const gfx::Rect& frame = {}) { return make<Control>(frame); }

    // -- targets and actions
    // A member function of a weakly held target; it is skipped (and dropped) once the target is gone.
    template <typename T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(Control&), unsigned events) {
        std::weak_ptr<T> weak = target;
        addEntry(
            target.get(), target,
            [weak, action](Control& control) {
                if (auto t = weak.lock())
                    ((*t).*action)(control);
            },
            events);
    }
    template <typename T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(), unsigned events) {
        std::weak_ptr<T> weak = target;
        addEntry(
            target.get(), target,
            [weak, action](Control&) {
                if (auto t = weak.lock())
                    ((*t).*action)();
            },
            events);
    }
    // Removes the target's actions for the events; a null target removes every target's and every
    // callable's actions for them.
    void removeTarget(const void* target, unsigned events);
    // A callable; capture weak pointers in it.
    ActionId addAction(Action action, unsigned events);
    void removeAction(ActionId id);
    // The events some target or callable listens to.
    unsigned allControlEvents() const;
    // Runs the actions of the events now (subclasses call it for user actions).
    void sendActionsForControlEvents(unsigned events);

    // -- state
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The state bits now (disabled, highlighted, selected).
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    bool keepsTouchFromAncestorGesture(const GestureRecognizer& recognizer) const override;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    explicit Control(const gfx::Rect& frame = {});

    // Called after enabled, highlighted or selected changed (by code or by a touch).
    virtual void stateDidChange() {}
    // Tracking hooks; returning false from begin or continue stops tracking.
    virtual bool beginTracking(const Touch& touch);
    virtual bool continueTracking(const Touch& touch);
    virtual void endTracking(const Touch& touch);
    virtual void cancelTracking();
    // Whether a point (own coordinates) counts as inside for the touch-up events.
    bool isInsideForTracking(gfx::Point point) const;

private:
    struct Entry {
        const void* target{nullptr};
        std::weak_ptr<const void> alive;
        bool hasTarget{false};
        ActionId id{0};
        Action action;
        unsigned events{0};
    };
    void addEntry(const void* key, std::weak_ptr<const void> alive, Action action, unsigned events);

    std::vector<Entry> m_entries;
    ActionId m_nextId{1};
    bool m_enabled{true};
    bool m_highlighted{false};
    bool m_selected{false};
    bool m_tracking{false};
    bool m_touchInside{false};
};

} // namespace ui
