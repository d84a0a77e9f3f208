#include "platform/core/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace core {

void Timer::invalidate() {
    m_valid = false;
}

bool Timer::isValid() const {
    return m_valid;
}

RunLoop& RunLoop::main() {
    // Never destroyed: worker threads (downloads, saves) may still post while the process exits,
    // after static destructors have run.
    static RunLoop* const loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop() : m_thread(std::this_thread::get_id()), m_clock(std::make_shared<SteadyClock>()) {}

void RunLoop::post(Block block) {
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(block));
    }
    wake();
}

void RunLoop::postAfter(double delaySeconds, Block block) {
    // Seconds become whole nanoseconds, truncated toward zero, as a dispatch deadline would. No
    // delay at all is a plain post, so it keeps its place among the blocks posted around it.
    const double nanoseconds = std::trunc(delaySeconds * 1e9);
    if (!(nanoseconds > 0)) {
        post(std::move(block));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        const double at = m_clock->now() + nanoseconds / 1e9;
        m_delayed.emplace(Key{at, m_sequence++}, Delayed{std::move(block), nullptr});
        ++m_generation;
    }
    wake();
}

void RunLoop::postForDefaultMode(Block block) {
    {
        std::lock_guard lock(m_mutex);
        m_defaultModePosted.push_back(std::move(block));
    }
    wake();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats,
                                              std::function<void(Timer&)> action) {
    std::shared_ptr<Timer> timer(new Timer(*this, std::max(interval, 0.0), repeats, std::move(action)));
    std::lock_guard lock(m_mutex);
    timer->m_fireAt = m_clock->now() + timer->m_interval;
    m_delayed.emplace(Key{timer->m_fireAt, m_sequence++}, Delayed{nullptr, timer});
    ++m_generation;
    return timer;
}

void RunLoop::setTracking(bool tracking) {
    {
        std::lock_guard lock(m_mutex);
        m_tracking = tracking;
        ++m_generation;
    }
    if (!tracking)
        wake();
}

bool RunLoop::isTracking() const {
    std::lock_guard lock(m_mutex);
    return m_tracking;
}

int RunLoop::addTurnObserver(Block observer) {
    const int token = m_nextObserver++;
    m_observers.emplace_back(token, std::move(observer));
    return token;
}

void RunLoop::removeTurnObserver(int token) {
    std::erase_if(m_observers, [token](const auto& entry) { return entry.first == token; });
}

void RunLoop::quit() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    wake();
}

bool RunLoop::isQuitting() const {
    std::lock_guard lock(m_mutex);
    return m_quit;
}

void RunLoop::setWakeHandler(std::function<void()> wake) {
    // Waits for a call of the previous handler under way on another thread: once this returns,
    // the host may take down what its handler used (SDL's event queue and window).
    std::lock_guard lock(m_wakeHandlerMutex);
    m_wakeHandler = std::move(wake);
}

void RunLoop::wake() {
    m_wakeup.notify_all();
    std::lock_guard lock(m_wakeHandlerMutex);
    if (m_wakeHandler)
        m_wakeHandler();
}

double RunLoop::now() const {
    std::lock_guard lock(m_mutex);
    return m_clock->now();
}

bool RunLoop::runDue() {
    // Take what is due now, in deadline order; a block scheduled while these run waits for the next turn.
    std::vector<Delayed> due;
    {
        std::lock_guard lock(m_mutex);
        const double now = m_clock->now();
        for (auto it = m_delayed.begin(); it != m_delayed.end() && it->first.first <= now;) {
            if (it->second.timer && m_tracking) {
                ++it; // timers wait while tracking
                continue;
            }
            due.push_back(std::move(it->second));
            it = m_delayed.erase(it);
        }
    }
    bool ran = false;
    for (auto& entry : due) {
        if (entry.block) {
            entry.block();
            ran = true;
            continue;
        }
        auto& timer = *entry.timer;
        if (!timer.m_valid)
            continue;
        if (!timer.m_repeats)
            timer.m_valid = false;
        timer.m_action(timer);
        ran = true;
        if (timer.m_valid && timer.m_repeats) {
            std::lock_guard lock(m_mutex);
            const double now = m_clock->now();
            double next = timer.m_fireAt + timer.m_interval;
            if (next <= now)
                next = now + timer.m_interval;
            if (timer.m_interval <= 0)
                next = now + 1e-3; // a zero period still yields to other work
            timer.m_fireAt = next;
            m_delayed.emplace(Key{next, m_sequence++}, Delayed{nullptr, entry.timer});
        }
    }
    return ran;
}

bool RunLoop::runPosted() {
    std::deque<Block> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_posted);
        if (!m_tracking) {
            for (auto& block : m_defaultModePosted)
                batch.push_back(std::move(block));
            m_defaultModePosted.clear();
        }
    }
    for (auto& block : batch)
        block();
    return !batch.empty();
}

void RunLoop::runObservers() {
    // Observers may add or remove observers while running: walk a snapshot of the tokens.
    std::vector<int> tokens;
    for (const auto& entry : m_observers)
        tokens.push_back(entry.first);
    for (const int token : tokens) {
        auto it = std::find_if(m_observers.begin(), m_observers.end(),
                               [token](const auto& entry) { return entry.first == token; });
        if (it != m_observers.end()) {
            auto observer = it->second;
            observer();
        }
    }
}

namespace {

std::atomic<std::uint64_t> g_turnsRun{0};

} // namespace

std::uint64_t RunLoop::turnsRun() {
    return g_turnsRun.load(std::memory_order_relaxed);
}

bool RunLoop::runTurn() {
    const bool ranDue = runDue();
    const bool ranPosted = runPosted();
    const bool ran = ranDue || ranPosted;
    if (ran) {
        g_turnsRun.fetch_add(1, std::memory_order_relaxed);
        runObservers();
    }
    return ran;
}

bool RunLoop::hasPostedWorkLocked() const {
    return !m_posted.empty() || (!m_tracking && !m_defaultModePosted.empty());
}

std::optional<double> RunLoop::nextDeadlineLocked() const {
    const double now = m_clock->now();
    if (hasPostedWorkLocked())
        return now;
    for (const auto& [key, entry] : m_delayed) {
        if (entry.timer && (m_tracking || !entry.timer->m_valid))
            continue;
        return std::max(now, key.first);
    }
    return std::nullopt;
}

std::optional<double> RunLoop::secondsUntilNextWork() const {
    std::lock_guard lock(m_mutex);
    const auto deadline = nextDeadlineLocked();
    if (!deadline)
        return std::nullopt;
    return *deadline - m_clock->now();
}

void RunLoop::run() {
    // A quit is never cleared here: one asked for before run() began, from any thread, ends it at once.
    while (!isQuitting()) {
        runTurn();
        std::unique_lock lock(m_mutex);
        if (m_quit)
            break;
        const auto deadline = nextDeadlineLocked();
        const double now = m_clock->now();
        if (deadline && *deadline <= now)
            continue;
        // Sleep until the deadline, a post, or any change of the schedule: a delayed block posted
        // from another thread may be due before the deadline known now.
        const auto generation = m_generation;
        auto ready = [this, generation] {
            return m_quit || m_generation != generation || hasPostedWorkLocked();
        };
        if (deadline) // an hour at most, so a far deadline cannot overflow the clock's arithmetic
            m_wakeup.wait_for(lock, std::chrono::duration<double>(std::min(*deadline - now, 3600.0)), ready);
        else
            m_wakeup.wait(lock, ready);
    }
}

std::shared_ptr<ManualClock> RunLoop::useManualClock() {
    auto manual = std::make_shared<ManualClock>();
    std::lock_guard lock(m_mutex);
    m_manualClock = manual;
    m_clock = manual;
    return manual;
}

void RunLoop::useSteadyClock() {
    std::lock_guard lock(m_mutex);
    m_manualClock.reset();
    m_clock = std::make_shared<SteadyClock>();
}

void RunLoop::runUntilIdle() {
    while (runTurn()) {
    }
}

void RunLoop::runFor(double seconds) {
    std::shared_ptr<ManualClock> manual;
    {
        std::lock_guard lock(m_mutex);
        manual = m_manualClock;
    }
    if (!manual) {
        // On the real clock, run turns until the time has passed.
        const double until = now() + seconds;
        while (now() < until) {
            if (!runTurn())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        runUntilIdle();
        return;
    }
    const double target = manual->now() + seconds;
    runUntilIdle();
    for (;;) {
        // Step the clock to exactly the next deadline, so a block sees the time it asked for.
        {
            std::lock_guard lock(m_mutex);
            const auto deadline = nextDeadlineLocked();
            if (!deadline || *deadline > target)
                break;
            manual->set(std::max(manual->now(), *deadline));
        }
        runUntilIdle();
    }
    {
        std::lock_guard lock(m_mutex);
        manual->set(target);
    }
    runUntilIdle();
}

bool RunLoop::isIdle() const {
    const auto wait = secondsUntilNextWork();
    return !wait || *wait > 0;
}

void RunLoop::resetForTesting() {
    std::lock_guard lock(m_mutex);
    m_posted.clear();
    m_defaultModePosted.clear();
    m_delayed.clear();
    m_observers.clear();
    m_tracking = false;
    m_quit = false;
    std::lock_guard handlerLock(m_wakeHandlerMutex);
    m_wakeHandler = nullptr;
}

} // namespace core
