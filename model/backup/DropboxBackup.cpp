#include "model/backup/DropboxBackup.h"

#include "model/backup/BackupContents.h"
#include "model/backup/DropboxProgressObserver.h"
#include "model/store/PImageStore.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Uuid.h"
#include "platform/services/DropboxContentHash.h"

#include <algorithm>
#include <cerrno>
#include <set>

namespace model {

using services::dropbox::DropboxFileSystem;
using services::dropbox::DropboxPath;

namespace {

DropboxPath backupFolder() {
    return DropboxPath::root().appending(DropboxBackup::kFolderName).value();
}
DropboxPath storePath() {
    return backupFolder().appending(DropboxBackup::kStoreName).value();
}
DropboxPath imagesPath() {
    return backupFolder().appending(DropboxBackup::kImagesName).value();
}
DropboxPath uploadFolder() {
    return DropboxPath::root().appending(DropboxBackup::kUploadFolderName).value();
}
DropboxPath pendingFolder() {
    return DropboxPath::root().appending(DropboxBackup::kPendingFolderName).value();
}

// What stands at a path is asked without its content hash: a file planted there is not read.
constexpr auto kNoHash = DropboxFileSystem::ContentHashes::Omitted;

// How many entries of the picture folder that name no picture one backup removes.
constexpr std::size_t kOtherNamesAtOnce = 4096;

core::Result<bool> exists(DropboxFileSystem& fileSystem, const DropboxPath& path) {
    auto info = fileSystem.fileInfo(path, kNoHash);
    if (info)
        return true;
    if (services::dropbox::isNotFound(info.error()))
        return false;
    return info.error();
}

// What stands at a path of the app folder. The client refuses a link (anyone who can write into
// the folder on this machine may plant one), so a link is told by that refusal, never followed.
enum class Entry { Missing, File, Folder, Link };

core::Result<Entry> entryAt(DropboxFileSystem& fileSystem, const DropboxPath& path) {
    auto info = fileSystem.fileInfo(path, kNoHash);
    if (info)
        return info->isFolder ? Entry::Folder : Entry::File;
    if (services::dropbox::isNotFound(info.error()))
        return Entry::Missing;
    if (info.error().is(core::kPosixErrorDomain, ELOOP))
        return Entry::Link;
    return info.error();
}

// The backup could not clear `path` of what stands there: said as the entry and what it is, with
// the cause underneath.
core::Error inTheWay(Entry found, const DropboxPath& path, const core::Error& cause) {
    using Refusal = BackupContents::Refusal;
    const Refusal kind = found == Entry::Link
                             ? Refusal::Link
                             : (found == Entry::Folder ? Refusal::Folder : Refusal::NotAFolder);
    auto error = BackupContents::refusal(kind, path.text().substr(1), cause);
    error.message = "the backup cannot clear " + path.text() + ": " + cause.describe();
    return error;
}

// Makes room at `path` for an entry of the `wanted` kind: whatever else stands there (a link, which
// is removed itself, never followed; a folder in a file's place with all it holds; a file in a
// folder's place) is removed. Answers what is there now, Missing or `wanted`; a failure to remove
// is the refusal that names the entry.
core::Result<Entry> makeRoom(DropboxFileSystem& fileSystem, const DropboxPath& path, Entry wanted) {
    auto found = entryAt(fileSystem, path);
    if (!found || *found == Entry::Missing || *found == wanted)
        return found;
    core::logLine("Dropbox backup: removing what stands in the place of " + path.text());
    if (auto removed = fileSystem.deletePath(path);
        !removed && !services::dropbox::isNotFound(removed.error()))
        return inTheWay(*found, path, removed.error());
    return Entry::Missing;
}

// Removes an entry the backup no longer has. A link or a folder that stays would make every
// restore of the backup refuse it, so failing to remove one fails (naming it); a plain file that
// stays is harmless (no store names it) and is only logged, for the next backup to try again.
core::Status removeStale(DropboxFileSystem& fileSystem, const DropboxPath& path) {
    const auto found = entryAt(fileSystem, path);
    auto removed = fileSystem.deletePath(path);
    if (removed || services::dropbox::isNotFound(removed.error()))
        return core::success();
    if (found && (*found == Entry::Link || *found == Entry::Folder))
        return inTheWay(*found, path, removed.error());
    core::logLine("Dropbox backup: " + path.text() + " stays: " + removed.error().describe());
    return core::success();
}

core::Status deleteIfPresent(DropboxFileSystem& fileSystem, const DropboxPath& path) {
    if (auto deleted = fileSystem.deletePath(path);
        !deleted && !services::dropbox::isNotFound(deleted.error()))
        return deleted;
    return core::success();
}

// Names of `names` that are (or are not) in `others`, in the order of `names`.
DropboxBackup::Names filtered(const DropboxBackup::Names& names, const DropboxBackup::Names& others,
                              bool keepShared) {
    const std::set<std::string> lookup(others.begin(), others.end());
    DropboxBackup::Names result;
    for (const auto& name : names)
        if (lookup.contains(name) == keepShared)
            result.push_back(name);
    return result;
}

core::Result<DropboxBackup::Names> localImageNames(const DropboxBackup::Path& archiveURL) {
    // An archive without a readable image directory is not a whole archive: uploading its store
    // and deleting every remote image would lose pictures.
    return core::files::listNames(archiveURL / DropboxBackup::kImagesName);
}

// Whether the remote store `remote` is sealed with the archive's password. Hash texts differ with
// every salt; only a check of the password itself can say they match.
bool opensWithArchivePassword(const DropboxBackup::Path& archiveURL, core::ByteView remote,
                              std::string_view password) {
    auto local = PStore::openAccountWithStoreURL(archiveURL / DropboxBackup::kStoreName);
    if (!local)
        return false;
    auto header = PStore::openAccountWithStoreData(remote);
    return header && header->passwordType() == local->passwordType() && header->checkPassword(password);
}

} // namespace

std::shared_ptr<DropboxBackup> DropboxBackup::create(std::shared_ptr<DropboxFileSystem> fileSystem) {
    return std::shared_ptr<DropboxBackup>(
        new DropboxBackup(fileSystem ? std::move(fileSystem) : DropboxFileSystem::shared()));
}

void DropboxBackup::setDelegate(std::weak_ptr<DropboxBackupDelegate> delegate) {
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::shared_ptr<DropboxBackupDelegate> DropboxBackup::delegate() const {
    std::lock_guard lock(m_mutex);
    return m_delegate.lock();
}

core::Status DropboxBackup::waitForRootSync() {
    return m_fileSystem->checkFolder(DropboxPath::root());
}

core::Result<bool> DropboxBackup::fileExistsAtPath(const DropboxPath& path) {
    return exists(*m_fileSystem, path);
}

core::Status DropboxBackup::createFolderIfNeededAtPath(const DropboxPath& path) {
    auto room = makeRoom(*m_fileSystem, path, Entry::Folder);
    if (!room)
        return room.error();
    if (*room == Entry::Folder)
        return core::success();
    return m_fileSystem->createFolder(path);
}

core::Status DropboxBackup::createBackupFoldersIfNeeded() {
    if (auto made = createFolderIfNeededAtPath(backupFolder()); !made)
        return made;
    return createFolderIfNeededAtPath(imagesPath());
}

core::Result<bool> DropboxBackup::dbStoreFileExists() {
    // A link or a folder under the store's name is no store: the backup replaces it.
    auto found = entryAt(*m_fileSystem, storePath());
    if (!found)
        return found.error();
    return *found == Entry::File;
}

core::Result<std::optional<core::Bytes>> DropboxBackup::remoteStoreData() {
    auto exists = dbStoreFileExists();
    if (!exists)
        return exists.error();
    if (!exists.value())
        return std::optional<core::Bytes>();
    auto file = m_fileSystem->openFile(storePath());
    if (!file)
        return file.error();
    auto data = m_fileSystem->readData(file.value(), PStore::kFileLimit);
    m_fileSystem->close(file.value());
    // A file no store can be (larger than any, or with holes: planted) is none of ours, and the
    // backup writes its store over it instead of failing at every try.
    if (!data && (data.error().is(core::kPosixErrorDomain, EFBIG) ||
                  data.error().is(core::kPosixErrorDomain, EINVAL))) {
        core::logLine("Dropbox backup: " + storePath().text() + " is no store: " + data.error().describe());
        return std::optional<core::Bytes>();
    }
    if (!data)
        return data.error();
    return std::optional(std::move(data).value());
}

core::Result<bool> DropboxBackup::backupExistsAndHasSamePasswordAsArchiveAtURL(const Path& archiveURL,
                                                                               std::string_view password) {
    auto data = remoteStoreData();
    if (!data)
        return data.error();
    return data->has_value() && opensWithArchivePassword(archiveURL, **data, password);
}

core::Result<DropboxBackup::FilePtr> DropboxBackup::openOrCreateStoreFile() {
    return openOrCreateFile(storePath());
}

core::Result<DropboxBackup::FilePtr> DropboxBackup::openOrCreateFile(const DropboxPath& path) {
    auto room = makeRoom(*m_fileSystem, path, Entry::File);
    if (!room)
        return room.error();
    return *room == Entry::File ? m_fileSystem->openFile(path) : m_fileSystem->createFile(path);
}

core::Result<DropboxBackup::Names> DropboxBackup::listImageFileNames() {
    // The names alone: the pictures both sides hold are compared by their hashes one by one after,
    // and whatever else stands there goes without being read.
    // Pictures' names up to as many as an account could hold, and of the rest a batch at a time: anyone
    // may fill the folder with names by the million, and each backup removes the next batch.
    auto entries = m_fileSystem->listFolderSelecting(imagesPath(), DropboxFileSystem::ContentHashes::Omitted,
                                                     PImageStore::isPictureName, PImageStore::kMostPictures,
                                                     kOtherNamesAtOnce);
    if (!entries)
        return entries.error();
    if (entries->otherCount > entries->others.size())
        core::logLine("Dropbox backup: " + std::to_string(entries->otherCount) + " entries of " +
                      imagesPath().text() + " name no picture; " + std::to_string(entries->others.size()) +
                      " go with this backup, the rest with the next ones");
    // Folders and links too: each is either replaced by the picture of its name or removed.
    Names names;
    for (const auto* list : {&entries->entries, &entries->others})
        for (const auto& entry : *list)
            names.push_back(entry.path.name());
    return names;
}

core::Result<DropboxBackup::NameLists> DropboxBackup::remoteAndLocalImageNames(const Path& archiveURL) {
    auto remote = listImageFileNames();
    if (!remote)
        return remote.error();
    auto local = localImageNames(archiveURL);
    if (!local)
        return local.error();
    return NameLists{std::move(remote.value()), std::move(local.value())};
}

core::Result<DropboxBackup::Names>
DropboxBackup::listImageFileNamesToRemoveWithArchiveURL(const Path& archiveURL) {
    auto lists = remoteAndLocalImageNames(archiveURL);
    if (!lists)
        return lists.error();
    return filtered(lists->remote, lists->local, false);
}

core::Result<DropboxBackup::Names>
DropboxBackup::listImageFileNamesToAddWithArchiveURL(const Path& archiveURL) {
    auto lists = remoteAndLocalImageNames(archiveURL);
    if (!lists)
        return lists.error();
    return filtered(lists->local, lists->remote, false);
}

core::Result<DropboxBackup::Names>
DropboxBackup::listImageFileNamesToModifyWithArchiveURL(const Path& archiveURL) {
    auto lists = remoteAndLocalImageNames(archiveURL);
    if (!lists)
        return lists.error();
    return filtered(lists->remote, lists->local, true);
}

core::Result<DropboxBackup::Names>
DropboxBackup::listImageFileNamesDifferingFromArchiveURL(const Names& names, const Path& archiveURL) {
    // A link (refused by the client) or a folder is replaced like a damaged picture.
    const auto remoteFile = [this](const DropboxPath& path, DropboxFileSystem::ContentHashes hashes)
        -> core::Result<std::optional<services::dropbox::FileInfo>> {
        auto remote = m_fileSystem->fileInfo(path, hashes);
        if (remote && !remote->isFolder)
            return std::optional(std::move(remote).value());
        if (remote || services::dropbox::isNotFound(remote.error()) ||
            remote.error().is(core::kPosixErrorDomain, ELOOP))
            return std::optional<services::dropbox::FileInfo>{};
        return remote.error();
    };
    Names differing;
    for (const auto& name : names) {
        auto path = imagesPath().appending(name);
        if (!path)
            return path.error();
        auto remote = remoteFile(path.value(), kNoHash);
        if (!remote)
            return remote.error();
        const Path localFile = archiveURL / kImagesName / name;
        std::error_code sizeError;
        const auto localSize = std::filesystem::file_size(localFile, sizeError);
        if (sizeError)
            return core::Error::posix(sizeError.value(), "backup " + localFile.string());
        // Files of different sizes differ: a remote one of any size is judged without reading it.
        // Only one of the same size is read for its hash.
        if (!*remote || static_cast<std::uint64_t>((*remote)->size) != localSize) {
            differing.push_back(name);
            continue;
        }
        remote = remoteFile(path.value(), DropboxFileSystem::ContentHashes::Listed);
        if (!remote)
            return remote.error();
        if (!*remote || (*remote)->contentHash.empty()) {
            differing.push_back(name);
            continue;
        }
        auto local = services::dropbox::contentHashOfFile(localFile);
        if (!local)
            return local.error();
        if ((*remote)->contentHash != local.value())
            differing.push_back(name);
    }
    return differing;
}

core::Status DropboxBackup::deleteImageFileWithNames(const Names& names) {
    for (const auto& name : names) {
        auto path = imagesPath().appending(name);
        if (!path)
            return path.error();
        if (auto deleted = deleteIfPresent(*m_fileSystem, path.value()); !deleted)
            return deleted;
    }
    return core::success();
}

core::Result<std::vector<DropboxBackup::FilePtr>>
DropboxBackup::openOrCreateImageFilesWithNames(const Names& names) {
    return openOrCreateImageFilesIn(imagesPath(), names);
}

core::Result<std::vector<DropboxBackup::FilePtr>>
DropboxBackup::openOrCreateImageFilesIn(const DropboxPath& folder, const Names& names) {
    std::vector<FilePtr> files;
    for (const auto& name : names) {
        auto path = folder.appending(name);
        if (!path)
            return path.error();
        auto file = openOrCreateFile(path.value());
        if (!file)
            return file.error();
        files.push_back(std::move(file).value());
    }
    return files;
}

core::Status DropboxBackup::writeImageFiles(const std::vector<FilePtr>& files, const Path& archiveURL) {
    for (const auto& file : files)
        if (auto written =
                m_fileSystem->writeContentsOfFile(file, archiveURL / kImagesName / file->path().name());
            !written)
            return written;
    return core::success();
}

core::Result<std::optional<double>>
DropboxBackup::lastBackupDate(const std::shared_ptr<DropboxFileSystem>& fileSystem) {
    if (!fileSystem)
        return std::optional<double>{};
    // Only a store file dates a backup: a folder under its name is none (a restore refuses it).
    for (const auto& folder : {backupFolder(), pendingFolder()}) {
        auto info = fileSystem->fileInfo(folder.appending(kStoreName).value(), kNoHash);
        if (info && !info->isFolder)
            return std::optional<double>(info->modifiedTime);
        if (!info && !services::dropbox::isNotFound(info.error()))
            return info.error();
    }
    return std::optional<double>{};
}

core::Status
DropboxBackup::finishInterruptedReplacement(const std::shared_ptr<DropboxFileSystem>& fileSystem) {
    if (!fileSystem)
        return core::success();
    // Only a whole upload is ever renamed pending, its store up, so a pending folder with its
    // store file is the newer backup. Anything else under that name is none of ours and goes, the
    // backup staying: a link, a file, or a folder without a store file (planted empty, or a copy
    // still arriving from another machine), which moved in would have put nothing in the place of
    // the backup.
    auto pending = entryAt(*fileSystem, pendingFolder());
    if (!pending)
        return pending.error();
    bool whole = false;
    if (*pending == Entry::Folder) {
        auto store = entryAt(*fileSystem, pendingFolder().appending(kStoreName).value());
        if (!store)
            return store.error();
        whole = *store == Entry::File;
    }
    if (whole) {
        if (auto deleted = deleteIfPresent(*fileSystem, backupFolder()); !deleted)
            return deleted;
        if (auto moved = fileSystem->movePath(pendingFolder(), backupFolder()); !moved)
            return moved;
    } else if (*pending != Entry::Missing) {
        core::logLine("Dropbox backup: removing " + pendingFolder().text() + ", no whole backup");
        if (auto removed = fileSystem->deletePath(pendingFolder());
            !removed && !services::dropbox::isNotFound(removed.error()))
            return inTheWay(*pending, pendingFolder(), removed.error());
    }
    return deleteIfPresent(*fileSystem, uploadFolder());
}

core::Status DropboxBackup::replaceBackupWithUpload() {
    if (auto renamed = m_fileSystem->movePath(uploadFolder(), pendingFolder()); !renamed)
        return renamed;
    return finishInterruptedReplacement(m_fileSystem);
}

DropboxBackup::Names DropboxBackup::keptPictures() const {
    std::lock_guard lock(m_mutex);
    return m_keptPictures;
}

bool DropboxBackup::remoteCopyOpens(const std::string& name, std::string_view password) {
    auto path = imagesPath().appending(name);
    if (!path)
        return false;
    auto file = m_fileSystem->openFile(path.value());
    if (!file)
        return false;
    // A file planted large under the picture's name is read a piece at a time, never whole.
    const bool opens = BackupContents::pictureOpens(
        [&](const std::function<core::Status(core::ByteView)>& take) {
            return m_fileSystem->readData(file.value(), PImageStore::kFileLimit, take);
        },
        password);
    m_fileSystem->close(file.value());
    return opens;
}

std::optional<BackupContents::LeftOutOf> DropboxBackup::remoteLeftOut(std::string_view password,
                                                                      const std::string& store) {
    const auto path = backupFolder().appending(BackupContents::kLeftOutName).value();
    const auto found = entryAt(*m_fileSystem, path);
    if (!found || *found != Entry::File)
        return std::nullopt;
    auto file = m_fileSystem->openFile(path);
    if (!file)
        return std::nullopt;
    auto sealed = m_fileSystem->readData(file.value(), BackupContents::kLeftOutLimit);
    m_fileSystem->close(file.value());
    if (!sealed)
        return std::nullopt;
    auto pictures = BackupContents::leftOutFor(*sealed, password, store);
    if (!pictures || !*pictures)
        return std::nullopt;
    return BackupContents::LeftOutOf{store, std::move(**pictures)};
}

core::Result<DropboxBackup::Names> DropboxBackup::keepRemoteCopies(const Path& archiveURL,
                                                                   std::string_view password,
                                                                   const Names& remote,
                                                                   core::ByteView remoteStore) {
    auto leftOut = BackupContents::readLeftOut(archiveURL, password);
    if (!leftOut)
        return leftOut.error();
    const std::set<std::string> held(remote.begin(), remote.end());
    Names kept;
    std::vector<std::string> rest;
    for (const auto& name : *leftOut)
        (held.contains(name) && remoteCopyOpens(name, password) ? kept : rest).push_back(name);
    if (!kept.empty())
        core::logLine("Dropbox backup keeps " + std::to_string(kept.size()) +
                      " pictures it held whose copies in the account do not open");
    if (auto written = BackupContents::writeLeftOut(
            archiveURL, rest, password, remoteLeftOut(password, BackupContents::storeDigest(remoteStore)));
        !written)
        return written.error();
    return kept;
}

void DropboxBackup::backupArchiveAtURL(const Path& archiveURL, std::string password) {
    if (!m_fileSystem)
        return complete(std::nullopt, std::nullopt);
    if (auto synced = waitForRootSync(); !synced)
        return complete(std::nullopt, synced.error());
    if (auto finished = finishInterruptedReplacement(m_fileSystem); !finished)
        return complete(std::nullopt, finished.error());
    if (auto made = createBackupFoldersIfNeeded(); !made)
        return complete(std::nullopt, made.error());
    // What uploads killed half way left in the backup stays hidden from every listing: it goes now.
    for (const auto& folder : {backupFolder(), imagesPath()})
        if (auto cleared = m_fileSystem->removeUploadLeftovers(folder); !cleared)
            core::logLine("Dropbox backup: " + cleared.error().describe());

    // Listed once for the three lists.
    auto lists = remoteAndLocalImageNames(archiveURL);
    if (!lists)
        return complete(std::nullopt, lists.error());
    Names toRemove = filtered(lists->remote, lists->local, false);
    const Names toAdd = filtered(lists->local, lists->remote, false);
    const Names both = filtered(lists->remote, lists->local, true);

    auto remoteStore = remoteStoreData();
    if (!remoteStore)
        return complete(std::nullopt, remoteStore.error());
    const bool samePassword =
        remoteStore->has_value() && opensWithArchivePassword(archiveURL, **remoteStore, password);
    Names uploads = toAdd;
    if (!samePassword) {
        uploads.insert(uploads.end(), both.begin(), both.end());
    } else {
        auto differing = listImageFileNamesDifferingFromArchiveURL(both, archiveURL);
        if (!differing)
            return complete(std::nullopt, differing.error());
        uploads.insert(uploads.end(), differing->begin(), differing->end());
    }
    // Under another password every image is new: rewritten in place, the old store would name
    // pictures it can no longer open until the new store is up. The new backup is built apart.
    m_replacing = remoteStore->has_value() && !samePassword;
    DropboxPath target = backupFolder();
    if (m_replacing) {
        target = uploadFolder();
        toRemove.clear();
        if (auto made = m_fileSystem->createFolder(target.appending(kImagesName).value()); !made)
            return complete(std::nullopt, made.error());
    } else if (samePassword) {
        auto kept = keepRemoteCopies(archiveURL, password, lists->remote, **remoteStore);
        if (!kept)
            return complete(std::nullopt, kept.error());
        const std::set<std::string> keep(kept->begin(), kept->end());
        std::erase_if(toRemove, [&](const auto& name) { return keep.contains(name); });
        std::lock_guard lock(m_mutex);
        m_keptPictures = std::move(kept).value();
    }

    auto store = openOrCreateFile(target.appending(kStoreName).value());
    if (!store)
        return complete(std::nullopt, store.error());
    auto images = openOrCreateImageFilesIn(target.appending(kImagesName).value(), uploads);
    if (!images)
        return complete(std::nullopt, images.error());
    // The list of the pictures the archive left out goes up with the pictures, before the store
    // that it speaks for (it speaks for the store still there too); a backup without one leaves the
    // earlier backup's in place until its store is up (a list of another store excuses nothing, and
    // that store needs no excuse), then drops it.
    const Path leftOutList = archiveURL / BackupContents::kLeftOutName;
    const bool hasLeftOut = core::files::exists(leftOutList);
    m_dropLeftOut = !hasLeftOut && !m_replacing;
    FilePtr leftOutFile;
    if (hasLeftOut) {
        auto opened = openOrCreateFile(target.appending(BackupContents::kLeftOutName).value());
        if (!opened)
            return complete(std::nullopt, opened.error());
        leftOutFile = std::move(opened).value();
    }

    // The store is held back in a folder of our own (the archive folder is shared with the other
    // service's backups) and goes up only once every image it names is up.
    // Inside the client's staging, so that a backup cut off leaves nothing that outlives the next
    // start of the program.
    const Path holding = m_fileSystem->stagingDirectory() / ("backup-" + core::makeUuidString());
    if (auto made = core::files::createDirectories(holding); !made)
        return complete(std::nullopt, made.error());
    {
        std::lock_guard lock(m_mutex);
        m_holding = holding;
        m_storeFile = store.value();
        m_staleImages = std::move(toRemove);
    }
    const Path heldStore = holding / kStoreName;
    if (auto held = core::files::copy(archiveURL / kStoreName, heldStore); !held)
        return complete(std::nullopt, held.error());
    std::error_code sizeError;
    const auto storeSize = std::filesystem::file_size(heldStore, sizeError);
    m_storeSize = sizeError ? 0 : static_cast<std::int64_t>(storeSize);

    if (auto written = writeImageFiles(images.value(), archiveURL); !written)
        return complete(std::nullopt, written.error());
    if (leftOutFile) {
        if (auto written = m_fileSystem->writeContentsOfFile(leftOutFile, leftOutList); !written)
            return complete(std::nullopt, written.error());
        images->push_back(leftOutFile);
    }

    // Fixed before the first report can come.
    std::int64_t imagesSize = 0;
    for (const auto& image : images.value())
        imagesSize += image->info().size;
    m_imagesSize = imagesSize;

    auto observer = DropboxProgressObserver::newObserver();
    observer->addFiles(images.value());
    {
        std::lock_guard lock(m_mutex);
        m_observer = observer;
        if (!m_networkActivity)
            m_networkActivity = services::NetworkActivity::begin();
    }
    auto self = shared_from_this();
    observer->observeWithBlock([self](float, std::optional<core::Error> error, bool complete) {
        self->imagesDidChange(std::move(error), complete);
    });
    // Transfers may have ended before the observation began.
    observer->reportNow();
    watchForStall(m_ticks.load());
}

void DropboxBackup::reportProgress(std::int64_t uploaded) {
    const std::int64_t total = m_imagesSize + m_storeSize;
    const float progress =
        total > 0 ? static_cast<float>(static_cast<double>(uploaded) / static_cast<double>(total)) : 1.0f;
    // Reports come from the transfer thread and from the queue that started the backup; the
    // value shown never goes back.
    float previous = m_currentProgress.load();
    while (progress > previous && !m_currentProgress.compare_exchange_weak(previous, progress)) {
    }
    if (auto delegate = this->delegate())
        delegate->dropboxBackupDidProgress(*this, std::max(previous, progress));
}

void DropboxBackup::imagesDidChange(std::optional<core::Error> error, bool complete) {
    m_ticks.fetch_add(1);
    if (m_completed.load())
        return;
    if (error)
        return this->complete(std::nullopt, std::move(error));
    std::shared_ptr<DropboxProgressObserver> observer;
    {
        std::lock_guard lock(m_mutex);
        observer = m_observer;
    }
    if (!observer)
        return;
    if (!complete)
        return reportProgress(observer->calculateUploadedSize());
    if (m_storePhase.exchange(true))
        return;
    reportProgress(m_imagesSize);
    uploadStore();
}

void DropboxBackup::uploadStore() {
    if (m_completed.load())
        return;
    FilePtr store;
    Path heldStore;
    {
        std::lock_guard lock(m_mutex);
        store = m_storeFile;
        heldStore = m_holding / kStoreName;
    }
    if (auto written = m_fileSystem->writeContentsOfFile(store, heldStore); !written)
        return complete(std::nullopt, written.error());
    const double resultDate = store->info().modifiedTime;

    auto observer = DropboxProgressObserver::newObserver();
    observer->addFile(store);
    std::shared_ptr<DropboxProgressObserver> previous;
    {
        std::lock_guard lock(m_mutex);
        previous = std::exchange(m_observer, observer);
        if (!m_networkActivity)
            m_networkActivity = services::NetworkActivity::begin();
    }
    DropboxProgressObserver::disposeObserver(previous);
    auto self = shared_from_this();
    observer->observeWithBlock([self, resultDate](float, std::optional<core::Error> error, bool complete) {
        self->m_ticks.fetch_add(1);
        if (self->m_completed.load())
            return;
        if (error)
            return self->complete(std::nullopt, std::move(error));
        std::shared_ptr<DropboxProgressObserver> current;
        {
            std::lock_guard lock(self->m_mutex);
            current = self->m_observer;
        }
        if (!current)
            return;
        self->reportProgress(self->m_imagesSize + current->calculateUploadedSize());
        if (complete)
            self->finish(resultDate);
    });
    observer->reportNow();
}

DropboxBackup::~DropboxBackup() {
    if (!m_holding.empty())
        (void)core::files::removeAll(m_holding);
}

void DropboxBackup::finish(double resultDate) {
    if (m_finishing.exchange(true))
        return;
    Names stale;
    {
        std::lock_guard lock(m_mutex);
        stale.swap(m_staleImages);
    }
    if (m_completed.load())
        return;
    if (m_replacing) {
        if (auto replaced = replaceBackupWithUpload(); !replaced)
            return complete(std::nullopt, replaced.error());
        return complete(resultDate, std::nullopt);
    }
    // Only now that the new store is up may the images it no longer names go. A plain file that
    // will not go is an unused image the next backup removes; a link or a folder that stays fails
    // the backup, which would otherwise be confirmed and refused at every restore.
    for (const auto& name : stale) {
        auto path = imagesPath().appending(name);
        if (!path)
            continue;
        if (auto removed = removeStale(*m_fileSystem, path.value()); !removed)
            return complete(std::nullopt, removed.error());
    }
    // An earlier backup's list excuses nothing this store names (each of its pictures is up).
    if (m_dropLeftOut)
        if (auto dropped =
                removeStale(*m_fileSystem, backupFolder().appending(BackupContents::kLeftOutName).value());
            !dropped)
            return complete(std::nullopt, dropped.error());
    complete(resultDate, std::nullopt);
}

void DropboxBackup::watchForStall(std::uint64_t lastTick) {
    core::RunLoop::main().postAfter(m_stallTimeout, [weak = weak_from_this(), lastTick] {
        auto self = weak.lock();
        if (!self || self->m_completed.load())
            return;
        const auto now = self->m_ticks.load();
        if (now == lastTick)
            return self->complete(std::nullopt, core::Error{DropboxBackup::kErrorDomain, kErrorStalled,
                                                            "the transfers stalled"});
        self->watchForStall(now);
    });
}

void DropboxBackup::complete(std::optional<double> result, std::optional<core::Error> error) {
    if (m_completed.exchange(true))
        return;
    std::shared_ptr<DropboxProgressObserver> observer;
    std::unique_ptr<services::NetworkActivity::Token> activity;
    {
        std::lock_guard lock(m_mutex);
        observer = std::move(m_observer);
        activity = std::move(m_networkActivity);
    }
    DropboxProgressObserver::disposeObserver(observer);
    if (auto delegate = this->delegate())
        delegate->dropboxBackupDidComplete(*this, result, std::move(error));
}

} // namespace model
