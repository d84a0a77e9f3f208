/*
 * Runs downloads on one worker thread that drives a libcurl multi handle, and reports them on a
 * serial queue. Callers leave commands or flags under m_mutex and wake the worker, which takes
 * them in order, starts or cancels transfers and lets libcurl pass the bytes through onData into a
 * part file. A task ends in finishTransfer, in cancelTask or in a refused start, and its state is
 * set to ended there, so it completes at most once. The worker alone changes transfers and task
 * states, without the lock.
 */
#include "platform/services/DownloadSessionEngine.h"

#include "platform/core/DataFolderNames.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <cmath>
#include <curl/curl.h>
#include <fcntl.h>
#include <system_error>

namespace services {

namespace {

// The values of DownloadTask::m_state. A state only moves forward, from 0 to 1 to 2 or from 0
// straight to 2.
constexpr int kStateMade = 0;
constexpr int kStateRunning = 1;
constexpr int kStateEnded = 2;

void initialiseCurlOnce() {
    // curl_global_init must come before other libcurl calls, and sessions may be made on several
    // threads at once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

core::Error urlError(long code, std::string message) {
    return core::Error(kURLErrorDomain, code, std::move(message));
}

bool hasScheme(const std::string& url, std::string_view scheme) {
    if (url.size() < scheme.size())
        return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

core::Error errorForCurl(CURLcode code, const char* detail) {
    std::string message = detail && *detail ? detail : curl_easy_strerror(code);
    // A refused write or an HTTP error status does not arrive here, because finishTransfer settles
    // those cases first.
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return urlError(url_error::kTimedOut, message);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return urlError(url_error::kCannotFindHost, message);
    case CURLE_COULDNT_CONNECT:
        return urlError(url_error::kCannotConnectToHost, message);
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return urlError(url_error::kNetworkConnectionLost, message);
    case CURLE_UNSUPPORTED_PROTOCOL:
        return urlError(url_error::kUnsupportedURL, message);
    case CURLE_TOO_MANY_REDIRECTS:
        return urlError(url_error::kTooManyRedirects, message);
    case CURLE_URL_MALFORMAT:
        return urlError(url_error::kBadURL, message);
    case CURLE_FILE_COULDNT_READ_FILE:
        return urlError(url_error::kFileDoesNotExist, message);
    case CURLE_FILESIZE_EXCEEDED:
        return urlError(url_error::kDataLengthExceedsMaximum, message);
    case CURLE_PEER_FAILED_VERIFICATION:
        return urlError(url_error::kServerCertificateUntrusted, message);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return urlError(url_error::kSecureConnectionFailed, message);
    default:
        return urlError(url_error::kUnknown, message);
    }
}

core::Error statusError(long status) {
    auto error = urlError(url_error::kBadServerResponse, "the server answered " + std::to_string(status));
    error.userInfo[kHTTPStatusKey] = std::to_string(status);
    return error;
}

} // namespace

// One running download: its curl handle and the file its body goes to (worker thread only).
struct DownloadSessionEngine::Transfer {
    DownloadSessionEngine* engine{nullptr};
    std::shared_ptr<DownloadTask> task;
    CURL* easy{nullptr};
    std::FILE* file{nullptr};
    std::filesystem::path path;
    bool http{false};
    // onData sets one of these flags before it stops a transfer. libcurl reports the same write
    // error for both, so finishTransfer needs them to tell the causes apart.
    bool tooLarge{false};
    bool writeFailed{false};
    int writeErrno{0}; // why the write failed (ENOSPC: the disk is full)
    bool sawData{false};
    char errorText[CURL_ERROR_SIZE]{};

    // The handle must have left the multi handle by now. The body file goes too, unless
    // finishTransfer has cleared the path to hand the file on.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        if (file)
            std::fclose(file);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

DownloadSessionEngine::DownloadSessionEngine(DownloadSessionConfiguration configuration,
                                             std::weak_ptr<DownloadSessionDelegate> delegate)
    : m_configuration(std::move(configuration)), m_delegate(std::move(delegate)) {
    initialiseCurlOnce();
    m_multi = curl_multi_init();
    const auto root = m_configuration.temporaryDirectory.empty() ? defaultScratchRoot()
                                                                 : m_configuration.temporaryDirectory;
    // Without a folder of its own the session writes nothing: each transfer fails, saying why.
    if (auto made = core::files::ScratchFolder::make(root, "download"); made)
        m_scratch.emplace(std::move(made).value());
    else
        m_scratchError = made.error();
}

std::filesystem::path DownloadSessionEngine::defaultScratchRoot() {
    return core::paths::dataDirectory() / core::paths::kCachesFolderName / kScratchFolderName;
}

core::Status DownloadSessionEngine::removeAbandonedScratch(const std::filesystem::path& root) {
    return core::files::ScratchFolder::removeAbandoned(root);
}

// The worker is joined first, since it uses the multi handle and posts to the queue. Before it
// ends it takes every transfer off the multi handle, as curl_multi_cleanup requires.
DownloadSessionEngine::~DownloadSessionEngine() {
    shutDown();
    if (m_worker.joinable())
        m_worker.join();
    m_queue.drain();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

namespace {

// Every engine started and maybe still alive, for the program's end.
struct LiveEngines {
    std::mutex mutex;
    // Weak, so the list does not keep a session alive; start() drops the expired entries.
    std::vector<std::weak_ptr<DownloadSessionEngine>> engines;
};

LiveEngines& liveEngines() {
    static LiveEngines live;
    return live;
}

} // namespace

void DownloadSessionEngine::start() {
    m_worker = std::thread([this] { run(); });
    auto& live = liveEngines();
    std::lock_guard lock(live.mutex);
    std::erase_if(live.engines, [](const auto& engine) { return engine.expired(); });
    live.engines.push_back(weak_from_this());
}

void DownloadSessionEngine::endEverySession() {
    // Strong references keep the engines alive while they are stopped. The joins happen after the
    // list's lock is released, so they do not block start().
    std::vector<std::shared_ptr<DownloadSessionEngine>> engines;
    {
        auto& live = liveEngines();
        std::lock_guard lock(live.mutex);
        for (const auto& weak : live.engines)
            if (auto engine = weak.lock())
                engines.push_back(std::move(engine));
        live.engines.clear();
    }
    for (const auto& engine : engines) {
        engine->shutDown();
        // The worker posts to the queue, so it ends before the queue does. A thread cannot join
        // itself.
        if (engine->m_worker.joinable() && !engine->isOnWorker())
            engine->m_worker.join();
        engine->m_queue.shutdown();
    }
}

// Numbers the tasks 1, 2, 3 under the lock and gives null once the session is invalid. m_made
// keeps an unfinished task alive even if the caller drops it.
std::shared_ptr<DownloadTask> DownloadSessionEngine::makeTask(const std::string& url) {
    std::lock_guard lock(m_mutex);
    if (m_invalid)
        return nullptr;
    auto task = std::make_shared<DownloadTask>(m_nextIdentifier++, url, weak_from_this());
    m_made.push_back(task);
    return task;
}

void DownloadSessionEngine::resume(const std::shared_ptr<DownloadTask>& task) {
    std::lock_guard lock(m_mutex);
    m_commands.emplace_back(Command::Resume, task);
    // libcurl allows this call from another thread. If the worker is not waiting yet, its next
    // poll returns at once, so the command is not held up.
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void DownloadSessionEngine::cancel(const std::shared_ptr<DownloadTask>& task) {
    std::lock_guard lock(m_mutex);
    m_commands.emplace_back(Command::Cancel, task);
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void DownloadSessionEngine::invalidateAndCancel() {
    std::lock_guard lock(m_mutex);
    if (m_invalid)
        return;
    // Set under the same lock as the command: makeTask refuses from now on, so the list the worker
    // copies with this command holds every unfinished task.
    m_invalid = true;
    m_commands.emplace_back(Command::Invalidate, nullptr);
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void DownloadSessionEngine::shutDown() {
    std::lock_guard lock(m_mutex);
    m_invalid = true;
    // takeCommands checks this flag before all else, so commands still waiting are dropped.
    m_stopSilently = true;
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void DownloadSessionEngine::run() {
    auto* multi = static_cast<CURLM*>(m_multi);
    bool stop = false;
    while (!stop) {
        takeCommands(stop);
        if (stop)
            break;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // The result is passed on by value, because finishTransfer takes the handle off the multi
        // handle and libcurl's message may not be read after that.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
            if (transfer)
                finishTransfer(*transfer, message->data.result);
        }
        // Waits for network activity or a wakeup, at most 1000 ms.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // After shutDown() transfers may still be open. Each handle must leave the multi handle before
    // ~Transfer cleans it up.
    for (auto& [identifier, transfer] : m_transfers)
        curl_multi_remove_handle(multi, transfer->easy);
    m_transfers.clear();
}

void DownloadSessionEngine::takeCommands(bool& stop) {
    std::deque<std::pair<Command, std::shared_ptr<DownloadTask>>> commands;
    std::vector<std::shared_ptr<DownloadTask>> made;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopSilently) {
            stop = true;
            return;
        }
        commands.swap(m_commands);
        made = m_made;
    }
    for (const auto& [command, task] : commands) {
        switch (command) {
        case Command::Resume: {
            // The exchange succeeds only from the made state, so a second resume() or one after
            // cancel() starts nothing.
            int expected = kStateMade;
            if (task->m_state.compare_exchange_strong(expected, kStateRunning))
                startTransfer(task);
            break;
        }
        case Command::Cancel:
            cancelTask(task);
            break;
        case Command::Invalidate:
            // Tasks that were never resumed are cancelled too. Their completions are posted before
            // the block below, so the delegate hears last that the session is invalid.
            for (const auto& open : made)
                cancelTask(open);
            post([delegate = m_delegate] {
                if (auto strong = delegate.lock())
                    strong->didBecomeInvalidWithError(std::nullopt);
            });
            // Commands behind this one are dropped; the tasks they name have already ended.
            stop = true;
            break;
        }
        if (stop)
            break;
    }
    std::lock_guard lock(m_mutex);
    // Ended tasks are let go here, including those that finishTransfer ended since the last turn.
    std::erase_if(m_made,
                  [](const std::shared_ptr<DownloadTask>& task) { return task->m_state == kStateEnded; });
}

void DownloadSessionEngine::startTransfer(const std::shared_ptr<DownloadTask>& task) {
    const auto& url = task->url();
    const bool http = hasScheme(url, "http://") || hasScheme(url, "https://");
    if (!http && !hasScheme(url, "file://")) {
        task->m_state = kStateEnded;
        completeLater(task,
                      urlError(url_error::kUnsupportedURL, "only http, https and file addresses: " + url));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->engine = this;
    transfer->task = task;
    transfer->http = http;
    if (!m_scratch) {
        task->m_state = kStateEnded;
        auto error = urlError(url_error::kCannotWriteToFile, m_scratchError.message);
        error.underlying = std::make_shared<const core::Error>(m_scratchError);
        completeLater(task, std::move(error));
        return;
    }
    transfer->path = m_scratch->path() / ("download-" + std::to_string(task->taskIdentifier()) + ".part");
    // A new private file of the session's own folder, never one found under the name.
    const int fd = ::open(transfer->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    transfer->file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!transfer->file) {
        // Saved first, since close() may change errno. When fdopen fails, the descriptor is still
        // ours to close.
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        task->m_state = kStateEnded;
        auto error = urlError(url_error::kCannotWriteToFile, std::generic_category().message(err));
        error.underlying = std::make_shared<const core::Error>(
            core::Error::posix(err, "writing " + transfer->path.string()));
        completeLater(task, std::move(error));
        return;
    }
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    // Rounded up and at least 1, because 0 means the default for CURLOPT_CONNECTTIMEOUT and no
    // limit for CURLOPT_LOW_SPEED_TIME: 0.2 becomes 1 and 29.5 becomes 30.
    const long idle = std::max(1L, static_cast<long>(std::ceil(m_configuration.idleTimeoutSeconds)));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadSessionEngine::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the line above: a task may name a local file, but a redirect may not lead to
    // one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Answers of 400 and above fail before their body is written, so an error page does not land
    // in the file.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, idle);
    // Nothing received for the idle time ends the transfer (less than a byte a second over it).
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idle);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_configuration.maximumBytes));
    curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
    // The map takes over the pointer, not the object, so the address that libcurl holds for its
    // callbacks and error text stays valid.
    m_transfers.emplace(task->taskIdentifier(), std::move(transfer));
}

// libcurl calls this on the worker, from within curl_multi_perform. Returning 0 for a chunk that
// has bytes makes libcurl stop the transfer with a write error.
std::size_t DownloadSessionEngine::onData(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    auto& task = *transfer.task;
    const std::size_t length = size * count;
    const auto limit = transfer.engine->m_configuration.maximumBytes;
    if (!transfer.sawData) {
        transfer.sawData = true;
        curl_off_t announced = -1;
        if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced >= 0)
            task.m_expected = announced;
        if (announced > limit) {
            transfer.tooLarge = true;
            return 0;
        }
    }
    // Tested before writing, so the file never grows past the limit: with a limit of 100 and 90
    // received, a chunk of 20 gives 110 and none of it is written.
    const std::int64_t total = task.m_received + static_cast<std::int64_t>(length);
    if (total > limit) {
        transfer.tooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, length, transfer.file) != length) {
        transfer.writeFailed = true;
        transfer.writeErrno = errno;
        return 0;
    }
    task.m_received = total;
    const std::int64_t expected = task.m_expected;
    // The numbers are captured now, so chunks of 10 and 20 bytes are reported with totals 10 and
    // 30 even if the queue lags behind.
    transfer.engine->post(
        [delegate = transfer.engine->m_delegate, task = transfer.task, length, total, expected] {
            if (auto strong = delegate.lock())
                strong->didWriteData(*task, static_cast<std::int64_t>(length), total, expected);
        });
    return length;
}

void DownloadSessionEngine::finishTransfer(Transfer& transfer, int curlResult) {
    const auto result = static_cast<CURLcode>(curlResult);
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), transfer.easy);
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    bool closedWell = true;
    if (transfer.file) {
        // fwrite may have left bytes in the buffer, so a full disk can show up only here. The file
        // is closed even when the flush fails.
        closedWell = std::fflush(transfer.file) == 0;
        if (!closedWell && transfer.writeErrno == 0)
            transfer.writeErrno = errno;
        closedWell = std::fclose(transfer.file) == 0 && closedWell;
        transfer.file = nullptr;
    }

    std::optional<core::Error> error;
    // Our own causes come before libcurl's result, which shows just a write error for them. An
    // answer such as 304 passes CURLOPT_FAILONERROR and is caught by the last test.
    if (transfer.tooLarge)
        error =
            urlError(url_error::kDataLengthExceedsMaximum, "the download is larger than the session allows");
    else if (transfer.writeFailed || !closedWell) {
        error = urlError(url_error::kCannotWriteToFile, "the download could not be written");
        if (transfer.writeErrno != 0)
            error->underlying = std::make_shared<const core::Error>(
                core::Error::posix(transfer.writeErrno, "writing " + transfer.path.string()));
    } else if (result == CURLE_HTTP_RETURNED_ERROR)
        error = statusError(status);
    else if (result != CURLE_OK)
        error = errorForCurl(result, transfer.errorText);
    else if (transfer.http && (status < 200 || status > 299))
        error = statusError(status);

    // Copied out because erasing the map entry destroys the Transfer. The cleared path keeps its
    // destructor from removing the file.
    const auto task = transfer.task;
    task->m_state = kStateEnded;
    // The file now belongs to the callback, which removes it when the delegate has seen it.
    auto path = transfer.path;
    transfer.path.clear();
    m_transfers.erase(task->taskIdentifier());
    post([delegate = m_delegate, task, path = std::move(path), error = std::move(error)] {
        // Held for the whole block, so both callbacks reach the same object. The file is removed
        // even without a delegate.
        const auto strong = delegate.lock();
        if (strong && !error)
            strong->didFinishDownloadingToURL(*task, path);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        if (strong)
            strong->didCompleteWithError(*task, error);
    });
}

// An ended task is left alone, so it cannot complete twice. One that was never started has no
// Transfer and only gets its completion.
void DownloadSessionEngine::cancelTask(const std::shared_ptr<DownloadTask>& task) {
    if (!task || task->m_state == kStateEnded)
        return;
    task->m_state = kStateEnded;
    if (const auto found = m_transfers.find(task->taskIdentifier()); found != m_transfers.end()) {
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), found->second->easy);
        m_transfers.erase(found);
    }
    completeLater(task, urlError(url_error::kCancelled, "cancelled"));
}

// Goes through the queue even for a task refused at once, so a completion comes after the data
// callbacks already posted.
void DownloadSessionEngine::completeLater(const std::shared_ptr<DownloadTask>& task,
                                          std::optional<core::Error> error) {
    post([delegate = m_delegate, task, error = std::move(error)] {
        if (auto strong = delegate.lock())
            strong->didCompleteWithError(*task, error);
    });
}

void DownloadSessionEngine::post(core::SerialQueue::Block block) {
    m_queue.async(std::move(block));
}

} // namespace services
