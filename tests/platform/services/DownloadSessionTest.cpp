/*
 * Drives download sessions end to end, over a loopback HTTP server and file addresses, and checks
 * which callbacks come, in what order and with what error. The recorder turns each callback into
 * an event under its mutex; a test waits until enough events of one kind have come, then examines
 * a copy of the list. The fixture supplies two served files, a private data directory and sessions
 * bound to the current recorder. On top of that stand a table of outcomes and separate tests for
 * throttling, partial files, invalidation and cancellation.
 */
#include "platform/services/DownloadSession.h"

#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/services/DownloadSessionEngine.h"
#include "support/FileTestSupport.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <random>
#include <vector>

using namespace services;
using testing_support::LoopbackHttpServer;
using testing_support::TemporaryDirectory;

namespace {

// One callback in flat form. The recorder fills it by position, so the order of the fields
// matters; those that a kind does not use stay empty or zero, such as the task of Invalid.
struct Event {
    enum Kind { Write, Finish, Complete, Invalid } kind;
    long task{0};
    std::int64_t total{0};
    std::optional<core::Error> error;
    std::string content; // of the finished file
    bool onQueue{false};
};

// Records every callback with the thread it came on; waits are bounded.
class Recorder final : public DownloadSessionDelegate {
public:
    void didWriteData(DownloadTask& task, std::int64_t, std::int64_t total, std::int64_t) override {
        add({Event::Write, task.taskIdentifier(), total, {}, {}, onQueue()});
    }
    void didFinishDownloadingToURL(DownloadTask& task, const std::filesystem::path& location) override {
        // Read here, inside the callback, because the file is gone once the callback has returned.
        std::ifstream in(location, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_lastLocation = location;
        add({Event::Finish, task.taskIdentifier(), 0, {}, std::move(content), onQueue()});
    }
    void didCompleteWithError(DownloadTask& task, const std::optional<core::Error>& error) override {
        add({Event::Complete, task.taskIdentifier(), 0, error, {}, onQueue()});
    }
    void didBecomeInvalidWithError(const std::optional<core::Error>& error) override {
        add({Event::Invalid, 0, 0, error, {}, onQueue()});
    }

    // Counts from the recorder's creation, not from the call, so events that came before the wait
    // count as well. Returns false when the time runs out.
    bool waitFor(Event::Kind kind, int count, double seconds = 20) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
            return std::count_if(m_events.begin(), m_events.end(),
                                 [&](const Event& e) { return e.kind == kind; }) >= count;
        });
    }
    std::vector<Event> events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::filesystem::path lastLocation() {
        std::lock_guard lock(m_mutex);
        return m_lastLocation;
    }
    // Weak, so that the recorder does not prolong the life of the session it observes.
    std::weak_ptr<DownloadSession> session;

private:
    // Also false when the session has already ended, since there is then no queue to ask.
    bool onQueue() const {
        const auto strong = session.lock();
        return strong && strong->isOnDelegateQueue();
    }
    void add(Event event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
    std::filesystem::path m_lastLocation;
};

// The fixed seed gives the same bytes on every run, and their irregularity makes a lost, repeated
// or shifted chunk show up in a comparison.
std::string randomBytes(std::size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

class DownloadSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_host.path() / "t");
        std::ofstream(m_host.path() / "t" / "big.zip", std::ios::binary) << m_body;
        std::ofstream(m_host.path() / "t" / "small.zip", std::ios::binary) << "tiny";
    }

    std::shared_ptr<DownloadSession> makeSession(DownloadSessionConfiguration configuration = {}) {
        auto session = DownloadSession::create(configuration, m_recorder);
        // Set before the caller can start a task, so even the first callback can ask about its
        // queue.
        m_recorder->session = session;
        return session;
    }

    // The single task's events of one download, after it completed.
    std::vector<Event> download(const std::string& url, DownloadSessionConfiguration configuration = {}) {
        const auto session = makeSession(configuration);
        const auto task = session->downloadTaskWithURL(url);
        task->resume();
        // A timeout is noted but does not stop here: the events so far are still returned for the
        // caller to judge.
        EXPECT_TRUE(m_recorder->waitFor(Event::Complete, 1)) << url;
        // Copied while the session is still alive, so nothing reported at its end gets in and the
        // completion can be expected last.
        return m_recorder->events();
    }

    // The sessions' folders live under the data directory: a test's own, never the home's.
    core::paths::ScopedDataDirectoryForTesting m_data;
    // At 300 KiB it is larger than the size limit, the cut and the stall used below, so each of
    // them strikes in the middle of the body.
    const std::string m_body = randomBytes(300 * 1024);
    // Declared before the server, which takes its path, and so also removed after the server has
    // gone.
    TemporaryDirectory m_host{"dv-host"};
    LoopbackHttpServer m_server{m_host.path()};
    std::shared_ptr<Recorder> m_recorder = std::make_shared<Recorder>();
};

} // namespace

TEST_F(DownloadSessionTest, OutcomesOverHttpAndFileAddresses) {
    struct Case {
        const char* name;
        std::string path; // on the server; "file:" prefix for a file address
        LoopbackHttpServer::Behaviour behaviour;
        DownloadSessionConfiguration configuration;
        std::optional<long> error; // expected code, none for success
        std::string content;       // of the finished file, on success
    };
    DownloadSessionConfiguration quick;
    // Ends the stalled case after a second, well within the recorder's 20-second wait.
    quick.idleTimeoutSeconds = 1;
    DownloadSessionConfiguration small;
    small.maximumBytes = 100 * 1024;
    // The behaviours are filled by position, with 0 and -1 for settings left alone: {0, -1, 32 *
    // 1024} only stalls. A file address is accepted when asked for directly but refused as the
    // target of a redirect.
    const std::vector<Case> cases{
        {"whole file", "/t/big.zip", {}, {}, std::nullopt, m_body},
        {"not found", "/t/missing.zip", {}, {}, url_error::kBadServerResponse, ""},
        {"answered 404", "/t/big.zip", {404}, {}, url_error::kBadServerResponse, ""},
        {"answered 500", "/t/big.zip", {500}, {}, url_error::kBadServerResponse, ""},
        {"connection cut", "/t/big.zip", {0, 64 * 1024}, {}, url_error::kNetworkConnectionLost, ""},
        {"stalled server", "/t/big.zip", {0, -1, 32 * 1024}, quick, url_error::kTimedOut, ""},
        {"over the size limit", "/t/big.zip", {}, small, url_error::kDataLengthExceedsMaximum, ""},
        {"redirect within http", "/t/moved.zip", {0, -1, -1, "/t/small.zip"}, {}, std::nullopt, "tiny"},
        {"redirect to a file address",
         "/t/evil.zip",
         {0, -1, -1, "file:///etc/passwd"},
         {},
         url_error::kUnsupportedURL,
         ""},
        {"file address", "file:/t/big.zip", {}, {}, std::nullopt, m_body},
        {"missing file", "file:/t/none.zip", {}, {}, url_error::kFileDoesNotExist, ""},
        {"file over the size limit", "file:/t/big.zip", {}, small, url_error::kDataLengthExceedsMaximum, ""},
        {"other scheme", "ftp://127.0.0.1/x.zip", {}, {}, url_error::kUnsupportedURL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, as waits count from its creation and an old completion
        // would satisfy them at once.
        m_recorder = std::make_shared<Recorder>();
        std::string url;
        // A search at position 0 only is a prefix test. The six characters of "file:/" are
        // dropped, leaving "t/big.zip"; with its slash kept, the path would be absolute and
        // replace the host folder when joined.
        if (c.path.rfind("file:", 0) == 0)
            url = "file://" + (m_host.path() / c.path.substr(6)).string();
        else if (c.path.rfind("ftp:", 0) == 0)
            url = c.path;
        else
            url = m_server.baseURL() + c.path;
        // Set for every case, since several share a path: "over the size limit" must not inherit
        // the stall of the case before it.
        m_server.setBehaviour(c.path, c.behaviour);
        const auto events = download(url, c.configuration);
        ASSERT_FALSE(events.empty());
        const auto& last = events.back();
        ASSERT_EQ(last.kind, Event::Complete);
        if (c.error) {
            ASSERT_TRUE(last.error.has_value());
            EXPECT_EQ(last.error->domain, kURLErrorDomain);
            EXPECT_EQ(last.error->code, *c.error) << last.error->describe();
        } else {
            // The message is built only when the check fails, which is just when there is an error
            // to describe.
            EXPECT_FALSE(last.error.has_value()) << last.error->describe();
        }
        // Progress, then the finished file (only on success), then the completion.
        const auto finishes = std::count_if(events.begin(), events.end(),
                                            [](const Event& e) { return e.kind == Event::Finish; });
        EXPECT_EQ(finishes, c.error ? 0 : 1);
        // Totals must rise strictly from zero, so an empty or repeated report fails.
        std::int64_t previous = 0;
        for (std::size_t i = 0; i + 1 < events.size(); ++i) {
            EXPECT_TRUE(events[i].onQueue);
            if (events[i].kind == Event::Write) {
                EXPECT_GT(events[i].total, previous);
                previous = events[i].total;
            } else {
                EXPECT_EQ(events[i].kind, Event::Finish);
                // Directly before the completion: of five events, the finish must be at index 3.
                EXPECT_EQ(i, events.size() - 2);
                // Compared as a plain condition, so a failure does not print 300 KiB of binary
                // data.
                EXPECT_TRUE(events[i].content == c.content) << "the finished file holds the body";
                // The last report before the finish must cover the whole body: 307200 bytes for
                // the big file, 4 for the small one.
                EXPECT_EQ(previous, static_cast<std::int64_t>(c.content.size()));
            }
        }
        EXPECT_TRUE(last.onQueue);
        // Failed cases have no finish callback and so no location to look at.
        if (!c.error) {
            EXPECT_FALSE(std::filesystem::exists(m_recorder->lastLocation())) << "removed after the callback";
        }
    }
}

TEST_F(DownloadSessionTest, ThrottledBodyArrivesInSeveralReports) {
    // The 300 KiB body takes about a tenth of a second at this rate.
    m_server.setBytesPerSecond(3 * 1024 * 1024);
    const auto events = download(m_server.baseURL() + "/t/big.zip");
    const auto writes =
        std::count_if(events.begin(), events.end(), [](const Event& e) { return e.kind == Event::Write; });
    EXPECT_GE(writes, 5);
    ASSERT_EQ(events.back().kind, Event::Complete);
    EXPECT_FALSE(events.back().error.has_value());
}

// A body on its way is written in the session's own folder under the program's data directory (not
// the system's temporary one, where a killed run's partial files stayed for good), and the folder
// goes with the session.
TEST_F(DownloadSessionTest, APartialBodyLivesInTheSessionsOwnFolderUnderTheDataDirectory) {
    const auto root = DownloadSessionEngine::defaultScratchRoot();
    EXPECT_EQ(root, m_data.path() / "Caches" / "Downloads");
    // At this rate the body needs over a second, so it is still on its way when the first report
    // is seen.
    m_server.setBytesPerSecond(256 * 1024);
    {
        const auto session = makeSession();
        const auto task = session->downloadTaskWithURL(m_server.baseURL() + "/t/big.zip");
        task->resume();
        ASSERT_TRUE(m_recorder->waitFor(Event::Write, 1));
        const auto folders = core::files::listNames(root).valueOr({});
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_TRUE(core::files::isFile(root / folders.front() / "download-1.part"));
        session->invalidateAndCancel();
        ASSERT_TRUE(m_recorder->waitFor(Event::Invalid, 1));
    }
    EXPECT_EQ(core::files::listNames(root).valueOr({"?"}), std::vector<std::string>{});
}

TEST_F(DownloadSessionTest, InvalidateCancelsEveryUnfinishedTaskThenReportsInvalid) {
    // With the answers held back, neither started task can finish before the invalidation.
    m_server.hold();
    const auto session = makeSession();
    const auto first = session->downloadTaskWithURL(m_server.baseURL() + "/t/big.zip");
    const auto second = session->downloadTaskWithURL(m_server.baseURL() + "/t/small.zip");
    // Never resumed, yet it must be reported as cancelled like the other two.
    const auto never = session->downloadTaskWithURL(m_server.baseURL() + "/t/small.zip");
    EXPECT_EQ(first->taskIdentifier(), 1);
    EXPECT_EQ(second->taskIdentifier(), 2);
    first->resume();
    second->resume();
    ASSERT_TRUE(m_server.waitForRequests("/t/small.zip", 1, 10));
    session->invalidateAndCancel();
    // The repeated call must add no events; the exact count below would show them.
    session->invalidateAndCancel();
    ASSERT_TRUE(m_recorder->waitFor(Event::Invalid, 1));
    // Released only after the invalid notice, so the cancellations cannot have depended on an
    // answer from the server.
    m_server.release();

    const auto events = m_recorder->events();
    ASSERT_EQ(events.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].kind, Event::Complete);
        // Completions come in the order of creation, so index 2 is task 3, the one never started.
        EXPECT_EQ(events[i].task, static_cast<long>(i + 1));
        ASSERT_TRUE(events[i].error.has_value());
        EXPECT_EQ(events[i].error->code, url_error::kCancelled);
    }
    EXPECT_EQ(events[3].kind, Event::Invalid);
    EXPECT_FALSE(events[3].error.has_value());
    EXPECT_EQ(session->downloadTaskWithURL(m_server.baseURL() + "/t/small.zip"), nullptr);
}

TEST_F(DownloadSessionTest, CancellingOneTaskLeavesTheOthersRunning) {
    // Stalls after 16 KiB: enough for a progress report, too little to finish.
    m_server.setBehaviour("/t/big.zip", {0, -1, 16 * 1024});
    const auto session = makeSession();
    const auto stalled = session->downloadTaskWithURL(m_server.baseURL() + "/t/big.zip");
    const auto quick = session->downloadTaskWithURL(m_server.baseURL() + "/t/small.zip");
    stalled->resume();
    // Makes sure the cancellation hits a transfer that has already received data.
    ASSERT_TRUE(m_recorder->waitFor(Event::Write, 1));
    stalled->cancel();
    stalled->cancel();
    quick->resume();
    ASSERT_TRUE(m_recorder->waitFor(Event::Complete, 2));
    const auto events = m_recorder->events();
    // Counted by task and outcome, not by position, so the test does not depend on which
    // completion comes first.
    int cancelled = 0, succeeded = 0;
    for (const auto& e : events) {
        if (e.kind != Event::Complete)
            continue;
        if (e.task == stalled->taskIdentifier() && e.error && e.error->code == url_error::kCancelled)
            ++cancelled;
        if (e.task == quick->taskIdentifier() && !e.error)
            ++succeeded;
    }
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(quick->countOfBytesReceived(), 4);
    EXPECT_EQ(quick->countOfBytesExpectedToReceive(), 4);
}
