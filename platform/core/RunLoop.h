#pragma once

#include "platform/core/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace core {

class RunLoop;

// A main-loop timer. Invalidation is idempotent and stops every later firing. A repeating timer
// that fell behind fires once and then keeps its period from now: no burst to catch up. Timers run
// only in the default mode: they wait while the loop is tracking (a scroll being dragged).
class Timer final {
public:
    void invalidate();
    bool isValid() const;
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }

private:
    friend class RunLoop;
    Timer(RunLoop& loop, double interval, bool repeats, std::function<void(Timer&)> action)
        : m_loop(loop), m_interval(interval), m_repeats(repeats), m_action(std::move(action)) {}

    RunLoop& m_loop;
    double m_interval;
    bool m_repeats;
    std::function<void(Timer&)> m_action;
    bool m_valid{true};
    double m_fireAt{0};
};

// The main run loop. Each turn runs the due delayed blocks and timers, then the blocks posted so
// far in posting order, then the turn observers (layout, display, animation frames). A posted block
// never runs inside the call that posted it. Posting is safe from any thread; everything else is
// for the main thread only.
class RunLoop final {
public:
    using Block = std::function<void()>;

    // The loop of the main thread: the thread that first asks for it.
    static RunLoop& main();

    bool isLoopThread() const { return std::this_thread::get_id() == m_thread; }
    // Binds the loop to the calling thread (the program's main thread, or a test's).
    void bindToCurrentThread() { m_thread = std::this_thread::get_id(); }

    // -- posting (any thread)
    void post(Block block);
    // Runs the block no earlier than the delay (whole nanoseconds, truncated); no delay at all
    // (zero, negative or under a nanosecond) is the same as post().
    void postAfter(double delaySeconds, Block block);
    // Waits while the loop is tracking; runs as soon as tracking ends.
    void postForDefaultMode(Block block);

    // -- timers and modes (main thread)
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> action);
    void setTracking(bool tracking);
    bool isTracking() const;

    // Called at the end of every turn that did some work, in registration order. Returns a token
    // for removeTurnObserver.
    int addTurnObserver(Block observer);
    void removeTurnObserver(int token);

    // -- running
    // Runs turns until quit(), sleeping until the next deadline or post.
    void run();
    // Ends run() for good (any thread): the running one after its current block, or, asked before
    // run() begins, the next one before its first turn. The program quits once; only
    // resetForTesting() takes a quit back.
    void quit();
    bool isQuitting() const;
    // One turn; true when it ran anything.
    bool runTurn();
    // How many turns that ran something the main loop has run so far. Safe from any thread, and
    // never binds the main loop to the caller (as main() would on its first call).
    static std::uint64_t turnsRun();
    // Seconds until the next delayed block or timer is due; nullopt when none is scheduled. Zero
    // when work is waiting now.
    std::optional<double> secondsUntilNextWork() const;
    // A host that sleeps on its own event queue (SDL) sets this to be woken by cross-thread posts.
    // The handler runs on the posting thread, never after a later setWakeHandler has returned.
    void setWakeHandler(std::function<void()> wake);

    // -- clock and test driving
    double now() const;
    // Installs a manual clock (tests); runFor() then moves it.
    std::shared_ptr<ManualClock> useManualClock();
    void useSteadyClock();
    // Runs every turn that has work due now, including blocks posted while running, without moving
    // the clock.
    void runUntilIdle();
    // Advances the manual clock by `seconds`, firing delayed blocks and timers in deadline order.
    void runFor(double seconds);
    bool isIdle() const;
    // Drops every pending block, timer and observer (between tests).
    void resetForTesting();

private:
    friend class Timer;
    struct Delayed {
        Block block;
        std::shared_ptr<Timer> timer;
    };
    using Key = std::pair<double, std::uint64_t>;

    RunLoop();
    void schedule(double at, Delayed delayed);
    bool runDue();
    bool runPosted();
    void runObservers();
    void wake();
    bool hasPostedWorkLocked() const;
    // When the next work is due (now when posted work waits); nullopt when nothing is scheduled.
    std::optional<double> nextDeadlineLocked() const;

    std::thread::id m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeup;
    std::deque<Block> m_posted;
    std::deque<Block> m_defaultModePosted;
    std::map<Key, Delayed> m_delayed;
    std::uint64_t m_sequence{0};
    // Counts changes of the schedule, so a sleeping run() notices an earlier deadline.
    std::uint64_t m_generation{0};
    std::vector<std::pair<int, Block>> m_observers;
    int m_nextObserver{1};
    bool m_tracking{false};
    bool m_quit{false};
    // Held while the handler runs, so replacing it waits for a call under way.
    std::mutex m_wakeHandlerMutex;
    std::function<void()> m_wakeHandler;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<ManualClock> m_manualClock;
};

} // namespace core
