// The registry's backup operations: thin doors to the download and restore workers, so callers
// reach backups through the registry as they reach accounts.
#include "model/account/Domain.h"
#include "model/backup/BackupRestore.h"
#include "model/backup/DropboxBackupDownload.h"
#include "model/backup/ICloudBackupDownload.h"

namespace model {

std::shared_ptr<DFuture> Domain::downloadICloudBackupWithProgress(BackupProgress progress,
                                                                  BackupHeaderCompletion completion) {
    return ICloudBackupDownload::downloadICloudBackupWithProgress(shared_from_this(), std::move(progress),
                                                                  std::move(completion));
}

std::shared_ptr<DFuture> Domain::downloadDropboxBackupWithProgress(BackupProgress progress,
                                                                   BackupHeaderCompletion completion) {
    return DropboxBackupDownload::start(m_secondaryQueue, m_backupURL, std::move(progress),
                                        std::move(completion));
}

std::shared_ptr<DFuture> Domain::syncInWithPassword(std::string password, DCompletion<bool> completion) {
    return syncInWithPassword(std::move(password), {}, std::move(completion));
}

std::shared_ptr<DFuture> Domain::syncInWithPassword(std::string password,
                                                    std::set<std::string> withoutPictures,
                                                    DCompletion<bool> completion) {
    return BackupRestore::syncInWithPassword(shared_from_this(), std::move(password),
                                             std::move(withoutPictures), std::move(completion));
}

} // namespace model
