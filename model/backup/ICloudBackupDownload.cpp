#include "model/backup/ICloudBackupDownload.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "model/backup/ICloudBackup.h"
#include "model/backup/ZFUbiquityMetadataQuery.h"
#include "model/store/PImageStore.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Uuid.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>

namespace model {

namespace files = core::files;

namespace {

// One running download: answered once, by whichever of the update, the cancellation or the time
// limit comes first, on the download queue.
class Download final : public std::enable_shared_from_this<Download> {
public:
    Download(std::shared_ptr<core::SerialQueue> queue, files::Path staging,
             ICloudBackupDownload::Completion completion)
        : m_queue(std::move(queue)), m_staging(std::move(staging)), m_completion(std::move(completion)) {}

    void setFuture(std::shared_ptr<DFuture> future) { m_future = std::move(future); }
    const std::shared_ptr<DFuture>& future() const { return m_future; }
    const std::shared_ptr<core::SerialQueue>& queue() const { return m_queue; }
    const files::Path& staging() const { return m_staging; }

    void setQuery(std::shared_ptr<ZFUbiquityMetadataQuery> query) {
        std::lock_guard lock(m_mutex);
        m_query = std::move(query);
    }
    bool isFinished() const { return m_finished.load(); }

    void finish(std::optional<PAccount> header, std::optional<core::Error> error) {
        if (m_finished.exchange(true))
            return;
        std::shared_ptr<ZFUbiquityMetadataQuery> query;
        {
            std::lock_guard lock(m_mutex);
            query = std::move(m_query);
        }
        if (query)
            ZFUbiquityMetadataQuery::disposeQuery(query);
        core::RunLoop::main().post(
            [completion = m_completion, header = std::move(header), error = std::move(error)]() mutable {
                if (completion)
                    completion(std::move(header), std::move(error));
            });
    }

    void finishCancelled() {
        if (m_finished.load())
            return; // answered already; the staging directory is the caller's now
        if (files::exists(m_staging))
            (void)files::removeAll(m_staging);
        finish(std::nullopt, core::Error::userCancelled());
    }

private:
    const std::shared_ptr<core::SerialQueue> m_queue;
    const files::Path m_staging;
    const ICloudBackupDownload::Completion m_completion;
    std::shared_ptr<DFuture> m_future;
    std::mutex m_mutex;
    std::shared_ptr<ZFUbiquityMetadataQuery> m_query;
    std::atomic<bool> m_finished{false};
};

// The entry of the backup folder a restore takes, and the most it may be: the store, the list of
// left-out pictures and the pictures; nullopt for anything else, which the restore never reads.
std::optional<files::FileLimit> limitOfEntry(const std::string& entry) {
    if (entry == DAccount::kStoreFileName)
        return PStore::kFileLimit;
    if (entry == BackupContents::kLeftOutName)
        return BackupContents::kLeftOutLimit;
    const std::string pictures = std::string(DAccount::kImagesDirectoryName) + "/";
    if (entry.starts_with(pictures) &&
        PImageStore::isPictureName(std::string_view(entry).substr(pictures.size())))
        return PImageStore::kFileLimit;
    return std::nullopt;
}

std::string entryOf(const files::Path& folder, const services::CloudItem& item) {
    return metadataItem::url(item)
        .lexically_normal()
        .lexically_relative(folder.lexically_normal())
        .generic_string();
}

void takeDownloaded(const std::shared_ptr<Download>& download, services::CloudContainer& container,
                    const files::Path& folder, const ZFUbiquityMetadataQuery::Items& results) {
    if (download->isFinished())
        return;
    if (download->future()->isCancelled())
        return download->finishCancelled();
    if (results.empty())
        return download->finish(std::nullopt, Domain::errorWithCode(Domain::kBackupNotFound));
    // An entry larger than any of its kind is refused by its size before anything waits for it: one
    // planted there would hold the restore for as long as its download takes, only to be refused.
    for (const auto& item : results) {
        const auto entry = entryOf(folder, item);
        const auto limit = limitOfEntry(entry);
        if (limit && static_cast<std::uint64_t>(metadataItem::sizeInBytes(item)) > limit->bytes)
            return download->finish(
                std::nullopt, BackupContents::refusal(
                                  BackupContents::Refusal::TooLarge, entry,
                                  core::Error::posix(EFBIG, "restore " + item.path() + ": larger than " +
                                                                std::string(limit->kind))));
    }
    if (!std::ranges::all_of(results, metadataItem::isUbiquitousItemDownloaded))
        return; // asked for; the next update tells

    const auto& staging = download->staging();
    if (files::exists(staging))
        (void)files::removeAll(staging);
    const auto copied = container.coordinateReading(folder, [&](const files::Path& source) {
        return ICloudBackupDownload::copyBackupFolder(source, staging);
    });
    if (download->future()->isCancelled())
        return download->finishCancelled();
    if (!copied) {
        // Half a backup must never be restored as if it were whole.
        if (files::exists(staging))
            (void)files::removeAll(staging);
        return download->finish(std::nullopt, copied.error());
    }
    auto header = PStore::openAccountWithStoreURL(staging / DAccount::kStoreFileName);
    if (!header) {
        (void)files::removeAll(staging);
        return download->finish(std::nullopt,
                                BackupContents::storeRefusal(DAccount::kStoreFileName, header.error()));
    }
    download->finish(std::move(*header), std::nullopt);
}

} // namespace

core::Status ICloudBackupDownload::copyBackupFolder(const Path& folder, const Path& staging) {
    // The folder is held open and every entry is taken from it by name, never through a link (the
    // store file's included), so a folder of the backup swapped for a link meanwhile brings in
    // nothing from elsewhere on the machine.
    auto container = files::OpenFolder::open(folder.parent_path());
    if (!container)
        return container.error();
    const std::string folderName = folder.filename().string();
    auto backup = container->child(folderName);
    if (!backup) {
        if (backup.error().is(core::kPosixErrorDomain, ENOENT))
            return Domain::errorWithCode(Domain::kBackupNotFound);
        if (backup.error().is(core::kPosixErrorDomain, ENOTDIR))
            return BackupContents::refusal(BackupContents::Refusal::NotAFolder, folderName, backup.error());
        return BackupContents::refusedRead(folderName, backup.error());
    }
    const auto store = backup->status(DAccount::kStoreFileName);
    if (!store)
        return store.error();
    if (!*store)
        return Domain::errorWithCode(Domain::kBackupNotFound);
    const auto readEntry = [](const files::OpenFolder& from, const std::string& name,
                              const std::string& entry,
                              const files::FileLimit& limit) -> core::Result<core::Bytes> {
        auto bytes = files::readRegularFileNoFollow(from, name, limit);
        if (!bytes)
            return BackupContents::refusedRead(entry, bytes.error());
        return bytes;
    };
    auto storeData =
        readEntry(*backup, DAccount::kStoreFileName, DAccount::kStoreFileName, PStore::kFileLimit);
    if (!storeData)
        return storeData.error();
    if (auto made = files::createDirectories(staging / DAccount::kImagesDirectoryName); !made)
        return made;
    if (auto written = files::writeFileAtomically(staging / DAccount::kStoreFileName, *storeData); !written)
        return written;
    // The list of pictures the backup left out, when it has one, is an entry like the store.
    const auto list = backup->status(BackupContents::kLeftOutName);
    if (!list)
        return list.error();
    if (*list) {
        auto listData = readEntry(*backup, BackupContents::kLeftOutName, BackupContents::kLeftOutName,
                                  BackupContents::kLeftOutLimit);
        if (!listData)
            return listData.error();
        if (auto written = files::writeFileAtomically(staging / BackupContents::kLeftOutName, *listData);
            !written)
            return written;
    }

    const std::string imagesName = DAccount::kImagesDirectoryName;
    const auto imagesStatus = backup->status(imagesName);
    if (!imagesStatus)
        return imagesStatus.error();
    if (!*imagesStatus)
        return core::success();
    auto images = backup->child(imagesName);
    if (!images) {
        if (images.error().is(core::kPosixErrorDomain, ENOTDIR))
            return BackupContents::refusal(BackupContents::Refusal::NotAFolder, imagesName, images.error());
        return BackupContents::refusedRead(imagesName, images.error());
    }
    // Anyone may fill the folder with names by the million: only pictures' names are kept, as many
    // as an account could hold, and the others are said once, with their count.
    auto names = images->select(PImageStore::isPictureName, PImageStore::kMostPictures);
    if (!names)
        return names.error();
    if (names->otherCount > 0)
        core::logLine("iCloud backup: skipped " + std::to_string(names->otherCount) +
                      " entries of the picture folder that name no picture");
    auto staged = files::OpenFolder::open(staging / DAccount::kImagesDirectoryName);
    if (!staged)
        return staged.error();
    for (const auto& name : names->wanted) {
        // A quit waits for no restore: the half-made copy is discarded, the account stays as it was.
        if (core::RunLoop::main().isQuitting())
            return core::Error::userCancelled();
        // Copied a piece at a time: which pictures the store names is known only once the password
        // opens it, so a large file planted under a picture's name comes down too (and goes at the
        // restore), and must not be held in memory whole.
        if (auto copied =
                files::copyRegularFileNoFollow(*images, name, *staged, name, PImageStore::kFileLimit);
            !copied)
            return BackupContents::refusedRead(imagesName + "/" + name, copied.error());
    }
    return core::success();
}

std::shared_ptr<DFuture> ICloudBackupDownload::downloadICloudBackupWithProgress(
    const std::shared_ptr<Domain>& domain, ProgressBlock progress, Completion completion,
    services::CloudContainer& container, double timeoutSeconds) {
    const auto download =
        std::make_shared<Download>(domain->secondaryQueue(), domain->backupURL(), std::move(completion));
    // Cancelling answers at once and lets the query go, instead of waiting for the next update.
    auto future = DFuture::initWithBock([weak = std::weak_ptr<Download>(download)] {
        if (const auto running = weak.lock())
            running->queue()->async([running] { running->finishCancelled(); });
    });
    download->setFuture(future);

    download->queue()->async([download, progress = std::move(progress), &container, timeoutSeconds] {
        if (download->future()->isCancelled())
            return download->finish(std::nullopt, core::Error::userCancelled());
        if (!container.ubiquityIdentityToken())
            return download->finish(std::nullopt, Domain::errorWithCode(Domain::kICloudNotAvailable));
        const auto folder = ICloudBackup::backupFolderURL(container);
        if (!folder)
            return download->finish(std::nullopt, Domain::errorWithCode(Domain::kBackupNotFound));
        // A backup cut off between its renames may have left the earlier one aside: it is the backup.
        if (auto finished = container.finishInterruptedReplacement(*folder); !finished)
            return download->finish(std::nullopt, finished.error());
        // The backup folder itself is an entry like the others: a link in its place (to a backup
        // elsewhere, or to nothing) is named as one, never taken for "no backup".
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(*folder, ec);
        if (std::filesystem::is_symlink(status))
            return download->finish(
                std::nullopt,
                BackupContents::refusal(BackupContents::Refusal::Link, ICloudBackup::kFolderName,
                                        core::Error::posix(ELOOP, "restore " + folder->string())));
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
            return download->finish(
                std::nullopt,
                BackupContents::refusal(BackupContents::Refusal::NotAFolder, ICloudBackup::kFolderName,
                                        core::Error::posix(ENOTDIR, "restore " + folder->string())));
        if (!std::filesystem::is_directory(status))
            return download->finish(std::nullopt, Domain::errorWithCode(Domain::kBackupNotFound));

        auto query = ZFUbiquityMetadataQuery::newQuery(container);
        query->setStartDownloadItems(true);
        // Only what the restore takes comes down and is waited for: anyone may put other files
        // there, of any size.
        query->setItemFilter([folder = *folder](const services::CloudItem& item) {
            return limitOfEntry(entryOf(folder, item)).has_value();
        });
        query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
        query->setPathPrefix(folder->string() + "/");
        query->setOperationQueue(download->queue());
        download->setQuery(query);
        query->startQuery([download, &container, folder = *folder](
                              const auto& results) { takeDownloaded(download, container, folder, results); },
                          [progress](float value) { CallOnUiWithValue(progress, value); }, nullptr);

        core::RunLoop::main().postAfter(timeoutSeconds, [weak = std::weak_ptr<Download>(download)] {
            if (const auto running = weak.lock())
                running->queue()->async([running] {
                    running->finish(std::nullopt,
                                    core::Error(ICloudBackup::kErrorDomain, kErrorDownloadTimedOut,
                                                "the backup did not arrive in time"));
                });
        });
    });
    return future;
}

} // namespace model
