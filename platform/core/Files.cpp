#include "platform/core/Files.h"

#include "platform/core/FileDescriptor.h"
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

Status syncDirectory(const Path& directory) {
    FileDescriptor fd(
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return errnoError("open directory", directory);
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return errnoError("sync directory", directory);
    return success();
}

// ".<name>.<uuid><suffix>": a hidden, unique name beside `path`. Built by appends, since GCC 12
// misreads a chain of string concatenations as overlapping copies at -O2.
std::string hiddenSibling(const Path& path, const char* suffix) {
    std::string name(".");
    name.append(path.filename().string()).append(".").append(makeUuidString()).append(suffix);
    return name;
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
    const Path probe = directory / hiddenSibling(directory / "probe", ".tmp");
    FileDescriptor fd(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return errnoError("no file can be written in", directory);
    ::unlink(probe.c_str());
    return success();
}

Status makePrivate(const Path& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0)
        return errnoError("make private", directory);
    if (!S_ISDIR(info.st_mode))
        return Error::posix(ENOTDIR, "make private " + directory.string());
    if ((info.st_mode & 077) == 0)
        return success();
    if (::chmod(directory.c_str(), info.st_mode & 07700) != 0)
        return errnoError("make private", directory);
    return success();
}

Status removeAll(const Path& path) {
    if (!files::exists(path))
        return Error::posix(ENOENT, "remove " + path.string());
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec)
        return errorFrom(ec, "remove", path);
    return success();
}

namespace {

// Flushes every file and directory of a tree (or the one file) to disk.
Status syncTree(const Path& root) {
    const auto syncFile = [](const Path& file) -> Status {
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0)
            return errnoError("open", file);
        if (::fsync(fd.get()) != 0)
            return errnoError("sync", file);
        return success();
    };
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(root, ec)))
        return fs::is_regular_file(fs::symlink_status(root, ec)) ? syncFile(root) : success();
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto status = it->symlink_status(ec);
        if (fs::is_regular_file(status)) {
            if (auto synced = syncFile(it->path()); !synced)
                return synced;
        } else if (fs::is_directory(status)) {
            if (auto synced = syncDirectory(it->path()); !synced)
                return synced;
        }
    }
    if (ec)
        return errorFrom(ec, "sync", root);
    return syncDirectory(root);
}

Error readPastLimit(const Path& path, const FileLimit& limit);

// The one loop that copies a file's bytes, for every copy the program makes: up to `wanted` bytes
// of `source` into `target` (fewer when the source ends first), a failure said with its own errno
// (a full disk is ENOSPC and says so; std::filesystem::copy reports it as EIO). With a limit, a
// source that goes on past it fails EFBIG.
Status copyBytes(int source, const Path& from, int target, const Path& to, std::uint64_t wanted,
                 const FileLimit* limit) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(wanted, 1 << 17)));
    std::uint64_t copied = 0;
    while (copied < wanted) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), wanted - copied));
        const ssize_t n = ::read(source, buffer.data(), chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errnoError("read", from);
        }
        if (n == 0)
            break;
        copied += static_cast<std::uint64_t>(n);
        if (limit != nullptr && copied > limit->bytes)
            return readPastLimit(from, *limit);
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(target, buffer.data() + written, static_cast<std::size_t>(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errnoError("copy to", to);
            }
            written += w;
        }
    }
    return success();
}

// One file into a new file `to` with the source's permissions; links at `from` followed or not.
Status copyOneFile(const Path& from, const Path& to, bool followLinks) {
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW)));
    if (source.get() < 0)
        return errnoError("copy", from);
    struct stat info {};
    if (::fstat(source.get(), &info) != 0)
        return errnoError("copy", from);
    if (!S_ISREG(info.st_mode))
        return Error::posix(EINVAL, "copy " + from.string() + ": not a regular file");
    FileDescriptor target(
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, info.st_mode & 07777));
    if (target.get() < 0)
        return errnoError("copy to", to);
    // A file that grows meanwhile is taken as it was when opened.
    if (auto copied = copyBytes(source.get(), from, target.get(), to, static_cast<std::uint64_t>(info.st_size),
                                nullptr);
        !copied)
        return copied;
    if (::close(target.release()) != 0)
        return errnoError("copy to", to);
    return success();
}

// A file or a whole tree from `from` to the new `to`. With `followLinks`, a link is copied as what
// it leads to; without, as a link.
Status copyTree(const Path& from, const Path& to, bool followLinks) {
    struct stat info {};
    if ((followLinks ? ::stat(from.c_str(), &info) : ::lstat(from.c_str(), &info)) != 0)
        return errnoError("copy", from);
    if (S_ISLNK(info.st_mode)) {
        std::error_code ec;
        const Path target = fs::read_symlink(from, ec);
        if (ec)
            return errorFrom(ec, "copy", from);
        if (::symlink(target.c_str(), to.c_str()) != 0)
            return errnoError("copy to", to);
        return success();
    }
    if (!S_ISDIR(info.st_mode))
        return copyOneFile(from, to, followLinks);
    if (::mkdir(to.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0)
        return errnoError("copy to", to);
    auto names = listNames(from);
    if (!names)
        return names.error();
    for (const auto& name : *names)
        if (auto copied = copyTree(from / name, to / name, followLinks); !copied)
            return copied;
    return success();
}

// Copies `from` (a file or a tree) to `to` so that nothing is ever seen at `to` but the whole copy:
// it is made beside the target under a hidden name, flushed to disk there, and renamed into place
// (refusing a target that appeared meanwhile), then the directory is flushed. A failure leaves
// nothing at the target. `followLinks` says whether links are followed or copied as links.
Status copyIntoPlace(const Path& from, const Path& to, bool followLinks) {
    if (files::exists(to))
        return Error::posix(EEXIST, "copy to " + to.string());
    const Path staging = to.parent_path() / hiddenSibling(to, ".copying");
    const auto discard = [&staging] {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    };
    if (auto copied = copyTree(from, staging, followLinks); !copied) {
        discard();
        return copied;
    }
    if (auto synced = syncTree(staging); !synced) {
        discard();
        return synced;
    }
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        // A file system without no-replace renames: check, then rename.
        if (error == EINVAL || error == ENOSYS)
            error = files::exists(to) ? EEXIST : (::rename(staging.c_str(), to.c_str()) == 0 ? 0 : errno);
        if (error != 0) {
            discard();
            return Error::posix(error, "copy to " + to.string());
        }
    }
    return syncDirectory(to.parent_path());
}

// A rename refuses to cross file systems (EXDEV): the item is copied into the target's file system
// (whole and flushed before it takes the target's name), and only then is the source removed. A
// failure before the rename leaves the source whole and nothing at the target.
Status moveAcrossFileSystems(const Path& from, const Path& to) {
    if (auto copied = copyIntoPlace(from, to, false); !copied)
        return copied;
    // The item is whole at its new place; a source that will not go is left, not undone.
    std::error_code ec;
    fs::remove_all(from, ec);
    return success();
}

} // namespace

Status move(const Path& from, const Path& to) {
    if (!files::exists(from))
        return Error::posix(ENOENT, "move " + from.string());
    // One atomic step that refuses an existing target, so nothing can slip in between a check and
    // the rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return success();
    if (errno == EEXIST)
        return errnoError("move to", to);
    if (errno == EXDEV)
        return moveAcrossFileSystems(from, to);
    if (errno != EINVAL && errno != ENOSYS)
        return errnoError("move", from);
    // A file system without no-replace renames: check, then rename.
    if (files::exists(to))
        return Error::posix(EEXIST, "move to " + to.string());
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec.value() == EXDEV)
        return moveAcrossFileSystems(from, to);
    if (ec)
        return errorFrom(ec, "move", from);
    return success();
}

Status copy(const Path& from, const Path& to) {
    if (!files::exists(from))
        return Error::posix(ENOENT, "copy " + from.string());
    return copyIntoPlace(from, to, true);
}

namespace {

// What a path that is no regular file is, for the error that refuses it.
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

std::string refusal(const Path& path, const std::string& what) {
    return "read " + path.string() + ": " + what;
}

// A file that reported no size and went on past its kind's limit while it was read.
Error readPastLimit(const Path& path, const FileLimit& limit) {
    return Error::posix(EFBIG, refusal(path, "more than the " + std::to_string(limit.bytes) + " bytes " +
                                                 std::string(limit.kind) + " may have"));
}

// A regular file of at most the limit, opened for reading without waiting on a pipe (O_NONBLOCK:
// opening a pipe for reading would otherwise wait for a writer) and checked before a byte of it is
// read; its status in `info`. `extraFlags` may add O_NOFOLLOW, which refuses a link at the path.
Result<int> openChecked(const Path& path, const FileLimit& limit, struct stat& info, int extraFlags = 0) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | extraFlags));
    if (fd.get() < 0) {
        if (errno == ELOOP && (extraFlags & O_NOFOLLOW) != 0)
            return Error::posix(ELOOP, refusal(path, "it is a symbolic link, not a file of its own"));
        return errnoError("read", path);
    }
    if (::fstat(fd.get(), &info) != 0)
        return errnoError("read", path);
    if (S_ISDIR(info.st_mode))
        return Error::posix(EISDIR, refusal(path, "it is a folder, not a file"));
    if (!S_ISREG(info.st_mode))
        return Error::posix(EINVAL, refusal(path, std::string("it is ") + kindOfNonRegular(info.st_mode) +
                                                      ", not a regular file"));
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit.bytes)
        return Error::posix(EFBIG, refusal(path, std::to_string(size) + " bytes, more than the " +
                                                     std::to_string(limit.bytes) + " bytes " +
                                                     std::string(limit.kind) + " may have"));
    return fd.release();
}

Result<Bytes> readChecked(const Path& path, const FileLimit& limit, int extraFlags) {
    struct stat info {};
    const auto opened = openChecked(path, limit, info, extraFlags);
    if (!opened)
        return opened.error();
    const FileDescriptor fd(*opened);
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
            return errnoError("read", path);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > limit.bytes)
        return readPastLimit(path, limit);
    bytes.resize(filled);
    return bytes;
}

} // namespace

Result<Bytes> readRegularFile(const Path& path, const FileLimit& limit) {
    return readChecked(path, limit, 0);
}

Result<Bytes> readRegularFileNoFollow(const Path& path, const FileLimit& limit) {
    return readChecked(path, limit, O_NOFOLLOW);
}

Result<Bytes> readRegularFileRange(const Path& path, const FileLimit& limit, std::uint64_t offset,
                                   std::size_t length) {
    struct stat info {};
    const auto opened = openChecked(path, limit, info);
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
    const auto opened = openChecked(path, limit, info);
    if (!opened)
        return opened.error();
    return FileDescriptor(*opened);
}

Result<std::uint64_t> checkRegularFile(const Path& path, const FileLimit& limit) {
    struct stat info {};
    const auto opened = openChecked(path, limit, info);
    if (!opened)
        return opened.error();
    const FileDescriptor fd(*opened);
    return static_cast<std::uint64_t>(info.st_size);
}

Status copyRegularFile(const Path& from, const Path& to, const FileLimit& limit) {
    struct stat info {};
    const auto opened = openChecked(from, limit, info);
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

namespace {

// The bytes in a new hidden file beside `path`, flushed to disk: the file's path. A failure leaves
// no file behind.
Result<Path> writeHiddenSibling(const Path& path, ByteView bytes) {
    const Path temporary = path.parent_path() / hiddenSibling(path, ".tmp");
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return errnoError("write", temporary);
    const auto fail = [&temporary](const char* what, const Path& named) {
        const Error error = errnoError(what, named);
        ::unlink(temporary.c_str());
        return error;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("write", path);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0)
        return fail("sync", path);
    if (::close(fd.release()) != 0)
        return fail("close", path);
    return temporary;
}

} // namespace

Status writeFileAtomically(const Path& path, ByteView bytes) {
    auto temporary = writeHiddenSibling(path, bytes);
    if (!temporary)
        return temporary.error();
    if (::rename(temporary->c_str(), path.c_str()) != 0) {
        const Error error = errnoError("replace", path);
        ::unlink(temporary->c_str());
        return error;
    }
    return syncDirectory(path.parent_path());
}

Status writeNewFile(const Path& path, ByteView bytes) {
    if (files::exists(path))
        return Error::posix(EEXIST, "write " + path.string());
    auto temporary = writeHiddenSibling(path, bytes);
    if (!temporary)
        return temporary.error();
    if (::renameat2(AT_FDCWD, temporary->c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        // A file system without no-replace renames: check, then rename.
        if (error == EINVAL || error == ENOSYS)
            error =
                files::exists(path) ? EEXIST : (::rename(temporary->c_str(), path.c_str()) == 0 ? 0 : errno);
        if (error != 0) {
            ::unlink(temporary->c_str());
            return Error::posix(error, "write " + path.string());
        }
    }
    return syncDirectory(path.parent_path());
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
    if (!files::exists(target)) {
        if (auto moved = files::move(replacement, target); !moved)
            return moved;
        return syncDirectory(target.parent_path());
    }
    // Swap the two in one step: at no moment is there no item at the target. The old item then
    // sits where the replacement was and is removed.
    if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        if (auto synced = syncDirectory(target.parent_path()); !synced)
            return synced;
        fs::remove_all(replacement, ec); // the new item is in place; a leftover is only wasted space
        return success();
    }
    if (errno != EINVAL && errno != ENOSYS)
        return errnoError("replace", target);
    // A file system without exchanging renames: move the old one aside, put the new one in place,
    // and only then remove the old one.
    const Path aside = target.parent_path() / hiddenSibling(target, ".old");
    fs::rename(target, aside, ec);
    if (ec)
        return errorFrom(ec, "replace", target);
    fs::rename(replacement, target, ec);
    if (ec) {
        std::error_code restore;
        fs::rename(aside, target, restore);
        return errorFrom(ec, "replace", target);
    }
    if (auto synced = syncDirectory(target.parent_path()); !synced)
        return synced;
    fs::remove_all(aside, ec);
    return success();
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
