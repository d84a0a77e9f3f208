/*
 * Presents a local app folder as a Dropbox client, with uploads and downloads played out in
 * chunks. Each file operation first takes an injected error if one matches, then resolves its path
 * to an open parent folder plus a name, so links are refused along the way. Writes move the
 * caller's file to staging and queue a transfer; runChunk, usually on the worker thread, counts
 * the front transfer forward and lands an upload atomically at its end. Until then the file's
 * pending info and staged copy answer for it. Locks nest in one order: m_mutex first, then a
 * file's mutex or the signal's.
 */
#include "platform/services/DropboxFileSystem.h"

#include "platform/core/Clock.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/ScratchFolder.h"
#include "platform/services/DropboxContentHash.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace services::dropbox {

namespace {

// Partial uploads of earlier builds were written beside their target under this prefix; like the
// temporary files of the atomic writer, they are never listed.
constexpr std::string_view kPartialPrefix = ".~dropbox-";

// The service takes a file of up to 150 MB in one upload; the stand-in reads no larger source.
constexpr core::files::FileLimit kUploadLimit{150ull * 1024 * 1024, "an upload"};
// No upload is larger, so a larger file is none that a client put there: it is described by its
// size alone, and never read for a hash (a sparse file of any size costs nothing to make).
constexpr std::uint64_t kContentHashLimit = kUploadLimit.bytes;

// Two shapes count as leftovers: the old prefix, and names the atomic writer's naming recognises.
// Listings hide exactly what removeUploadLeftovers may delete, so widening this test also widens
// what gets deleted.
bool isHiddenLeftover(std::string_view name) {
    return name.starts_with(kPartialPrefix) || core::files::temporaryFileTarget(name).has_value();
}

core::Error notFound(const DropboxPath& path) {
    return clientError(kErrorNotFound, "not found: " + path.text());
}

// A double holds present-day times in steps of about a quarter of a microsecond, so the last
// digits of the nanoseconds do not survive.
double modifiedTimeOf(const struct stat& st) {
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
}

// Rounding down rather than toward zero keeps the nanoseconds from going negative for times before
// 1970: -0.25 becomes -1 second plus 750000000 ns.
timespec timeOf(double seconds) {
    const double whole = std::floor(seconds);
    return timespec{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
}

// What stands at `name` in `folder`: nothing (nullopt), or its status. A link there is refused
// (ELOOP, naming it): the service's folders hold none, and it is never followed.
core::Result<std::optional<struct stat>> entryStatus(const core::files::OpenFolder& folder,
                                                     const std::string& name) {
    // The result has two layers: an error if the look itself failed, and inside a success an empty
    // optional if no such entry exists. Callers test both before using the status.
    auto status = folder.status(name);
    if (status && *status && S_ISLNK((*status)->st_mode))
        return core::Error::posix(ELOOP, "a symbolic link: " + folder.pathOf(name).string());
    return status;
}

// A value just below 1, so an unfinished transfer never reads as complete.
float partialProgress(std::int64_t done, std::int64_t size) {
    // An empty transfer has no fraction to compute; it reads 0 until runChunk marks it finished.
    if (size <= 0)
        return 0.0f;
    const float value = static_cast<float>(static_cast<double>(done) / static_cast<double>(size));
    // Rounding to float alone can reach 1: with 149999999 of 150000000 bytes done, the quotient is
    // nearer to 1 than to the next float below it. The cap holds it at that lower float.
    return std::min(value, std::nextafter(1.0f, 0.0f));
}

// Guards only the pointer below; the file system it points to has locks of its own.
std::mutex g_sharedFileSystemMutex;
std::shared_ptr<DropboxFileSystem> g_sharedFileSystem;

} // namespace

// One queued upload or download. The queue and a running runChunk share it, so it outlives its
// removal from the queue for as long as the chunk needs it.
struct DropboxFileSystem::Transfer {
    enum class Kind { Upload, Download };
    Kind kind{Kind::Upload};
    std::shared_ptr<DropboxFile> file;
    // Empty for a download. For an upload, runChunk removes this file once the content has landed,
    // failed to read or failed to land.
    Path source; // the staged file of an upload
    std::int64_t size{0};
    std::int64_t done{0};
    // The moment the write was requested, set on the landed file as its modification time, so a
    // slow queue does not make the file look newer. It stays 0 for a download.
    double modifiedTime{0};
    // Atomic because writeContentsOfFile sets it while runChunk may be reading it without m_mutex.
    std::atomic<bool> superseded{false};
    // The staged content, read once when the transfer begins; the chunks only count it up.
    std::optional<core::Bytes> content;
};

// What the worker sleeps on. It is shared by the file system and the thread rather than being a
// member, because the thread holds only a weak reference while it waits and must still have a
// valid mutex after the file system is gone.
struct DropboxFileSystem::Signal {
    std::mutex mutex;
    std::condition_variable ready;
    bool work{false};
    // Once set it is not cleared, and the worker tests it before the work flag, so stopping wins
    // over queued transfers.
    bool stopping{false};
};

Path DropboxFileSystem::defaultStagingRoot() {
    return core::paths::dataDirectory() / kStagingFolderName;
}

core::Status DropboxFileSystem::removeStagingLeftovers(const Path& stagingRoot) {
    return core::files::ScratchFolder::removeAbandoned(stagingRoot);
}

std::shared_ptr<DropboxFileSystem> DropboxFileSystem::create(std::shared_ptr<DropboxAccount> account,
                                                             std::optional<Path> stagingRoot) {
    std::optional<core::files::ScratchFolder> scratch;
    // Without a staging folder of its own under the root the client stages in one of its own under
    // the system's temporary folder, locked all the same.
    for (const auto& root : {stagingRoot.value_or(defaultStagingRoot()),
                             std::filesystem::temp_directory_path() / "dorvella-dropbox"}) {
        // If both roots fail, scratch stays empty and the client is made all the same: it can
        // still list and read, but writeContentsOfFile refuses with ENOENT.
        auto staging = core::files::ScratchFolder::make(root, "client");
        if (staging) {
            scratch.emplace(std::move(staging).value());
            break;
        }
        core::logLine("Dropbox staging: " + staging.error().describe());
    }
    std::shared_ptr<DropboxFileSystem> fileSystem(
        new DropboxFileSystem(std::move(account), std::move(scratch)));
    // The thread starts only now because it needs a weak reference, which exists once the shared
    // pointer owns the object. A strong one would keep the file system alive for ever, as its
    // destructor is what ends the thread.
    fileSystem->m_thread =
        std::thread(&DropboxFileSystem::loop, std::weak_ptr(fileSystem), fileSystem->m_signal);
    return fileSystem;
}

// m_staging is computed from m_scratch, and members are initialised in the order of their
// declaration, so m_scratch has to stay declared before m_staging.
DropboxFileSystem::DropboxFileSystem(std::shared_ptr<DropboxAccount> account,
                                     std::optional<core::files::ScratchFolder> staging)
    : m_account(std::move(account)), m_scratch(std::move(staging)),
      m_staging(m_scratch ? m_scratch->path() : Path()), m_signal(std::make_shared<Signal>()) {}

// The staging folder goes with m_scratch, after the thread stopped.
DropboxFileSystem::~DropboxFileSystem() {
    stopThread();
}

// Ends the worker and, unless called on the worker itself, waits for its current chunk. A second
// call does no harm, since a joined thread is no longer joinable; the destructor relies on that
// after finishOnCaller.
void DropboxFileSystem::stopThread() {
    // Set before the wait, so that a hash under way sees it through hashingStopped and gives up
    // early.
    m_stopping = true;
    {
        // Changing the flag under the mutex keeps the worker from testing it, finding it unset and
        // falling asleep just after the notification has passed.
        std::lock_guard lock(m_signal->mutex);
        m_signal->stopping = true;
    }
    m_signal->ready.notify_all();
    // The worker may drop the last reference itself at the end of a chunk, which runs the
    // destructor on that very thread. Joining itself would fail, so it detaches and then leaves
    // through the stopping flag.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else if (m_thread.joinable())
        m_thread.join();
}

// The worker is stopped first, so the rest of the queue is worked off by the calling thread alone.
// Transfers queued after this find no worker to pick them up.
void DropboxFileSystem::finishOnCaller() {
    stopThread();
    finishTransfers();
}

std::shared_ptr<DropboxFileSystem> DropboxFileSystem::shared() {
    // The pointer is copied under the lock, so the caller's file system stays alive even if
    // setShared replaces it right after.
    std::lock_guard lock(g_sharedFileSystemMutex);
    return g_sharedFileSystem;
}

void DropboxFileSystem::setShared(std::shared_ptr<DropboxFileSystem> fileSystem) {
    // Declared before the lock so that it is destroyed after the unlock. Dropping the last
    // reference joins a thread, and doing that under the mutex would hold up each caller of
    // shared() meanwhile.
    std::shared_ptr<DropboxFileSystem> previous;
    std::lock_guard lock(g_sharedFileSystemMutex);
    previous = std::exchange(g_sharedFileSystem, std::move(fileSystem));
}

// Static in effect: it owns the signal but borrows the file system for one chunk at a time, so the
// owner can destroy the file system between chunks.
void DropboxFileSystem::loop(std::weak_ptr<DropboxFileSystem> weak, std::shared_ptr<Signal> signal) {
    for (;;) {
        {
            std::unique_lock lock(signal->mutex);
            signal->ready.wait(lock, [&] { return signal->stopping || signal->work; });
            if (signal->stopping)
                return;
        }
        // The signal's mutex is released by now. runChunk takes m_mutex and then the signal's
        // mutex, so holding the latter here would deadlock.
        auto self = weak.lock();
        if (!self)
            return;
        self->runChunk();
        // The reference goes before the next wait. If it was the last one, the destructor runs
        // here, sets stopping, and the wait then returns at once.
        self.reset();
    }
}

// The caller must hold m_mutex, as the queue is read here. Call it after each change to the queue.
// In manual mode the flag stays off and the worker sleeps, whatever is queued; the chunks then
// need someone to call runChunk.
void DropboxFileSystem::updateSignalLocked() {
    const bool work = !m_manual && !m_transfers.empty();
    {
        std::lock_guard lock(m_signal->mutex);
        m_signal->work = work;
    }
    if (work)
        m_signal->ready.notify_all();
}

// Splits a path into its open parent folder and its last name: /a/b/c opens a/b below the app
// folder and returns the name c. The last name itself is not looked at, so callers check it with
// entryStatus. With Missing::Make the parents are created, otherwise their absence is reported as
// not found.
core::Result<DropboxFileSystem::Place>
DropboxFileSystem::placeOf(const DropboxPath& path, core::files::OpenFolder::Missing missing) const {
    // The root has no last component to return.
    if (path.isRoot())
        return clientError(kErrorInvalidPath, "the root is no entry of a folder");
    if (missing == core::files::OpenFolder::Missing::Make)
        if (auto made = core::files::createDirectories(m_account->appFolder()); !made)
            return made.error();
    auto app = core::files::OpenFolder::open(m_account->appFolder());
    // An app folder that does not exist yet means simply that the path is not there.
    if (!app)
        return app.error().is(core::kPosixErrorDomain, ENOENT) ? notFound(path) : app.error();
    const auto& components = path.components();
    Path way;
    // Written as index + 1 < size so that a single component gives no turns and leaves the way
    // empty.
    for (std::size_t index = 0; index + 1 < components.size(); ++index)
        way /= components[index];
    auto folder = app->folder(way, missing);
    if (!folder) {
        const auto code = folder.error().code;
        // ENOTDIR means that a component on the way is a file, so nothing can exist below it and
        // "not found" is the fitting answer. When folders were to be made, the same code is a real
        // obstacle and is passed on unchanged.
        if (folder.error().domain == core::kPosixErrorDomain && (code == ENOENT || code == ENOTDIR) &&
            missing == core::files::OpenFolder::Missing::Fail)
            return notFound(path);
        return folder.error();
    }
    return Place{std::move(folder).value(), components.back()};
}

// Opens the folder at the path itself, where placeOf opens its parent. For the root, a missing app
// folder comes back as the plain system error; infoOf turns it into "not found".
core::Result<core::files::OpenFolder> DropboxFileSystem::folderAt(const DropboxPath& path) const {
    if (path.isRoot())
        return core::files::OpenFolder::open(m_account->appFolder());
    auto place = placeOf(path);
    if (!place)
        return place.error();
    const auto status = entryStatus(place->folder, place->name);
    if (!status)
        return status.error();
    if (!*status)
        return notFound(path);
    if (!S_ISDIR((*status)->st_mode))
        return clientError(kErrorInvalidPath, "not a folder: " + path.text());
    return place->folder.child(place->name);
}

bool DropboxFileSystem::hashingStopped() const {
    return m_stopping.load() || core::RunLoop::main().isQuitting();
}

// Takes the first entry that fits the operation, where an entry without a path fits any path, and
// removes it: each injected error strikes once. It locks m_mutex, so callers must not hold that.
std::optional<core::Error> DropboxFileSystem::takeInjected(Operation operation, const DropboxPath& path) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_injected.begin(); it != m_injected.end(); ++it) {
        const auto& [op, where, error] = *it;
        if (op == operation && (!where || *where == path)) {
            // A copy, since the binding refers into the element erased on the next line.
            auto found = error;
            m_injected.erase(it);
            return found;
        }
    }
    return std::nullopt;
}

// Gives one shared handle per path while anyone holds it. The rest of the code depends on this:
// transfers are matched to files by pointer, and pending info lives in the handle. The map keeps
// weak references, so an unused handle dies and its slot is filled anew next time.
std::shared_ptr<DropboxFile> DropboxFileSystem::fileFor(const DropboxPath& path) {
    std::lock_guard lock(m_mutex);
    auto& slot = m_files[path];
    auto file = slot.lock();
    if (!file) {
        file.reset(new DropboxFile(weak_from_this(), path));
        slot = file;
    }
    std::lock_guard fileLock(file->m_mutex);
    // Also reopens a handle that was closed but is still held somewhere.
    file->m_open = true;
    return file;
}

core::Result<std::vector<FileInfo>> DropboxFileSystem::listFolder(const DropboxPath& path,
                                                                  ContentHashes hashes) {
    auto listed = listFolderSelecting(
        path, hashes, [](std::string_view) { return true; }, SIZE_MAX);
    if (!listed)
        return listed.error();
    return std::move(listed->entries);
}

core::Result<DropboxFileSystem::Selected>
DropboxFileSystem::listFolderSelecting(const DropboxPath& path, ContentHashes hashes,
                                       const std::function<bool(std::string_view)>& wanted, std::size_t most,
                                       std::size_t mostOthers) {
    if (auto error = takeInjected(Operation::List, path))
        return *error;
    // A failure here is not lost: folderAt then fails to open the folder and reports it.
    if (path.isRoot())
        (void)core::files::createDirectories(m_account->appFolder());
    auto folder = folderAt(path);
    if (!folder)
        return folder.error();
    // What no listing shows is neither wanted nor counted among the others.
    const auto listable = [](std::string_view name) {
        return !isHiddenLeftover(name) && isValidComponent(name);
    };
    auto names = folder->select([&](std::string_view name) { return listable(name) && wanted(name); }, most,
                                mostOthers);
    if (!names)
        return names.error();
    const auto infos = [&](std::vector<std::string>& taken) -> core::Result<std::vector<FileInfo>> {
        // Directory order is arbitrary; sorting by name makes the result repeatable.
        std::sort(taken.begin(), taken.end());
        std::vector<FileInfo> entries;
        for (const auto& name : taken) {
            // The predicate only tells wanted from not wanted, so a hidden name can end up among
            // the others for failing it. It is dropped here.
            if (!listable(name))
                continue;
            auto child = path.appending(name);
            if (!child)
                continue;
            auto info = infoIn(*folder, name, child.value(), hashes == ContentHashes::Listed);
            // A link is listed by its name alone, never followed: whoever opens it is refused by name.
            if (!info && info.error().is(core::kPosixErrorDomain, ELOOP))
                info = FileInfo{child.value(), false, 0, 0, {}};
            // A cancelled hash ends the whole listing. Other failures drop just the one entry,
            // such as a file removed between reading the names and looking at it.
            if (!info && info.error().is(core::kPosixErrorDomain, ECANCELED))
                return info.error();
            if (info)
                entries.push_back(std::move(info).value());
        }
        return entries;
    };
    Selected selected;
    auto entries = infos(names->wanted);
    if (!entries)
        return entries.error();
    selected.entries = std::move(entries).value();
    auto others = infos(names->others);
    if (!others)
        return others.error();
    selected.others = std::move(others).value();
    selected.otherCount = names->otherCount;
    return selected;
}

// Lists with nothing wanted and no hashes, so it passes through the same checks as a real listing.
// It therefore uses up an injected List error and creates a missing app folder when asked about
// the root.
core::Status DropboxFileSystem::checkFolder(const DropboxPath& path) {
    auto listed = listFolderSelecting(
        path, ContentHashes::Omitted, [](std::string_view) { return false; }, 0);
    if (!listed)
        return listed.error();
    return core::success();
}

core::Result<FileInfo> DropboxFileSystem::fileInfo(const DropboxPath& path, ContentHashes hashes) {
    if (auto error = takeInjected(Operation::Info, path))
        return *error;
    return infoOf(path, hashes == ContentHashes::Listed);
}

core::Result<FileInfo> DropboxFileSystem::infoOf(const DropboxPath& path, bool withContentHash) {
    if (path.isRoot()) {
        auto root = folderAt(path);
        if (!root)
            return root.error().is(core::kPosixErrorDomain, ENOENT) ? notFound(path) : root.error();
        struct stat st {};
        // The root has no parent to look it up in, so the status is read from the open descriptor.
        if (::fstat(root->descriptor(), &st) != 0)
            return core::Error::posix(errno, "look at " + root->path().string());
        return FileInfo{path, true, 0, modifiedTimeOf(st), {}};
    }
    auto place = placeOf(path);
    if (!place)
        return place.error();
    return infoIn(place->folder, place->name, path, withContentHash);
}

core::Result<FileInfo> DropboxFileSystem::infoIn(const core::files::OpenFolder& folder,
                                                 const std::string& name, const DropboxPath& path,
                                                 bool withContentHash) {
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_files.find(path); it != m_files.end())
            if (auto file = it->second.lock()) {
                std::lock_guard fileLock(file->m_mutex);
                // Pending info wins over the folder: after a write the new size and time are
                // reported at once, even while the old content still stands on disk. It carries no
                // content hash, even if one was asked for.
                if (file->m_pendingInfo)
                    return *file->m_pendingInfo;
            }
    }
    const auto status = entryStatus(folder, name);
    if (!status)
        return status.error();
    if (!*status)
        return notFound(path);
    const bool isFolder = S_ISDIR((*status)->st_mode);
    FileInfo info{path,
                  isFolder,
                  isFolder ? 0 : static_cast<std::int64_t>((*status)->st_size),
                  modifiedTimeOf(**status),
                  {}};
    // Something that is no regular file (a pipe, a device), or a file larger than any upload, is
    // described without a hash (judged by its size before a byte is read), and refused when it is
    // read. A quit stops the hashing of a large file.
    if (withContentHash && !isFolder) {
        // Both locks are released by now, so hashing a large file does not block other calls. A
        // failure other than a cancel leaves the hash empty and the rest of the info valid.
        auto hash = contentHashOfFile(folder, name, kContentHashLimit, [this] { return hashingStopped(); });
        if (hash)
            info.contentHash = std::move(hash).value();
        else if (hash.error().is(core::kPosixErrorDomain, ECANCELED))
            return hash.error();
    }
    return info;
}

core::Status DropboxFileSystem::createFolder(const DropboxPath& path) {
    if (auto error = takeInjected(Operation::CreateFolder, path))
        return *error;
    if (path.isRoot()) {
        if (core::files::exists(m_account->appFolder()))
            return clientError(kErrorExists, "exists: " + path.text());
        return core::files::createDirectories(m_account->appFolder());
    }
    auto place = placeOf(path, core::files::OpenFolder::Missing::Make);
    if (!place)
        return place.error();
    const auto status = entryStatus(place->folder, place->name);
    if (!status)
        return status.error();
    if (*status)
        return clientError(kErrorExists, "exists: " + path.text());
    return place->folder.makeFolder(place->name);
}

// Returns the handle of a path that has pending info, meaning a file created or written whose
// content has not landed, and null otherwise. openFile and createFile use it to see files the
// folder does not show yet.
std::shared_ptr<DropboxFile> DropboxFileSystem::createdFile(const DropboxPath& path) {
    std::lock_guard lock(m_mutex);
    const auto it = m_files.find(path);
    auto file = it == m_files.end() ? nullptr : it->second.lock();
    if (!file)
        return nullptr;
    std::lock_guard fileLock(file->m_mutex);
    return file->m_pendingInfo ? file : nullptr;
}

core::Result<std::shared_ptr<DropboxFile>> DropboxFileSystem::openFile(const DropboxPath& path) {
    if (auto error = takeInjected(Operation::Open, path))
        return *error;
    if (path.isRoot())
        return clientError(kErrorInvalidPath, "a folder: " + path.text());
    auto place = placeOf(path);
    // A missing parent does not settle it, because a created file may so far be known only through
    // its handle.
    if (!place && !isNotFound(place.error()))
        return place.error();
    std::optional<struct stat> status;
    if (place) {
        auto found = entryStatus(place->folder, place->name);
        if (!found)
            return found.error();
        status = *found;
    }
    if (!status) {
        // Created (or being uploaded) and not arrived yet: open all the same.
        if (createdFile(path))
            return fileFor(path);
        return notFound(path);
    }
    if (S_ISDIR(status->st_mode))
        return clientError(kErrorInvalidPath, "a folder: " + path.text());
    auto file = fileFor(path);
    std::lock_guard lock(m_mutex);
    // The path is marked as not on the device, so opening it queues a download. The check and the
    // push happen under one lock, so two callers opening the file together queue it once.
    if (m_notCached.contains(path)) {
        const bool queued = std::any_of(m_transfers.begin(), m_transfers.end(),
                                        [&](const auto& transfer) { return transfer->file == file; });
        if (!queued) {
            auto transfer = std::make_shared<Transfer>();
            transfer->kind = Transfer::Kind::Download;
            transfer->file = file;
            transfer->size = static_cast<std::int64_t>(status->st_size);
            {
                std::lock_guard fileLock(file->m_mutex);
                // Clears the progress and any error left by an earlier attempt.
                file->m_status = FileStatus{false, 0.0f, true, std::nullopt};
            }
            m_transfers.push_back(std::move(transfer));
            updateSignalLocked();
        }
    }
    return file;
}

core::Result<std::shared_ptr<DropboxFile>> DropboxFileSystem::createFile(const DropboxPath& path) {
    if (auto error = takeInjected(Operation::Create, path))
        return *error;
    if (path.isRoot())
        return clientError(kErrorInvalidPath, "the root is a folder");
    auto place = placeOf(path, core::files::OpenFolder::Missing::Make);
    if (!place)
        return place.error();
    const auto status = entryStatus(place->folder, place->name);
    if (!status)
        return status.error();
    // The name is taken if the folder has it or if a handle has it pending; either test alone
    // would allow a second create.
    if (*status || createdFile(path))
        return clientError(kErrorExists, "exists: " + path.text());
    // Nothing lands in the folder yet: an empty file under the name would be taken for the file
    // itself by whoever finds it after the process ended before the content arrived. The file is
    // known to this client (empty) until its first upload lands whole.
    auto file = fileFor(path);
    {
        std::lock_guard lock(file->m_mutex);
        // The created file exists only in its handle. If the last reference goes before anything
        // is written, the file is forgotten and the path is free again.
        file->m_pendingInfo = FileInfo{path, false, 0, core::WallClock::now(), {}};
    }
    return file;
}

core::Status DropboxFileSystem::deletePath(const DropboxPath& path) {
    if (auto error = takeInjected(Operation::Delete, path))
        return *error;
    if (path.isRoot())
        return clientError(kErrorInvalidPath, "the root cannot be deleted");
    // A link at the path is removed itself (never followed); one on the way there is refused.
    auto place = placeOf(path);
    if (!place)
        return place.error();
    const auto status = place->folder.status(place->name);
    if (!status)
        return status.error();
    if (!*status)
        return notFound(path);
    // A folder planted in the app folder without its owner's rights would stop every later backup.
    auto removed = core::files::removeAll(place->folder, place->name, core::files::kMostRemovalSteps,
                                          core::files::FolderRights::Regain);
    // Something else removed it between the look and the removal, which reads the same as never
    // having been there.
    if (!removed && removed.error().is(core::kPosixErrorDomain, ENOENT))
        return notFound(path);
    return removed;
}

core::Status DropboxFileSystem::movePath(const DropboxPath& from, const DropboxPath& to) {
    if (auto error = takeInjected(Operation::Move, from))
        return *error;
    if (from.isRoot() || to.isRoot())
        return clientError(kErrorInvalidPath, "the root cannot be moved");
    auto source = placeOf(from);
    if (!source)
        return source.error();
    // The source is checked before the target's parents are made, so moving something that does
    // not exist leaves no new folders behind.
    const auto sourceStatus = entryStatus(source->folder, source->name);
    if (!sourceStatus)
        return sourceStatus.error();
    if (!*sourceStatus)
        return notFound(from);
    auto target = placeOf(to, core::files::OpenFolder::Missing::Make);
    if (!target)
        return target.error();
    const auto targetStatus = entryStatus(target->folder, target->name);
    if (!targetStatus)
        return targetStatus.error();
    if (*targetStatus)
        return clientError(kErrorExists, "exists: " + to.text());
    auto moved = core::files::move(source->folder, source->name, target->folder, target->name);
    // The earlier look does not reserve the name. If something takes it before the move, the
    // caller gets the same answer as from the check.
    if (!moved && moved.error().is(core::kPosixErrorDomain, EEXIST))
        return clientError(kErrorExists, "exists: " + to.text());
    if (!moved)
        return core::Error::posix(static_cast<int>(moved.error().code),
                                  "move " + from.text() + " to " + to.text());
    return core::success();
}

// Decides where a read gets its bytes: the staged file of a waiting upload, the place in the
// folder, or both. On success at least one is set, so readers may use the place whenever pending
// is empty. It may block until a download of this file ends.
core::Result<DropboxFileSystem::Content>
DropboxFileSystem::contentOf(const std::shared_ptr<DropboxFile>& file) {
    if (!file)
        return clientError(kErrorInvalidPath, "no file");
    if (auto error = takeInjected(Operation::Read, file->path()))
        return *error;
    if (!file->isOpen())
        return clientError(kErrorClosed, "closed: " + file->path().text());
    {
        std::unique_lock lock(m_mutex);
        // Woken by m_changed at the end of each chunk. In manual mode the worker does not advance
        // the queue, so another thread has to run the chunks or this waits on.
        m_changed.wait(lock, [&] {
            return std::none_of(m_transfers.begin(), m_transfers.end(), [&](const auto& transfer) {
                return transfer->file == file && transfer->kind == Transfer::Kind::Download;
            });
        });
        // A download that failed leaves nothing on the device to read.
        if (m_notCached.contains(file->path()))
            return file->status().error.value_or(
                clientError(kErrorNotFound, "not downloaded: " + file->path().text()));
    }
    Content content;
    // While an upload waits, the newest content is the one taken over.
    {
        std::lock_guard lock(m_mutex);
        for (const auto& transfer : m_transfers)
            if (transfer->file == file && transfer->kind == Transfer::Kind::Upload && !transfer->superseded)
                content.pending = transfer->source;
    }
    // The place is the fallback of a pending upload, whose folder may not be made yet.
    auto place = placeOf(file->path());
    // Without a reachable place the staged file is enough; only when neither exists does the error
    // go to the caller.
    if (!place) {
        if (content.pending.empty())
            return place.error();
        return content;
    }
    const auto status = place->folder.status(place->name);
    if (!status || !*status) {
        if (content.pending.empty())
            return status ? notFound(file->path()) : status.error();
        return content;
    }
    content.place = std::move(place).value();
    return content;
}

core::Result<core::Bytes> DropboxFileSystem::readData(const std::shared_ptr<DropboxFile>& file,
                                                      const core::files::FileLimit& limit) {
    auto content = contentOf(file);
    if (!content)
        return content.error();
    // The upload may land and its staged file be removed after contentOf returned. The read of
    // pending then fails, and the place, looked up by name only now, gives the landed file.
    if (!content->pending.empty())
        if (auto bytes = core::files::readRegularFileNoFollow(content->pending, limit);
            bytes || !content->place)
            return bytes;
    return core::files::readRegularFileNoFollow(content->place->folder, content->place->name, limit);
}

core::Status DropboxFileSystem::readData(const std::shared_ptr<DropboxFile>& file,
                                         const core::files::FileLimit& limit,
                                         const std::function<core::Status(core::ByteView)>& take) {
    auto content = contentOf(file);
    if (!content)
        return content.error();
    if (!content->pending.empty()) {
        // As the whole read, the file in the folder stands in for a staged file that does not
        // read; but only while nothing of the staged one was handed on.
        bool handed = false;
        const auto counted = [&](core::ByteView piece) {
            // Set before take runs, so an error returned by take itself also counts as handed on
            // and is not answered by a second read from the start.
            handed = true;
            return take(piece);
        };
        auto staged = core::files::OpenFolder::open(content->pending.parent_path());
        auto read = staged ? core::files::readRegularFileNoFollow(
                                 *staged, content->pending.filename().string(), limit, counted)
                           : core::Status(staged.error());
        if (read || handed || !content->place)
            return read;
    }
    return core::files::readRegularFileNoFollow(content->place->folder, content->place->name, limit, take);
}

// Chooses the source as the reads do, but copies into the given folder under the given name. The
// limit applies to whichever source is used.
core::Status DropboxFileSystem::copyData(const std::shared_ptr<DropboxFile>& file,
                                         const core::files::FileLimit& limit,
                                         const core::files::OpenFolder& to, std::string_view toName) {
    auto content = contentOf(file);
    if (!content)
        return content.error();
    if (!content->pending.empty()) {
        auto staged = core::files::OpenFolder::open(content->pending.parent_path());
        auto copied = staged ? core::files::copyRegularFileNoFollow(
                                   *staged, content->pending.filename().string(), to, toName, limit)
                             : core::Status(staged.error());
        if (copied || !content->place)
            return copied;
    }
    return core::files::copyRegularFileNoFollow(content->place->folder, content->place->name, to, toName,
                                                limit);
}

// Takes the local file over and returns before the upload has landed; the outcome shows later in
// the file's status. On success the caller should count the local file as gone.
core::Status DropboxFileSystem::writeContentsOfFile(const std::shared_ptr<DropboxFile>& file,
                                                    const Path& localFile) {
    if (!file)
        return clientError(kErrorInvalidPath, "no file");
    if (auto error = takeInjected(Operation::Write, file->path()))
        return *error;
    if (!file->isOpen())
        return clientError(kErrorClosed, "closed: " + file->path().text());
    // A link on the way is refused now; missing folders are made when the content lands.
    if (auto place = placeOf(file->path()); !place && !isNotFound(place.error()))
        return place.error();
    struct stat local {};
    if (::stat(localFile.c_str(), &local) != 0 || S_ISDIR(local.st_mode))
        return core::Error::posix(ENOENT, "take over " + localFile.string());

    if (m_staging.empty())
        return core::Error::posix(ENOENT, "take over " + localFile.string() + ": no staging folder");
    Path staged;
    {
        // The lock covers only the counter, which makes the staged name unique within this
        // client's folder. The move or copy below may be slow and runs without it.
        std::lock_guard lock(m_mutex);
        staged = m_staging / ("upload-" + std::to_string(++m_stagingCounter));
    }
    // Taken over at once: the caller's folder may go as soon as this returns.
    if (!core::files::move(localFile, staged)) {
        // A move can fail where a copy works, for example between file systems. If the copy fails
        // too, the write is refused and nothing is queued.
        if (auto copied = core::files::copy(localFile, staged); !copied)
            return copied.error();
        std::error_code ignored;
        // The staged copy is already complete, so failing to remove the original does not fail the
        // write.
        std::filesystem::remove(localFile, ignored);
    }

    auto transfer = std::make_shared<Transfer>();
    transfer->kind = Transfer::Kind::Upload;
    transfer->file = file;
    transfer->source = staged;
    // Measured before the file was taken over. runChunk compares it with what it reads and fails
    // the upload if they differ.
    transfer->size = static_cast<std::int64_t>(local.st_size);
    transfer->modifiedTime = core::WallClock::now();

    std::lock_guard lock(m_mutex);
    {
        std::lock_guard fileLock(file->m_mutex);
        file->m_pendingInfo = FileInfo{file->path(), false, transfer->size, transfer->modifiedTime, {}};
        file->m_status = FileStatus{false, 0.0f, true, std::nullopt};
    }
    // A newer write replaces an older one that has not finished.
    for (auto it = m_transfers.begin(); it != m_transfers.end();) {
        if ((*it)->file == file && (*it)->kind == Transfer::Kind::Upload) {
            (*it)->superseded = true;
            // The front transfer of a running chunk is in use without the lock, so it is only
            // marked and left for runChunk to finish and clean up. Any other older upload of this
            // file is dropped here together with its staged file.
            if (!(m_running && it == m_transfers.begin())) {
                std::error_code ignored;
                std::filesystem::remove((*it)->source, ignored);
                it = m_transfers.erase(it);
                continue;
            }
        }
        ++it;
    }
    m_transfers.push_back(std::move(transfer));
    updateSignalLocked();
    return core::success();
}

// Clears old partial files from one folder, a limited number per call. A missing folder has
// nothing to clear and counts as success.
core::Status DropboxFileSystem::removeUploadLeftovers(const DropboxPath& path) {
    auto folder = folderAt(path);
    if (!folder)
        return isNotFound(folder.error()) ? core::success() : core::Status(folder.error());
    // A batch at a time, as the picture folder's other names: anyone may plant names of a
    // leftover's shape by the million, and each backup takes the next batch.
    std::size_t taken = 0;
    auto names = folder->select(
        [&taken](std::string_view name) { return isHiddenLeftover(name) && taken++ < kLeftoversAtOnce; },
        kLeftoversAtOnce);
    if (!names)
        return names.error();
    // The file's own times are the machine's, whatever clock the program shows.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    for (const auto& name : names->wanted) {
        const auto status = folder->status(name);
        // Entries that vanished or cannot be looked at are passed over, and folders are kept even
        // if their name fits.
        if (!status || !*status || S_ISDIR((*status)->st_mode))
            continue;
        const double age = static_cast<double>(now.tv_sec - (*status)->st_mtim.tv_sec);
        // A recent file may belong to a write still in progress. A time in the future gives a
        // negative age, so such a file stays as well.
        if (age < kLeftoverQuietSeconds)
            continue;
        // Removes the name itself, so a link goes without its target being touched. A file already
        // gone counts as done, and other failures are logged without stopping the loop.
        if (::unlinkat(folder->descriptor(), name.c_str(), 0) == 0 || errno == ENOENT)
            continue;
        const core::Error error = core::Error::posix(errno, "remove " + folder->pathOf(name).string());
        core::logLine("Dropbox: a leftover upload stays: " + error.describe());
    }
    return core::success();
}

// Reads and writes through the handle are refused from now on, for each holder, as the handle is
// shared by path. Transfers already queued go on, since runChunk does not look at this flag.
void DropboxFileSystem::close(const std::shared_ptr<DropboxFile>& file) {
    if (!file)
        return;
    std::lock_guard lock(file->m_mutex);
    file->m_open = false;
}

// Advances the front transfer by one chunk and returns false only if the queue was empty; a failed
// transfer still returns true. The work is done without m_mutex, and m_running keeps a second
// caller waiting so that one chunk runs at a time.
bool DropboxFileSystem::runChunk() {
    std::shared_ptr<Transfer> transfer;
    std::size_t chunkSize = 0;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_running; });
        if (m_transfers.empty())
            return false;
        // The transfer stays at the front until it finishes or fails, so one transfer is completed
        // before the next begins.
        transfer = m_transfers.front();
        chunkSize = m_chunkSize;
        m_running = true;
    }

    // An injected error ends the transfer like a real one: it leaves the queue and the error shows
    // in the file's status.
    std::optional<core::Error> error = takeInjected(Operation::Transfer, transfer->file->path());
    bool finished = false;
    if (!error && transfer->kind == Transfer::Kind::Upload) {
        // The staged file is read through the bounded reader once; the chunks then only count
        // the bytes up, and the file lands by the atomic writer, private and whole, or not at all.
        if (!transfer->content) {
            auto content = core::files::readRegularFileNoFollow(transfer->source, kUploadLimit);
            if (!content)
                error = content.error();
            else if (static_cast<std::int64_t>(content->size()) != transfer->size)
                error = core::Error::posix(EIO, "upload " + transfer->file->path().text() +
                                                    ": the staged file changed size");
            else
                transfer->content = std::move(content).value();
        }
        // The count is capped at the size: 10 bytes in chunks of 4 go 4, 8, 10, and the third call
        // lands the file. An empty file lands on its first chunk.
        if (!error)
            transfer->done =
                std::min<std::int64_t>(transfer->size, transfer->done + static_cast<std::int64_t>(chunkSize));
        if (!error && transfer->done >= transfer->size) {
            // A superseded upload is counted to its end but not written, as a newer one for the
            // same file waits behind it.
            if (!transfer->superseded) {
                auto place = placeOf(transfer->file->path(), core::files::OpenFolder::Missing::Make);
                if (!place)
                    error = place.error();
                // The time is set on the file written, before it takes the name: whatever stands
                // at the name later (a link, a hard link to a file elsewhere) keeps its own.
                else if (auto written = core::files::writeFileAtomically(
                             place->folder, place->name, *transfer->content, timeOf(transfer->modifiedTime));
                         !written)
                    error = written.error();
            }
            finished = !error;
        }
        if (error || finished) {
            // Frees the content now, since the handle of the transfer may live a little longer
            // than its place in the queue.
            transfer->content.reset();
            std::error_code ignored;
            std::filesystem::remove(transfer->source, ignored);
        }
    } else if (!error) {
        // No bytes move for a download, because the file already stands in the folder; only the
        // count advances.
        transfer->done =
            std::min<std::int64_t>(transfer->size, transfer->done + static_cast<std::int64_t>(chunkSize));
        finished = transfer->done >= transfer->size;
    }

    {
        std::lock_guard lock(m_mutex);
        m_running = false;
        if (error || finished) {
            m_transfers.erase(std::remove(m_transfers.begin(), m_transfers.end(), transfer),
                              m_transfers.end());
            // After a failed download the path stays marked, so contentOf reports the error and
            // the next openFile queues a new attempt.
            if (finished && transfer->kind == Transfer::Kind::Download)
                m_notCached.erase(transfer->file->path());
        }
        // After a newer write the status and pending info describe that write, and this transfer
        // must not overwrite them.
        if (!transfer->superseded) {
            std::lock_guard fileLock(transfer->file->m_mutex);
            auto& status = transfer->file->m_status;
            if (finished) {
                status = FileStatus{true, 1.0f, false, std::nullopt};
                // From here on infoIn reads the folder again. An upload has already landed by this
                // point, so there is no gap in which neither source knows the file.
                transfer->file->m_pendingInfo.reset();
            } else if (error) {
                status.transferring = false;
                status.error = error;
                // The unsent content no longer speaks for the file: a file that was created but
                // never landed is now not found, and an existing one shows its old state.
                transfer->file->m_pendingInfo.reset();
            } else {
                status.progress = partialProgress(transfer->done, transfer->size);
            }
        }
        updateSignalLocked();
        // Raised under the same lock that takes the transfer off the queue, so nobody holding
        // m_mutex can see the queue empty while a report is still due and uncounted.
        if (!transfer->superseded)
            ++m_reporting;
    }
    // Wakes readers waiting in contentOf and a runChunk waiting for its turn.
    m_changed.notify_all();
    if (!transfer->superseded) {
        // Called with no lock held, so whatever it runs may call back into this class without
        // deadlocking.
        transfer->file->notify();
        {
            std::lock_guard lock(m_mutex);
            --m_reporting;
        }
        // A second wake-up, because the count of running reports changed after the first one.
        m_changed.notify_all();
    }
    return true;
}

} // namespace services::dropbox
