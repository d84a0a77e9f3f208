#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace services {

class DownloadSessionEngine;

// One download of a session: made by DownloadSession::downloadTaskWithURL, started by resume().
// Its counters may be read from any thread.
class DownloadTask final : public std::enable_shared_from_this<DownloadTask> {
public:
    // Unique within its session, in order of creation, from 1.
    long taskIdentifier() const { return m_identifier; }
    const std::string& url() const { return m_url; }
    // Bytes written to the download's file so far.
    std::int64_t countOfBytesReceived() const { return m_received.load(); }
    // The size the server announced; -1 while unknown.
    std::int64_t countOfBytesExpectedToReceive() const { return m_expected.load(); }

    // Starts the download; nothing once it has started or ended.
    void resume();
    // Stops it; the delegate then hears it complete with the cancellation error. Nothing once it
    // has ended.
    void cancel();

    DownloadTask(long identifier, std::string url, std::weak_ptr<DownloadSessionEngine> engine);
    DownloadTask(const DownloadTask&) = delete;
    DownloadTask& operator=(const DownloadTask&) = delete;

private:
    friend class DownloadSessionEngine;

    const long m_identifier;
    const std::string m_url;
    std::weak_ptr<DownloadSessionEngine> m_engine;
    std::atomic<std::int64_t> m_received{0};
    std::atomic<std::int64_t> m_expected{-1};
    // 0 made, 1 running, 2 ended.
    std::atomic<int> m_state{0};
};

} // namespace services
