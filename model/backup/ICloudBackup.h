#pragma once

#include "platform/core/Error.h"
#include "platform/core/Queues.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/NetworkActivity.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

class ICloudBackup;
class ZFUbiquityMetadataQuery;

// What an iCloud backup reports. Progress comes on the progress queue; the completion on the
// progress queue, or on the main thread when a time limit ends the backup, so the receiver moves
// the calls where it needs them.
class ICloudBackupDelegate {
public:
    virtual ~ICloudBackupDelegate() = default;
    // A date (seconds since 1970, when the archive was handed to the container) means the
    // archive is in the container and fully uploaded; no date means failure, with its error.
    virtual void iCloudBackupDidComplete(ICloudBackup& backup, std::optional<double> result,
                                         std::optional<core::Error> error) = 0;
    virtual void iCloudBackupDidProgress(ICloudBackup& backup, float progress) = 0;
};

// A one-shot worker that puts an archive directory ("ob" and "im") into the container as the
// folder "Dorvella" and follows its upload. The archive goes in under a temporary name and is then
// swapped in, so the container never stands without a backup: a failed hand-over keeps the
// earlier one. Success is reported only once every file of the folder is uploaded; an upload
// that stops moving ends the backup with kErrorUploadStalled, and one whose folder is no folder
// any more (removed, or a link put in its place) with kErrorFolderReplaced.
class ICloudBackup final : public std::enable_shared_from_this<ICloudBackup> {
public:
    using Path = std::filesystem::path;

    static constexpr const char* kFolderName = "Dorvella";
    static constexpr const char* kIncomingFolderName = "Dorvella.incoming";
    static constexpr const char* kScratchName = "Temp11";
    static constexpr const char* kErrorDomain = "ICloudBackupErrorDomain";
    static constexpr long kErrorUploadStalled = 1;
    // The backup folder was no folder any more (removed, or a link put in its place) while it uploaded.
    static constexpr long kErrorFolderReplaced = 2;
    // Progress this close to the whole counts as the whole (rounding of large sizes in float).
    static constexpr float kProgressTolerance = 1e-6f;
    static constexpr double kDefaultStallTimeout = 120.0;
    // The old backup a new one replaces is set aside in one rename and removed this many steps (an
    // entry removed, a folder entered) at a time on the progress queue, so neither the account's
    // queue nor the upload's reports wait for whatever was put in it; past kMostOldBackupSteps in
    // all, the rest waits for the next backup.
    static constexpr std::uint64_t kOldBackupRemovalShare = 1024;
    static constexpr std::uint64_t kMostOldBackupSteps = std::uint64_t{1} << 22;

    static std::shared_ptr<ICloudBackup>
    create(services::CloudContainer& container = services::CloudContainer::shared());
    explicit ICloudBackup(services::CloudContainer& container) : m_container(container) {}
    ~ICloudBackup();
    ICloudBackup(const ICloudBackup&) = delete;
    ICloudBackup& operator=(const ICloudBackup&) = delete;

    // The backup folder: <container>/Dorvella; nullopt without a container.
    static std::optional<Path> backupFolderURL(const services::CloudContainer& container);
    // What hand-overs set aside of old backups, removed with `budget`'s steps: for the start, so
    // that an old backup nobody replaces again does not stay hidden in the container for ever.
    // Nothing to do without a container; EAGAIN when some is left for a later call.
    static core::Status removeSetAsideOldBackups(services::CloudContainer& container,
                                                 core::files::RemovalBudget& budget);

    // Runs the hand-over on the calling thread (the account queue), then follows the upload with
    // results processed on `progressQueue`. Called once; the delegate gets exactly one completion.
    void backupArchiveAtURL(const Path& archiveURL, std::shared_ptr<core::SerialQueue> progressQueue);

    // Before the hand-over: of the pictures the archive's list says it left out (the account's copy
    // is damaged or gone), those the backup in the container holds, opening with `password`, are
    // copied into the archive, so the new backup keeps them; the list is rewritten without them.
    // Answers the pictures kept. The backup's entries are taken as a restore takes them (no link
    // followed); one that is no picture file of its own is simply not kept.
    core::Result<std::vector<std::string>> keepEarlierCopies(const Path& archiveURL,
                                                             std::string_view password);

    void setDelegate(std::weak_ptr<ICloudBackupDelegate> delegate);
    std::shared_ptr<ICloudBackupDelegate> delegate() const;
    float currentProgress() const { return m_currentProgress.load(); }
    void setCurrentProgress(float progress) { m_currentProgress.store(progress); }
    // Seconds without any change of the upload after which the backup fails (main-loop time).
    void setStallTimeout(double seconds) { m_stallTimeout = seconds; }

private:
    core::Status handOver(const Path& archiveURL, const Path& folder);
    void removeOldBackup(Path folder, std::shared_ptr<core::SerialQueue> queue, std::uint64_t stepsLeft);
    void uploadDidProgress(float progress);
    void uploadDidUpdate(const std::vector<services::CloudItem>& results);
    void watchForStall(std::uint64_t seenChanges);
    void complete(std::optional<double> result, std::optional<core::Error> error);

    services::CloudContainer& m_container;
    mutable std::mutex m_mutex;
    std::weak_ptr<ICloudBackupDelegate> m_delegate;
    std::shared_ptr<ZFUbiquityMetadataQuery> m_query;
    // The band's network spinner, from the start of the upload to its end or stall.
    std::unique_ptr<services::NetworkActivity::Token> m_networkActivity;
    std::optional<double> m_handOverDate;
    std::atomic<float> m_currentProgress{0.0f};
    std::atomic<bool> m_completed{false};
    std::atomic<std::uint64_t> m_changes{0};
    double m_stallTimeout{kDefaultStallTimeout};
};

} // namespace model
