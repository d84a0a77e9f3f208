#include "model/backup/ICloudBackup.h"

#include "model/account/DAccount.h"
#include "model/backup/BackupContents.h"
#include "model/backup/ZFUbiquityMetadataQuery.h"
#include "model/store/PImageStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace model {

std::shared_ptr<ICloudBackup> ICloudBackup::create(services::CloudContainer& container) {
    return std::make_shared<ICloudBackup>(container);
}

ICloudBackup::~ICloudBackup() {
    if (m_query)
        ZFUbiquityMetadataQuery::disposeQuery(m_query);
}

std::optional<ICloudBackup::Path> ICloudBackup::backupFolderURL(const services::CloudContainer& container) {
    const auto top = container.containerURL();
    if (!top)
        return std::nullopt;
    return *top / kFolderName;
}

core::Status ICloudBackup::removeSetAsideOldBackups(services::CloudContainer& container,
                                                    core::files::RemovalBudget& budget) {
    const auto folder = backupFolderURL(container);
    if (!folder)
        return core::success();
    return container.removeSetAside(*folder, budget);
}

void ICloudBackup::setDelegate(std::weak_ptr<ICloudBackupDelegate> delegate) {
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::shared_ptr<ICloudBackupDelegate> ICloudBackup::delegate() const {
    std::lock_guard lock(m_mutex);
    return m_delegate.lock();
}

core::Status ICloudBackup::handOver(const Path& archiveURL, const Path& folder) {
    const auto scratch = archiveURL / kScratchName;
    const auto incoming = folder.parent_path() / kIncomingFolderName;
    if (core::files::exists(scratch))
        (void)core::files::removeAll(scratch);
    // A hand-over cut off earlier may have left its copy; it is no backup of anyone's. It is set
    // aside where it is in one rename (anyone may have filled it) and goes with the old backup's
    // bounded removal: nothing in it is opened or followed, whatever anyone put there.
    if (auto aside = m_container.setAside(incoming, folder); !aside)
        return aside;

    if (auto moved = m_container.setUbiquitous(true, archiveURL, incoming); !moved)
        return moved;
    if (auto replaced = m_container.replaceItem(folder, incoming); !replaced) {
        // The earlier backup is untouched; the archive goes back where the account left it.
        (void)m_container.setUbiquitous(false, incoming, archiveURL);
        return replaced;
    }
    return core::success();
}

core::Result<std::vector<std::string>> ICloudBackup::keepEarlierCopies(const Path& archiveURL,
                                                                       std::string_view password) {
    auto leftOut = BackupContents::readLeftOut(archiveURL, password);
    if (!leftOut)
        return leftOut.error();
    std::vector<std::string> kept;
    const auto folder = backupFolderURL(m_container);
    // An earlier hand-over cut off between its renames may have left the backup aside.
    if (folder)
        if (auto finished = m_container.finishInterruptedReplacement(*folder); !finished)
            return finished.error();
    std::error_code ec;
    if (leftOut->empty() || !folder ||
        !std::filesystem::is_directory(std::filesystem::symlink_status(*folder, ec)))
        return kept;
    const auto images = std::string(DAccount::kImagesDirectoryName);
    const auto copied = m_container.coordinateReading(*folder, [&](const Path& source) -> core::Status {
        // Anyone may write into the cloud folder: its pictures are read from the folder held
        // open, never through a link, and a copy that cannot be read is simply not kept.
        auto top = core::files::OpenFolder::open(source);
        if (!top)
            return core::success();
        auto pictures = top->child(images);
        if (!pictures)
            return core::success();
        // A file planted large under a picture's name is read a piece at a time, never whole, and
        // only a copy that opens is copied, the same way.
        std::optional<core::files::OpenFolder> archived;
        for (const auto& name : *leftOut) {
            if (!BackupContents::pictureOpens(BackupContents::pictureReader(*pictures, name), password))
                continue;
            if (!archived) {
                auto made = core::files::createDirectories(archiveURL / images);
                auto opened = made ? core::files::OpenFolder::open(archiveURL / images)
                                   : core::Result<core::files::OpenFolder>(made.error());
                if (!opened)
                    return opened.error();
                archived = std::move(*opened);
            }
            if (auto copied = core::files::copyRegularFileNoFollow(*pictures, name, *archived, name,
                                                                   PImageStore::kFileLimit);
                !copied) {
                // Something other than the file looked at was put in its place meanwhile, or
                // nothing: that copy is not kept, as one refused at the look.
                if (BackupContents::refusalOf(BackupContents::refusedRead(name, copied.error())) ||
                    copied.error().is(core::kPosixErrorDomain, ENOENT))
                    continue;
                return copied;
            }
            // The copy is what the backup keeps: the cloud's file may have been changed since it
            // was looked at, so the copy itself must open.
            if (!BackupContents::pictureOpens(BackupContents::pictureReader(*archived, name), password)) {
                if (auto removed = core::files::removeAll(*archived, name); !removed)
                    return removed;
                continue;
            }
            kept.push_back(name);
        }
        return core::success();
    });
    if (!copied)
        return copied.error();
    if (kept.empty())
        return kept;
    core::logLine("iCloud backup keeps " + std::to_string(kept.size()) +
                  " pictures it held whose copies in the account do not open");
    std::vector<std::string> rest;
    std::ranges::copy_if(*leftOut, std::back_inserter(rest),
                         [&](const auto& name) { return std::ranges::find(kept, name) == kept.end(); });
    if (auto written = BackupContents::writeLeftOut(archiveURL, rest, password); !written)
        return written.error();
    return kept;
}

void ICloudBackup::backupArchiveAtURL(const Path& archiveURL,
                                      std::shared_ptr<core::SerialQueue> progressQueue) {
    const auto self = shared_from_this();
    const auto folder = backupFolderURL(m_container);
    if (!folder) {
        complete(std::nullopt, core::Error::posix(ENODEV, "no cloud container"));
        return;
    }
    if (auto handed = handOver(archiveURL, *folder); !handed) {
        complete(std::nullopt, handed.error());
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_handOverDate = core::WallClock::now();
    }
    removeOldBackup(*folder, progressQueue, kMostOldBackupSteps);

    auto query = ZFUbiquityMetadataQuery::newQuery(m_container);
    query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    query->setPathPrefix(folder->string() + "/");
    query->setOperationQueue(std::move(progressQueue));
    {
        std::lock_guard lock(m_mutex);
        m_query = query;
        m_networkActivity = services::NetworkActivity::begin();
    }
    // The blocks keep the backup alive until the query is disposed of at completion.
    query->startQuery([self](const auto& results) { self->uploadDidUpdate(results); }, nullptr,
                      [self](float progress) { self->uploadDidProgress(progress); });
    watchForStall(m_changes.load());
}

void ICloudBackup::removeOldBackup(Path folder, std::shared_ptr<core::SerialQueue> queue,
                                   std::uint64_t stepsLeft) {
    queue->async([self = shared_from_this(), folder = std::move(folder), queue, stepsLeft]() mutable {
        const auto share = std::min(stepsLeft, kOldBackupRemovalShare);
        // Each share reads the folder anew from its first name: were the reading charged, names
        // planted ahead of the old backup's would stop every share at the same place. Off the
        // account queue nobody waits for it.
        core::files::RemovalBudget budget(share, core::files::RemovalBudget::Reading::Free);
        const auto removed = self->m_container.removeSetAside(folder, budget);
        if (removed)
            return;
        if (removed.error().domain == core::kPosixErrorDomain && removed.error().code == EAGAIN &&
            stepsLeft > share) {
            self->removeOldBackup(std::move(folder), std::move(queue), stepsLeft - share);
            return;
        }
        core::logLine("the old iCloud backup is left for the next backup: " + removed.error().describe());
    });
}

void ICloudBackup::uploadDidProgress(float progress) {
    if (m_completed.load())
        return;
    ++m_changes;
    setCurrentProgress(progress);
    if (const auto receiver = delegate())
        receiver->iCloudBackupDidProgress(*this, progress);
    if (progress >= 1.0f - kProgressTolerance) {
        std::optional<double> date;
        {
            std::lock_guard lock(m_mutex);
            date = m_handOverDate;
        }
        complete(date, std::nullopt);
    }
}

void ICloudBackup::uploadDidUpdate(const std::vector<services::CloudItem>& results) {
    if (m_completed.load())
        return;
    if (results.empty()) {
        // Nothing under the backup's folder, which was handed over holding its store: someone who
        // writes into the cloud folder took it away or put a link in its place. Decided on this very
        // look: a second look at the folder could find it back (swapped again meanwhile) while no
        // change is left to announce, and the backup would then wait for its stall.
        const auto folder = backupFolderURL(m_container);
        complete(std::nullopt,
                 core::Error(kErrorDomain, kErrorFolderReplaced,
                             "the backup folder " + (folder ? folder->string() : std::string()) +
                                 " was removed or replaced while it uploaded"));
        return;
    }
    const bool allUploaded =
        std::all_of(results.begin(), results.end(), metadataItem::isUbiquitousItemUploaded);
    const bool hasStore = std::any_of(results.begin(), results.end(),
                                      [](const auto& item) { return metadataItem::name(item) == "ob"; });
    if (!allUploaded || !hasStore)
        return;
    // Everything is up, whether or not a transfer was ever reported: the whole is the last step.
    if (currentProgress() < 1.0f)
        uploadDidProgress(1.0f);
    else
        uploadDidProgress(currentProgress());
}

void ICloudBackup::watchForStall(std::uint64_t seenChanges) {
    const double timeout = m_stallTimeout;
    core::RunLoop::main().postAfter(timeout, [self = shared_from_this(), seenChanges] {
        if (self->m_completed.load())
            return;
        const auto now = self->m_changes.load();
        if (now == seenChanges) {
            self->complete(std::nullopt,
                           core::Error(kErrorDomain, kErrorUploadStalled, "the upload stopped moving"));
            return;
        }
        self->watchForStall(now);
    });
}

void ICloudBackup::complete(std::optional<double> result, std::optional<core::Error> error) {
    if (m_completed.exchange(true))
        return;
    const auto keep = weak_from_this().lock();
    std::shared_ptr<ZFUbiquityMetadataQuery> query;
    std::unique_ptr<services::NetworkActivity::Token> activity;
    {
        std::lock_guard lock(m_mutex);
        query = std::move(m_query);
        m_query.reset();
        activity = std::move(m_networkActivity);
    }
    if (query)
        ZFUbiquityMetadataQuery::disposeQuery(query);
    if (const auto receiver = delegate())
        receiver->iCloudBackupDidComplete(*this, result, std::move(error));
}

} // namespace model
