// The registry's backup operations: thin doors to the download and restore workers, so callers
// reach backups through the registry as they reach accounts.
#include "model/account/Domain.h"
#include "model/backup/BackupRestore.h"
#include "model/backup/DropboxBackupDownload.h"
#include "model/backup/ICloudBackupDownload.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/RemovalBudget.h"

namespace model {

std::shared_ptr<DFuture> Domain::downloadICloudBackupWithProgress(BackupProgress progress,
                                                                  BackupHeaderCompletion completion) {
    m_downloadsAsked.fetch_add(1);
    return ICloudBackupDownload::downloadICloudBackupWithProgress(shared_from_this(), std::move(progress),
                                                                  std::move(completion));
}

std::shared_ptr<DFuture> Domain::downloadDropboxBackupWithProgress(BackupProgress progress,
                                                                   BackupHeaderCompletion completion) {
    m_downloadsAsked.fetch_add(1);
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

void Domain::discardDownloadedBackup() {
    const auto asked = m_downloadsAsked.load();
    // Through the account queue, after any restore already on it, to the download queue, where no
    // download writes into the folder meanwhile.
    m_queue->async([self = shared_from_this(), asked] {
        self->m_secondaryQueue->async([self, asked] {
            if (self->m_downloadsAsked.load() != asked || !core::files::exists(self->m_backupURL))
                return;
            // Set aside first: a kill half way leaves no part of it where a restore would look.
            auto data = core::files::OpenFolder::open(self->m_backupURL.parent_path());
            if (!data) {
                core::logLine("the downloaded backup stays until the next start: " + data.error().describe());
                return;
            }
            core::files::RemovalBudget budget(core::files::kMostRemovalSteps);
            if (auto removed =
                    core::files::removeAllAside(*data, self->m_backupURL.filename().string(), budget);
                !removed)
                core::logLine("the downloaded backup stays until the next start: " +
                              removed.error().describe());
        });
    });
}

} // namespace model
