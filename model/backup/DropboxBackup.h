#pragma once

#include "model/backup/BackupContents.h"
#include "model/store/PAccount.h"
#include "platform/core/Result.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxFile.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/DropboxPath.h"
#include "platform/services/NetworkActivity.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

class DropboxBackup;
class DropboxProgressObserver;

// What a Dropbox backup reports; the calls come on the client's transfer thread (or the thread
// that ran the backup when it failed early), so the receiver moves them where it needs them.
class DropboxBackupDelegate {
public:
    virtual ~DropboxBackupDelegate() = default;
    // A date (seconds since 1970, the uploaded store file's modified time) means success; no date
    // means failure, and the error may then be missing (no linked account).
    virtual void dropboxBackupDidComplete(DropboxBackup& backup, std::optional<double> result,
                                          std::optional<core::Error> error) = 0;
    virtual void dropboxBackupDidProgress(DropboxBackup& backup, float progress) = 0;
};

// A one-shot uploader that brings "AccountBackup" in the app folder in line with an archive
// directory ("ob", "im" and, when pictures were left out, their list). Images (and the list) go up
// first, then the store file, and remote images the archive no longer has are deleted only once the
// new store file is up, so an interrupted backup never leaves a store that names missing images.
// When the remote backup was made under another password every image changes: the new backup is
// then built whole in "AccountBackup.upload" and swapped in by moves, so the old backup stays
// restorable until the new one has taken its place.
// Anyone on the machine may write into the app folder: whatever stands where the backup writes and
// is not what it writes there (a link, removed itself and never followed; a folder in a file's
// place; a file in a folder's place), and every entry of "im" the archive no longer has, is removed.
// One that will not go fails the backup with the refusal that names it (BackupContents), so the
// backup never reports success while an entry that would make its restore refuse it stays.
// A picture the archive left out (the account's copy is damaged or gone) that the backup already
// holds under the same password, opening, is kept where it is: the new store still names it, and it
// is no longer listed as left out. The list updated in place also says what the list it replaces
// said for the store still there, so that the folder restores as the old backup or the new one
// whichever of the two files has landed.
class DropboxBackup final : public std::enable_shared_from_this<DropboxBackup> {
public:
    using Path = std::filesystem::path;
    using Names = std::vector<std::string>;
    using FilePtr = std::shared_ptr<services::dropbox::DropboxFile>;

    static constexpr const char* kFolderName = "AccountBackup";
    static constexpr const char* kStoreName = "ob";
    static constexpr const char* kImagesName = "im";
    // A replacement is uploaded here, renamed to the pending name once whole, then moved in.
    static constexpr const char* kUploadFolderName = "AccountBackup.upload";
    static constexpr const char* kPendingFolderName = "AccountBackup.pending";
    static constexpr const char* kErrorDomain = "DropboxBackupErrorDomain";
    // No transfer moved for the stall timeout.
    static constexpr long kErrorStalled = 1;
    static constexpr double kDefaultStallTimeout = 120.0;

    ~DropboxBackup();
    DropboxBackup(const DropboxBackup&) = delete;
    DropboxBackup& operator=(const DropboxBackup&) = delete;

    // On the linked account's shared file system, or on the given one (tests).
    static std::shared_ptr<DropboxBackup>
    create(std::shared_ptr<services::dropbox::DropboxFileSystem> fileSystem = nullptr);

    // Runs on the caller's thread (the account queue) until the files are handed over; the
    // completion comes later through the delegate, exactly once. The archive folder is free again
    // when this returns. `password` is the archive's: the remote backup is the same password's when
    // it opens the remote store's header (salted hash texts differ with every save), and it opens
    // the pictures the backup keeps and seals their list.
    void backupArchiveAtURL(const Path& archiveURL, std::string password);
    // The pictures the archive left out that the backup kept from what it held (set before the
    // files are handed over).
    Names keptPictures() const;

    // -- steps (each answers the client's error as it came)
    core::Status waitForRootSync();
    core::Result<bool> fileExistsAtPath(const services::dropbox::DropboxPath& path);
    // Creates the folder when it is missing (after removing a link or a file in its place); any
    // other failure of the existence test fails too.
    core::Status createFolderIfNeededAtPath(const services::dropbox::DropboxPath& path);
    core::Status createBackupFoldersIfNeeded();
    core::Result<bool> dbStoreFileExists();
    // True when a remote store exists and the archive's password opens it; a missing remote store
    // is false without an error.
    core::Result<bool> backupExistsAndHasSamePasswordAsArchiveAtURL(const Path& archiveURL,
                                                                    std::string_view password);
    core::Result<FilePtr> openOrCreateStoreFile();
    // Entry names of /AccountBackup/im in listing order, folders and links included.
    core::Result<Names> listImageFileNames();
    // Remote names missing from the archive (remote order); archive names missing remotely
    // (archive order); names on both sides (remote order). An unreadable archive "im" fails.
    core::Result<Names> listImageFileNamesToRemoveWithArchiveURL(const Path& archiveURL);
    core::Result<Names> listImageFileNamesToAddWithArchiveURL(const Path& archiveURL);
    core::Result<Names> listImageFileNamesToModifyWithArchiveURL(const Path& archiveURL);
    // Of `names` (on both sides), those whose remote file does not hold the archive's bytes, by
    // the content hash the service keeps of each file: under the same password a picture is the
    // same file on both sides, so any difference means the remote one is damaged (cut off by an
    // earlier build, or changed in the folder since). They go up again before the store that names
    // them, so a backup never confirms a picture it has not checked.
    core::Result<Names> listImageFileNamesDifferingFromArchiveURL(const Names& names, const Path& archiveURL);
    // Stops at the first failure; an image that is already gone counts as deleted.
    core::Status deleteImageFileWithNames(const Names& names);
    core::Result<std::vector<FilePtr>> openOrCreateImageFilesWithNames(const Names& names);
    core::Status writeImageFiles(const std::vector<FilePtr>& files, const Path& archiveURL);

    // The store file's modified time: nullopt when there is no backup; the client's error else.
    // A whole replacement waiting to be moved in counts as the backup.
    static core::Result<std::optional<double>>
    lastBackupDate(const std::shared_ptr<services::dropbox::DropboxFileSystem>& fileSystem);

    // Backups and restores call this first: a replacement cut off after it was whole is moved in
    // (it is the newer backup); one cut off while uploading is dropped, the old backup kept, and so
    // is anything else under the pending name, a folder without its store file included.
    static core::Status
    finishInterruptedReplacement(const std::shared_ptr<services::dropbox::DropboxFileSystem>& fileSystem);

    void setDelegate(std::weak_ptr<DropboxBackupDelegate> delegate);
    std::shared_ptr<DropboxBackupDelegate> delegate() const;
    float currentProgress() const { return m_currentProgress.load(); }
    void setCurrentProgress(float progress) { m_currentProgress.store(progress); }
    // A backup whose transfers do not move for this long (on the main loop's clock) ends with
    // kErrorStalled.
    void setStallTimeout(double seconds) { m_stallTimeout = seconds; }

private:
    // The remote image names and the archive's, listed once for the three name lists.
    struct NameLists {
        Names remote;
        Names local;
    };
    core::Result<NameLists> remoteAndLocalImageNames(const Path& archiveURL);
    // The remote store file's bytes; none when there is no store file.
    core::Result<std::optional<core::Bytes>> remoteStoreData();
    // Of the pictures the archive's list says it left out, those `remote` names whose remote copy
    // opens with `password`; the archive's list is rewritten without them, with what the remote
    // list said for `remoteStore` (the store the folder holds until the new one lands).
    core::Result<Names> keepRemoteCopies(const Path& archiveURL, std::string_view password,
                                         const Names& remote, core::ByteView remoteStore);
    bool remoteCopyOpens(const std::string& name, std::string_view password);
    // What the remote list says for the store of digest `store`; none when it says nothing or
    // cannot be read (an earlier list that does not verify was no help to its own store either).
    std::optional<BackupContents::LeftOutOf> remoteLeftOut(std::string_view password,
                                                           const std::string& store);
    core::Result<FilePtr> openOrCreateFile(const services::dropbox::DropboxPath& path);
    core::Result<std::vector<FilePtr>> openOrCreateImageFilesIn(const services::dropbox::DropboxPath& folder,
                                                                const Names& names);
    // The upload folder becomes the backup: renamed pending (it is whole), then moved in.
    core::Status replaceBackupWithUpload();
    explicit DropboxBackup(std::shared_ptr<services::dropbox::DropboxFileSystem> fileSystem)
        : m_fileSystem(std::move(fileSystem)) {}
    void complete(std::optional<double> result, std::optional<core::Error> error);
    void imagesDidChange(std::optional<core::Error> error, bool complete);
    // The images are up: the held store file follows.
    void uploadStore();
    void reportProgress(std::int64_t uploaded);
    // Every transfer is done: the stale images go, then the backup succeeds.
    void finish(double resultDate);
    void watchForStall(std::uint64_t lastTick);

    std::shared_ptr<services::dropbox::DropboxFileSystem> m_fileSystem;
    mutable std::mutex m_mutex;
    std::weak_ptr<DropboxBackupDelegate> m_delegate;
    std::atomic<float> m_currentProgress{0.0f};
    std::atomic<bool> m_completed{false};
    std::atomic<bool> m_finishing{false};
    std::atomic<std::uint64_t> m_ticks{0};
    double m_stallTimeout{kDefaultStallTimeout};
    std::shared_ptr<DropboxProgressObserver> m_observer;
    // The band's network spinner, from the first transfer to the end.
    std::unique_ptr<services::NetworkActivity::Token> m_networkActivity;
    Names m_staleImages;
    Names m_keptPictures;
    Path m_holding;
    FilePtr m_storeFile;
    // The new files go to the upload folder instead of "AccountBackup".
    std::atomic<bool> m_replacing{false};
    // The archive left nothing out: the remote list of an earlier backup goes after the store.
    std::atomic<bool> m_dropLeftOut{false};
    std::atomic<bool> m_storePhase{false};
    std::atomic<std::int64_t> m_imagesSize{0};
    std::atomic<std::int64_t> m_storeSize{0};
};

} // namespace model
