#pragma once

#include "platform/core/Defaults.h"
#include "platform/core/RemovalBudget.h"
#include "platform/core/Result.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace services {

class MetadataQuery;

// What the container knows of one file in it. Fields the container has not given yet are empty;
// readers treat a missing value as 0, no or none.
struct CloudItem {
    std::filesystem::path url;
    std::optional<std::string> name;
    std::optional<std::int64_t> size;
    std::optional<bool> isUbiquitous;
    std::optional<bool> isDownloaded;
    std::optional<bool> isUploaded;
    std::optional<bool> isDownloading;
    std::optional<double> percentDownloaded;
    std::optional<double> percentUploaded;
    // Seconds since 1970.
    std::optional<double> contentChangeDate;

    std::string path() const { return url.string(); }
};

// The transfer state of one file, as the stepping hooks set it.
struct CloudTransferState {
    bool uploaded{true};
    bool downloaded{true};
    bool downloading{false};
    double percentUploaded{100.0};
    double percentDownloaded{100.0};
};

// The stand-in of the platform's document container: a folder on this machine whose files carry
// upload and download states. Items moved in start not uploaded; a transfer thread (or a test, by
// hand) moves them to uploaded, and downloads requested for files that are not on the device.
// Every change of state is announced to the running metadata queries on the main loop.
//
// A file that is only in the cloud is kept as the phone keeps it, in its placeholder form
// ".<name>.icloud" beside the place of the file, so the state outlives the program. Having no
// server, the stand-in keeps the cloud's copy of the bytes in the placeholder: a finished download
// renames it back to the file's own name. The queries report a placeholder as its file (unless
// something stands at the file's name already: the file, a folder, a link), not
// downloaded.
// Every move, rename and removal inside the folder reaches its entries from a descriptor of the
// folder down, never through a link (core::files::OpenFolder): anyone on the machine may write
// into the folder.
// Safe from any thread.
class CloudContainer final {
public:
    using Path = std::filesystem::path;

    static constexpr const char* kDefaultFolderName = "iCloud";

    // The program's container, over defaultFolder() unless pointed elsewhere; its transfers run
    // from the first use at kDefaultBytesPerSecond.
    static CloudContainer& shared();
    static constexpr double kDefaultBytesPerSecond = 4.0 * 1024 * 1024;

    CloudContainer();
    ~CloudContainer();
    CloudContainer(const CloudContainer&) = delete;
    CloudContainer& operator=(const CloudContainer&) = delete;

    // -- settings
    // Off: the program sees no container at all.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // nullopt: defaultFolder().
    void setFolder(std::optional<Path> folder);
    Path folder() const;
    // A folder that outlives the data directory, so that a new installation finds the backups:
    // ~/"iCloud" (the home of core::paths). An earlier build kept it at <data directory>/"iCloud":
    // while that folder exists it stays the container, and what was written there is still found.
    static Path defaultFolder();
    // Turning iCloud on: an enabled container's folder is made when missing, so a fresh
    // installation has a container at once. A switched-off container makes nothing and stays
    // without identity.
    core::Status makeFolderIfEnabled();

    // The settings kept in the user defaults: kEnabledKey (on when missing), kFolderKey (an
    // absolute path; the default folder when missing, empty or relative) and kOfflineKey (YES: a
    // stalled container, as a device without a network; off when missing).
    static constexpr const char* kEnabledKey = "CloudContainerEnabled";
    static constexpr const char* kFolderKey = "CloudContainerFolder";
    static constexpr const char* kOfflineKey = "CloudContainerOffline";
    void applySettings(const core::Defaults& defaults);

    // -- identity and place
    // Present when the setting is on and the folder exists; it names the folder, so it changes
    // when the container is pointed elsewhere.
    std::optional<std::string> ubiquityIdentityToken() const;
    // The folder, or nullopt when there is no identity.
    std::optional<Path> containerURL() const;
    bool contains(const Path& url) const;

    // -- moves
    // Into the container (`destination` inside it, nothing there yet): every file arrives
    // downloaded and not uploaded, with its content-change date now. Out of it (`item` inside,
    // `destination` outside): the item leaves the container's bookkeeping.
    core::Status setUbiquitous(bool ubiquitous, const Path& item, const Path& destination);
    // Puts `replacement` (inside the container) at `target` (inside) by renames only; states
    // travel with the files. The old target is set aside under a hidden name beside `target` in
    // one rename, whatever it holds, for removeSetAside.
    core::Status replaceItem(const Path& target, const Path& replacement);
    // Removes what replaceItem set aside of `target` (inside), at most `mostSteps` steps (an entry
    // removed, a folder entered): EAGAIN when some is left for a later call. Nothing in it is
    // opened or followed; `target` itself is left alone.
    core::Status removeSetAside(const Path& target, std::uint64_t mostSteps);
    // The same, its steps taken from `budget`, for a caller that shares one bound among removals.
    core::Status removeSetAside(const Path& target, core::files::RemovalBudget& budget);
    // Finishes a replaceItem of `target` (inside) cut off half way where the file system cannot
    // swap two entries (core::files::finishInterruptedReplace): the old item comes back when the
    // replacement never took its place, and is set aside for removeSetAside (one rename, whatever
    // it holds) when it did. Readers of a replaced item call it before they look; no
    // container, or nothing on the way to `target`, is nothing to finish.
    core::Status finishInterruptedReplacement(const Path& target);
    // Asks for a file that is not on the device (a placeholder, or a state set by hand); it is then
    // downloading. An error when neither the file nor its placeholder is there.
    core::Status startDownloadingUbiquitousItem(const Path& url);
    // The file (inside, on the device) leaves the device and stays in the cloud: it becomes its
    // placeholder, not downloaded, until a download brings it back.
    core::Status evictUbiquitousItem(const Path& url);
    // Puts the item (inside) out of the way in one rename, whatever it holds, under a hidden name
    // of `under` (inside, in the same folder) that removeSetAside(`under`) takes; its states go.
    // Nothing there is nothing to do. Never through a link.
    core::Status setAside(const Path& item, const Path& under);
    // Removes the item (inside) with all it holds, and its states. Nothing in it is opened, and no
    // link in it or on the way to it is followed (core::files::removeAll).
    core::Status removeItem(const Path& url);

    // -- the placeholder form
    static constexpr const char* kPlaceholderExtension = ".icloud";
    // Where the placeholder of the file at `url` lives.
    static Path placeholderURL(const Path& url);
    // The file a placeholder stands for; nullopt when `file` is not named as a placeholder.
    static std::optional<Path> itemURLOfPlaceholder(const Path& file);
    // Runs the accessor while no move or replacement of the container changes files.
    core::Status coordinateReading(const Path& url, const std::function<core::Status(const Path&)>& accessor);

    // -- what the queries read
    // Every file whose path begins with the text `pathPrefix`, in path order.
    std::vector<CloudItem> items(const std::string& pathPrefix) const;

    // -- transfers
    // A thread that moves pending transfers on by `bytesPerSecond`, `ticksPerSecond` times a
    // second, announcing each change.
    void startTransfers(double bytesPerSecond, double ticksPerSecond = 5.0);
    void stopTransfers();
    bool transfersRunning() const;
    // Moves every pending transfer on by `bytes` now (the thread's step, or a test's).
    void advanceTransfers(std::int64_t bytes);
    // A stalled container moves nothing on, by thread or by hand.
    void setStalled(bool stalled);
    bool isStalled() const;

    // -- stepping (tests)
    void setTransferState(const Path& url, const CloudTransferState& state);
    std::optional<CloudTransferState> transferState(const Path& url) const;
    // Announces an update to the running queries now, whether anything changed or not.
    void postUpdate();
    // How often a download was asked for, per file (tests).
    int downloadRequests(const Path& url) const;
    // Back to an enabled container over the default folder, with no states, queries or transfers.
    void resetForTesting();

private:
    friend class MetadataQuery;
    struct Entry {
        CloudTransferState transfer;
        double contentChangeDate{0};
        int downloadRequests{0};
    };

    std::string keyOf(const Path& url) const;
    void rekeyLocked(const std::string& fromKey, const std::string& toKey);
    void announce();
    void registerQuery(const std::shared_ptr<MetadataQuery>& query);
    void unregisterQuery(const MetadataQuery* query);
    void transferLoop(double bytesPerSecond, double ticksPerSecond);

    mutable std::mutex m_mutex;
    bool m_enabled{true};
    std::optional<Path> m_folder;
    std::map<std::string, Entry> m_entries; // by path relative to the folder
    bool m_stalled{false};
    std::vector<std::weak_ptr<MetadataQuery>> m_queries;
    // One announcement waits on the main loop at most: a burst of changes is read once.
    bool m_announcementPending{false};
    // Expires with the container, so an announcement still waiting on the main loop is dropped.
    const std::shared_ptr<char> m_lifetime{std::make_shared<char>()};

    std::mutex m_coordination;

    mutable std::mutex m_threadMutex;
    std::condition_variable m_threadWake;
    bool m_threadStop{false};
    std::thread m_thread;
};

// A live search of the container, as the platform's metadata query: a scope, a path prefix, start
// and stop, and results refreshed whenever the container announces a change. Starting posts to
// the main loop, which gathers the first results and posts kDidFinishGathering; later changes
// post kDidUpdate. Both are posted on the main thread with the query as sender. While updates are
// disabled the results stay as they are; the change is taken in when they are enabled again.
class MetadataQuery final : public std::enable_shared_from_this<MetadataQuery> {
public:
    using Path = std::filesystem::path;

    static constexpr const char* kDidFinishGatheringNotification =
        "NSMetadataQueryDidFinishGatheringNotification";
    static constexpr const char* kDidUpdateNotification = "NSMetadataQueryDidUpdateNotification";
    static constexpr const char* kUbiquitousDataScope = "NSMetadataQueryUbiquitousDataScope";

    static std::shared_ptr<MetadataQuery> create(CloudContainer& container = CloudContainer::shared());
    explicit MetadataQuery(CloudContainer& container);
    ~MetadataQuery();
    MetadataQuery(const MetadataQuery&) = delete;
    MetadataQuery& operator=(const MetadataQuery&) = delete;

    void setSearchScopes(std::vector<std::string> scopes);
    std::vector<std::string> searchScopes() const;
    // The predicate "path begins with": nullopt matches nothing.
    void setPathPrefix(std::optional<std::string> prefix);
    std::optional<std::string> pathPrefix() const;

    // Any thread; the query runs from the next turn of the main loop.
    void start();
    void stop();
    bool isStarted() const;
    // Whether the first results were taken in since the start: before, results() holds none.
    bool hasGathered() const;
    void disableUpdates();
    void enableUpdates();

    std::vector<CloudItem> results() const;

private:
    friend class CloudContainer;
    // Main thread: takes the container's current items (unless updates are disabled) and posts.
    void refresh(const char* notification);

    CloudContainer& m_container;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_scopes;
    std::optional<std::string> m_prefix;
    bool m_started{false};
    bool m_gathered{false};
    int m_disabled{0};
    bool m_pending{false};
    std::vector<CloudItem> m_results;
};

} // namespace services
