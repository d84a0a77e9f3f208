#pragma once

#include "platform/core/Error.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace services {

class DownloadTask;

// What a download session reports, always on the session's own serial queue and, for one task, in
// this order: data written (repeatedly), finished (success only), completed. After
// invalidateAndCancel every unfinished task completes with the cancellation error, then the
// session reports that it has become invalid. Every callback has an empty default body.
class DownloadSessionDelegate {
public:
    virtual ~DownloadSessionDelegate() = default;

    virtual void didWriteData(DownloadTask& /*task*/, std::int64_t /*bytesWritten*/,
                              std::int64_t /*totalBytesWritten*/, std::int64_t /*totalBytesExpected*/) {}
    // The whole body is in `location`, a file that is removed when this callback returns.
    virtual void didFinishDownloadingToURL(DownloadTask& /*task*/,
                                           const std::filesystem::path& /*location*/) {}
    // No error on success. An HTTP answer outside 2xx is an error.
    virtual void didCompleteWithError(DownloadTask& /*task*/, const std::optional<core::Error>& /*error*/) {}
    virtual void didBecomeInvalidWithError(const std::optional<core::Error>& /*error*/) {}
};

} // namespace services
