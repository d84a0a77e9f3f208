#pragma once

#include <cstdint>

namespace ui {

class View;

// The turning of a spinner that a view draws: one step every twelfth of a second on the run
// loop's clock, each asking the view for display. While the view is not shown
// (View::isShownInWindow: out of the window, hidden, faded out or scrolled away) it does not step
// and asks for no frame; the view's next drawing turns it again. Held by the view that draws it.
class SpinnerTurns final {
public:
    static constexpr int kSteps = 12;

    explicit SpinnerTurns(View& owner) : m_owner(owner) {}
    SpinnerTurns(const SpinnerTurns&) = delete;
    SpinnerTurns& operator=(const SpinnerTurns&) = delete;

    void start();
    void stop();
    bool isTurning() const { return m_turning; }
    // Which of the kSteps spokes leads now.
    int step() const { return m_step; }
    // Called as the owner draws: a spinner paused off screen turns again from this frame.
    void drawn();

private:
    void scheduleStep();

    View& m_owner;
    bool m_turning{false};
    // Turning, but its steps wait for a frame that draws it.
    bool m_paused{false};
    int m_step{0};
    std::uint64_t m_generation{0};
};

} // namespace ui
