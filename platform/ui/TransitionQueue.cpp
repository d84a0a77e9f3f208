#include "platform/ui/TransitionQueue.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

void TransitionQueue::enqueue(Step step) {
    m_pending.push_back(std::move(step));
    if (!m_running)
        startNext();
}

void TransitionQueue::startNext() {
    if (m_pending.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    Step step = std::move(m_pending.front());
    m_pending.pop_front();
    // `done` counts once; the queue may be gone by then (its window closed).
    const unsigned generation = ++m_generation;
    auto called = std::make_shared<bool>(false);
    step([this, generation, called, weakAlive = std::weak_ptr<bool>(m_alive)] {
        if (*called)
            return;
        *called = true;
        core::RunLoop::main().post([this, generation, weakAlive] {
            if (weakAlive.expired() || generation != m_generation)
                return;
            startNext();
        });
    });
}

void runTransition(bool animated, double duration, const std::function<void()>& changes,
                   std::function<void()> completion) {
    if (animated && duration > 0) {
        // The changes move with the block's timing; the completion comes after the duration even
        // when the block moved nothing, so callers can count on it.
        View::animate(duration, changes ? changes : [] {});
        core::RunLoop::main().postAfter(duration, [completion = std::move(completion)] {
            if (completion)
                completion();
        });
        return;
    }
    View::performWithoutAnimation([&] {
        if (changes)
            changes();
    });
    core::RunLoop::main().post([completion = std::move(completion)] {
        if (completion)
            completion();
    });
}

} // namespace ui
