/*
 * Lets a local folder act as a cloud container: items are moved in, moved out and replaced on
 * disk, while uploads and downloads are progress figures that a background thread advances tick by
 * tick. A file that is only in the cloud lies in the folder under a hidden placeholder name, and
 * finishing its download renames it. m_entries holds transfer states by path relative to the
 * folder, under m_mutex; moves and removals take m_coordination first and m_mutex after it.
 * announce(), called with m_mutex released, then has the registered MetadataQuery objects look
 * again on the main loop.
 */
#include "platform/services/CloudContainer.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/RemovalBudget.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <sys/stat.h>

namespace services {

namespace fs = std::filesystem;

namespace {

// Compares whole path components: with top "Backup", "Backup/list" is under it because the
// character after the sixth is '/', while "Backup2" is not.
bool isUnder(const std::string& key, const std::string& top) {
    return key == top ||
           (key.size() > top.size() && key.compare(0, top.size(), top) == 0 && key[top.size()] == '/');
}

double modificationTime(const struct stat& info) {
    return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

// A regular file of the container as a look found it: its path, size and change date then.
struct FoundFile {
    fs::path path;
    std::int64_t size{0};
    // Seconds since the Unix epoch, with the nanoseconds as the fraction.
    double modified{0};
};

// How much of the container one look takes in. A backup is a store, a list and a folder of
// pictures: a few thousand files, two folders deep. The looks run on the main loop, and anyone may
// write into the container: a folder of millions of entries or folders nested without end, beside
// the backup or in it, must not hold the program up. A look stops there, with what it found.
constexpr std::size_t kMostEntriesLooked = 20000;
// The top folder has depth 0 and a folder is queued only while its depth stays below this, so
// folders of depth 0 to 7 are read and anything inside a folder of depth 8 is left out.
constexpr std::size_t kDeepestLook = 8;

// The regular files at or below `top` (folders nearer the top first, then in path order), as the
// bounds above let a look take them; a link is no file of the container's and is never followed,
// and each folder is opened from the top one name at a time (core::files::OpenFolder).
std::vector<FoundFile> filesBelow(const fs::path& top) {
    std::vector<FoundFile> found;
    struct stat info {};
    // lstat reports a link as a link, so a `top` that is one passes neither the file test nor the
    // folder test below and yields an empty list, as a missing `top` does.
    if (::lstat(top.c_str(), &info) != 0)
        return found;
    if (S_ISREG(info.st_mode)) {
        found.push_back({top, static_cast<std::int64_t>(info.st_size), modificationTime(info)});
        return found;
    }
    auto root = core::files::OpenFolder::open(top);
    if (!S_ISDIR(info.st_mode) || !root)
        return found;
    // Breadth first, with paths relative to `top`; the empty path is `top` itself. When the entry
    // bound cuts the look short, it is the deeper folders that go unread.
    std::deque<std::pair<fs::path, std::size_t>> folders{{fs::path(), 0}};
    std::size_t looked = 0;
    while (!folders.empty() && looked < kMostEntriesLooked) {
        // Taken out of the queue by value, because pop_front() destroys the element that a
        // reference would point into.
        const auto [relative, depth] = std::move(folders.front());
        folders.pop_front();
        const auto folder = root->folder(relative);
        if (!folder)
            continue;
        // A folder may use only what is left of the bound: after 19,990 entries the next one is
        // asked for at most 10 names.
        const auto names = folder->names(kMostEntriesLooked - looked);
        if (!names)
            continue;
        looked += names->size();
        for (const auto& name : *names) {
            const auto status = folder->status(name);
            // Both a failed look and an entry that is no longer there are skipped, so one bad name
            // does not end the whole look.
            if (!status || !*status)
                continue;
            const auto& entry = **status;
            if (S_ISREG(entry.st_mode))
                found.push_back({top / relative / name, static_cast<std::int64_t>(entry.st_size),
                                 modificationTime(entry)});
            else if (S_ISDIR(entry.st_mode) && depth + 1 < kDeepestLook)
                folders.emplace_back(relative / name, depth + 1);
        }
    }
    // items() searches this list with binary_search by path, so the order is part of what this
    // function promises.
    std::ranges::sort(found, {}, &FoundFile::path);
    return found;
}

std::int64_t sizeOf(const fs::path& path) {
    std::error_code ec;
    // The error_code form does not throw when the file vanishes between the caller's check and
    // this call; the size then reads 0.
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// What the container removes (an old backup, a cut-off hand-over) may hold a folder planted without
// its owner's rights; left, it would stop every later backup, so the removal takes them back.
constexpr auto kRemovedFolderRights = core::files::FolderRights::Regain;

// An entry as the container's moves, removals and renames reach it: the folder it lies in, held
// open, and its name there.
struct ContainerEntry {
    core::files::OpenFolder folder;
    std::string name;
};

// The entry `key` (a path relative to the container's folder `top`): its folder is reached from a
// descriptor of the container's folder one component at a time without following a link, so a
// folder of the container swapped for a link never carries a move or a removal outside. Folders
// missing on the way are made (0700) with Missing::Make.
core::Result<ContainerEntry> entryInside(const fs::path& top, const std::string& key,
                                         core::files::OpenFolder::Missing missing) {
    auto container = core::files::OpenFolder::open(top);
    if (!container)
        return container.error();
    // For the key "Backup/pictures/1.jpg" the folder opened is "Backup/pictures" and the name is
    // "1.jpg". A key without a slash has an empty parent, which stands for the container's folder
    // itself.
    const fs::path relative(key);
    auto folder = container->folder(relative.parent_path(), missing);
    if (!folder)
        return folder.error();
    return ContainerEntry{std::move(folder).value(), relative.filename().string()};
}

// An item outside the container, at a path the program chose (its own data directory).
core::Result<ContainerEntry> entryOutside(const fs::path& item) {
    auto folder = core::files::OpenFolder::open(item.parent_path());
    if (!folder)
        return folder.error();
    return ContainerEntry{std::move(folder).value(), item.filename().string()};
}

// For work on what may stand at an entry: no folder on the way to it is nothing to do.
core::Status nothingOnTheWayIsNothingToDo(const core::Error& error) {
    // Only ENOENT from the POSIX domain counts as nothing to do; any other failure, such as
    // missing rights, goes back to the caller.
    return error.domain == core::kPosixErrorDomain && error.code == ENOENT ? core::success() : core::Status(error);
}

// The states of the item `key` and of all below it go.
template <typename Entries>
void forgetUnder(Entries& entries, const std::string& key) {
    // The walk covers the whole map and does not stop at the first key that fails: in sorted order
    // "a-b" comes between "a" and "a/b", so the matching keys need not be neighbours.
    for (auto it = entries.begin(); it != entries.end();)
        it = isUnder(it->first, key) ? entries.erase(it) : std::next(it);
}

// A download that arrived: the placeholder of the file `key` takes the file's own name.
core::Status arrive(const fs::path& top, const std::string& key) {
    auto entry = entryInside(top, key, core::files::OpenFolder::Missing::Fail);
    if (!entry)
        return entry.error();
    // Both names are in the same folder, so the one open descriptor serves as source and as
    // destination. placeholderURL() of a bare name gives a bare name back.
    return core::files::move(entry->folder, services::CloudContainer::placeholderURL(entry->name).string(),
                             entry->folder, entry->name);
}

} // namespace

// The first call also starts the transfer thread. call_once does not run again, so after
// resetForTesting() has stopped the thread, startTransfers() must be called to get it back.
CloudContainer& CloudContainer::shared() {
    static CloudContainer container;
    static std::once_flag started;
    std::call_once(started, [] { container.startTransfers(kDefaultBytesPerSecond); });
    return container;
}

CloudContainer::CloudContainer() = default;

CloudContainer::~CloudContainer() {
    // transferLoop() uses this object's members, so the thread has to be joined before they are
    // destroyed.
    stopTransfers();
}

void CloudContainer::setEnabled(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
}

bool CloudContainer::isEnabled() const {
    std::lock_guard lock(m_mutex);
    return m_enabled;
}

void CloudContainer::setFolder(std::optional<Path> folder) {
    std::lock_guard lock(m_mutex);
    m_folder = std::move(folder);
    // The keys are relative to the folder, so states kept across a change would attach themselves
    // to files of the same name in the new one.
    m_entries.clear();
}

void CloudContainer::applySettings(const core::Defaults& defaults) {
    // A setting that is absent means enabled; only a stored false turns the container off.
    setEnabled(!defaults.objectExistsForKey(kEnabledKey) || defaults.boolForKey(kEnabledKey));
    const auto chosen = defaults.stringForKey(kFolderKey);
    // An empty or relative path is not used, and the default folder applies instead. Either branch
    // goes through setFolder(), so applying the settings also forgets the transfer states.
    if (chosen && !chosen->empty() && Path(*chosen).is_absolute())
        setFolder(Path(*chosen));
    else
        setFolder(std::nullopt);
    setStalled(defaults.objectExistsForKey(kOfflineKey) && defaults.boolForKey(kOfflineKey));
}

// The lock covers only the read of m_folder, so defaultFolder(), which looks at the disk, runs
// without it. Code that already holds m_mutex reads m_folder itself instead of calling this.
CloudContainer::Path CloudContainer::folder() const {
    {
        std::lock_guard lock(m_mutex);
        if (m_folder)
            return *m_folder;
    }
    return defaultFolder();
}

CloudContainer::Path CloudContainer::defaultFolder() {
    // A folder already present in the data directory is used further; only when there is none does
    // the default lie in the home directory. The choice is made anew on every call.
    const Path earlier = core::paths::resolvedDataDirectory() / kDefaultFolderName;
    if (core::files::isDirectory(earlier))
        return earlier;
    return core::paths::homeDirectory() / kDefaultFolderName;
}

core::Status CloudContainer::makeFolderIfEnabled() {
    if (!isEnabled())
        return core::success();
    const Path place = folder();
    if (core::files::isDirectory(place))
        return core::success();
    return core::files::createDirectories(place);
}

// The token is there only while the container is enabled and its folder exists, and it is built
// from the normalised path, so choosing another folder changes the token. containerURL() relies on
// the same test.
std::optional<std::string> CloudContainer::ubiquityIdentityToken() const {
    if (!isEnabled())
        return std::nullopt;
    const auto place = folder();
    if (!core::files::isDirectory(place))
        return std::nullopt;
    return "cloud-container:" + place.lexically_normal().string();
}

std::optional<CloudContainer::Path> CloudContainer::containerURL() const {
    if (!ubiquityIdentityToken())
        return std::nullopt;
    return folder();
}

// Works on the text of the paths without touching the disk. With the container at "/c",
// "/c/Backup/./list" gives "Backup/list", while "/c" itself gives "." and "/x" gives "../x", both
// of which become the empty key. Callers take the empty key as "not an item of the container";
// links on the way are dealt with later by entryInside().
std::string CloudContainer::keyOf(const Path& url) const {
    const auto top = folder().lexically_normal();
    const auto relative = url.lexically_normal().lexically_relative(top);
    const auto text = relative.generic_string();
    if (text.empty() || text == "." || text.rfind("..", 0) == 0)
        return {};
    return text;
}

bool CloudContainer::contains(const Path& url) const {
    return !keyOf(url).empty();
}

// The caller holds m_mutex. Renaming "New" to "Backup" turns "New/list" into "Backup" plus
// "/list".
void CloudContainer::rekeyLocked(const std::string& fromKey, const std::string& toKey) {
    // The renamed states wait in a map of their own until the walk is over, so the loop cannot
    // meet a key it has just written, as it could if toKey lay under fromKey.
    std::map<std::string, Entry> moved;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (isUnder(it->first, fromKey)) {
            moved.emplace(toKey + it->first.substr(fromKey.size()), it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, entry] : moved)
        m_entries[key] = entry;
}

// With `ubiquitous` true the item moves into the container, otherwise out of it. Exactly one end
// must lie inside: two inside ends or none give EINVAL, and an unavailable container gives ENODEV.
core::Status CloudContainer::setUbiquitous(bool ubiquitous, const Path& item, const Path& destination) {
    if (!containerURL())
        return core::Error::posix(ENODEV, "no cloud container for " + item.string());
    const auto inside = ubiquitous ? destination : item;
    const auto outside = ubiquitous ? item : destination;
    const auto key = keyOf(inside);
    if (key.empty() || contains(outside))
        return core::Error::posix(EINVAL, "move between " + item.string() + " and " + destination.string());
    {
        std::lock_guard coordination(m_coordination);
        // Folders are made only on the way in. On the way out the item must already be there, so a
        // missing folder is an error.
        auto within = entryInside(folder(), key,
                                  ubiquitous ? core::files::OpenFolder::Missing::Make
                                             : core::files::OpenFolder::Missing::Fail);
        if (!within)
            return within.error();
        auto beyond = entryOutside(outside);
        if (!beyond)
            return beyond.error();
        const auto& from = ubiquitous ? *beyond : *within;
        const auto& to = ubiquitous ? *within : *beyond;
        if (auto moved = core::files::move(from.folder, from.name, to.folder, to.name); !moved)
            return moved;
        std::lock_guard lock(m_mutex);
        // Needed in both directions: an item that left has no state any more, and one that came in
        // must not inherit the state of what had the same name before.
        forgetUnder(m_entries, key);
        if (ubiquitous) {
            const double now = core::WallClock::now();
            // Reads m_folder directly because folder() would lock m_mutex again.
            const auto top = m_folder ? *m_folder : defaultFolder();
            // States belong to files, not folders, so a folder moved in gets one entry for each
            // file the look finds. Each starts at 0 percent uploaded, and advanceTransfers() takes
            // it on from there.
            for (const auto& file : filesBelow(destination)) {
                Entry entry;
                entry.transfer.uploaded = false;
                entry.transfer.percentUploaded = 0;
                entry.contentChangeDate = now;
                m_entries[file.path.lexically_normal()
                              .lexically_relative(top.lexically_normal())
                              .generic_string()] = entry;
            }
        }
    }
    // announce() locks m_mutex itself, so it comes after the block that holds the locks.
    announce();
    return core::success();
}

core::Status CloudContainer::replaceItem(const Path& target, const Path& replacement) {
    const auto targetKey = keyOf(target);
    const auto replacementKey = keyOf(replacement);
    if (targetKey.empty() || replacementKey.empty())
        return core::Error::posix(EINVAL, "replace " + target.string() + " outside the cloud container");
    {
        std::lock_guard coordination(m_coordination);
        const auto top = folder();
        auto old = entryInside(top, targetKey, core::files::OpenFolder::Missing::Fail);
        if (!old)
            return old.error();
        auto incoming = entryInside(top, replacementKey, core::files::OpenFolder::Missing::Fail);
        if (!incoming)
            return incoming.error();
        // The old item is set aside, not deleted here; removeSetAside() clears it later in steps
        // the caller can bound.
        if (auto replaced = core::files::replaceItem(old->folder, old->name, incoming->folder, incoming->name,
                                                     kRemovedFolderRights, core::files::ReplacedItem::SetAside);
            !replaced)
            return replaced;
        std::lock_guard lock(m_mutex);
        // The target's old states go first. Otherwise a file such as "Backup/old.jpg" that the
        // replacement does not have would keep its entry. The replacement's own states then move
        // to the new name, so an upload at 40 percent goes on from 40.
        forgetUnder(m_entries, targetKey);
        rekeyLocked(replacementKey, targetKey);
    }
    announce();
    return core::success();
}

core::Status CloudContainer::removeSetAside(const Path& target, std::uint64_t mostSteps) {
    core::files::RemovalBudget budget(mostSteps);
    return removeSetAside(target, budget);
}

// Takes the budget by reference, so a caller can spread one allowance over several calls. No state
// is touched and nothing is announced, because replaceItem() and setAside() forget the states when
// they set an item aside.
core::Status CloudContainer::removeSetAside(const Path& target, core::files::RemovalBudget& budget) {
    const auto key = keyOf(target);
    if (key.empty())
        return core::Error::posix(EINVAL, "remove what was set aside of " + target.string() +
                                              " outside the cloud container");
    std::lock_guard coordination(m_coordination);
    // The folder `target` lies in; `target` itself need not be there.
    auto entry = entryInside(folder(), key, core::files::OpenFolder::Missing::Fail);
    if (!entry)
        return nothingOnTheWayIsNothingToDo(entry.error());
    return core::files::removeSetAside(entry->folder, entry->name, budget, kRemovedFolderRights);
}

core::Status CloudContainer::finishInterruptedReplacement(const Path& target) {
    const auto key = keyOf(target);
    if (key.empty())
        return core::Error::posix(EINVAL,
                                  "finish replacing " + target.string() + " outside the cloud container");
    {
        std::lock_guard coordination(m_coordination);
        auto entry = entryInside(folder(), key, core::files::OpenFolder::Missing::Fail);
        if (!entry)
            return nothingOnTheWayIsNothingToDo(entry.error());
        auto finished =
            core::files::finishInterruptedReplace(entry->folder, entry->name, kRemovedFolderRights,
                                                  core::files::ReplacedItem::SetAside);
        if (!finished)
            return finished.error();
        // Nothing was left half done, so the states still fit the files and the queries need not
        // look again.
        if (!*finished)
            return core::success();
        std::lock_guard lock(m_mutex);
        forgetUnder(m_entries, key);
    }
    announce();
    return core::success();
}

core::Status CloudContainer::startDownloadingUbiquitousItem(const Path& url) {
    const auto key = keyOf(url);
    // The request is accepted if the file or its placeholder is there; with neither, the answer is
    // ENOENT.
    const bool onDevice = core::files::isFile(url);
    if (key.empty() || (!onDevice && !core::files::isFile(placeholderURL(url))))
        return core::Error::posix(ENOENT, "download " + url.string());
    {
        std::lock_guard lock(m_mutex);
        // Asked before operator[] below, which creates the entry and would make every key look
        // known.
        const bool known = m_entries.contains(key);
        auto& entry = m_entries[key];
        ++entry.downloadRequests;
        // Progress starts at 0 for a file without an entry, or when the entry says downloaded but
        // only the placeholder is on disk. A second request for a download at 40 percent counts as
        // a request but leaves the 40 alone.
        if (!onDevice && (!known || entry.transfer.downloaded)) {
            entry.transfer.downloaded = false;
            entry.transfer.percentDownloaded = 0;
        }
        if (!entry.transfer.downloaded)
            entry.transfer.downloading = true;
    }
    announce();
    return core::success();
}

core::Status CloudContainer::evictUbiquitousItem(const Path& url) {
    const auto key = keyOf(url);
    if (key.empty() || !core::files::isFile(url))
        return core::Error::posix(ENOENT, "evict " + url.string());
    {
        std::lock_guard coordination(m_coordination);
        auto entry = entryInside(folder(), key, core::files::OpenFolder::Missing::Fail);
        if (!entry)
            return entry.error();
        // The bytes stay on disk under the placeholder's name, which is why arrive() can complete
        // a later download with a rename alone.
        if (auto moved = core::files::move(entry->folder, entry->name, entry->folder,
                                           placeholderURL(entry->name).string());
            !moved)
            return moved;
        std::lock_guard lock(m_mutex);
        // With the entry gone, items() reports the placeholder as not downloaded at 0 percent, and
        // the next download request begins afresh.
        m_entries.erase(key);
    }
    announce();
    return core::success();
}

core::Status CloudContainer::setAside(const Path& item, const Path& under) {
    const auto key = keyOf(item);
    // Both must have the same parent path because the item is only renamed within its folder. The
    // parents are compared as given, without normalising them first.
    if (key.empty() || keyOf(under).empty() || item.parent_path() != under.parent_path())
        return core::Error::posix(EINVAL, "set " + item.string() + " aside beside " + under.string() +
                                              ": not in one folder of the cloud container");
    {
        std::lock_guard coordination(m_coordination);
        auto entry = entryInside(folder(), key, core::files::OpenFolder::Missing::Fail);
        if (!entry)
            return nothingOnTheWayIsNothingToDo(entry.error());
        // The item is set aside under the name of `under`, which is the name removeSetAside()
        // works from. The item's states are forgotten at once, since it no longer stands at its
        // key.
        if (auto aside = core::files::setAsideForRemoval(entry->folder, entry->name, under.filename().string());
            !aside)
            return aside;
        std::lock_guard lock(m_mutex);
        forgetUnder(m_entries, key);
    }
    announce();
    return core::success();
}

core::Status CloudContainer::removeItem(const Path& url) {
    const auto key = keyOf(url);
    if (key.empty())
        return core::Error::posix(EINVAL, "remove " + url.string() + " outside the cloud container");
    {
        std::lock_guard coordination(m_coordination);
        auto entry = entryInside(folder(), key, core::files::OpenFolder::Missing::Fail);
        // Unlike setAside(), a missing folder on the way is reported as an error here.
        if (!entry)
            return entry.error();
        if (auto removed = core::files::removeAll(entry->folder, entry->name, core::files::kMostRemovalSteps,
                                                  kRemovedFolderRights);
            !removed)
            return removed;
        std::lock_guard lock(m_mutex);
        forgetUnder(m_entries, key);
    }
    announce();
    return core::success();
}

// Puts a dot before the name and the placeholder extension after it, in the same folder;
// itemURLOfPlaceholder() undoes this.
CloudContainer::Path CloudContainer::placeholderURL(const Path& url) {
    std::string name = ".";
    name += url.filename().string();
    name += kPlaceholderExtension;
    return url.parent_path() / name;
}

std::optional<CloudContainer::Path> CloudContainer::itemURLOfPlaceholder(const Path& file) {
    const auto name = file.filename().string();
    const std::string_view extension = kPlaceholderExtension;
    // The name needs at least one character between the dot and the extension. Were the extension
    // ".ext", ".list.ext" would have 9 characters and substr(1, 4) would give "list", while
    // "..ext" with its 5 characters would be refused.
    if (name.size() <= extension.size() + 1 || name.front() != '.' ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return std::nullopt;
    return file.parent_path() / name.substr(1, name.size() - extension.size() - 1);
}

core::Status CloudContainer::coordinateReading(const Path& url,
                                               const std::function<core::Status(const Path&)>& accessor) {
    // Held for the whole of the accessor, so moves, replacements, evictions and removals on other
    // threads wait until it returns. The accessor's status is passed on unchanged.
    std::lock_guard coordination(m_coordination);
    return accessor(url);
}

std::vector<CloudItem> CloudContainer::items(const std::string& pathPrefix) const {
    std::vector<CloudItem> found;
    const auto top = folder();
    if (!containerURL())
        return found;
    // Only the folder the prefix names is looked through (every path the prefix matches is in it),
    // not what lies beside it.
    const std::string_view prefix = pathPrefix;
    // The prefix "/c/Backup/" names that folder itself, but "/c/Backup" may also match
    // "/c/Backup2", so its parent "/c" is looked through.
    const Path named =
        prefix.ends_with('/') ? Path(prefix.substr(0, prefix.size() - 1)) : Path(prefix).parent_path();
    // Empty when the prefix names the container's folder or a place outside it. The whole
    // container is then looked through, and the prefix test below sorts out what does not match.
    const auto below = keyOf(named);
    // Looked through under the lock a download's arrival renames under: a placeholder renamed to its
    // file between the folder's read and the look at its entry was seen under neither name.
    std::lock_guard lock(m_mutex);
    const auto files = filesBelow(below.empty() ? top : top / below);
    for (const auto& look : files) {
        const auto& file = look.path;
        auto normal = file.lexically_normal();
        const auto standsFor = itemURLOfPlaceholder(normal);
        if (standsFor) {
            // The file itself wins over a stale placeholder beside it, and so does anything else of
            // its name (a folder, a link), which no download could ever replace: reported, such a
            // placeholder would hold a restore waiting for it until its time ran out.
            const auto itself = file.parent_path() / standsFor->filename();
            struct stat there {};
            if (std::ranges::binary_search(files, itself, {}, &FoundFile::path) ||
                ::lstat(itself.c_str(), &there) == 0)
                continue;
            normal = standsFor->lexically_normal();
        }
        // Tested after a placeholder has been turned into its file's path, so a prefix that
        // includes the start of a file name matches files still in the cloud too.
        if (normal.string().rfind(pathPrefix, 0) != 0)
            continue;
        const auto key = normal.lexically_relative(top.lexically_normal()).generic_string();
        const auto entry = m_entries.find(key);
        CloudTransferState state = entry == m_entries.end() ? CloudTransferState{} : entry->second.transfer;
        // What lies on disk outranks the stored state: a placeholder means not downloaded. Its
        // percentage counts only while a download is under way.
        if (standsFor) {
            state.downloaded = false;
            if (entry == m_entries.end() || !state.downloading)
                state.percentDownloaded = 0;
        }
        CloudItem item;
        item.url = normal;
        item.name = normal.filename().string();
        item.size = look.size;
        item.isUbiquitous = true;
        item.isDownloaded = state.downloaded;
        item.isUploaded = state.uploaded;
        item.isDownloading = state.downloading;
        item.percentDownloaded = state.percentDownloaded;
        item.percentUploaded = state.percentUploaded;
        // A change date of 0 means none was recorded, and the file's own modification time is
        // used.
        item.contentChangeDate = entry == m_entries.end() || entry->second.contentChangeDate == 0
                                     ? look.modified
                                     : entry->second.contentChangeDate;
        found.push_back(std::move(item));
    }
    // Sorted again because a placeholder's hidden name, which starts with a dot, sorted elsewhere
    // than the file name it was exchanged for.
    std::sort(found.begin(), found.end(),
              [](const CloudItem& a, const CloudItem& b) { return a.url < b.url; });
    return found;
}

// One tick's worth of transfer. The bytes are not shared out: each unfinished file advances by the
// full amount. While stalled nothing changes, so transfers resume later from the same percentages.
void CloudContainer::advanceTransfers(std::int64_t bytes) {
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_stalled || bytes <= 0)
            return;
        const auto top = m_folder ? *m_folder : defaultFolder();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            const auto file = top / it->first;
            const auto placeholder = placeholderURL(file);
            // The file itself takes precedence if both it and its placeholder exist.
            const bool inCloudOnly = !core::files::isFile(file) && core::files::isFile(placeholder);
            if (!inCloudOnly && !core::files::isFile(file)) {
                // Gone, or no longer reached (a folder on its way swapped for a link): the queries
                // must hear of it, else one that saw it pending waits on it for good.
                it = m_entries.erase(it);
                changed = true;
                continue;
            }
            auto& state = it->second.transfer;
            // At least 1, so an empty file does not divide by zero and completes in one tick. With
            // 250 bytes a tick, a file of 1000 bytes gains 25 percent each time and is done after
            // four.
            const auto size = std::max<std::int64_t>(sizeOf(inCloudOnly ? placeholder : file), 1);
            const double step = 100.0 * static_cast<double>(bytes) / static_cast<double>(size);
            if (!state.uploaded) {
                state.percentUploaded = std::min(100.0, state.percentUploaded + step);
                state.uploaded = state.percentUploaded >= 100.0;
                changed = true;
            }
            if (!state.downloaded && state.downloading) {
                state.percentDownloaded = std::min(100.0, state.percentDownloaded + step);
                state.downloaded = state.percentDownloaded >= 100.0;
                state.downloading = !state.downloaded;
                changed = true;
                // Arrived: the placeholder's bytes become the file, under its own name.
                if (state.downloaded && inCloudOnly && !arrive(top, it->first)) {
                    it = m_entries.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
    // Outside the lock, which announce() takes itself, and only when something moved, so an idle
    // container does not wake the queries at every tick.
    if (changed)
        announce();
}

void CloudContainer::setStalled(bool stalled) {
    std::lock_guard lock(m_mutex);
    m_stalled = stalled;
}

bool CloudContainer::isStalled() const {
    std::lock_guard lock(m_mutex);
    return m_stalled;
}

void CloudContainer::startTransfers(double bytesPerSecond, double ticksPerSecond) {
    // Assigning to a std::thread that is still joinable ends the program, so the earlier thread is
    // stopped and joined first.
    stopTransfers();
    std::lock_guard lock(m_threadMutex);
    m_threadStop = false;
    m_thread =
        std::thread([this, bytesPerSecond, ticksPerSecond] { transferLoop(bytesPerSecond, ticksPerSecond); });
}

// Sets the flag, wakes the loop and waits for it to end. It must not run on the transfer thread,
// which cannot join itself, nor with m_mutex held, which the tick in progress may be waiting for.
void CloudContainer::stopTransfers() {
    std::thread finishing;
    {
        std::lock_guard lock(m_threadMutex);
        m_threadStop = true;
        // Moved out so that the join happens without m_threadMutex: the loop needs that lock to
        // see the flag. transfersRunning() reads false from here on, and a second stop finds
        // nothing to join.
        finishing = std::move(m_thread);
    }
    m_threadWake.notify_all();
    if (finishing.joinable())
        finishing.join();
}

bool CloudContainer::transfersRunning() const {
    std::lock_guard lock(m_threadMutex);
    return m_thread.joinable();
}

void CloudContainer::transferLoop(double bytesPerSecond, double ticksPerSecond) {
    // Rates below one tick a second are raised to one, and a tick carries at least one byte. For
    // example, 1000 bytes a second at 4 ticks gives 250 bytes every 0.25 seconds.
    const auto tick = std::chrono::duration<double>(1.0 / std::max(ticksPerSecond, 1.0));
    const auto bytes =
        static_cast<std::int64_t>(std::max(1.0, bytesPerSecond / std::max(ticksPerSecond, 1.0)));
    std::unique_lock lock(m_threadMutex);
    while (!m_threadStop) {
        // The condition keeps a spurious wake-up from counting as a tick, and a stop ends the wait
        // early.
        m_threadWake.wait_for(lock, tick, [this] { return m_threadStop; });
        if (m_threadStop)
            break;
        // Released during the work so stopTransfers() can set its flag while a tick is running;
        // the loop sees it once it has the lock again.
        lock.unlock();
        advanceTransfers(bytes);
        lock.lock();
    }
}

void CloudContainer::setTransferState(const Path& url, const CloudTransferState& state) {
    const auto key = keyOf(url);
    if (key.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Creates the entry if there is none and leaves the request count and change date of an
        // existing one alone. If no file or placeholder stands at the path, advanceTransfers()
        // drops the entry at its next tick.
        m_entries[key].transfer = state;
    }
    announce();
}

std::optional<CloudTransferState> CloudContainer::transferState(const Path& url) const {
    const auto key = keyOf(url);
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    return it->second.transfer;
}

int CloudContainer::downloadRequests(const Path& url) const {
    const auto key = keyOf(url);
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(key);
    // The count lives in the entry, so it is back at 0 once the item is evicted, removed or
    // replaced.
    return it == m_entries.end() ? 0 : it->second.downloadRequests;
}

void CloudContainer::postUpdate() {
    announce();
}

void CloudContainer::resetForTesting() {
    // Before the lock is taken, because the thread being joined may itself be waiting for m_mutex.
    stopTransfers();
    std::lock_guard lock(m_mutex);
    m_enabled = true;
    m_folder.reset();
    m_entries.clear();
    m_stalled = false;
    m_queries.clear();
    m_announcementPending = false;
}

void CloudContainer::announce() {
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_queries, [](const auto& query) { return query.expired(); });
        // Several changes before the main loop gets round to the task lead to one refresh, which
        // reads the newest state anyway.
        if (m_queries.empty() || m_announcementPending)
            return;
        m_announcementPending = true;
    }
    // The task may run after this container is gone; the weak pointer to m_lifetime tells it so
    // before it touches `this`.
    core::RunLoop::main().post([this, alive = std::weak_ptr<char>(m_lifetime)] {
        if (alive.expired())
            return;
        std::vector<std::weak_ptr<MetadataQuery>> queries;
        {
            std::lock_guard lock(m_mutex);
            // Cleared before the queries refresh, so a change made during a refresh posts another
            // task and is not lost.
            m_announcementPending = false;
            // Copied so the refreshes run without m_mutex, which items() needs, and so that
            // queries may register or leave meanwhile.
            queries = m_queries;
        }
        for (const auto& weak : queries) {
            if (const auto query = weak.lock())
                query->refresh(MetadataQuery::kDidUpdateNotification);
        }
    });
}

void CloudContainer::registerQuery(const std::shared_ptr<MetadataQuery>& query) {
    std::lock_guard lock(m_mutex);
    // Held weakly: registering does not keep a query alive, and announce() clears out those that
    // have gone.
    m_queries.push_back(query);
}

void CloudContainer::unregisterQuery(const MetadataQuery* query) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_queries, [query](const auto& weak) {
        const auto live = weak.lock();
        // When the query's destructor calls this, its weak pointer has already expired, so the
        // first test is the one that removes it.
        return !live || live.get() == query;
    });
}

// -- MetadataQuery

std::shared_ptr<MetadataQuery> MetadataQuery::create(CloudContainer& container) {
    // A query has to be owned by a shared_ptr, since start() calls shared_from_this().
    return std::make_shared<MetadataQuery>(container);
}

// Keeps a reference, so the container must outlive the query, whose destructor still calls into
// it.
MetadataQuery::MetadataQuery(CloudContainer& container) : m_container(container) {}

MetadataQuery::~MetadataQuery() {
    m_container.unregisterQuery(this);
}

void MetadataQuery::setSearchScopes(std::vector<std::string> scopes) {
    std::lock_guard lock(m_mutex);
    m_scopes = std::move(scopes);
}

std::vector<std::string> MetadataQuery::searchScopes() const {
    std::lock_guard lock(m_mutex);
    return m_scopes;
}

void MetadataQuery::setPathPrefix(std::optional<std::string> prefix) {
    std::lock_guard lock(m_mutex);
    m_prefix = std::move(prefix);
}

std::optional<std::string> MetadataQuery::pathPrefix() const {
    std::lock_guard lock(m_mutex);
    return m_prefix;
}

void MetadataQuery::start() {
    {
        std::lock_guard lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
        // Until the first gathering is in, refresh() ignores updates, also after a stop and a new
        // start.
        m_gathered = false;
    }
    m_container.registerQuery(shared_from_this());
    // Posted, so the results and their notification come from the main loop and not from within
    // start(). The weak pointer lets the query be destroyed before then.
    core::RunLoop::main().post([weak = weak_from_this()] {
        if (const auto query = weak.lock())
            query->refresh(kDidFinishGatheringNotification);
    });
}

void MetadataQuery::stop() {
    {
        std::lock_guard lock(m_mutex);
        // A refresh already posted finds this false and does nothing. The last results stay
        // readable.
        m_started = false;
    }
    m_container.unregisterQuery(this);
}

bool MetadataQuery::isStarted() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

bool MetadataQuery::hasGathered() const {
    std::lock_guard lock(m_mutex);
    return m_gathered;
}

void MetadataQuery::disableUpdates() {
    std::lock_guard lock(m_mutex);
    // A count, not a flag: after two calls, two of enableUpdates() are needed before updates flow
    // again.
    ++m_disabled;
}

void MetadataQuery::enableUpdates() {
    bool refreshNow = false;
    {
        std::lock_guard lock(m_mutex);
        // A surplus call is ignored, so the count does not fall below zero.
        if (m_disabled > 0)
            --m_disabled;
        refreshNow = m_disabled == 0 && m_pending;
        m_pending = false;
    }
    if (refreshNow)
        core::RunLoop::main().post([weak = weak_from_this()] {
            if (const auto query = weak.lock())
                query->refresh(kDidUpdateNotification);
        });
}

std::vector<CloudItem> MetadataQuery::results() const {
    std::lock_guard lock(m_mutex);
    return m_results;
}

void MetadataQuery::refresh(const char* notification) {
    std::optional<std::string> prefix;
    bool inScope = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_started)
            return;
        // Compared by content, since the names are character pointers.
        const bool gathering = std::string_view(notification) == kDidFinishGatheringNotification;
        if (!gathering && !m_gathered)
            return; // the gathering that is on its way reads the newest state
        // Disabling holds back updates but not the first gathering, which a caller may be waiting
        // for.
        if (m_disabled > 0 && !gathering) {
            m_pending = true;
            return;
        }
        prefix = m_prefix;
        // Without this scope, or without a path prefix, the results are empty, but the
        // notification is still posted.
        inScope = std::find(m_scopes.begin(), m_scopes.end(), kUbiquitousDataScope) != m_scopes.end();
    }
    // Runs without the query's lock: items() reads the disk, and results() should not have to wait
    // for that.
    auto found = inScope && prefix ? m_container.items(*prefix) : std::vector<CloudItem>{};
    {
        std::lock_guard lock(m_mutex);
        m_results = std::move(found);
        // Gathered with the results in: a reader on another thread never takes none for the first.
        m_gathered = true;
    }
    // Posted after the lock is released, so an observer can call results() on this query at once.
    core::NotificationCenter::defaultCenter().post(notification, this);
}

} // namespace services
