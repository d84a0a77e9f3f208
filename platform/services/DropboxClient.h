#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Defaults.h"
#include "platform/core/Result.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The Dropbox client as this system has it: the app folder is a local folder, linking is our own
// confirmation that hands back a callback URL of our scheme, and transfers are copies made in
// chunks by a transfer thread, with per-file status and observers as a syncing client reports them.

namespace services::dropbox {

using Path = std::filesystem::path;

inline constexpr const char* kErrorDomain = "DBErrorDomain";
// The client's code for a path that does not exist.
inline constexpr long kErrorNotFound = 2002;
// Other codes of kErrorDomain.
inline constexpr long kErrorInvalidPath = 2001;
inline constexpr long kErrorExists = 2003;
inline constexpr long kErrorClosed = 2004;
inline constexpr long kErrorNotLinked = 2005;

// Yes for the client's error of a path that does not exist.
inline bool isNotFound(const core::Error& error) {
    return error.is(kErrorDomain, kErrorNotFound);
}

// Settings keys of the application's registration; read from the defaults, never written in code.
// The program ships their values in its resources; a setting overrides them.
inline constexpr const char* kAppKeySetting = "DropboxAppKey";
inline constexpr const char* kAppSecretSetting = "DropboxAppSecret";
// Where the linked account's app folder is kept between runs.
inline constexpr const char* kLinkedAppFolderSetting = "DropboxLinkedAppFolder";
// An absolute path: the app folder the next link uses instead of the one in the home.
inline constexpr const char* kAppFolderSetting = "DropboxAppFolder";
inline constexpr const char* kProductFolderName = "Dorvella";

// A path inside the app folder: "/" is its root, components are joined with "/". Components that
// could leave the folder ("", ".", "..", or holding "/" or NUL) are refused.
class DropboxPath final {
public:
    static DropboxPath root() { return DropboxPath{}; }
    // "/a/b" or "a/b"; nullopt when a component is refused.
    static std::optional<DropboxPath> parse(std::string_view text);

    core::Result<DropboxPath> appending(std::string_view component) const;
    // Joins every component in turn; the first refused one fails.
    core::Result<DropboxPath> appending(std::initializer_list<std::string_view> components) const;

    bool isRoot() const { return m_components.empty(); }
    // The last component; "" for the root.
    std::string name() const;
    DropboxPath parent() const;
    std::string text() const; // "/" for the root
    const std::vector<std::string>& components() const { return m_components; }

    bool operator==(const DropboxPath&) const = default;
    auto operator<=>(const DropboxPath&) const = default;

private:
    std::vector<std::string> m_components;
};

bool isValidComponent(std::string_view component);

struct FileInfo {
    DropboxPath path;
    bool isFolder{false};
    std::int64_t size{0};
    double modifiedTime{0}; // seconds since 1970
};

struct FileStatus {
    bool cached{true};    // the newest content is in the app folder
    float progress{1.0f}; // of the running (or last) transfer; exactly 1.0 once complete
    bool transferring{false};
    std::optional<core::Error> error; // of the last transfer

    bool isComplete() const { return !transferring && progress >= 1.0f && !error; }
};

class DropboxFileSystem;

// An open file. Its observers run on the transfer thread whenever its status changes.
class DropboxFile final : public std::enable_shared_from_this<DropboxFile> {
public:
    using Observer = std::function<void()>;

    const DropboxPath& path() const { return m_path; }
    FileInfo info() const;
    FileStatus status() const;
    bool isOpen() const;

    // Under a tag; adding under a tag in use adds one more observer there. Any thread.
    void addObserver(const std::string& tag, Observer observer);
    void removeObservers(const std::string& tag);
    // How many observers stand under the tag (tests wait for a follower to be in place).
    std::size_t observerCount(const std::string& tag) const;

private:
    friend class DropboxFileSystem;
    DropboxFile(std::weak_ptr<DropboxFileSystem> fileSystem, DropboxPath path)
        : m_fileSystem(std::move(fileSystem)), m_path(std::move(path)) {}
    void notify();

    std::weak_ptr<DropboxFileSystem> m_fileSystem;
    const DropboxPath m_path;
    mutable std::mutex m_mutex;
    FileStatus m_status;
    std::optional<FileInfo> m_pendingInfo; // the version being uploaded
    bool m_open{true};
    std::multimap<std::string, Observer> m_observers;
};

// The linked account: the app folder it syncs with.
class DropboxAccount final {
public:
    explicit DropboxAccount(Path appFolder) : m_appFolder(std::move(appFolder)) {}
    const Path& appFolder() const { return m_appFolder; }

private:
    const Path m_appFolder;
};

// The file system on one account. Calls block the calling thread (never call them on the main
// thread in the program); transfers run on the file system's own thread.
class DropboxFileSystem final : public std::enable_shared_from_this<DropboxFileSystem> {
public:
    enum class Operation { List, Info, CreateFolder, Open, Create, Delete, Move, Read, Write, Transfer };

    static std::shared_ptr<DropboxFileSystem> create(std::shared_ptr<DropboxAccount> account);
    ~DropboxFileSystem();
    DropboxFileSystem(const DropboxFileSystem&) = delete;
    DropboxFileSystem& operator=(const DropboxFileSystem&) = delete;

    // The process-wide file system on the linked account; null when none was set.
    static std::shared_ptr<DropboxFileSystem> shared();
    static void setShared(std::shared_ptr<DropboxFileSystem> fileSystem);

    const std::shared_ptr<DropboxAccount>& account() const { return m_account; }

    // For the end of the program: the transfer thread stops after its chunk, and what is still
    // queued (with what its reports queue in turn) runs to its end on the caller's thread. Nothing
    // of the client runs past the call while the process tears down.
    void finishOnCaller();

    // Entries in name order. Listing the root is the client's "first sync", immediate here.
    core::Result<std::vector<FileInfo>> listFolder(const DropboxPath& path);
    // A missing path fails with kErrorNotFound.
    core::Result<FileInfo> fileInfo(const DropboxPath& path);
    // Creates missing parents too; an existing folder fails with kErrorExists.
    core::Status createFolder(const DropboxPath& path);
    // Opens an existing file (kErrorNotFound when missing).
    core::Result<std::shared_ptr<DropboxFile>> openFile(const DropboxPath& path);
    // Creates an empty file (kErrorExists when one is there) and opens it.
    core::Result<std::shared_ptr<DropboxFile>> createFile(const DropboxPath& path);
    core::Status deletePath(const DropboxPath& path);
    // Moves a file or folder in one step, as the service does (never half moved); a missing source
    // fails with kErrorNotFound, an existing target with kErrorExists.
    core::Status movePath(const DropboxPath& from, const DropboxPath& to);
    // The whole content, waiting while the file is still being downloaded.
    core::Result<core::Bytes> readData(const std::shared_ptr<DropboxFile>& file);
    // Takes the local file over at once (moved into the client's staging; copied when it cannot
    // be moved), so the caller may remove its folder; the upload then runs on the transfer thread.
    core::Status writeContentsOfFile(const std::shared_ptr<DropboxFile>& file, const Path& localFile);
    void close(const std::shared_ptr<DropboxFile>& file);

    // -- test hooks
    // Transfers wait for stepTransfers() instead of running on their own.
    void setManualTransfers(bool manual);
    // Moves up to `chunks` chunks of the queued transfers (in order); answers how many moved.
    std::size_t stepTransfers(std::size_t chunks = 1);
    // Runs every queued transfer to its end.
    void finishTransfers();
    // Waits until no transfer is queued (automatic mode).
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
    DropboxFileSystem(std::shared_ptr<DropboxAccount> account, Path staging);
    static void loop(std::weak_ptr<DropboxFileSystem> weak, std::shared_ptr<Signal> signal);
    // Tells the thread whether automatic work is waiting; under m_mutex.
    void updateSignalLocked();
    core::Result<Path> localPath(const DropboxPath& path) const;
    // An injected failure for the operation first, else the local place of the path.
    core::Result<Path> localPathFor(Operation operation, const DropboxPath& path);
    // File information without the test hooks' failures.
    core::Result<FileInfo> infoOf(const DropboxPath& path);
    std::optional<core::Error> takeInjected(Operation operation, const DropboxPath& path);
    std::shared_ptr<DropboxFile> fileFor(const DropboxPath& path);
    void enqueue(std::shared_ptr<Transfer> transfer);
    // One chunk of the first transfer; false when none is queued.
    bool runChunk();

    const std::shared_ptr<DropboxAccount> m_account;
    const Path m_staging;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Transfer>> m_transfers;
    std::map<DropboxPath, std::weak_ptr<DropboxFile>> m_files;
    std::set<DropboxPath> m_notCached;
    std::vector<std::tuple<Operation, std::optional<DropboxPath>, core::Error>> m_injected;
    std::size_t m_chunkSize{64 * 1024};
    bool m_manual{false};
    bool m_running{false}; // a chunk is being copied outside the lock
    bool m_stopping{false};
    std::uint64_t m_stagingCounter{0};
    std::shared_ptr<Signal> m_signal;
    std::thread m_thread;
};

// Made at start-up from the application's key and secret; keeps the linked account between runs.
class DropboxAccountManager final : public std::enable_shared_from_this<DropboxAccountManager> {
public:
    using AccountObserver = std::function<void(std::shared_ptr<DropboxAccount>)>;
    // Shows our link screen; confirming (or cancelling) hands the callback URL to the program's
    // incoming-URL path.
    using LinkPresenter = std::function<void(const Path& appFolder, const std::string& confirmURL,
                                             const std::string& cancelURL)>;

    // The application's registration as the program ships it.
    struct Registration {
        std::string appKey;
        std::string appSecret;
    };
    // Key and secret from the settings, each one missing or empty there taken from `shipped`; an
    // error when either is still empty.
    static core::Result<std::shared_ptr<DropboxAccountManager>>
    createFromSettings(std::shared_ptr<core::Defaults> defaults, const Registration& shipped = {});
    DropboxAccountManager(std::string appKey, std::string appSecret,
                          std::shared_ptr<core::Defaults> defaults);

    static std::shared_ptr<DropboxAccountManager> shared();
    static void setShared(std::shared_ptr<DropboxAccountManager> manager);

    const std::string& appKey() const { return m_appKey; }
    // "db-<app key>": the scheme of our callback URLs.
    std::string callbackScheme() const;

    // Where a link puts the app folder, so that it outlives any data directory: the test override,
    // else ~/Dropbox/Apps/Dorvella (the home of core::paths).
    static Path defaultAppFolder();
    static void setAppFolderOverrideForTesting(std::optional<Path> folder);
    // Where an earlier build kept the app folder: Dropbox/Apps/Dorvella in the data directory.
    static Path dataDirectoryAppFolder();
    // The folder the next link uses: kAppFolderSetting when it holds an absolute path; else the
    // test override; else the earlier build's folder when it holds a backup ("AccountBackup") and
    // the default one holds none, so that backups written there are still found; else
    // defaultAppFolder().
    Path appFolder() const;

    std::shared_ptr<DropboxAccount> linkedAccount() const;
    void unlink();

    // Observers under a key run on the main thread after each link and unlink.
    void addObserver(const std::string& key, AccountObserver observer);
    void removeObserver(const std::string& key);

    // Starts linking: a fresh one-time state is pending and the presenter is shown.
    void linkFromController();
    void setLinkPresenter(LinkPresenter presenter);
    // Completes a link from a callback URL of our scheme whose state is pending (each state once);
    // null for any other URL, a cancelled link, or a folder that cannot be made.
    std::shared_ptr<DropboxAccount> handleOpenURL(const std::string& url);
    // Why the last confirmed link made no account (its app folder could not be made); cleared by
    // the next link request.
    std::optional<core::Error> lastLinkError() const;

private:
    void notifyObservers(std::shared_ptr<DropboxAccount> account);

    const std::string m_appKey;
    const std::string m_appSecret;
    const std::shared_ptr<core::Defaults> m_defaults;
    mutable std::mutex m_mutex;
    std::shared_ptr<DropboxAccount> m_linked;
    std::set<std::string> m_pendingStates;
    std::optional<core::Error> m_lastLinkError;
    std::map<std::string, AccountObserver> m_observers;
    LinkPresenter m_presenter;
};

} // namespace services::dropbox
