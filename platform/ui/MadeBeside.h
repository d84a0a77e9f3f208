#pragma once

#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace ui {

// The thread that makes pictures for the frames beside them (a fading-in blur's, a picture's
// drawing at rest): one of its own, at the main thread's priority, since the pool's workers run
// below it and would come last on busy processors. One picture at a time, in the order asked.
core::SerialQueue& picturesQueue();

// One picture a frame will show, made once beside the frames: by the pictures' thread, or by the
// main thread when it needs it before that thread has begun it. Dropped before it is begun, it is
// never made. What `make` holds is let go of once it has run or been dropped.
template <class T>
class MadeBeside final {
public:
    explicit MadeBeside(std::function<T()> make) : m_make(std::move(make)) {}

    using Made = std::function<void(const std::shared_ptr<MadeBeside>&)>;

    // Hands it to the pictures' thread; once that thread has made it, `made` is given it on the
    // main thread (not when the main thread made it, nor when it was dropped).
    static std::shared_ptr<MadeBeside> start(std::function<T()> make, Made made) {
        auto making = std::make_shared<MadeBeside>(std::move(make));
        picturesQueue().async([making, made = std::move(made)]() mutable {
            if (!making->begin())
                return;
            making->make();
            core::RunLoop::main().post([making = std::move(making), made = std::move(made)] { made(making); });
        });
        return making;
    }

    // The picture: made here when no thread has begun it, else once it is made.
    T take() {
        if (begin()) {
            m_madeHere = true;
            make();
            return m_made;
        }
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_state == State::Made; });
        return m_made;
    }
    bool isMade() const {
        std::lock_guard lock(m_mutex);
        return m_state == State::Made;
    }
    // Whether take() made it on the calling thread.
    bool wasMadeHere() const { return m_madeHere; }
    // Nobody will take it: not begun yet, it is never made.
    void drop() {
        std::function<T()> unused;
        std::lock_guard lock(m_mutex);
        if (m_state == State::Waiting) {
            m_state = State::Dropped;
            unused = std::exchange(m_make, nullptr);
        }
    }

private:
    enum class State { Waiting, Making, Made, Dropped };

    bool begin() {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Waiting)
            return false;
        m_state = State::Making;
        return true;
    }
    void make() {
        // Only the thread that began it touches m_make and m_made until it is made.
        T made = m_make();
        m_make = nullptr;
        std::lock_guard lock(m_mutex);
        m_made = std::move(made);
        m_state = State::Made;
        m_done.notify_all();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    State m_state{State::Waiting};
    std::function<T()> m_make;
    T m_made{};
    bool m_madeHere{false};
};

} // namespace ui
