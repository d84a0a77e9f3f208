/*
 * Runs an account's backups to iCloud and Dropbox and looks up the date of the last one. Requests
 * hop onto the account's serial queue, where an archive is written into the staging directory,
 * checked for damaged pictures and handed to a service worker. The worker reports back through the
 * delegate callbacks, which queue the cleanup and pass the outcome to the main thread. A mutex
 * guards the running workers, their picture lists and the delegate, since these are touched from
 * several threads. A worker has to be recorded as active before it starts, because its completion
 * is matched against that record.
 */
#include "model/account/DAccountBackup.h"

#include "foundation/core/Dispatch.h"
#include "foundation/core/Environment.h"
#include "foundation/core/FileExtensions.h"
#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "model/backup/ZFUbiquityMetadataQuery.h"
#include "model/store/DContext.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxFileSystem.h"

#include <algorithm>
#include <set>

namespace model {

namespace {

// Every failed backup leaves its cause in the log: the alert a person sees names none. (A backup
// ended without an error was called off, which is no failure.)
void logBackupFailure(std::string_view where, const std::optional<core::Error>& error) {
    // No error means the backup was called off, so nothing is logged.
    if (error)
        core::logLine(std::string(where) + " backup failed: " + error->describe());
}

// Pictures that were damaged before are left out of a backup (a restore would refuse them). The
// archive lists those its store names, with those the account had lost already, so that a restore
// takes it without them instead of refusing it; the log names every picture left out, and the
// backup's success says so to the person.
core::Result<DAccountBackup::DamagedPictures> damagedPictures(std::string_view where, const DContext& context,
                                                              const std::filesystem::path& archive) {
    // Without store data no names can be looked up, so the list stays empty and the archive still
    // gets its left-out file, written from an empty list.
    const auto* data = context.store().data();
    const auto named = data ? BackupContents::namedAndMissing(*data, archive / DAccount::kImagesDirectoryName)
                            : std::vector<std::string>();
    // The archive must already stand at this path, and a failed write fails the whole backup:
    // without the list, a restore would refuse the archive over the absent pictures.
    if (auto written = BackupContents::writeLeftOut(archive, named, context.store().password().password());
        !written)
        return written.error();
    const auto& unreadable = context.imageStore().unreadablePictures();
    // The set merges both sources, drops duplicates and sorts. Unreadable "b", "a" with named "b",
    // "c" gives "a", "b", "c", so a picture that is both unreadable and named by the store is
    // logged and counted once.
    std::set<std::string> all(unreadable.begin(), unreadable.end());
    all.insert(named.begin(), named.end());
    DAccountBackup::DamagedPictures damaged;
    if (all.empty())
        return damaged;
    std::string text = std::string(where) + " backup leaves out pictures that do not open or are gone:";
    for (const auto& name : all)
        text += " " + name;
    core::logLine(text);
    damaged.names.assign(all.begin(), all.end());
    // Places are looked up for the pictures the store names. One that is merely unreadable in the
    // image store appears in the names but has no place.
    if (data)
        damaged.places = BackupLosses::describe(*data, std::set<std::string>(named.begin(), named.end()));
    return damaged;
}

// A success that could not take pictures from the account carries the error that names them beside
// its date: those the backup kept from its earlier copies, by document and place, with how many it
// left out besides; else those it left out.
std::optional<core::Error> damagedReport(std::optional<double> result,
                                         const DAccountBackup::DamagedPictures& damaged,
                                         const std::vector<std::string>& kept,
                                         std::optional<core::Error> error) {
    // A failed or cancelled backup keeps its own error, and a success without damaged pictures
    // passes through unchanged.
    if (!result || damaged.names.empty())
        return error;
    // Splits the damaged names by whether the backup still holds an earlier copy. With names a, b,
    // c and kept b, the left-out list is a, c; the report then names b and carries "2" as the
    // count of others left out.
    const std::set<std::string> keep(kept.begin(), kept.end());
    std::vector<std::string> leftOut;
    std::ranges::copy_if(damaged.names, std::back_inserter(leftOut),
                         [&](const auto& name) { return !keep.contains(name); });
    // With nothing kept, the filter above removed no name, so this error covers the full damaged
    // list.
    if (keep.empty())
        return DAccount::picturesLeftError(DAccount::kPicturesLeftOutOfBackup, leftOut);
    auto report = DAccount::picturesLeftError(DAccount::kPicturesKeptInBackup, kept);
    report.userInfo[DAccount::kPicturesAlsoLeftOutKey] = std::to_string(leftOut.size());
    std::vector<BackupLosses::Loss> places;
    // Places of pictures that were left out are dropped here, so the attached places match the
    // kept pictures the error is about.
    std::ranges::copy_if(damaged.places, std::back_inserter(places),
                         [&](const auto& place) { return keep.contains(place.picture); });
    BackupLosses::attach(report, places);
    return report;
}

} // namespace

// -- the account's side

DAccountBackup& DAccount::backups() {
    // Created on first use, and call_once makes that hold when several threads ask at the same
    // time. The backup side gets a weak pointer to the account because the account owns it: a
    // strong one would form a cycle and neither would be freed. It shares the account's queue, so
    // backup steps run in order with the account's other queued work.
    std::call_once(m_backupsOnce, [this] {
        m_backups = std::make_shared<DAccountBackup>(weak_from_this(),
                                                     m_accountURL / kBackupStagingDirectoryName, m_queue);
    });
    return *m_backups;
}

std::shared_ptr<DFuture> DAccount::backupIntoICloud() {
    auto future = DFuture::create();
    // The context is read when the block runs, not when the backup is requested, so signing in or
    // out in between counts. The captured pointer keeps the account alive until then. Progress and
    // outcome reach the screen through the backup delegate.
    m_queue->async([self = shared_from_this()] { self->backups().runICloudBackup(self->context()); });
    return future;
}

std::shared_ptr<DFuture> DAccount::backupIntoDropbox() {
    auto future = DFuture::create();
    m_queue->async([self = shared_from_this()] { self->backups().runDropboxBackup(self->context()); });
    return future;
}

std::shared_ptr<DFuture> DAccount::getLastDropboxBackupDateWithCompletion(BackupDateCompletion completion) {
    auto future = DFuture::create();
    // The future is captured as well as returned, so the lookup can see on the queue that the
    // caller cancelled it meanwhile.
    m_queue->async([self = shared_from_this(), future, completion = std::move(completion)] {
        self->backups().runLastDropboxBackupDate(future, completion);
    });
    return future;
}

std::shared_ptr<DFuture> DAccount::getLastICloudBackupDateWithCompletion(BackupDateCompletion completion) {
    auto future = DFuture::create();
    m_queue->async([self = shared_from_this(), future, completion = std::move(completion)] {
        self->backups().runLastICloudBackupDate(future, completion);
    });
    return future;
}

void DAccount::setBackupDelegate(std::weak_ptr<DAccountBackupDelegate> delegate) {
    backups().setBackupDelegate(std::move(delegate));
}

// -- DAccountBackup

DAccountBackup::DAccountBackup(std::weak_ptr<DAccount> account, Path stagingURL,
                               std::shared_ptr<core::SerialQueue> queue, services::CloudContainer& container)
    : m_account(std::move(account)), m_stagingURL(std::move(stagingURL)), m_queue(std::move(queue)),
      m_container(container) {}

// Returns a shared copy taken under the lock, so the caller's worker stays valid even if the
// account queue clears the member right after.
std::shared_ptr<ICloudBackup> DAccountBackup::activeICloudBackup() const {
    std::lock_guard lock(m_mutex);
    return m_activeICloudBackup;
}

std::shared_ptr<DropboxBackup> DAccountBackup::activeDropboxBackup() const {
    std::lock_guard lock(m_mutex);
    return m_activeDropboxBackup;
}

std::shared_ptr<DAccountBackupDelegate> DAccountBackup::backupDelegate() const {
    std::lock_guard lock(m_mutex);
    return m_delegate.lock();
}

// Both weak pointers are resolved on the main thread at delivery, not when the report is made. A
// report whose account or delegate is gone by then is dropped silently, and one made before a
// delegate change goes to the new delegate.
void DAccountBackup::report(std::function<void(DAccountBackupDelegate&, DAccount&)> report) const {
    dispatch::doOnUi([self = shared_from_this(), report = std::move(report)] {
        const auto account = self->m_account.lock();
        const auto delegate = self->backupDelegate();
        if (account && delegate)
            report(*delegate, *account);
    });
}

// Removal is best effort: a failure is ignored and does not change the outcome of the backup.
void DAccountBackup::removeStaging() const {
    if (core::files::exists(m_stagingURL))
        (void)core::files::removeAll(m_stagingURL);
}

// Must run on the account queue, where the check for a running worker and the later recording of
// the new one cannot interleave with another request. A second request during a running backup
// returns without any report. The preconditions are tested before the start is announced, so a
// failure there reaches the delegate as a completion with no start before it.
void DAccountBackup::runICloudBackup(const std::shared_ptr<DContext>& context) {
    if (activeICloudBackup())
        return;
    const auto fail = [this](core::Error error) {
        logBackupFailure("iCloud", error);
        report([error](DAccountBackupDelegate& delegate, DAccount& account) {
            delegate.accountDidCompleteICloudBackup(account, std::nullopt, error);
        });
    };
    if (!m_container.ubiquityIdentityToken())
        return fail(Domain::errorWithCode(Domain::kICloudNotAvailable));
    if (Environment::isNotReachable())
        return fail(Domain::errorWithCode(Domain::kNetworkNotReachable));
    if (!context)
        return fail(core::Error(DAccount::kErrorDomain, DAccount::kNotSignedIn, "not signed in"));

    // Announced before archiving, which runs right here on the queue, so the screen can show the
    // backup while the archive is still being written. From here on, the early exits also end in a
    // completion.
    report([](DAccountBackupDelegate& delegate, DAccount& account) {
        delegate.accountDoingICloudBackup(account, true);
    });
    (void)fileManager::clearDirectoryWithURL(m_stagingURL);
    if (auto archived = context->archiveAtURL(m_stagingURL, nullptr); !archived) {
        removeStaging();
        return fail(archived.error());
    }
    auto damaged = damagedPictures("iCloud", *context, m_stagingURL);
    if (!damaged) {
        removeStaging();
        return fail(damaged.error());
    }

    const auto backup = ICloudBackup::create(m_container);
    // Works on the finished archive before the worker takes it over. The names it returns decide
    // later whether the success speaks of kept or of left-out pictures.
    auto kept = backup->keepEarlierCopies(m_stagingURL, context->store().password().password());
    if (!kept) {
        removeStaging();
        return fail(kept.error());
    }
    {
        // The worker and its two lists change under one lock, so a completion never pairs a worker
        // with the lists of another run. This comes before the worker starts: a completion
        // arriving earlier would find no match, lose the lists and leave the worker recorded as
        // running.
        std::lock_guard lock(m_mutex);
        m_activeICloudBackup = backup;
        m_iCloudDamaged = std::move(*damaged);
        m_iCloudKept = std::move(*kept);
    }
    backup->setDelegate(std::static_pointer_cast<ICloudBackupDelegate>(shared_from_this()));
    backup->backupArchiveAtURL(m_stagingURL, m_queue);
}

void DAccountBackup::iCloudBackupDidComplete(ICloudBackup& backup, std::optional<double> result,
                                             std::optional<core::Error> error) {
    // Taken before the clearing is queued: the account queue may clear the worker before this
    // thread goes on, and the success would then lose what it left out.
    DamagedPictures damaged;
    std::vector<std::string> kept;
    {
        std::lock_guard lock(m_mutex);
        // A worker that is no longer the active one gets empty lists, so its success is reported
        // without a picture error.
        if (m_activeICloudBackup.get() == &backup) {
            damaged = m_iCloudDamaged;
            kept = m_iCloudKept;
        }
    }
    // Queued before the report is delivered, so a backup asked for from the completion handler
    // comes after the clearing and is not refused as running.
    m_queue->async([self = shared_from_this(), finished = &backup] {
        {
            // The pointer is compared but never dereferenced, since the worker may be gone by now.
            // If another worker is active, neither it nor its staging directory is touched. The
            // inner scope releases the lock before the slower file removal.
            std::lock_guard lock(self->m_mutex);
            if (self->m_activeICloudBackup.get() != finished)
                return;
            self->m_activeICloudBackup.reset();
        }
        self->removeStaging();
    });
    if (!result)
        logBackupFailure("iCloud", error);
    report([result, error = damagedReport(result, damaged, kept, error)](DAccountBackupDelegate& delegate,
                                                                         DAccount& account) {
        delegate.accountDidCompleteICloudBackup(account, result, error);
    });
}

void DAccountBackup::iCloudBackupDidProgress(ICloudBackup&, float progress) {
    report([progress](DAccountBackupDelegate& delegate, DAccount& account) {
        delegate.accountDidReceiveICloudBackupProgress(account, progress);
    });
}

// Follows the same order as the iCloud run, without an identity check and without a step that
// collects earlier copies beforehand: the worker itself is asked for the kept pictures at
// completion.
void DAccountBackup::runDropboxBackup(const std::shared_ptr<DContext>& context,
                                      std::shared_ptr<services::dropbox::DropboxFileSystem> fileSystem) {
    if (activeDropboxBackup())
        return;
    const auto fail = [this](std::optional<core::Error> error) {
        logBackupFailure("Dropbox", error);
        report([error](DAccountBackupDelegate& delegate, DAccount& account) {
            delegate.accountDidCompleteDropboxBackup(account, std::nullopt, error);
        });
    };
    if (Environment::isNotReachable())
        return fail(Domain::errorWithCode(Domain::kNetworkNotReachable));
    if (!context)
        return fail(core::Error(DAccount::kErrorDomain, DAccount::kNotSignedIn, "not signed in"));

    report([](DAccountBackupDelegate& delegate, DAccount& account) {
        delegate.accountDoingDropboxBackup(account, true);
    });
    removeStaging();
    if (auto archived = context->archiveAtURL(m_stagingURL, nullptr); !archived) {
        removeStaging();
        return fail(archived.error());
    }
    auto damaged = damagedPictures("Dropbox", *context, m_stagingURL);
    if (!damaged) {
        removeStaging();
        return fail(damaged.error());
    }

    const auto backup = DropboxBackup::create(std::move(fileSystem));
    {
        // Recorded before the delegate is set and the upload begins, so that even an immediate
        // completion finds its worker and list.
        std::lock_guard lock(m_mutex);
        m_activeDropboxBackup = backup;
        m_dropboxDamaged = std::move(*damaged);
    }
    backup->setDelegate(std::static_pointer_cast<DropboxBackupDelegate>(shared_from_this()));
    backup->backupArchiveAtURL(m_stagingURL, context->store().password().password());
}

void DAccountBackup::dropboxBackupDidComplete(DropboxBackup& backup, std::optional<double> result,
                                              std::optional<core::Error> error) {
    // Taken before the clearing is queued: the account queue may clear the worker before this
    // thread goes on, and the success would then lose what it left out.
    DamagedPictures damaged;
    {
        std::lock_guard lock(m_mutex);
        if (m_activeDropboxBackup.get() == &backup)
            damaged = m_dropboxDamaged;
    }
    m_queue->async([self = shared_from_this(), finished = &backup] {
        {
            std::lock_guard lock(self->m_mutex);
            if (self->m_activeDropboxBackup.get() != finished)
                return;
            self->m_activeDropboxBackup.reset();
        }
        self->removeStaging();
    });
    if (!result)
        logBackupFailure("Dropbox", error);
    // The kept names are read here, while the caller's reference to the worker is valid, and not
    // inside the block that runs later on the main thread.
    report([result, error = damagedReport(result, damaged, backup.keptPictures(), error)](
               DAccountBackupDelegate& delegate, DAccount& account) {
        delegate.accountDidCompleteDropboxBackup(account, result, error);
    });
}

void DAccountBackup::dropboxBackupDidProgress(DropboxBackup&, float progress) {
    report([progress](DAccountBackupDelegate& delegate, DAccount& account) {
        delegate.accountDidReceiveDropboxBackupProgress(account, progress);
    });
}

// Ends in one of three ways: a date, an error when the lookup failed, or neither when no Dropbox
// file system is available. The last is an ordinary answer, not a failure.
void DAccountBackup::runLastDropboxBackupDate(const std::shared_ptr<DFuture>& future,
                                              const DAccount::BackupDateCompletion& completion) {
    using Date = std::optional<double>;
    if (FinishIfFutureCancelled<Date>(future, completion, std::nullopt, nullptr))
        return;
    const auto fileSystem = services::dropbox::DropboxFileSystem::shared();
    if (!fileSystem) {
        FinishFuture<Date>(future, completion, std::nullopt, std::nullopt);
        return;
    }
    auto date = DropboxBackup::lastBackupDate(fileSystem);
    if (!date)
        return FinishFuture<Date>(future, completion, std::nullopt, date.error());
    FinishFuture<Date>(future, completion, *date, std::nullopt);
}

void DAccountBackup::runLastICloudBackupDate(const std::shared_ptr<DFuture>& future,
                                             const DAccount::BackupDateCompletion& completion) {
    using Date = std::optional<double>;
    if (FinishIfFutureCancelled<Date>(future, completion, std::nullopt, nullptr))
        return;
    if (!m_container.ubiquityIdentityToken()) {
        FinishFuture<Date>(future, completion, std::nullopt,
                           Domain::errorWithCode(Domain::kICloudNotAvailable));
        return;
    }
    // The interrupted replacement is finished before the folder is tested for existence. In the
    // other order, a backup still lying aside would be answered as no backup at all.
    const auto folder = ICloudBackup::backupFolderURL(m_container);
    // A backup cut off between its renames may have left the earlier one aside: it is the backup.
    if (folder)
        (void)m_container.finishInterruptedReplacement(*folder);
    if (!folder || fileManager::directoryNotExistsAtURL(*folder)) {
        FinishFuture<Date>(future, completion, std::nullopt, std::nullopt);
        return;
    }
    auto query = ZFUbiquityMetadataQuery::newQuery(m_container);
    query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    // The trailing slash keeps siblings out: a prefix ending in "Backup" would also match files in
    // "Backup 2", while "Backup/" does not.
    query->setPathPrefix(folder->string() + "/");
    query->setOperationQueue(m_queue);
    // The callback holds the query weakly, because a strong capture inside the query's own
    // callback could keep the query alive through itself.
    std::weak_ptr<ZFUbiquityMetadataQuery> weakQuery = query;
    // The backup's own store dates it, no other file of the folder whose name ends the same way.
    const auto storeURL = (*folder / DAccount::kStoreFileName).lexically_normal();
    query->startQuery(
        [weakQuery, future, completion, storeURL](const ZFUbiquityMetadataQuery::Items& results) {
            const auto query = weakQuery.lock();
            if (!query)
                return;
            // Stays empty when the store is not among the results, so the caller gets neither date
            // nor error. Both paths are normalized as text, which makes "a/./b" equal "a/b"
            // without touching the disk.
            Date date;
            const auto store = std::find_if(results.begin(), results.end(), [&](const auto& item) {
                return item.url.lexically_normal() == storeURL;
            });
            if (store != results.end())
                date = store->contentChangeDate;
            FinishFuture<Date>(future, completion, date, std::nullopt);
            ZFUbiquityMetadataQuery::disposeQuery(query);
        },
        [](float) {}, [](float) {});
}

// Stores the delegate on the main thread, where reports are delivered, then replays the current
// state to it. The replay goes through the account queue, so it comes after backup steps already
// queued there. With iCloud at 0.4 and no Dropbox worker, the delegate hears iCloud yes, Dropbox
// no, then iCloud progress 0.4.
void DAccountBackup::setBackupDelegate(std::weak_ptr<DAccountBackupDelegate> delegate) {
    auto store = [self = shared_from_this(), delegate = std::move(delegate)] {
        {
            std::lock_guard lock(self->m_mutex);
            self->m_delegate = delegate;
        }
        self->m_queue->async([self] {
            // Workers and progress are sampled on the account queue and carried as values, so an
            // empty optional stands for "not running" when the block reaches the main thread.
            const auto iCloud = self->activeICloudBackup();
            const auto dropbox = self->activeDropboxBackup();
            const std::optional<float> iCloudProgress =
                iCloud ? std::optional<float>(iCloud->currentProgress()) : std::nullopt;
            const std::optional<float> dropboxProgress =
                dropbox ? std::optional<float>(dropbox->currentProgress()) : std::nullopt;
            self->report(
                [iCloudProgress, dropboxProgress](DAccountBackupDelegate& receiver, DAccount& account) {
                    receiver.accountDoingICloudBackup(account, iCloudProgress.has_value());
                    receiver.accountDoingDropboxBackup(account, dropboxProgress.has_value());
                    if (iCloudProgress)
                        receiver.accountDidReceiveICloudBackupProgress(account, *iCloudProgress);
                    if (dropboxProgress)
                        receiver.accountDidReceiveDropboxBackupProgress(account, *dropboxProgress);
                });
        });
    };
    // On the main thread the delegate is in place before this call returns; from another thread it
    // is set later, when the main thread gets to it.
    if (core::RunLoop::main().isLoopThread())
        store();
    else
        dispatch::doOnUi(std::move(store));
}

} // namespace model
