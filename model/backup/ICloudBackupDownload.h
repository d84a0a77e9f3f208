#pragma once

#include "model/store/DFuture.h"
#include "model/store/PAccount.h"
#include "platform/core/Result.h"
#include "platform/services/CloudContainer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace model {

class Domain;

// Brings the iCloud backup (<container>/Dorvella) to the registry's restore staging directory
// <Documents>/Backup, on the registry's download queue: every file is asked for and awaited, then
// the store file and the pictures are copied under a coordinated read, and the answer is the
// backup's plain header, so the caller can ask for its password in the right form.
//
// Only what a backup holds is taken: "ob" and the pictures in "im" whose names are image
// references (UUID text); other entries are left behind, so names from outside never choose
// paths here. A copy that fails part way is an error and leaves no staging directory behind. A
// cancellation answers at once; a download that does not finish within the time limit ends with
// kErrorDownloadTimedOut.
class ICloudBackupDownload final {
public:
    using Path = std::filesystem::path;
    using ProgressBlock = std::function<void(float progress)>;
    // (header, error) on the main thread; (nullopt, user-cancelled) after a cancellation.
    using Completion = DCompletion<std::optional<PAccount>>;

    static constexpr long kErrorDownloadTimedOut = 2;
    static constexpr double kDefaultTimeout = 600.0;

    static std::shared_ptr<DFuture>
    downloadICloudBackupWithProgress(const std::shared_ptr<Domain>& domain, ProgressBlock progress,
                                     Completion completion,
                                     services::CloudContainer& container = services::CloudContainer::shared(),
                                     double timeoutSeconds = kDefaultTimeout);

    // The store file, the list of pictures left out (when there is one) and the pictures of
    // `folder` into a fresh `staging` directory; the first
    // failure is answered (the registry's "no backup" when there is no store file). Entries are
    // taken as BackupContents::readEntry takes them: a link, a pipe, a device or a folder in the
    // place of one, or a file too large, stops the copy with kBackupEntryRefused naming it. The
    // folder, and its picture folder, are held open and read by name (core::files::OpenFolder): a
    // link in the place of either is refused, also one swapped in while the copy runs.
    static core::Status copyBackupFolder(const Path& folder, const Path& staging);
};

} // namespace model
