#pragma once

#include "platform/core/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace bench_window {

// Wakes the main thread when another thread posts to its loop, as the window's event queue does.
class MainLoopWaker {
public:
    MainLoopWaker() = default;
    ~MainLoopWaker() { core::RunLoop::main().setWakeHandler(nullptr); }
    MainLoopWaker(const MainLoopWaker&) = delete;
    MainLoopWaker& operator=(const MainLoopWaker&) = delete;

    // Listens to the main loop's posts (again after the loop was reset).
    void install() {
        core::RunLoop::main().setWakeHandler([this] {
            {
                std::lock_guard lock(m_mutex);
                m_woken = true;
            }
            m_wake.notify_one();
        });
    }

    // Sleeps until a post or the loop's next timer (or a short while, should a wake-up be missed).
    void sleep() {
        auto wait = std::chrono::duration<double>(0.02);
        if (const auto next = core::RunLoop::main().secondsUntilNextWork())
            wait = std::min(wait, std::chrono::duration<double>(*next));
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, wait, [this] { return m_woken; });
        m_woken = false;
    }

    // Runs the main loop until the condition holds, asleep between its turns; false after `seconds`.
    bool runUntil(const std::function<bool()>& condition, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            core::RunLoop::main().runFor(0);
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            sleep();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken{false};
};

} // namespace bench_window
