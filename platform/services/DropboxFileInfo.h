#pragma once

#include "platform/core/Error.h"
#include "platform/services/DropboxPath.h"

#include <cstdint>
#include <optional>
#include <string>

namespace services::dropbox {

struct FileInfo {
    DropboxPath path;
    bool isFolder{false};
    std::int64_t size{0};
    double modifiedTime{0}; // seconds since 1970
    // The service's content hash (DropboxContentHash.h) of a file in the folder; empty for a
    // folder and for a file whose content is still on its way.
    std::string contentHash;
};

struct FileStatus {
    bool cached{true};    // the newest content is in the app folder
    float progress{1.0f}; // of the running (or last) transfer; exactly 1.0 once complete
    bool transferring{false};
    std::optional<core::Error> error; // of the last transfer

    bool isComplete() const { return !transferring && progress >= 1.0f && !error; }
};

} // namespace services::dropbox
