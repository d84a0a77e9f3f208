/*
 * Runs real download sessions against a throttled or plain loopback server and checks that their
 * ending holds up under contention. In the first test four threads start, cancel and poll tasks
 * while a fifth invalidates the session; in the second the session's owner lets go of it inside a
 * callback. Callbacks and test bodies meet only through a mutex and a condition variable in the
 * delegate, so the tests wait for the final state before they judge it.
 */
#include "platform/core/Paths.h"
#include "platform/services/DownloadSession.h"
#include "support/FileTestSupport.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace services;

namespace {

// Counts completions per task and notes whether anything came after the session's end.
class CountingDelegate final : public DownloadSessionDelegate {
public:
    void didWriteData(DownloadTask&, std::int64_t, std::int64_t, std::int64_t) override { note(false); }
    void didCompleteWithError(DownloadTask& task, const std::optional<core::Error>&) override {
        std::lock_guard lock(m_mutex);
        ++completions[task.taskIdentifier()];
        // Latches: one callback seen after the invalid notice keeps this true, however many
        // follow.
        afterInvalid = afterInvalid || invalid;
        m_changed.notify_all();
    }
    void didBecomeInvalidWithError(const std::optional<core::Error>&) override {
        std::lock_guard lock(m_mutex);
        ++invalidCount;
        invalid = true;
        m_changed.notify_all();
    }
    bool waitInvalid() {
        std::unique_lock lock(m_mutex);
        // The predicate is checked before sleeping, so a notice that came earlier is not missed;
        // after 30 seconds the result is false instead of a hang.
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return invalid; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<long, int> completions;
    int invalidCount{0};
    bool invalid{false};
    bool afterInvalid{false};

private:
    void note(bool) {
        std::lock_guard lock(m_mutex);
        afterInvalid = afterInvalid || invalid;
    }
};

} // namespace

TEST(DownloadSessionConcurrencyTest, TasksCancelledFromManyThreadsCompleteExactlyOnceBeforeTheEnd) {
    const core::paths::ScopedDataDirectoryForTesting data; // the sessions' folders
    testing_support::TemporaryDirectory host("dv-host");
    std::ofstream(host.path() / "a.zip", std::ios::binary) << std::string(200 * 1024, 'a');
    testing_support::LoopbackHttpServer server(host.path());
    server.setBytesPerSecond(2 * 1024 * 1024);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const auto delegate = std::make_shared<CountingDelegate>();
        const auto session = DownloadSession::create({}, delegate);
        std::vector<std::shared_ptr<DownloadTask>> tasks;
        // All twelve tasks exist before any thread starts, so the threads only read the vector and
        // creation never races with invalidation.
        for (int i = 0; i < 12; ++i)
            tasks.push_back(session->downloadTaskWithURL(server.baseURL() + "/a.zip"));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                // Each thread steps by four and so owns its tasks alone: thread 1 takes 1, 5 and
                // 9.
                for (std::size_t i = static_cast<std::size_t>(t); i < tasks.size(); i += 4) {
                    tasks[i]->resume();
                    // A third of the tasks are cancelled, shifted each round: 0, 3, 6, 9 in round
                    // 0 and 2, 5, 8, 11 in round 1.
                    if ((i + static_cast<std::size_t>(round)) % 3 == 0)
                        tasks[i]->cancel();
                    (void)tasks[i]->countOfBytesReceived();
                }
            });
        }
        // Moves the invalidation from 0 to 80 ms after the start; a 200 KiB body at 2 MiB/s needs
        // about 100 ms, so it can strike at different stages.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * round));
        std::thread invalidator([&] { session->invalidateAndCancel(); });
        for (auto& thread : threads)
            thread.join();
        invalidator.join();
        ASSERT_TRUE(delegate->waitInvalid());

        std::lock_guard lock(delegate->m_mutex);
        EXPECT_EQ(delegate->invalidCount, 1);
        EXPECT_FALSE(delegate->afterInvalid);
        // Tasks cancelled before they were resumed must be reported too, hence the full count.
        EXPECT_EQ(delegate->completions.size(), tasks.size());
        for (const auto& [identifier, count] : delegate->completions)
            EXPECT_EQ(count, 1) << identifier;
    }
}

TEST(DownloadSessionConcurrencyTest, DroppingTheSessionFromItsOwnCallbackDoesNotWaitForItself) {
    const core::paths::ScopedDataDirectoryForTesting data; // the sessions' folders
    testing_support::TemporaryDirectory host("dv-host");
    std::ofstream(host.path() / "a.zip", std::ios::binary) << "abc";
    testing_support::LoopbackHttpServer server(host.path());

    struct Dropper final : DownloadSessionDelegate {
        std::shared_ptr<DownloadSession> session;
        std::mutex mutex;
        std::condition_variable done;
        bool completed{false};
        void didCompleteWithError(DownloadTask&, const std::optional<core::Error>&) override {
            // Declared before the lock, so it is destroyed after it: the mutex is free again when
            // the session reference goes.
            std::shared_ptr<DownloadSession> last;
            std::lock_guard lock(mutex);
            last.swap(session);
            completed = true;
            done.notify_all();
            // `last` ends here, on the session's own queue.
        }
    };
    const auto dropper = std::make_shared<Dropper>();
    {
        // Held until the task is started, so a quick completion cannot empty the session pointer
        // while this block still uses it.
        std::lock_guard lock(dropper->mutex);
        dropper->session = DownloadSession::create({}, dropper);
        dropper->session->downloadTaskWithURL(server.baseURL() + "/a.zip")->resume();
    }
    std::unique_lock lock(dropper->mutex);
    EXPECT_TRUE(dropper->done.wait_for(lock, std::chrono::seconds(20), [&] { return dropper->completed; }));
}
