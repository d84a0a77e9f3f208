#pragma once

#include "model/account/DAccount.h"
#include "model/backup/BackupLosses.h"
#include "model/backup/DropboxBackup.h"
#include "model/backup/ICloudBackup.h"
#include "model/store/DFuture.h"
#include "platform/core/Error.h"
#include "platform/core/Queues.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxFileSystem.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace model {

class DContext;

// How the signed-in account tells a screen about its backups; every call comes on the main thread.
// A completion ends a backup (no "doing: no" follows it); a date means success.
class DAccountBackupDelegate {
public:
    virtual ~DAccountBackupDelegate() = default;
    // Yes: a backup has started. No: only from the replay of setBackupDelegate, none is running.
    virtual void accountDoingICloudBackup(DAccount& account, bool doing) = 0;
    virtual void accountDoingDropboxBackup(DAccount& account, bool doing) = 0;
    virtual void accountDidCompleteICloudBackup(DAccount& account, std::optional<double> result,
                                                std::optional<core::Error> error) = 0;
    virtual void accountDidCompleteDropboxBackup(DAccount& account, std::optional<double> result,
                                                 std::optional<core::Error> error) = 0;
    virtual void accountDidReceiveICloudBackupProgress(DAccount& account, float progress) = 0;
    virtual void accountDidReceiveDropboxBackupProgress(DAccount& account, float progress) = 0;
};

// The backup side of one account: the running service workers, the delegate, and the steps that
// run on the account queue. The account writes a fresh archive into its "Temp" directory, hands it
// to the worker, forwards the worker's reports to the delegate on the main thread, and clears the
// worker and "Temp" on the account queue after the completion was delivered, so a backup asked for
// from the completion handler is not refused as running. An archive that fails takes its half of
// "Temp" with it. Pictures of the account that do not open (see PImageStore::archiveAtURL) or are
// gone are left out of the archive; the backup keeps the earlier copy it holds of each that opens
// (ICloudBackup::keepEarlierCopies, DropboxBackup), and its success comes with the account's
// kPicturesKeptInBackup error beside its date when it kept any, else with kPicturesLeftOutOfBackup
// when it left any out.
class DAccountBackup final : public ICloudBackupDelegate,
                             public DropboxBackupDelegate,
                             public std::enable_shared_from_this<DAccountBackup> {
public:
    using Path = std::filesystem::path;

    DAccountBackup(std::weak_ptr<DAccount> account, Path stagingURL, std::shared_ptr<core::SerialQueue> queue,
                   services::CloudContainer& container = services::CloudContainer::shared());

    // The running iCloud worker, or null.
    std::shared_ptr<ICloudBackup> activeICloudBackup() const;
    std::shared_ptr<DropboxBackup> activeDropboxBackup() const;
    // "Temp" in the account directory.
    const Path& stagingURL() const { return m_stagingURL; }
    std::shared_ptr<DAccountBackupDelegate> backupDelegate() const;

    // -- on the account queue (DAccount starts them there)
    void runICloudBackup(const std::shared_ptr<DContext>& context);
    void runLastICloudBackupDate(const std::shared_ptr<DFuture>& future,
                                 const DAccount::BackupDateCompletion& completion);
    // `fileSystem` null: the linked account's.
    void runDropboxBackup(const std::shared_ptr<DContext>& context,
                          std::shared_ptr<services::dropbox::DropboxFileSystem> fileSystem = nullptr);
    void runLastDropboxBackupDate(const std::shared_ptr<DFuture>& future,
                                  const DAccount::BackupDateCompletion& completion);
    void setBackupDelegate(std::weak_ptr<DAccountBackupDelegate> delegate);

    // -- ICloudBackupDelegate
    void iCloudBackupDidComplete(ICloudBackup& backup, std::optional<double> result,
                                 std::optional<core::Error> error) override;
    void iCloudBackupDidProgress(ICloudBackup& backup, float progress) override;

    // -- DropboxBackupDelegate
    void dropboxBackupDidComplete(DropboxBackup& backup, std::optional<double> result,
                                  std::optional<core::Error> error) override;
    void dropboxBackupDidProgress(DropboxBackup& backup, float progress) override;

    // The pictures of the account an archive could not take: every one that does not open or is
    // gone, and where those the store names sit (for the report of those the backup kept).
    struct DamagedPictures {
        std::vector<std::string> names;
        std::vector<BackupLosses::Loss> places;
    };

private:
    // "Temp" goes: after every completion, and after an archive that failed half way.
    void removeStaging() const;
    // Runs `report` with the account and the delegate of the moment, on the main thread.
    void report(std::function<void(DAccountBackupDelegate&, DAccount&)> report) const;

    const std::weak_ptr<DAccount> m_account;
    const Path m_stagingURL;
    const std::shared_ptr<core::SerialQueue> m_queue;
    services::CloudContainer& m_container;
    mutable std::mutex m_mutex;
    std::weak_ptr<DAccountBackupDelegate> m_delegate;
    std::shared_ptr<ICloudBackup> m_activeICloudBackup;
    std::shared_ptr<DropboxBackup> m_activeDropboxBackup;
    // The pictures each running backup could not take from the account, said with its success,
    // and those of them the iCloud backup kept from its earlier copies (Dropbox's says its own).
    DamagedPictures m_iCloudDamaged;
    DamagedPictures m_dropboxDamaged;
    std::vector<std::string> m_iCloudKept;
};

} // namespace model
