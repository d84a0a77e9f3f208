#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// Watches the touches that reach its view (and the view's descendants) and turns them into a
// gesture. The window hands each touch to the recognizers of the touched view and its ancestors
// before the view itself; a recognized gesture cancels the view's own touch.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer() = default;

    void addAction(Action action) { m_actions.push_back(std::move(action)); }
    std::shared_ptr<View> view() const { return m_view.lock(); }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    // Where the gesture happens, in the view's coordinates (null: the window's).
    gfx::Point locationInView(const View* view) const;

    // Asked before the recognizer sees a new touch; answering false keeps the touch from it.
    std::function<bool(GestureRecognizer&, const Touch&)> shouldReceiveTouch;

    // -- called by the window
    void handleTouch(const Touch& touch);
    // The touch sequence is over; the recognizer gets ready for the next one.
    void resetIfFinished();

protected:
    virtual void touchBegan(const Touch& /*touch*/) {}
    virtual void touchMoved(const Touch& /*touch*/) {}
    virtual void touchEnded(const Touch& /*touch*/) {}
    virtual void touchCancelled(const Touch& touch);
    virtual void reset() {}
    // Began, Changed and Ended (recognized) call the actions.
    void setState(State state);

private:
    friend class View;
    std::weak_ptr<View> m_view;
    std::vector<Action> m_actions;
    State m_state{State::Possible};
    bool m_enabled{true};
    bool m_cancelsTouchesInView{true};
    gfx::Point m_location;
};

// A tap: the finger goes down and comes up again without moving more than a few points, the
// given number of times in a row.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowedMovement = 10.0;

    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = std::max(1, taps); }

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    int m_tapsRequired{1};
    gfx::Point m_start;
};

} // namespace ui
