#pragma once

#include "model/store/DFuture.h"
#include "model/store/PAccount.h"
#include "platform/core/Queues.h"
#include "platform/services/DropboxFileSystem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace model {

// Downloads the Dropbox backup ("AccountBackup": "ob", "im" and the list of pictures left out when
// there is one) into a staging directory and answers the backup's plain header, so the caller can
// ask for the right kind of password.
class DropboxBackupDownload final {
public:
    using Path = std::filesystem::path;
    using Progress = std::function<void(float)>;
    using Completion = DCompletion<std::optional<PAccount>>;

    // Runs on `queue` (the registry's download queue); progress and the one answer come on the
    // main loop. No backup folder gives the registry's code 2; client errors come as they are.
    // Remote image names that are not image references are skipped: they never name local files.
    static std::shared_ptr<DFuture>
    start(const std::shared_ptr<core::SerialQueue>& queue, const Path& stagingURL, Progress progress,
          Completion completion, std::shared_ptr<services::dropbox::DropboxFileSystem> fileSystem = nullptr);
};

} // namespace model
