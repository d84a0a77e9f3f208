#pragma once

#include "platform/services/DownloadSessionDelegate.h"
#include "platform/services/DownloadTask.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace services {

// The error domain of downloads and its codes, as the phone's URL loading names them.
inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
namespace url_error {
inline constexpr long kCancelled = -999;
inline constexpr long kBadURL = -1000;
inline constexpr long kTimedOut = -1001;
inline constexpr long kUnsupportedURL = -1002;
inline constexpr long kCannotFindHost = -1003;
inline constexpr long kCannotConnectToHost = -1004;
inline constexpr long kNetworkConnectionLost = -1005;
inline constexpr long kTooManyRedirects = -1007;
inline constexpr long kBadServerResponse = -1011;
inline constexpr long kFileDoesNotExist = -1100;
inline constexpr long kDataLengthExceedsMaximum = -1103;
inline constexpr long kSecureConnectionFailed = -1200;
inline constexpr long kServerCertificateUntrusted = -1202;
inline constexpr long kCannotWriteToFile = -3003;
inline constexpr long kUnknown = -1;
} // namespace url_error
// The HTTP status of a refused answer, in the error's userInfo.
inline constexpr const char* kHTTPStatusKey = "HTTPStatusCode";

struct DownloadSessionConfiguration {
    // A transfer that receives nothing for this long fails with kTimedOut (the phone's default).
    double idleTimeoutSeconds{60};
    // A body larger than this is refused with kDataLengthExceedsMaximum.
    std::int64_t maximumBytes{64LL * 1024 * 1024};
    // Where the session makes the folder of its own that bodies are written into while they
    // arrive; empty for the program's (DownloadSessionEngine::defaultScratchRoot()).
    std::filesystem::path temporaryDirectory;
};

// Downloads files over http, https (certificates verified) and file:// addresses, several at once,
// on one worker thread, and reports to its delegate on a serial queue of its own. Redirects are
// followed to http(s) addresses only. The session holds its delegate weakly.
class DownloadSession final {
public:
    static std::shared_ptr<DownloadSession> create(DownloadSessionConfiguration configuration,
                                                   std::weak_ptr<DownloadSessionDelegate> delegate);
    ~DownloadSession();
    DownloadSession(const DownloadSession&) = delete;
    DownloadSession& operator=(const DownloadSession&) = delete;

    // A new, suspended task; none once the session is invalid.
    std::shared_ptr<DownloadTask> downloadTaskWithURL(const std::string& url);
    // Cancels every unfinished task (each completes with kCancelled), then reports the session
    // invalid. No task can be made afterwards.
    void invalidateAndCancel();
    // Whether the calling thread is the session's callback queue.
    bool isOnDelegateQueue() const;

private:
    explicit DownloadSession(std::shared_ptr<DownloadSessionEngine> engine);

    std::shared_ptr<DownloadSessionEngine> m_engine;
};

} // namespace services
