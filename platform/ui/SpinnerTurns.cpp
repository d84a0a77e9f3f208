#include "platform/ui/SpinnerTurns.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

void SpinnerTurns::start() {
    if (m_turning)
        return;
    m_turning = true;
    scheduleStep();
}

void SpinnerTurns::stop() {
    m_turning = false;
    m_paused = false;
    ++m_generation;
}

void SpinnerTurns::drawn() {
    if (!m_paused)
        return;
    m_paused = false;
    if (m_turning)
        scheduleStep();
}

void SpinnerTurns::scheduleStep() {
    const std::uint64_t generation = ++m_generation;
    // The owner keeps this object: holding the owner keeps it too.
    std::weak_ptr<View> weak = m_owner.weak_from_this();
    core::RunLoop::main().postAfter(1.0 / kSteps, [this, weak, generation] {
        const auto owner = weak.lock();
        if (!owner || m_generation != generation || !m_turning)
            return;
        // A step off screen would only ask for frames that do not show it.
        if (!owner->isShownInWindow()) {
            m_paused = true;
            owner->setNeedsDisplayWhenShown();
            return;
        }
        m_step = (m_step + 1) % kSteps;
        owner->setNeedsDisplay();
        scheduleStep();
    });
}

} // namespace ui
