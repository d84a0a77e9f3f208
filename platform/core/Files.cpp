#include "platform/core/Files.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/RemovalBudget.h"
#include "platform/core/Uuid.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core::files {
namespace fs = std::filesystem;

namespace {

Error errorFrom(const std::error_code& ec, const std::string& what, const Path& path) {
    return Error::posix(ec.value(), what + " " + path.string());
}

Error errnoError(const std::string& what, const Path& path) {
    return Error::posix(errno, what + " " + path.string());
}

// ".<name>.<uuid><suffix>": a hidden, unique name beside the entry `name`. Built by appends, since
// GCC 12 misreads a chain of string concatenations as overlapping copies at -O2.
std::string hiddenName(std::string_view name, const char* suffix) {
    std::string hidden(".");
    hidden.append(name).append(".").append(makeUuidString()).append(suffix);
    return hidden;
}

// Where replaceItem keeps the old item while the replacement takes its name, on a file system that
// cannot swap the two: one name for each target, so that whoever comes next finds it.
std::string replacedAsideName(std::string_view name) {
    std::string aside(".");
    aside.append(name).append(".replaced");
    return aside;
}

// The folder an item's path lies in, opened (links on the way followed: the caller chose the
// path), and the item's name in it.
struct PlacedItem {
    OpenFolder folder;
    std::string name;
};

Result<PlacedItem> placeOf(const Path& path) {
    const Path item = path.has_filename() ? path : path.parent_path();
    const std::string name = item.filename().string();
    if (name.empty() || name == "." || name == "..")
        return Error::posix(EINVAL, "no item's name in the path " + path.string());
    auto folder = OpenFolder::open(item.parent_path());
    if (!folder)
        return folder.error();
    return PlacedItem{std::move(folder).value(), name};
}

// The places of a source that must be there (else ENOENT, after `verb`) and of its target.
struct PlacedPair {
    PlacedItem from;
    PlacedItem to;
};

Result<PlacedPair> placesOf(std::string_view verb, const Path& from, const Path& to) {
    if (!files::exists(from))
        return Error::posix(ENOENT, std::string(verb) + " " + from.string());
    auto source = placeOf(from);
    if (!source)
        return source.error();
    auto target = placeOf(to);
    if (!target)
        return target.error();
    return PlacedPair{std::move(source).value(), std::move(target).value()};
}

// What a mode that is no regular file is, for the error that refuses it.
const char* kindOfNonRegular(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a pipe (FIFO)";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::string refusal(std::string_view verb, const Path& path, const std::string& what) {
    return std::string(verb) + " " + path.string() + ": " + what;
}

// The refusal of what stands at `path` (`mode`, a link as itself), for anything but a regular file.
std::optional<Error> refusalOfKind(std::string_view verb, const Path& path, mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISLNK(mode))
        return Error::posix(ELOOP, refusal(verb, path, "it is a symbolic link, not a file of its own"));
    if (S_ISDIR(mode))
        return Error::posix(EISDIR, refusal(verb, path, "it is a folder, not a file"));
    return Error::posix(
        EINVAL, refusal(verb, path, std::string("it is ") + kindOfNonRegular(mode) + ", not a regular file"));
}

// Whether the open file has a hole: a sparse file, which costs its maker nothing at any size but
// would be written out whole (zeros by the terabyte) by a copy. No file the program writes has one.
bool hasHoles(int fd, off_t size) {
    if (size <= 0)
        return false;
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    ::lseek(fd, 0, SEEK_SET);
    return hole >= 0 && hole < size;
}

// A file that reported no size and went on past its kind's limit while it was read.
Error readPastLimit(const Path& path, const FileLimit& limit) {
    return Error::posix(EFBIG, refusal("read", path,
                                       "more than the " + std::to_string(limit.bytes) + " bytes " +
                                           std::string(limit.kind) + " may have"));
}

// A regular file (of at most the limit, when there is one) opened for reading, its status in
// `info`. What stands at `name` in `folder` (a descriptor, or AT_FDCWD with a path) is looked at
// first, so that a pipe, a device, a socket or a folder is refused without being opened at all.
// The open itself does not wait (O_NONBLOCK: opening a pipe swapped in meanwhile would otherwise
// wait for a writer) and what it opened is checked again before the descriptor is handed on, in
// blocking mode. `extraFlags` may add O_NOFOLLOW, which refuses a link at the name. `shown` names
// the file in errors, after `verb`.
Result<int> openChecked(int folder, const std::string& name, const Path& shown, std::string_view verb,
                        const FileLimit* limit, struct stat& info, int extraFlags) {
    const bool follow = (extraFlags & O_NOFOLLOW) == 0;
    if (::fstatat(folder, name.c_str(), &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return Error::posix(errno, std::string(verb) + " " + shown.string());
    if (auto refused = refusalOfKind(verb, shown, info.st_mode))
        return *refused;
    FileDescriptor fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | extraFlags));
    if (fd.get() < 0) {
        if (errno == ELOOP && !follow)
            return Error::posix(ELOOP, refusal(verb, shown, "it is a symbolic link, not a file of its own"));
        return Error::posix(errno, std::string(verb) + " " + shown.string());
    }
    if (::fstat(fd.get(), &info) != 0)
        return Error::posix(errno, std::string(verb) + " " + shown.string());
    if (auto refused = refusalOfKind(verb, shown, info.st_mode))
        return *refused;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (limit != nullptr && size > limit->bytes)
        return Error::posix(EFBIG, refusal(verb, shown,
                                           std::to_string(size) + " bytes, more than the " +
                                               std::to_string(limit->bytes) + " bytes " +
                                               std::string(limit->kind) + " may have"));
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Error::posix(errno, std::string(verb) + " " + shown.string());
    return fd.release();
}

Result<int> openForReading(const Path& path, const FileLimit& limit, struct stat& info, int extraFlags = 0) {
    return openChecked(AT_FDCWD, path.string(), path, "read", &limit, info, extraFlags);
}

// The one loop that reads a file a piece at a time: up to `wanted` bytes of `source` (fewer when
// it ends first), each piece handed to `take`, whose failure ends the read. With a limit, a source
// that goes on past it fails EFBIG.
Status readPieces(int source, const Path& from, std::uint64_t wanted, const FileLimit* limit,
                  std::size_t pieceLength, const std::function<Status(ByteView)>& take) {
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<std::uint64_t>(wanted, pieceLength)));
    std::uint64_t total = 0;
    while (total < wanted) {
        const auto most = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), wanted - total));
        const ssize_t n = ::read(source, piece.data(), most);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errnoError("read", from);
        }
        if (n == 0)
            break;
        total += static_cast<std::uint64_t>(n);
        if (limit != nullptr && total > limit->bytes)
            return readPastLimit(from, *limit);
        if (auto taken = take(ByteView(piece.data(), static_cast<std::size_t>(n))); !taken)
            return taken;
    }
    return success();
}

// The copy of a file's bytes, for every copy the program makes: up to `wanted` bytes of `source`
// into `target`, a failure said with its own errno (a full disk is ENOSPC and says so;
// std::filesystem::copy reports it as EIO).
Status copyBytes(int source, const Path& from, int target, const Path& to, std::uint64_t wanted,
                 const FileLimit* limit) {
    return readPieces(source, from, wanted, limit, 1 << 17, [target, &to](ByteView piece) -> Status {
        for (std::size_t written = 0; written < piece.size();) {
            const ssize_t w = ::write(target, piece.data() + written, piece.size() - written);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errnoError("copy to", to);
            }
            written += static_cast<std::size_t>(w);
        }
        return success();
    });
}

// Renames the entry `name` of `from` to `toName` in `to` unless something stands there: 0, or the
// errno of the failure. Where the file system has no such rename, a check and a rename.
int renameNoReplace(const OpenFolder& from, const std::string& name, const OpenFolder& to,
                    const std::string& toName) {
    if (::renameat2(from.descriptor(), name.c_str(), to.descriptor(), toName.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    const auto there = to.status(toName);
    if (!there)
        return static_cast<int>(there.error().code);
    if (*there)
        return EEXIST;
    return ::renameat(from.descriptor(), name.c_str(), to.descriptor(), toName.c_str()) == 0 ? 0 : errno;
}

// How many folders deep a tree the program copies may go, and how many folders a removal holds open
// at once. None of the program's own trees goes more than a few; one planted in a folder anyone may
// write into, a folder in a folder thousands of times, would otherwise hold a descriptor a level
// (every other open of the process failing for want of descriptors). A copy refuses a deeper tree,
// naming it; a removal moves the part too deep up into the folder it removes and goes on there.
constexpr std::size_t kDeepestTree = 128;
// A removal reads a folder's names this many at a time (fewer in folders deeper down, so that the
// names its open folders hold stay few), so a folder of millions of entries never stands as one
// list of millions.
constexpr std::size_t kNamesAtOnce = 4096;
constexpr std::size_t kFewestNamesAtOnce = 32;

Error tooDeep(std::string_view verb, const Path& shown) {
    return Error::posix(ENAMETOOLONG, std::string(verb) + " " + shown.string() +
                                          ": folders nested more than " + std::to_string(kDeepestTree) +
                                          " deep");
}

Error keptChanging(const Path& shown, std::uint64_t steps) {
    return Error::posix(EAGAIN, "remove " + shown.string() + ": it kept changing while it was removed (" +
                                    std::to_string(steps) + " entries taken, and more came)");
}

// Gives the folder held open as `folder` its owner's rights back (read, write, search) when it is
// the user's own and lacks one: through its own descriptor, so no link or swap can take the change
// elsewhere. Whether anything changed.
bool regainHeldRights(const OpenFolder& folder) {
    struct stat info {};
    if (::fstat(folder.descriptor(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & S_IRWXU) == S_IRWXU)
        return false;
    return ::fchmod(folder.descriptor(), (info.st_mode & 07777) | S_IRWXU) == 0;
}

// The same for the folder `name` of `folder`, which cannot be opened for reading: it is pinned by a
// descriptor that needs no rights on it (O_PATH), never through a link, and changed through that
// descriptor's own entry in /proc, so the folder looked at is the one changed.
bool regainRightsOf(const OpenFolder& folder, const std::string& name) {
    const FileDescriptor pinned(
        ::openat(folder.descriptor(), name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (pinned.get() < 0 || ::fstat(pinned.get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & S_IRWXU) == S_IRWXU)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(pinned.get());
    return ::chmod(self.c_str(), (info.st_mode & 07777) | S_IRWXU) == 0;
}

// One removal's way with the folders it meets: how many steps it may take, and whether a folder of
// the tree that refuses it its owner's rights (mode 000, no write, no search) gets them back.
struct Removal {
    std::uint64_t mostSteps;
    FolderRights rights;

    bool regains() const { return rights == FolderRights::Regain; }
};

// One entry met by a removal, the entry `name` of `folder`: removed at once unless it is a folder,
// which is then opened from `folder` without following a link and handed back to be emptied.
// Nothing (nullopt) once it is gone. An entry that turns from a file into a folder or back while it
// is looked at (someone swapping it) is looked at again, a few times. `folderInTree`: `folder` is
// one the removal opened itself, whose rights it may take back; the caller's folder never is.
Result<std::optional<OpenFolder>> takeOrOpen(const OpenFolder& folder, const std::string& name,
                                             const Removal& removal, bool folderInTree) {
    constexpr int kLooks = 3;
    int error = 0;
    for (int look = 0; look < kLooks; ++look) {
        if (::unlinkat(folder.descriptor(), name.c_str(), 0) == 0)
            return std::optional<OpenFolder>();
        error = errno;
        if (error == ENOENT)
            return std::optional<OpenFolder>();
        if (error == EACCES && removal.regains() && folderInTree && regainHeldRights(folder))
            continue;
        // A folder is EISDIR on Linux; EPERM elsewhere (and for an entry that may not go).
        if (error != EISDIR && error != EPERM)
            break;
        auto inner = folder.child(name);
        if (!inner && inner.error().code == EACCES && removal.regains() && regainRightsOf(folder, name))
            inner = folder.child(name);
        if (inner)
            return std::optional<OpenFolder>(std::move(inner).value());
        if (inner.error().code == ENOTDIR || inner.error().code == ELOOP)
            continue;
        if (inner.error().code == ENOENT)
            return std::optional<OpenFolder>();
        return inner.error();
    }
    return Error::posix(error, "remove " + folder.pathOf(name).string());
}

// Removes the entry `name` of `folder` with all it holds (removeAll), without recursion: a stack of
// the folders being emptied, each opened from the one above it without following a link (never
// through ".."), and emptied by name there, so a folder swapped for a link, or moved, meanwhile
// never carries the removal outside what it opened. At most kDeepestTree folders are held: an entry
// deeper is moved up (renamed, never copied) into the top folder under a hidden name of its own and
// emptied from there when the top folder's names are read again. A folder emptied is removed from
// the one above; one filled again meanwhile is met again there. Every entry taken, folder entered
// and entry moved up counts a step; past `mostSteps` someone keeps adding, and the removal gives up
// (EAGAIN, naming it) rather than go on for ever. With FolderRights::Regain a folder of the tree
// that refuses its owner (EACCES) gets its owner's rights back and is tried once more.
// `steps` counts the steps taken, for a caller that shares a budget among removals.
Status removeEntry(const OpenFolder& folder, const std::string& name, const Removal& removal,
                   std::uint64_t& steps) {
    if (::unlinkat(folder.descriptor(), name.c_str(), 0) == 0)
        return success();
    if (errno == ENOENT)
        return Error::posix(ENOENT, "remove " + folder.pathOf(name).string());
    struct Level {
        OpenFolder folder;
        std::string name; // in the folder above
        std::vector<std::string> batch;
        std::size_t next{0};
    };
    std::vector<Level> levels;
    levels.reserve(kDeepestTree);
    const std::uint64_t mostSteps = removal.mostSteps;
    // A call into a folder of the tree, made once more after its rights came back when it refused.
    const auto withRights = [&removal](const OpenFolder& held, const auto& call) {
        const int error = call();
        if (error == EACCES && removal.regains() && regainHeldRights(held))
            return call();
        return error;
    };
    for (;;) {
        if (++steps > mostSteps)
            return keptChanging(folder.pathOf(name), mostSteps);
        auto top = takeOrOpen(folder, name, removal, false);
        if (!top)
            return top.error();
        if (!*top)
            return success();
        levels.push_back(Level{std::move(**top), name, {}, 0});
        bool again = false;
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.next == level.batch.size()) {
                // The names a batch at a time, each batch read anew: what was removed is no longer
                // among them.
                const std::size_t most = std::max(kNamesAtOnce / levels.size(), kFewestNamesAtOnce);
                auto names = level.folder.names(most);
                // Listing needs the folder's search right as well as its reading one.
                if (!names && names.error().code == EACCES && removal.regains() &&
                    regainHeldRights(level.folder))
                    names = level.folder.names(most);
                if (!names)
                    return names.error();
                if (!names->empty()) {
                    level.batch = std::move(names).value();
                    level.next = 0;
                    continue;
                }
                const std::string emptied = std::move(level.name);
                levels.pop_back();
                const OpenFolder& above = levels.empty() ? folder : levels.back().folder;
                const auto removeEmptied = [&above, &emptied] {
                    return ::unlinkat(above.descriptor(), emptied.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
                };
                const int error = levels.empty() ? removeEmptied() : withRights(above, removeEmptied);
                if (error == 0 || error == ENOENT)
                    continue;
                // Filled again, or swapped for a file or a link, since it was emptied: met again by
                // the next look at the folder above (or anew at the top).
                if (error != ENOTEMPTY && error != EEXIST && error != ENOTDIR)
                    return Error::posix(error, "remove " + above.pathOf(emptied).string());
                again = levels.empty();
                continue;
            }
            if (++steps > mostSteps)
                return keptChanging(folder.pathOf(name), mostSteps);
            const std::string entry = level.batch[level.next++];
            if (levels.size() >= kDeepestTree) {
                const int error = withRights(level.folder, [&level, &entry] {
                    return ::unlinkat(level.folder.descriptor(), entry.c_str(), 0) == 0 ? 0 : errno;
                });
                if (error == 0 || error == ENOENT)
                    continue;
                if (error != EISDIR && error != EPERM)
                    return Error::posix(error, "remove " + level.folder.pathOf(entry).string());
                // Too deep to hold one more folder open: up into the top folder with it.
                const std::string flattened = "." + makeUuidString() + ".deep";
                const auto moveUp = [&level, &levels, &entry, &flattened] {
                    return renameNoReplace(level.folder, entry, levels.front().folder, flattened);
                };
                int moved = moveUp();
                // Both folders must take the rename: the one it leaves and the top one.
                if (moved == EACCES && removal.regains()) {
                    const bool regainedHere = regainHeldRights(level.folder);
                    const bool regainedTop = regainHeldRights(levels.front().folder);
                    if (regainedHere || regainedTop)
                        moved = moveUp();
                }
                if (moved != 0 && moved != ENOENT)
                    return Error::posix(moved,
                                        "remove " + level.folder.pathOf(entry).string() +
                                            ": it could not be moved up from folders nested more than " +
                                            std::to_string(kDeepestTree) + " deep");
                continue;
            }
            auto inner = takeOrOpen(level.folder, entry, removal, true);
            if (!inner)
                return inner.error();
            if (*inner)
                levels.push_back(Level{std::move(**inner), entry, {}, 0});
        }
        if (!again)
            return success();
    }
}

Status removeEntry(const OpenFolder& folder, const std::string& name, const Removal& removal) {
    std::uint64_t steps = 0;
    return removeEntry(folder, name, removal, steps);
}

Status removeEntry(const OpenFolder& folder, const std::string& name, std::uint64_t mostSteps) {
    return removeEntry(folder, name, Removal{mostSteps, FolderRights::Keep});
}

// How a copy takes what it meets: a copy() follows links; a move across file systems, whose source
// may be a folder anyone writes into (the cloud folder), refuses a link and a file with holes.
enum class CopyLinks { Follow, Refuse };

// Copies the entry `name` of `from` as the new entry `toName` of `to`: a file's bytes through the
// one loop, a folder with all it holds, each entry looked at before it is opened (a pipe, a device,
// a socket refused, and a link too unless it is followed). Every copy is private and flushed.
Status copyEntry(const OpenFolder& from, const std::string& name, const OpenFolder& to,
                 const std::string& toName, CopyLinks links, const FileLimit* limit = nullptr,
                 std::size_t depth = 0) {
    const Path shown = from.pathOf(name);
    const auto followed = links == CopyLinks::Follow ? OpenFolder::Links::Follow : OpenFolder::Links::Refuse;
    const auto status = from.status(name, followed);
    if (!status)
        return status.error();
    if (!*status)
        return Error::posix(ENOENT, "copy " + shown.string());
    // With a limit only a file is copied: a folder is refused as the open below refuses it.
    if (S_ISDIR((*status)->st_mode) && limit == nullptr) {
        if (depth >= kDeepestTree)
            return tooDeep("copy", shown);
        auto source = from.child(name, followed);
        if (!source)
            return source.error();
        if (auto made = to.makeFolder(toName); !made)
            return made;
        auto target = to.child(toName);
        if (!target)
            return target.error();
        auto names = source->names();
        if (!names)
            return names.error();
        for (const auto& entry : *names)
            if (auto copied = copyEntry(*source, entry, *target, entry, links, nullptr, depth + 1); !copied)
                return copied;
        return target->sync();
    }
    struct stat info {};
    const auto opened = openChecked(from.descriptor(), name, shown, "copy", limit, info,
                                    links == CopyLinks::Follow ? 0 : O_NOFOLLOW);
    if (!opened)
        return opened.error();
    const FileDescriptor source(*opened);
    if (links == CopyLinks::Refuse && hasHoles(source.get(), info.st_size))
        return Error::posix(EINVAL, refusal("copy", shown,
                                            "it is a sparse file of " + std::to_string(info.st_size) +
                                                " bytes, none the program wrote"));
    const Path copy = to.pathOf(toName);
    FileDescriptor target(::openat(to.descriptor(), toName.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (target.get() < 0)
        return errnoError("copy to", copy);
    // A file that grows meanwhile is taken as it was when opened.
    if (auto copied = copyBytes(source.get(), shown, target.get(), copy,
                                static_cast<std::uint64_t>(info.st_size), limit);
        !copied)
        return copied;
    if (::fsync(target.get()) != 0)
        return errnoError("sync", copy);
    if (::close(target.release()) != 0)
        return errnoError("copy to", copy);
    return success();
}

// Copies the entry `name` of `from` (a file or a tree) to `toName` in `to` so that nothing is ever
// seen there but the whole copy: it is made beside the target under a hidden name, flushed to disk,
// and renamed into place (refusing a target that appeared meanwhile), then the folder is flushed. A
// failure leaves nothing at the target. The hidden name is one for each target, so that what a copy
// cut off by a kill left there (a move into the cloud folder, which nothing else looks through) is
// removed by the next copy to that target instead of staying for ever.
Status copyIntoPlace(const OpenFolder& from, const std::string& name, const OpenFolder& to,
                     const std::string& toName, CopyLinks links, const FileLimit* limit = nullptr) {
    const Path target = to.pathOf(toName);
    const auto there = to.status(toName);
    if (!there)
        return there.error();
    if (*there)
        return Error::posix(EEXIST, "copy to " + target.string());
    std::string staging(".");
    staging.append(toName).append(".copying");
    if (auto cleared = removeEntry(to, staging, kMostRemovalSteps);
        !cleared && cleared.error().code != ENOENT)
        return cleared;
    // What was begun goes again; one that will not go is a hidden leftover, only wasted space.
    if (auto copied = copyEntry(from, name, to, staging, links, limit); !copied) {
        (void)removeEntry(to, staging, kMostRemovalSteps);
        return copied;
    }
    if (const int error = renameNoReplace(to, staging, to, toName); error != 0) {
        (void)removeEntry(to, staging, kMostRemovalSteps);
        return Error::posix(error, "copy to " + target.string());
    }
    return to.sync();
}

// A rename refuses to cross file systems (EXDEV): the item is copied into the target's file system
// (whole and flushed before it takes the target's name; a link in it refused), and only then is the
// source removed.
Status moveAcrossFileSystems(const OpenFolder& from, const std::string& name, const OpenFolder& to,
                             const std::string& toName) {
    if (auto copied = copyIntoPlace(from, name, to, toName, CopyLinks::Refuse); !copied)
        return copied;
    // The item is whole at its new place and stays there: undoing the copy could lose what the
    // removal took already. The move still failed, and says what stays.
    if (auto removed = removeEntry(from, name, kMostRemovalSteps); !removed)
        return Error::posix(static_cast<int>(removed.error().code),
                            "move " + from.pathOf(name).string() + " to " + to.pathOf(toName).string() +
                                ": the copy is whole there, but the source stays (" +
                                removed.error().message + ")");
    return success();
}

// Whether the entry `name` of `folder` is the very item `seen` was taken of (not followed).
bool stillTheSame(const OpenFolder& folder, const std::string& name, const struct stat& seen) {
    const auto now = folder.status(name);
    return now && *now && (*now)->st_dev == seen.st_dev && (*now)->st_ino == seen.st_ino;
}

Error replacedMeanwhile(const Path& target, const Path& replacement) {
    return Error::posix(EAGAIN, "replace " + target.string() + ": " + replacement.string() +
                                    " was changed by someone else meanwhile; the old item stays");
}

// A hidden file written whole: its name, and what it is (to tell it from an entry swapped in for it).
struct HiddenSibling {
    std::string name;
    struct stat info {};
};

// The bytes in a new hidden file beside the entry `name` of `folder`, flushed to disk (with the
// modification time given, set through its descriptor). A failure leaves no file behind.
Result<HiddenSibling> writeHiddenSibling(const OpenFolder& folder, const std::string& name, ByteView bytes,
                                         const timespec* modified = nullptr) {
    const std::string temporary = hiddenName(name, ".tmp");
    const Path shown = folder.pathOf(name);
    FileDescriptor fd(::openat(folder.descriptor(), temporary.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0)
        return errnoError("write", folder.pathOf(temporary));
    const auto fail = [&folder, &temporary](const char* what, const Path& named) {
        const Error error = errnoError(what, named);
        ::unlinkat(folder.descriptor(), temporary.c_str(), 0);
        return error;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("write", shown);
        }
        written += static_cast<std::size_t>(n);
    }
    if (modified != nullptr) {
        const timespec times[2] = {{0, UTIME_OMIT}, *modified};
        if (::futimens(fd.get(), times) != 0)
            return fail("set the time of", shown);
    }
    if (::fsync(fd.get()) != 0)
        return fail("sync", shown);
    HiddenSibling sibling{temporary};
    if (::fstat(fd.get(), &sibling.info) != 0)
        return fail("look at", shown);
    if (::close(fd.release()) != 0)
        return fail("close", shown);
    return sibling;
}

// writeFileAtomically, the new file's modification time set first when one is given.
Status writeFileInPlace(const OpenFolder& folder, std::string_view name, ByteView bytes,
                        const timespec* modified) {
    if (auto valid = folder.checkName(name); !valid)
        return valid;
    const std::string target(name);
    auto temporary = writeHiddenSibling(folder, target, bytes, modified);
    if (!temporary)
        return temporary.error();
    if (::renameat(folder.descriptor(), temporary->name.c_str(), folder.descriptor(), target.c_str()) != 0) {
        const Error error = errnoError("replace", folder.pathOf(target));
        ::unlinkat(folder.descriptor(), temporary->name.c_str(), 0);
        return error;
    }
    // In a folder anyone may write into, the hidden file can be exchanged for something else (a
    // link) before it takes the name: a write that did not land says so instead of succeeding.
    if (!stillTheSame(folder, target, temporary->info))
        return Error::posix(EAGAIN,
                            "write " + folder.pathOf(target).string() +
                                ": the file written was changed by someone else before it took its name");
    return folder.sync();
}

// A file opened as openChecked opens it for a read. A file of its own from a folder anyone may
// write into is read whole, and then often written out: one with holes costs its maker nothing at
// any size, so it is refused before it is read.
Result<FileDescriptor> openForRead(int folder, const std::string& name, const Path& shown,
                                   const FileLimit& limit, struct stat& info, int extraFlags) {
    const auto opened = openChecked(folder, name, shown, "read", &limit, info, extraFlags);
    if (!opened)
        return opened.error();
    FileDescriptor fd(*opened);
    if ((extraFlags & O_NOFOLLOW) != 0 && hasHoles(fd.get(), info.st_size))
        return Error::posix(EINVAL, refusal("read", shown,
                                            "it is a sparse file of " + std::to_string(info.st_size) +
                                                " bytes, none the program wrote"));
    return fd;
}

Result<Bytes> readChecked(int folder, const std::string& name, const Path& shown, const FileLimit& limit,
                          int extraFlags) {
    struct stat info {};
    const auto opened = openForRead(folder, name, shown, limit, info, extraFlags);
    if (!opened)
        return opened.error();
    const FileDescriptor& fd = *opened;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // A file of the kernel's that says it is empty is read to its end; one more byte than the limit
    // tells a file that is too large.
    const bool sized = size > 0;
    const std::uint64_t wanted = sized ? size : limit.bytes + 1;
    Bytes bytes(static_cast<std::size_t>(sized ? size : std::min<std::uint64_t>(wanted, 65536)));
    std::size_t filled = 0;
    // A file that grows while it is read is taken as it was when opened.
    while (filled < wanted) {
        if (filled == bytes.size())
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(wanted, bytes.size() * 2)));
        const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errnoError("read", shown);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > limit.bytes)
        return readPastLimit(shown, limit);
    bytes.resize(filled);
    return bytes;
}

} // namespace

bool exists(const Path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool isDirectory(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool isFile(const Path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return fs::exists(status) && !fs::is_directory(status);
}

bool isRegularFile(const Path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::status(path, ec));
}

Status createDirectories(const Path& path) {
    if (isDirectory(path))
        return success();
    if (path.empty())
        return Error::posix(ENOENT, "create directory (no path)");
    // The missing ancestors first, each made 0700 (another process may make one at the same time).
    if (const Path parent = path.parent_path(); !parent.empty() && parent != path && !isDirectory(parent)) {
        if (auto made = createDirectories(parent); !made)
            return made;
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return errnoError("create directory", path);
    if (!isDirectory(path))
        return Error::posix(EEXIST, "create directory " + path.string());
    return success();
}

Status checkWritableDirectory(const Path& directory) {
    // The nearest part of the path that is there must be a folder for the rest to be made in it.
    for (Path part = directory; !part.empty(); part = part.parent_path()) {
        if (files::exists(part)) {
            if (!isDirectory(part))
                return Error::posix(ENOTDIR, "not a folder: " + part.string());
            break;
        }
        if (part == part.parent_path())
            break;
    }
    if (auto made = createDirectories(directory); !made)
        return made;
    const Path probe = directory / hiddenName("probe", ".tmp");
    FileDescriptor fd(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return errnoError("no file can be written in", directory);
    ::unlink(probe.c_str());
    return success();
}

Status makePrivate(const Path& directory) {
    // Looked at and changed through one descriptor: a link swapped in at the path between the look
    // and the change cannot take the change elsewhere.
    const FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        return errnoError("make private", directory);
    if (!S_ISDIR(info.st_mode))
        return Error::posix(ENOTDIR, "make private " + directory.string());
    if ((info.st_mode & 077) == 0)
        return success();
    if (::fchmod(fd.get(), info.st_mode & 07700) != 0)
        return errnoError("make private", directory);
    return success();
}

Status removeAll(const Path& path) {
    auto placed = placeOf(path);
    if (!placed)
        return placed.error().code == ENOENT ? Error::posix(ENOENT, "remove " + path.string())
                                             : placed.error();
    return removeAll(placed->folder, placed->name);
}

Status removeAll(const OpenFolder& folder, std::string_view name, std::uint64_t mostSteps,
                 FolderRights rights) {
    if (auto valid = folder.checkName(name); !valid)
        return valid;
    return removeEntry(folder, std::string(name), Removal{mostSteps, rights});
}

Status removeAll(const OpenFolder& folder, std::string_view name, RemovalBudget& budget,
                 FolderRights rights) {
    if (auto valid = folder.checkName(name); !valid)
        return valid;
    const std::uint64_t allowed = budget.left();
    const auto putOff = [&] {
        return Error::posix(EAGAIN, "remove " + folder.pathOf(name).string() + ": left for later, the " +
                                        std::to_string(allowed) + " steps it was given taken");
    };
    if (allowed == 0)
        return putOff();
    std::uint64_t steps = 0;
    auto removed = removeEntry(folder, std::string(name), Removal{allowed, rights}, steps);
    budget.spend(std::max<std::uint64_t>(steps, 1));
    if (!removed && removed.error().code == EAGAIN && steps > allowed)
        return putOff();
    return removed;
}

namespace {

constexpr std::string_view kSetAsideSuffix = ".removing";
// How many set-aside names of one entry a call looks for: each call leaves at most one more.
constexpr std::size_t kMostSetAsideAtOnce = 64;

std::string setAsideName(std::string_view name) {
    return "." + std::string(name) + "." + makeUuidString() + std::string(kSetAsideSuffix);
}

} // namespace

bool isSetAsideForRemoval(std::string_view entry, std::string_view name) {
    // "." + name + "." + UUID + suffix
    constexpr std::size_t kUuidLength = 36;
    if (entry.size() != 1 + name.size() + 1 + kUuidLength + kSetAsideSuffix.size())
        return false;
    if (entry.front() != '.' || entry.substr(1, name.size()) != name || entry[1 + name.size()] != '.' ||
        !entry.ends_with(kSetAsideSuffix))
        return false;
    return isUuidString(entry.substr(name.size() + 2, kUuidLength));
}

Status removeSetAside(const OpenFolder& folder, std::string_view name, RemovalBudget& budget,
                      FolderRights rights) {
    if (auto valid = folder.checkName(name); !valid)
        return valid;
    // The first kMostSetAsideAtOnce of them, whatever follows: names of that shape planted by the
    // hundred in a folder anyone writes into must not make every call skip the lot. The reading
    // stops where the budget does: a folder filled by the million is never read whole. It takes at
    // most half of what the budget has, so that what it finds can still be removed.
    std::vector<std::string> earlier;
    bool tooMany = false;
    bool unread = false;
    const std::uint64_t keep = budget.left() / 2;
    const auto listed = folder.eachName([&](std::string_view entry) {
        if (budget.left() <= keep || !budget.readName()) {
            unread = true;
            return false;
        }
        if (!isSetAsideForRemoval(entry, name))
            return true;
        if (earlier.size() == kMostSetAsideAtOnce) {
            tooMany = true;
            return false;
        }
        earlier.emplace_back(entry);
        return true;
    });
    if (!listed)
        return listed;
    Status result = success();
    for (const auto& entry : earlier)
        if (auto removed = removeAll(folder, entry, budget, rights); !removed && removed.error().code != ENOENT)
            result = removed;
    if (result && (tooMany || unread))
        return Error::posix(EAGAIN, "remove what was set aside of " + folder.pathOf(name).string() + ": " +
                                        (tooMany ? "more than " + std::to_string(kMostSetAsideAtOnce) + " entries"
                                                 : std::string("the steps given taken before the folder was read")) +
                                        ", the rest left for later");
    return result;
}

Status removeAllAside(const OpenFolder& folder, std::string_view name, RemovalBudget& budget) {
    if (auto valid = folder.checkName(name); !valid)
        return valid;
    const Status result = removeSetAside(folder, name, budget);
    const auto there = folder.status(name);
    if (!there)
        return there.error();
    if (!*there)
        return result;
    const std::string aside = setAsideName(name);
    if (const int error = renameNoReplace(folder, std::string(name), folder, aside); error != 0)
        return Error::posix(error, "set " + folder.pathOf(name).string() + " aside for removal");
    if (auto removed = removeAll(folder, aside, budget); !removed)
        return removed;
    return result;
}

Status setAsideForRemoval(const OpenFolder& folder, std::string_view name, std::string_view under) {
    if (auto valid = folder.checkName(name); !valid)
        return valid;
    if (auto valid = folder.checkName(under); !valid)
        return valid;
    if (const int error = renameNoReplace(folder, std::string(name), folder, setAsideName(under));
        error != 0 && error != ENOENT)
        return Error::posix(error, "set " + folder.pathOf(name).string() + " aside for removal");
    return folder.sync();
}

Status move(const Path& from, const Path& to) {
    auto placed = placesOf("move", from, to);
    if (!placed)
        return placed.error();
    return move(placed->from.folder, placed->from.name, placed->to.folder, placed->to.name);
}

Status move(const OpenFolder& from, std::string_view name, const OpenFolder& to, std::string_view toName) {
    if (auto valid = from.checkName(name); !valid)
        return valid;
    if (auto valid = to.checkName(toName); !valid)
        return valid;
    const std::string source(name);
    const std::string target(toName);
    const auto there = from.status(source);
    if (!there)
        return there.error();
    if (!*there)
        return Error::posix(ENOENT, "move " + from.pathOf(source).string());
    // One step that refuses an existing target, so nothing can slip in between a check and the
    // rename.
    const int error = renameNoReplace(from, source, to, target);
    if (error == 0)
        return success();
    if (error == EXDEV)
        return moveAcrossFileSystems(from, source, to, target);
    if (error == EEXIST)
        return Error::posix(EEXIST, "move to " + to.pathOf(target).string());
    return Error::posix(error, "move " + from.pathOf(source).string());
}

Status copy(const Path& from, const Path& to) {
    auto placed = placesOf("copy", from, to);
    if (!placed)
        return placed.error();
    return copyIntoPlace(placed->from.folder, placed->from.name, placed->to.folder, placed->to.name,
                         CopyLinks::Follow);
}

Status copyRegularFileNoFollow(const OpenFolder& from, std::string_view name, const OpenFolder& to,
                               std::string_view toName, const FileLimit& limit) {
    if (auto valid = from.checkName(name); !valid)
        return valid;
    if (auto valid = to.checkName(toName); !valid)
        return valid;
    return copyIntoPlace(from, std::string(name), to, std::string(toName), CopyLinks::Refuse, &limit);
}

Result<Bytes> readRegularFile(const Path& path, const FileLimit& limit) {
    return readChecked(AT_FDCWD, path.string(), path, limit, 0);
}

Result<Bytes> readRegularFileNoFollow(const Path& path, const FileLimit& limit) {
    return readChecked(AT_FDCWD, path.string(), path, limit, O_NOFOLLOW);
}

Result<Bytes> readRegularFileNoFollow(const OpenFolder& folder, std::string_view name,
                                      const FileLimit& limit) {
    if (auto valid = folder.checkName(name); !valid)
        return valid.error();
    return readChecked(folder.descriptor(), std::string(name), folder.pathOf(name), limit, O_NOFOLLOW);
}

Status readRegularFileNoFollow(const OpenFolder& folder, std::string_view name, const FileLimit& limit,
                               const std::function<Status(ByteView)>& take) {
    if (auto valid = folder.checkName(name); !valid)
        return valid;
    const auto shown = folder.pathOf(name);
    struct stat info {};
    const auto opened = openForRead(folder.descriptor(), std::string(name), shown, limit, info, O_NOFOLLOW);
    if (!opened)
        return opened.error();
    // As the whole read: a file that grows meanwhile is taken as it was when opened, and one that
    // reports no size is read to its end, a byte past the limit telling one that is too large.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t wanted = size > 0 ? size : limit.bytes + 1;
    return readPieces(opened->get(), shown, wanted, &limit, kReadPieceLength, take);
}

Result<Bytes> readRegularFileRange(const Path& path, const FileLimit& limit, std::uint64_t offset,
                                   std::size_t length) {
    struct stat info {};
    const auto opened = openForReading(path, limit, info);
    if (!opened)
        return opened.error();
    const FileDescriptor fd(*opened);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t available = offset < size ? size - offset : 0;
    Bytes bytes(static_cast<std::size_t>(std::min<std::uint64_t>(length, available)));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::pread(fd.get(), bytes.data() + filled, bytes.size() - filled,
                                  static_cast<off_t>(offset + filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errnoError("read", path);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    return bytes;
}

Result<FileDescriptor> openRegularFile(const Path& path, const FileLimit& limit) {
    struct stat info {};
    const auto opened = openForReading(path, limit, info);
    if (!opened)
        return opened.error();
    return FileDescriptor(*opened);
}

Result<FileDescriptor> openRegularFileNoFollow(const OpenFolder& folder, std::string_view name,
                                               const FileLimit& limit) {
    if (auto valid = folder.checkName(name); !valid)
        return valid.error();
    struct stat info {};
    const auto opened = openChecked(folder.descriptor(), std::string(name), folder.pathOf(name), "read",
                                    &limit, info, O_NOFOLLOW);
    if (!opened)
        return opened.error();
    return FileDescriptor(*opened);
}

Result<std::uint64_t> checkRegularFile(const Path& path, const FileLimit& limit) {
    struct stat info {};
    const auto opened = openForReading(path, limit, info);
    if (!opened)
        return opened.error();
    const FileDescriptor fd(*opened);
    return static_cast<std::uint64_t>(info.st_size);
}

Status copyRegularFile(const Path& from, const Path& to, const FileLimit& limit) {
    struct stat info {};
    const auto opened = openForReading(from, limit, info);
    if (!opened)
        return opened.error();
    const FileDescriptor source(*opened);
    FileDescriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (target.get() < 0)
        return errnoError("copy to", to);
    const auto failed = [&to, &target](Error error) -> Status {
        ::close(target.release());
        ::unlink(to.c_str());
        return error;
    };
    // As readRegularFile: a file that grows meanwhile is taken as it was when opened, and one that
    // reports no size is read to its end, no further than one byte past the limit.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t wanted = size > 0 ? size : limit.bytes + 1;
    if (auto copied = copyBytes(source.get(), from, target.get(), to, wanted, &limit); !copied)
        return failed(copied.error());
    if (::close(target.release()) != 0) {
        const Error error = errnoError("copy to", to);
        ::unlink(to.c_str());
        return error;
    }
    return success();
}

Status writeFileAtomically(const Path& path, ByteView bytes) {
    auto placed = placeOf(path);
    if (!placed)
        return placed.error();
    return writeFileAtomically(placed->folder, placed->name, bytes);
}

Status writeFileAtomically(const OpenFolder& folder, std::string_view name, ByteView bytes) {
    return writeFileInPlace(folder, name, bytes, nullptr);
}

Status writeFileAtomically(const OpenFolder& folder, std::string_view name, ByteView bytes,
                           const timespec& modified) {
    return writeFileInPlace(folder, name, bytes, &modified);
}

Status writeNewFile(const Path& path, ByteView bytes) {
    if (files::exists(path))
        return Error::posix(EEXIST, "write " + path.string());
    auto placed = placeOf(path);
    if (!placed)
        return placed.error();
    auto temporary = writeHiddenSibling(placed->folder, placed->name, bytes);
    if (!temporary)
        return temporary.error();
    if (const int error = renameNoReplace(placed->folder, temporary->name, placed->folder, placed->name);
        error != 0) {
        ::unlinkat(placed->folder.descriptor(), temporary->name.c_str(), 0);
        return Error::posix(error, "write " + path.string());
    }
    return placed->folder.sync();
}

Status writeFileAtomically(const Path& path, std::string_view text) {
    return writeFileAtomically(path,
                               ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> temporaryFileTarget(std::string_view name) {
    constexpr std::string_view kSuffix{".tmp"};
    constexpr std::size_t kUuidLength = 36;
    // "." target "." UUID ".tmp", with a target of at least one character.
    if (name.size() < 1 + 1 + 1 + kUuidLength + kSuffix.size() || name.front() != '.' ||
        !name.ends_with(kSuffix))
        return std::nullopt;
    const std::size_t uuidStart = name.size() - kSuffix.size() - kUuidLength;
    if (name[uuidStart - 1] != '.' || !isUuidString(name.substr(uuidStart, kUuidLength)))
        return std::nullopt;
    return std::string(name.substr(1, uuidStart - 2));
}

Status replaceItem(const Path& target, const Path& replacement) {
    if (!files::exists(replacement))
        return Error::posix(ENOENT, "replace with " + replacement.string());
    std::error_code ec;
    if (fs::equivalent(target, replacement, ec))
        return Error::posix(EINVAL, "replace " + target.string() + " with itself");
    auto placedTarget = placeOf(target);
    if (!placedTarget)
        return placedTarget.error();
    auto placedReplacement = placeOf(replacement);
    if (!placedReplacement)
        return placedReplacement.error();
    return replaceItem(placedTarget->folder, placedTarget->name, placedReplacement->folder,
                       placedReplacement->name);
}

namespace {

// The old item of a replace, at `name` of `from`: removed, or set aside under `target`'s hidden
// name in `folder` for a later bounded removal.
void disposeOfReplaced(const OpenFolder& from, const std::string& name, const OpenFolder& folder,
                       std::string_view target, const Removal& removal, ReplacedItem replaced) {
    if (replaced == ReplacedItem::SetAside && renameNoReplace(from, name, folder, setAsideName(target)) == 0) {
        (void)folder.sync();
        return;
    }
    // The new item is in place; a leftover is only wasted space.
    (void)removeEntry(from, name, removal);
}

} // namespace

Status replaceItem(const OpenFolder& folder, std::string_view target, const OpenFolder& replacementFolder,
                   std::string_view replacement, FolderRights rights, ReplacedItem replaced) {
    if (auto valid = folder.checkName(target); !valid)
        return valid;
    if (auto valid = replacementFolder.checkName(replacement); !valid)
        return valid;
    const std::string targetName(target);
    const std::string replacementName(replacement);
    const Path shown = folder.pathOf(targetName);
    if (auto finished = finishInterruptedReplace(folder, targetName, rights, replaced); !finished)
        return finished.error();
    const Removal removal{kMostRemovalSteps, rights};
    const auto incoming = replacementFolder.status(replacementName);
    if (!incoming)
        return incoming.error();
    if (!*incoming)
        return Error::posix(ENOENT, "replace with " + replacementFolder.pathOf(replacementName).string());
    // The program never puts a link in an item's place: one under the replacement's name was put
    // there by someone else.
    if (S_ISLNK((*incoming)->st_mode))
        return Error::posix(ELOOP, refusal("replace with", replacementFolder.pathOf(replacementName),
                                           "it is a symbolic link, not an item of its own"));
    const auto current = folder.status(targetName);
    if (!current)
        return current.error();
    if (!*current) {
        if (auto moved = move(replacementFolder, replacementName, folder, targetName); !moved)
            return moved;
        return folder.sync();
    }
    if ((*current)->st_dev == (*incoming)->st_dev && (*current)->st_ino == (*incoming)->st_ino)
        return Error::posix(EINVAL, "replace " + shown.string() + " with itself");
    // Swap the two in one step: at no moment is there no item at the target. The old item then
    // sits where the replacement was and is removed.
    if (::renameat2(replacementFolder.descriptor(), replacementName.c_str(), folder.descriptor(),
                    targetName.c_str(), RENAME_EXCHANGE) == 0) {
        if (!stillTheSame(folder, targetName, **incoming)) {
            // Something else was put under the replacement's name between the look and the swap:
            // the old item, now there, goes back rather than being removed for something not ours.
            ::renameat2(replacementFolder.descriptor(), replacementName.c_str(), folder.descriptor(),
                        targetName.c_str(), RENAME_EXCHANGE);
            return replacedMeanwhile(shown, replacementFolder.pathOf(replacementName));
        }
        if (auto synced = folder.sync(); !synced)
            return synced;
        disposeOfReplaced(replacementFolder, replacementName, folder, targetName, removal, replaced);
        return success();
    }
    if (errno != EINVAL && errno != ENOSYS)
        return errnoError("replace", shown);
    // A file system without exchanging renames: move the old one aside, put the new one in place,
    // and only then remove the old one.
    const std::string aside = replacedAsideName(targetName);
    if (::renameat(folder.descriptor(), targetName.c_str(), folder.descriptor(), aside.c_str()) != 0)
        return errnoError("replace", shown);
    if (::renameat(replacementFolder.descriptor(), replacementName.c_str(), folder.descriptor(),
                   targetName.c_str()) != 0) {
        const Error error = errnoError("replace", shown);
        ::renameat(folder.descriptor(), aside.c_str(), folder.descriptor(), targetName.c_str());
        return error;
    }
    if (!stillTheSame(folder, targetName, **incoming)) {
        // As above: what came in is not the replacement; it goes back and the old item returns.
        ::renameat(folder.descriptor(), targetName.c_str(), replacementFolder.descriptor(),
                   replacementName.c_str());
        ::renameat(folder.descriptor(), aside.c_str(), folder.descriptor(), targetName.c_str());
        return replacedMeanwhile(shown, replacementFolder.pathOf(replacementName));
    }
    if (auto synced = folder.sync(); !synced)
        return synced;
    disposeOfReplaced(folder, aside, folder, targetName, removal, replaced);
    return success();
}

Result<bool> finishInterruptedReplace(const OpenFolder& folder, std::string_view target, FolderRights rights,
                                      ReplacedItem replaced) {
    if (auto valid = folder.checkName(target); !valid)
        return valid.error();
    const std::string targetName(target);
    const std::string aside = replacedAsideName(targetName);
    const auto setAside = folder.status(aside);
    if (!setAside)
        return setAside.error();
    if (!*setAside)
        return false;
    const auto current = folder.status(targetName);
    if (!current)
        return current.error();
    if (*current) {
        // Anyone who writes into the folder may have put a huge tree under the old item's name:
        // set aside, it costs one rename here.
        if (replaced == ReplacedItem::SetAside &&
            renameNoReplace(folder, aside, folder, setAsideName(targetName)) == 0) {
            if (auto synced = folder.sync(); !synced)
                return synced.error();
            return false;
        }
        if (auto removed = removeAll(folder, aside, kMostRemovalSteps, rights); !removed)
            return removed.error();
        return false;
    }
    if (::renameat(folder.descriptor(), aside.c_str(), folder.descriptor(), targetName.c_str()) != 0)
        return errnoError("bring back", folder.pathOf(targetName));
    if (auto synced = folder.sync(); !synced)
        return synced.error();
    return true;
}

Result<std::vector<std::string>> listNames(const Path& directory) {
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec)
        return errorFrom(ec, "list", directory);
    // Stepping with an error code: a read that fails part-way is an error, not an exception.
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        names.push_back(it->path().filename().string());
    }
    if (ec)
        return errorFrom(ec, "list", directory);
    return names;
}

std::vector<Path> findByName(const Path& directory, const std::string& name) {
    std::vector<Path> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(directory, ec);
    if (ec)
        return found;
    for (auto end = fs::recursive_directory_iterator(); it != end; it.increment(ec)) {
        if (ec)
            break;
        if (it->path().filename() == name)
            found.push_back(it->path());
    }
    return found;
}

Result<Path> makeTemporaryDirectory(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return Error::posix(errno, "make temporary directory " + pattern);
    return Path(pattern);
}

} // namespace core::files
