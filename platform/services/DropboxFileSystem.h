#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"
#include "platform/core/ScratchFolder.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFile.h"
#include "platform/services/DropboxFileInfo.h"
#include "platform/services/DropboxPath.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

namespace services::dropbox {

// The file system on one account. Calls block the calling thread (never call them on the main
// thread in the program); transfers run on the file system's own thread.
class DropboxFileSystem final : public std::enable_shared_from_this<DropboxFileSystem> {
public:
    enum class Operation { List, Info, CreateFolder, Open, Create, Delete, Move, Read, Write, Transfer };

    // Files being uploaded are staged in a folder of the client's own under `stagingRoot` (by
    // default defaultStagingRoot()), locked while the client lives and removed when it goes
    // (core::files::ScratchFolder): several running instances share the root.
    static std::shared_ptr<DropboxFileSystem> create(std::shared_ptr<DropboxAccount> account,
                                                     std::optional<Path> stagingRoot = std::nullopt);
    ~DropboxFileSystem();
    DropboxFileSystem(const DropboxFileSystem&) = delete;
    DropboxFileSystem& operator=(const DropboxFileSystem&) = delete;

    // The process-wide file system on the linked account; null when none was set.
    static std::shared_ptr<DropboxFileSystem> shared();
    static void setShared(std::shared_ptr<DropboxFileSystem> fileSystem);

    const std::shared_ptr<DropboxAccount>& account() const { return m_account; }

    // In the program's data directory, so that what a process killed during a backup left staged
    // is found at the next start: removeStagingLeftovers() drops the folders no living client holds
    // (another running instance's staged uploads stay).
    static constexpr const char* kStagingFolderName = "DropboxStaging";
    static Path defaultStagingRoot();
    static core::Status removeStagingLeftovers(const Path& stagingRoot = defaultStagingRoot());
    // This client's own staging folder; whatever is put in it goes with the client.
    const Path& stagingDirectory() const { return m_staging; }

    // For the end of the program: the transfer thread stops after its chunk, and what is still
    // queued (with what its reports queue in turn) runs to its end on the caller's thread. Nothing
    // of the client runs past the call while the process tears down.
    void finishOnCaller();

    // No link is followed below the app folder: a path that passes through one fails with ELOOP
    // (a posix error naming it), whatever the operation; deletePath alone removes a link that is
    // the path's last component (the link itself, never what it points to). Every operation walks
    // from a descriptor of the app folder down, one component at a time, and removes, writes,
    // renames and reads by name in the folder it opened: a folder swapped for a link at any moment
    // never carries an operation outside the app folder.
    //
    // Entries in name order, each with its content hash; a file larger than any upload has none
    // (it is never read). A quit (of the main loop, or of this client) stops a listing or an
    // information that is hashing a file (ECANCELED). Listing the root is the client's "first
    // sync", immediate here. ContentHashes::Omitted lists names, kinds and sizes alone, reading no
    // file: for a caller that only wants the names, in a folder anyone may fill with files by the
    // million (each read whole for its hash otherwise).
    enum class ContentHashes { Listed, Omitted };
    core::Result<std::vector<FileInfo>> listFolder(const DropboxPath& path,
                                                   ContentHashes hashes = ContentHashes::Listed);
    // A listing of the entries whose names `wanted` accepts, read from the folder one entry at a time
    // (core::files::OpenFolder::select): more than `most` of them is EOVERFLOW, naming the folder.
    // Of the others only the first `mostOthers` are listed; `otherCount` counts them all. For a
    // folder anyone may fill with names by the million, of which the caller wants few kinds.
    struct Selected {
        std::vector<FileInfo> entries;
        std::vector<FileInfo> others;
        std::size_t otherCount{0};
    };
    core::Result<Selected> listFolderSelecting(const DropboxPath& path, ContentHashes hashes,
                                               const std::function<bool(std::string_view)>& wanted,
                                               std::size_t most, std::size_t mostOthers = 0);
    // Lists the folder as listFolder does, keeping nothing of it: for a caller that only wants the
    // answer (the root's first sync, a folder that must list), where anyone may have put a million
    // entries that a listing would hold in memory whole.
    core::Status checkFolder(const DropboxPath& path);
    // A missing path fails with kErrorNotFound. A file's information carries its content hash, but
    // with ContentHashes::Omitted, which reads no byte of the file: for a caller that only asks what
    // stands at the path, its size or its time, of a file anyone may have planted there large.
    core::Result<FileInfo> fileInfo(const DropboxPath& path, ContentHashes hashes = ContentHashes::Listed);
    // Creates missing parents too; an existing folder fails with kErrorExists.
    core::Status createFolder(const DropboxPath& path);
    // Opens an existing file (kErrorNotFound when missing; a file created by this client counts
    // while its content is on the way).
    core::Result<std::shared_ptr<DropboxFile>> openFile(const DropboxPath& path);
    // Opens a new file (kErrorExists when one is there, or was created and not uploaded yet). It
    // is known to this client as an empty file, and lands in the folder only with the first
    // content written to it, whole: nothing is ever found in the folder under its name before.
    core::Result<std::shared_ptr<DropboxFile>> createFile(const DropboxPath& path);
    core::Status deletePath(const DropboxPath& path);
    // Moves a file or folder in one step, as the service does (never half moved); a missing source
    // fails with kErrorNotFound, an existing target with kErrorExists.
    core::Status movePath(const DropboxPath& from, const DropboxPath& to);
    // The whole content, waiting while the file is still being downloaded. Only a regular file of
    // the folder within the limit of its kind is read: a symbolic link (which would bring in a file
    // from elsewhere on the machine), a pipe, a device or a larger file is refused before a byte is
    // read.
    core::Result<core::Bytes> readData(const std::shared_ptr<DropboxFile>& file,
                                       const core::files::FileLimit& limit);
    // The same content, under the same refusals, handed to `take` a piece at a time
    // (core::files::readRegularFileNoFollow's piece form): for a file anyone may have planted large
    // under a wanted name, which must never stand in memory whole.
    core::Status readData(const std::shared_ptr<DropboxFile>& file, const core::files::FileLimit& limit,
                          const std::function<core::Status(core::ByteView)>& take);
    // The same content, under the same refusals, copied a piece at a time into the new private file
    // `toName` of `to` (core::files::copyRegularFileNoFollow): for a file anyone may have planted
    // large under a wanted name, which must never stand in memory whole. Fails when `toName` exists,
    // and leaves nothing there when it fails.
    core::Status copyData(const std::shared_ptr<DropboxFile>& file, const core::files::FileLimit& limit,
                          const core::files::OpenFolder& to, std::string_view toName);
    // Takes the local file over at once (moved into the client's staging; copied when it cannot
    // be moved), so the caller may remove its folder; the upload then runs on the transfer thread,
    // reads the staged file through the bounded reader and writes the remote file through the
    // atomic writer (private to the user, never seen half written).
    core::Status writeContentsOfFile(const std::shared_ptr<DropboxFile>& file, const Path& localFile);
    void close(const std::shared_ptr<DropboxFile>& file);
    // Removes from the folder at `path` what uploads killed half way left there: the hidden files of
    // the atomic writer (and earlier builds' partial uploads), which no listing shows and nothing
    // else would ever remove. One modified within the last kLeftoverQuietSeconds may be another
    // running client's upload under way and stays; so does a folder of such a name. A missing
    // folder has none; a leftover that will not go is logged and stays. At most kLeftoversAtOnce
    // are looked at a call (the folder is read a name at a time), the rest at the next calls.
    static constexpr double kLeftoverQuietSeconds = 60.0;
    static constexpr std::size_t kLeftoversAtOnce = 4096;
    core::Status removeUploadLeftovers(const DropboxPath& path);

    // -- test hooks
    // Transfers wait for stepTransfers() instead of running on their own.
    void setManualTransfers(bool manual);
    // Moves up to `chunks` chunks of the queued transfers (in order); answers how many moved.
    std::size_t stepTransfers(std::size_t chunks = 1);
    // Runs every queued transfer to its end.
    void finishTransfers();
    // Waits until no transfer is queued and every report of one has reached its observers (automatic mode).
    void waitUntilIdle();
    void setChunkSize(std::size_t bytes);
    // The next call of that operation on the path (any path for nullopt) fails with the error.
    void injectFailure(Operation operation, std::optional<DropboxPath> path, core::Error error);
    // The file is not on the device: opening it starts a download transfer, status not cached.
    void markNotCachedForTesting(const DropboxPath& path);
    std::size_t pendingTransfers() const;

private:
    friend class DropboxFile;

    // Tells the transfer thread to stop after its chunk and waits for it; on that thread itself (the
    // last reference may go there, an observer letting go of its owner) it lets the thread end alone.
    void stopThread();
    struct Transfer;
    struct Signal;
    DropboxFileSystem(std::shared_ptr<DropboxAccount> account,
                      std::optional<core::files::ScratchFolder> staging);
    static void loop(std::weak_ptr<DropboxFileSystem> weak, std::shared_ptr<Signal> signal);
    // Tells the thread whether automatic work is waiting; under m_mutex.
    void updateSignalLocked();
    // Where an entry of the app folder is: the folder it lies in, reached from the app folder one
    // component at a time without following a link, and its name there.
    struct Place {
        core::files::OpenFolder folder;
        std::string name;
    };
    // The place of `path` (not the root). A component on the way that is missing or no folder is
    // not found, unless `missing` is Make, which makes the missing folders; a link on the way is
    // refused (ELOOP, naming it).
    core::Result<Place>
    placeOf(const DropboxPath& path,
            core::files::OpenFolder::Missing missing = core::files::OpenFolder::Missing::Fail) const;
    // The folder at `path` itself, opened the same way: not found, a link refused (ELOOP), or
    // kErrorInvalidPath for anything else.
    core::Result<core::files::OpenFolder> folderAt(const DropboxPath& path) const;
    // Where the content of an open file is, once its download ended: the file's place in the folder,
    // and the staged file of an upload still waiting (empty when none), which is read first.
    struct Content {
        std::optional<Place> place;
        Path pending;
    };
    core::Result<Content> contentOf(const std::shared_ptr<DropboxFile>& file);
    // Whether a hash under way is to stop: the program or this client is quitting.
    bool hashingStopped() const;
    // File information without the test hooks' failures; the content hash only when asked (the
    // progress reports read sizes often). The second form looks at `name` in a folder opened
    // already (a listing's).
    core::Result<FileInfo> infoOf(const DropboxPath& path, bool withContentHash = false);
    core::Result<FileInfo> infoIn(const core::files::OpenFolder& folder, const std::string& name,
                                  const DropboxPath& path, bool withContentHash);
    std::optional<core::Error> takeInjected(Operation operation, const DropboxPath& path);
    std::shared_ptr<DropboxFile> fileFor(const DropboxPath& path);
    // The open file at the path whose content is still on its way (created, or an upload queued).
    std::shared_ptr<DropboxFile> createdFile(const DropboxPath& path);
    void enqueue(std::shared_ptr<Transfer> transfer);
    // One chunk of the first transfer; false when none is queued.
    bool runChunk();

    const std::shared_ptr<DropboxAccount> m_account;
    // None when no folder could be made: uploads then fail, naming it.
    const std::optional<core::files::ScratchFolder> m_scratch;
    const Path m_staging;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Transfer>> m_transfers;
    std::map<DropboxPath, std::weak_ptr<DropboxFile>> m_files;
    std::set<DropboxPath> m_notCached;
    std::vector<std::tuple<Operation, std::optional<DropboxPath>, core::Error>> m_injected;
    std::size_t m_chunkSize{64 * 1024};
    bool m_manual{false};
    bool m_running{false};      // a chunk is being copied outside the lock
    std::size_t m_reporting{0}; // chunks whose file is telling its observers, outside the lock
    std::atomic<bool> m_stopping{false};
    std::uint64_t m_stagingCounter{0};
    std::shared_ptr<Signal> m_signal;
    std::thread m_thread;
};

} // namespace services::dropbox
