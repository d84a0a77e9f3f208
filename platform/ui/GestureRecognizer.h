#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class GestureArena;

// Watches the touches that reach its view (and the view's descendants) and turns them into a
// gesture. The window hands each touch to the recognizers of the touched view and its ancestors
// before the view itself. Recognizing goes through the window's arena: the delegate's
// should-begin, a touched control that keeps an ancestor's tap for itself, recognizers that must
// fail first, and one gesture at a time unless both sides allow simultaneous recognition. A
// recognized gesture cancels the touched view's touch at once (also when a timer recognizes it).
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    virtual void init() { m_didRunBaseInit = true; }
    bool didRunBaseInit() const { return m_didRunBaseInit; }

    // Actions run on Began, Changed, Ended and Cancelled; store weak pointers in them.
    void addAction(Action action) { m_actions.push_back(std::move(action)); }
    std::shared_ptr<View> view() const { return m_view.lock(); }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    // Disabling a recognizer in the middle of its gesture cancels it.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    // Where the gesture happens, in the view's coordinates (null: the window's).
    gfx::Point locationInView(const View* view) const;
    // This recognizer recognizes only after `other` failed, and fails when `other` recognizes.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);
    bool requiresToFail(const GestureRecognizer& other) const;

    // -- delegate: asked before the recognizer sees a new touch, before it leaves Possible, and
    // whether it may recognize together with another recognizer
    std::function<bool(GestureRecognizer&, const Touch&)> shouldReceiveTouch;
    std::function<bool(GestureRecognizer&)> shouldBegin;
    std::function<bool(GestureRecognizer&, GestureRecognizer& other)> shouldRecognizeSimultaneously;

    // -- called by the window and its arena
    void handleTouch(const Touch& touch);
    bool isFinished() const {
        return m_state == State::Ended || m_state == State::Cancelled || m_state == State::Failed;
    }
    // Recognized, waiting for the recognizers it requires to fail.
    bool isWaitingToRecognize() const { return m_pending.has_value(); }
    // Still needs time after the touch ended (a tap waiting for its second tap).
    virtual bool isArmed() const { return false; }
    // Back to Possible for the next touch sequence.
    void reset();
    // The arena lets a waiting recognizer go on, or makes it fail.
    void resolvePending(bool recognize);
    void forceFail();

protected:
    explicit GestureRecognizer(Action action = {});

    virtual void touchBegan(const Touch& /*touch*/) {}
    virtual void touchMoved(const Touch& /*touch*/) {}
    virtual void touchEnded(const Touch& /*touch*/) {}
    virtual void touchCancelled(const Touch& touch);
    // Clears the subclass's own state for the next sequence.
    virtual void resetState() {}
    // Subclasses move the state; leaving Possible asks the arena first.
    void setState(State state);
    // The arena of the window the view is in, if any.
    GestureArena* arena() const;
    void setLocation(gfx::Point windowLocation) { m_location = windowLocation; }

private:
    friend class View;
    void enter(State state);

    std::weak_ptr<View> m_view;
    std::vector<Action> m_actions;
    std::vector<std::weak_ptr<GestureRecognizer>> m_requiredToFail;
    State m_state{State::Possible};
    std::optional<State> m_pending;
    bool m_enabled{true};
    bool m_cancelsTouchesInView{true};
    bool m_didRunBaseInit{false};
    gfx::Point m_location;
};

} // namespace ui
