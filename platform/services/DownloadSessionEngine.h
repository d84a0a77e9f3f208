#pragma once

#include "platform/core/Queues.h"
#include "platform/core/ScratchFolder.h"
#include "platform/services/DownloadSession.h"

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace services {

// The machinery behind a DownloadSession: a libcurl multi handle driven by one worker thread, and
// the serial queue the delegate hears on. Tasks ask it to start or cancel through commands that
// the worker takes up at its next turn.
class DownloadSessionEngine final : public std::enable_shared_from_this<DownloadSessionEngine> {
public:
    DownloadSessionEngine(DownloadSessionConfiguration configuration,
                          std::weak_ptr<DownloadSessionDelegate> delegate);
    ~DownloadSessionEngine();
    DownloadSessionEngine(const DownloadSessionEngine&) = delete;
    DownloadSessionEngine& operator=(const DownloadSessionEngine&) = delete;

    // Each session writes its bodies into a folder of its own under this one (unless its
    // configuration names another), "<data directory>/Caches/Downloads"; the folder goes with the
    // session. What a killed process's sessions left there is removed by removeAbandonedScratch()
    // at the next start, and a folder another running process still works in stays.
    static constexpr const char* kScratchFolderName = "Downloads";
    static std::filesystem::path defaultScratchRoot();
    static core::Status removeAbandonedScratch(const std::filesystem::path& root = defaultScratchRoot());

    // Starts the worker; called once, right after construction.
    void start();

    std::shared_ptr<DownloadTask> makeTask(const std::string& url);
    void resume(const std::shared_ptr<DownloadTask>& task);
    void cancel(const std::shared_ptr<DownloadTask>& task);
    void invalidateAndCancel();
    // Stops the worker without telling the delegate; unfinished transfers are dropped.
    void shutDown();
    // The program's end: stops every session still alive without a word to its delegate, lets what
    // its queue was given finish (an install under way) and ends its threads, so that nothing of a
    // download runs past main, when the libraries it uses shut down.
    static void endEverySession();
    bool isOnDelegateQueue() const { return m_queue.isCurrent(); }
    bool isOnWorker() const { return std::this_thread::get_id() == m_worker.get_id(); }

private:
    struct Transfer;
    enum class Command { Resume, Cancel, Invalidate };

    void run();
    void takeCommands(bool& stop);
    void startTransfer(const std::shared_ptr<DownloadTask>& task);
    void finishTransfer(Transfer& transfer, int curlResult);
    void cancelTask(const std::shared_ptr<DownloadTask>& task);
    void completeLater(const std::shared_ptr<DownloadTask>& task, std::optional<core::Error> error);
    void post(core::SerialQueue::Block block);
    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* context);

    const DownloadSessionConfiguration m_configuration;
    const std::weak_ptr<DownloadSessionDelegate> m_delegate;
    // The session's own folder, where bodies are written while they arrive; none (and why) when it
    // could not be made.
    std::optional<core::files::ScratchFolder> m_scratch;
    core::Error m_scratchError;

    std::mutex m_mutex;
    std::deque<std::pair<Command, std::shared_ptr<DownloadTask>>> m_commands;
    bool m_invalid{false};
    bool m_stopSilently{false};
    long m_nextIdentifier{1};
    // Every task made and not yet ended, in order of creation: the session keeps them alive.
    std::vector<std::shared_ptr<DownloadTask>> m_made;

    void* m_multi{nullptr};
    std::map<long, std::unique_ptr<Transfer>> m_transfers;
    core::SerialQueue m_queue{"download-session"};
    std::thread m_worker;
};

} // namespace services
