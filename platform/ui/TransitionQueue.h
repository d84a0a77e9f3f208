#pragma once

#include <deque>
#include <functional>
#include <memory>

namespace ui {

// The controller transitions of one window (pushes, pops, presentations, dismissals), one at a
// time: a request made while one runs waits and starts after it, in order. A step is handed a
// `done` callable to call once its transition has ended; the next step starts on a later turn.
class TransitionQueue final {
public:
    using Done = std::function<void()>;
    using Step = std::function<void(Done done)>;

    // Starts the step at once when nothing runs, else queues it.
    void enqueue(Step step);
    bool isRunning() const { return m_running; }
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    void startNext();

    std::deque<Step> m_pending;
    bool m_running{false};
    unsigned m_generation{0};
    // Posted continuations hold it weakly: a queue that is gone starts nothing.
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

// Runs `changes` as a transition of `duration` seconds (or at once when not animated) and calls
// `completion` on a later turn, after the transition has ended.
void runTransition(bool animated, double duration, const std::function<void()>& changes,
                   std::function<void()> completion);

// The duration of the slides and fades of controller transitions.
inline constexpr double kTransitionDuration = 0.3;

} // namespace ui
