#include "model/backup/DropboxBackupDownload.h"

#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "model/backup/DropboxBackup.h"
#include "model/backup/DropboxProgressObserver.h"
#include "model/store/PImageStore.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Uuid.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace model {

using services::dropbox::DropboxFile;
using services::dropbox::DropboxFileSystem;
using services::dropbox::DropboxPath;

namespace {

// One download: answers once, whichever of the steps or the progress reports ends it first.
struct Run {
    std::shared_ptr<DFuture> future;
    DropboxBackupDownload::Completion completion;
    DropboxBackupDownload::Progress progress;
    std::shared_ptr<DropboxFileSystem> fileSystem;
    std::shared_ptr<DropboxProgressObserver> observer;
    std::vector<std::shared_ptr<DropboxFile>> opened;
    std::atomic<bool> answered{false};
    std::atomic<bool> succeeded{false};

    bool isOver() const { return answered.load(); }

    void answer(std::optional<PAccount> header, std::optional<core::Error> error) {
        if (answered.exchange(true))
            return;
        succeeded = header.has_value();
        DropboxProgressObserver::disposeObserver(observer);
        if (fileSystem)
            for (const auto& file : opened)
                fileSystem->close(file);
        FinishFuture<std::optional<PAccount>>(future, completion, std::move(header), std::move(error));
    }
    // True (after answering) when the future was cancelled, or the program is quitting: a quit
    // waits for no restore, and the account stays as it was.
    bool stopIfCancelled() {
        if (!future->isCancelled() && !core::RunLoop::main().isQuitting())
            return false;
        answer(std::nullopt, core::Error::userCancelled());
        return true;
    }
};

core::Status emptyDirectory(const std::filesystem::path& directory) {
    if (auto made = core::files::createDirectories(directory); !made)
        return made;
    auto names = core::files::listNames(directory);
    if (!names)
        return names.error();
    for (const auto& name : names.value())
        if (auto removed = core::files::removeAll(directory / name); !removed)
            return removed;
    return core::success();
}

void download(const std::shared_ptr<Run>& run, const std::filesystem::path& staging) {
    if (run->stopIfCancelled())
        return;
    auto& fs = run->fileSystem;
    if (!fs)
        return run->answer(std::nullopt,
                           core::Error{services::dropbox::kErrorDomain, services::dropbox::kErrorNotLinked,
                                       "no Dropbox account"});
    // Listings for names only: every file is read once, when it is taken.
    constexpr auto kNamesOnly = services::dropbox::DropboxFileSystem::ContentHashes::Omitted;
    if (auto root = fs->checkFolder(DropboxPath::root()); !root)
        return run->answer(std::nullopt, root.error());
    // A backup cut off while it swapped in its replacement leaves the newer backup pending.
    if (auto finished = DropboxBackup::finishInterruptedReplacement(fs); !finished)
        return run->answer(std::nullopt, finished.error());
    // The client refuses a link anywhere below the app folder (ELOOP): said as the backup's refusal
    // of the entry, like a link of the iCloud folder.
    const auto refused = [](const DropboxPath& path, const core::Error& error) {
        return BackupContents::refusedRead(path.text().substr(1), error);
    };
    const auto folder = DropboxPath::root().appending(DropboxBackup::kFolderName).value();
    if (auto info = fs->fileInfo(folder, kNamesOnly); !info)
        return run->answer(std::nullopt, services::dropbox::isNotFound(info.error())
                                             ? Domain::errorWithCode(Domain::kBackupNotFound)
                                             : refused(folder, info.error()));
    if (auto listed = fs->checkFolder(folder); !listed)
        return run->answer(std::nullopt, refused(folder, listed.error()));
    if (auto emptied = emptyDirectory(staging); !emptied)
        return run->answer(std::nullopt, emptied.error());

    std::vector<std::shared_ptr<DropboxFile>> follow;
    const auto storePath = folder.appending(DropboxBackup::kStoreName).value();
    auto store = fs->openFile(storePath);
    if (!store)
        return run->answer(std::nullopt, refused(storePath, store.error()));
    run->opened.push_back(store.value());
    if (!store.value()->status().cached)
        follow.push_back(store.value());

    // The list of pictures the backup left out, when it has one, is an entry like the store.
    std::shared_ptr<DropboxFile> leftOut;
    const auto leftOutPath = folder.appending(BackupContents::kLeftOutName).value();
    auto leftOutInfo = fs->fileInfo(leftOutPath, kNamesOnly);
    if (!leftOutInfo && !services::dropbox::isNotFound(leftOutInfo.error()))
        return run->answer(std::nullopt, refused(leftOutPath, leftOutInfo.error()));
    if (leftOutInfo && leftOutInfo->isFolder)
        return run->answer(std::nullopt, BackupContents::refusal(
                                             BackupContents::Refusal::Folder, leftOutPath.text().substr(1),
                                             core::Error::posix(EISDIR, leftOutPath.text())));
    if (leftOutInfo) {
        auto opened = fs->openFile(leftOutPath);
        if (!opened)
            return run->answer(std::nullopt, refused(leftOutPath, opened.error()));
        leftOut = opened.value();
        run->opened.push_back(leftOut);
        if (!leftOut->status().cached)
            follow.push_back(leftOut);
    }

    std::vector<std::shared_ptr<DropboxFile>> images;
    const auto imagesFolder = folder.appending(DropboxBackup::kImagesName).value();
    // A backup without a picture folder has no pictures (the restore then refuses it if its store
    // names any); any other answer about the folder stops the download.
    auto imagesInfo = fs->fileInfo(imagesFolder, kNamesOnly);
    if (!imagesInfo && !services::dropbox::isNotFound(imagesInfo.error()))
        return run->answer(std::nullopt, refused(imagesFolder, imagesInfo.error()));
    if (imagesInfo && !imagesInfo->isFolder)
        return run->answer(std::nullopt,
                           BackupContents::refusal(BackupContents::Refusal::NotAFolder,
                                                   imagesFolder.text().substr(1),
                                                   core::Error::posix(ENOTDIR, imagesFolder.text())));
    if (imagesInfo) {
        // Remote names become local file names: only image references are let through, as many
        // as an account could hold. Those skipped are said once, with their count: anyone may fill
        // the folder by the million.
        auto listed = fs->listFolderSelecting(imagesFolder, kNamesOnly, PImageStore::isPictureName,
                                              PImageStore::kMostPictures);
        if (!listed)
            return run->answer(std::nullopt, refused(imagesFolder, listed.error()));
        if (listed->otherCount > 0)
            core::logLine("Dropbox download: skipped " + std::to_string(listed->otherCount) + " entries of " +
                          imagesFolder.text() + " that name no picture");
        for (const auto& entry : listed->entries) {
            if (entry.isFolder)
                return run->answer(std::nullopt,
                                   BackupContents::refusal(BackupContents::Refusal::Folder,
                                                           entry.path.text().substr(1),
                                                           core::Error::posix(EISDIR, entry.path.text())));
            auto image = fs->openFile(entry.path);
            if (!image)
                return run->answer(std::nullopt, refused(entry.path, image.error()));
            run->opened.push_back(image.value());
            if (!image.value()->status().cached)
                follow.push_back(image.value());
            images.push_back(image.value());
        }
    }

    run->observer = DropboxProgressObserver::newObserver();
    run->observer->addFiles(follow);
    run->observer->observeWithBlock(
        [weak = std::weak_ptr(run)](float progress, std::optional<core::Error>, bool) {
            auto self = weak.lock();
            if (!self || self->isOver() || self->stopIfCancelled())
                return;
            CallOnUiWithValue(self->progress, progress);
        });

    auto data = fs->readData(store.value(), PStore::kFileLimit);
    if (run->isOver())
        return;
    if (!data)
        return run->answer(std::nullopt, refused(storePath, data.error()));
    const auto storeURL = staging / DropboxBackup::kStoreName;
    if (auto written = core::files::writeFileAtomically(storeURL, data.value()); !written)
        return run->answer(std::nullopt, written.error());
    if (run->stopIfCancelled())
        return;

    if (leftOut) {
        auto list = fs->readData(leftOut, BackupContents::kLeftOutLimit);
        if (run->isOver())
            return;
        if (!list)
            return run->answer(std::nullopt, refused(leftOutPath, list.error()));
        if (auto written =
                core::files::writeFileAtomically(staging / BackupContents::kLeftOutName, list.value());
            !written)
            return run->answer(std::nullopt, written.error());
    }

    const auto imagesURL = staging / DropboxBackup::kImagesName;
    if (auto made = core::files::createDirectories(imagesURL); !made)
        return run->answer(std::nullopt, made.error());
    auto staged = core::files::OpenFolder::open(imagesURL);
    if (!staged)
        return run->answer(std::nullopt, staged.error());
    for (const auto& image : images) {
        // Copied a piece at a time: which pictures the store names is known only once the password
        // opens it, so a large file planted under a picture's name comes down too (and goes with
        // the restore) and must not be held in memory whole.
        auto copied = fs->copyData(image, PImageStore::kFileLimit, *staged, image->path().name());
        if (run->isOver())
            return;
        if (!copied)
            return run->answer(std::nullopt, refused(image->path(), copied.error()));
        if (run->stopIfCancelled())
            return;
    }

    auto header = PStore::openAccountWithStoreURL(storeURL);
    if (!header)
        return run->answer(std::nullopt,
                           BackupContents::storeRefusal(storePath.text().substr(1), header.error()));
    run->answer(std::move(header).value(), std::nullopt);
}

} // namespace

std::shared_ptr<DFuture> DropboxBackupDownload::start(const std::shared_ptr<core::SerialQueue>& queue,
                                                      const Path& stagingURL, Progress progress,
                                                      Completion completion,
                                                      std::shared_ptr<DropboxFileSystem> fileSystem) {
    auto run = std::make_shared<Run>();
    run->future = DFuture::create();
    run->completion = std::move(completion);
    run->progress = std::move(progress);
    run->fileSystem = fileSystem ? std::move(fileSystem) : DropboxFileSystem::shared();
    queue->async([run, stagingURL] {
        download(run, stagingURL);
        // Half a download is never restored, and a full disk is not kept full by it: a download
        // that did not end with its backup whole goes at once (the next one starts on this queue).
        if (!run->succeeded && core::files::exists(stagingURL))
            if (auto removed = core::files::removeAll(stagingURL); !removed)
                core::logLine("Dropbox download: the half download stays: " + removed.error().describe());
    });
    return run->future;
}

} // namespace model
