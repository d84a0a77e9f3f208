/*
 * Exercises quit-signal handling with real signals, using process-wide signal state. The first
 * test raises signals in its own process and collects what the callback reports through a
 * mutex-guarded log. The others compare the SIGTERM action before, during and after an
 * installation's scope, and read how a spawned shell ended.
 */
#include "platform/host/QuitSignals.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// What the quit callback saw, waited for across the watcher thread.
class QuitLog {
public:
    void add(int signal) {
        {
            std::lock_guard lock(m_mutex);
            m_signals.push_back(signal);
        }
        // Notified after the lock is released, so the woken waiter need not block on the mutex.
        m_changed.notify_all();
    }
    std::vector<int> waitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        // The predicate is checked before sleeping, so signals logged earlier count; after five
        // seconds whatever arrived is returned and the caller's comparison fails instead of
        // hanging.
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_signals.size() >= count; });
        return m_signals;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_signals;
};

TEST(QuitSignalsTest, EachQuitSignalCallsQuitInsteadOfEndingTheProcess) {
    // Declared before the installation, so it is destroyed after it and the callback's reference
    // stays valid.
    QuitLog log;
    auto signals = host::QuitSignals::install([&log](int signal) { log.add(signal); });
    ASSERT_TRUE(signals) << signals.error().describe();
    EXPECT_EQ((*signals)->received(), 0);
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(log.waitFor(2), (std::vector<int>{SIGTERM, SIGINT}));
    EXPECT_EQ((*signals)->received(), SIGINT);
}

TEST(QuitSignalsTest, OnlyOneAtATimeAndTheEarlierActionsComeBack) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGTERM, &ignore, &before), 0);
    {
        auto first = host::QuitSignals::install([](int) {});
        ASSERT_TRUE(first) << first.error().describe();
        EXPECT_FALSE(host::QuitSignals::install([](int) {}));
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, SIG_IGN);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    // Signal actions belong to the whole process, so the ignore set above would otherwise reach
    // later tests.
    sigaction(SIGTERM, &before, nullptr);
    // Once the first is gone, another may be installed.
    EXPECT_TRUE(host::QuitSignals::install([](int) {}));
}

// A program started while the quits are handled still ends by SIGTERM: neither a blocked mask nor
// a handler passes on to it.
TEST(QuitSignalsTest, ProgramsStartedMeanwhileStillEndBySigterm) {
    auto signals = host::QuitSignals::install([](int) {});
    ASSERT_TRUE(signals) << signals.error().describe();
    const char* argv[] = {"sh", "-c", "kill -TERM $$; sleep 5", nullptr};
    pid_t child = 0;
    // With null attributes the child inherits this thread's signal mask, so a blocked SIGTERM
    // would stay blocked there and the shell would exit normally after its sleep.
    ASSERT_EQ(posix_spawnp(&child, "sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

} // namespace
