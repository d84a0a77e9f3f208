/*
 * Walks folders through descriptors, handing the system one checked name at a time relative to a
 * folder already open. The path kept beside each descriptor is used for messages and not to reach
 * anything. Going down several levels repeats the single step of child, so its link check applies
 * to each component. Both listings are built on eachName, which reads through a descriptor of its
 * own and leaves the held one's offset alone.
 */
#include "platform/core/OpenFolder.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace core::files {

namespace {

// O_NONBLOCK: a pipe swapped in for a folder is never waited on (O_DIRECTORY refuses it anyway).
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

} // namespace

Result<OpenFolder> OpenFolder::open(const Path& path) {
    // An empty path opens the current directory, while the stored path stays empty, so messages
    // show it as it was given.
    const Path opened = path.empty() ? Path(".") : path;
    FileDescriptor fd(::open(opened.c_str(), kFolderFlags));
    if (fd.get() < 0)
        return Error::posix(errno, "open folder " + path.string());
    return OpenFolder(std::move(fd), path);
}

// A zero byte is refused because the system calls stop at it: "a\0b" would pass as one name and
// act on "a".
Status OpenFolder::checkName(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return Error::posix(EINVAL,
                            "no name of an entry: \"" + std::string(name) + "\" in " + m_path.string());
    return success();
}

Result<OpenFolder> OpenFolder::child(std::string_view name, Links links) const {
    if (auto valid = checkName(name); !valid)
        return valid.error();
    // The view need not end in a zero byte, which openat needs.
    const std::string entry(name);
    const Path shown = pathOf(name);
    FileDescriptor fd(
        ::openat(m_fd.get(), entry.c_str(), kFolderFlags | (links == Links::Refuse ? O_NOFOLLOW : 0)));
    if (fd.get() >= 0)
        return OpenFolder(std::move(fd), shown);
    // Saved first, since the fstatat below may overwrite errno.
    const int error = errno;
    // O_DIRECTORY meets a link as ENOTDIR: look at what stands there to say which it is.
    if (error == ENOTDIR || error == ELOOP) {
        struct stat info {};
        // This look only picks the message and code; the open has already failed, so a change in
        // between cannot let a link through.
        if (::fstatat(m_fd.get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
            return Error::posix(ELOOP, "a symbolic link: " + shown.string());
        return Error::posix(ENOTDIR, "not a folder: " + shown.string());
    }
    return Error::posix(error, "open folder " + shown.string());
}

// For "a/b", opens "a" from this folder and then "b" from "a". Components go through checkName, so
// an absolute path, a ".." or a trailing slash (which yields an empty last component) ends in
// EINVAL.
Result<OpenFolder> OpenFolder::folder(const Path& relative, Missing missing) const {
    // A descriptor of its own to walk down from, so that this folder stays as it is.
    FileDescriptor self(::openat(m_fd.get(), ".", kFolderFlags));
    if (self.get() < 0)
        return Error::posix(errno, "open folder " + m_path.string());
    OpenFolder current(std::move(self), m_path);
    for (const auto& component : relative) {
        const std::string name = component.string();
        auto next = current.child(name);
        if (!next && missing == Missing::Make && next.error().code == ENOENT) {
            // EEXIST means someone else made the entry after the first try. It is accepted here
            // because the second child call still decides whether it is a folder and not a link.
            if (auto made = current.makeFolder(name); !made && made.error().code != EEXIST)
                return made.error();
            next = current.child(name);
        }
        if (!next)
            return next.error();
        current = std::move(next).value();
    }
    return current;
}

Result<std::optional<struct stat>> OpenFolder::status(std::string_view name, Links links) const {
    if (auto valid = checkName(name); !valid)
        return valid.error();
    struct stat info {};
    if (::fstatat(m_fd.get(), std::string(name).c_str(), &info,
                  links == Links::Refuse ? AT_SYMLINK_NOFOLLOW : 0) == 0)
        return std::optional<struct stat>(info);
    // With Follow, a link whose target is gone also ends here and reads as nothing.
    if (errno == ENOENT)
        return std::optional<struct stat>();
    return Error::posix(errno, "look at " + pathOf(name).string());
}

Status OpenFolder::eachName(const std::function<bool(std::string_view)>& take) const {
    // A descriptor of its own: reading a directory moves its offset, which a duplicate would share.
    const int fd = ::openat(m_fd.get(), ".", kFolderFlags);
    if (fd < 0)
        return Error::posix(errno, "list " + m_path.string());
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(fd));
    if (!directory) {
        const int error = errno;
        ::close(fd);
        return Error::posix(error, "list " + m_path.string());
    }
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end,
        // so only a zero set before the call tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr)
            break;
        // The view points into the stream's entry and may be overwritten by the next read; a taker
        // that keeps the name must copy it.
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !take(name))
            return success();
    }
    if (errno != 0)
        return Error::posix(errno, "list " + m_path.string());
    return success();
}

Result<std::vector<std::string>> OpenFolder::names(std::size_t most) const {
    std::vector<std::string> found;
    // The callback below tests the size after adding, so without this a bound of 0 would still
    // return one name.
    if (most == 0)
        return found;
    if (auto listed = eachName([&found, most](std::string_view name) {
            found.emplace_back(name);
            return found.size() < most;
        });
        !listed)
        return listed.error();
    return found;
}

Result<OpenFolder::Selection> OpenFolder::select(const std::function<bool(std::string_view)>& wanted,
                                                 std::size_t most, std::size_t mostOthers) const {
    Selection selection;
    bool overflowed = false;
    if (auto listed = eachName([&](std::string_view name) {
            if (!wanted(name)) {
                if (selection.others.size() < mostOthers)
                    selection.others.emplace_back(name);
                // Counted even when not kept: with mostOthers 1 and three other names, others
                // holds one and otherCount is 3.
                ++selection.otherCount;
                return true;
            }
            // Tested before adding, so exactly `most` wanted names succeed. With a bound of 2, the
            // third stops the reading and the whole selection gives way to the error.
            if (selection.wanted.size() == most) {
                overflowed = true;
                return false;
            }
            selection.wanted.emplace_back(name);
            return true;
        });
        !listed)
        return listed.error();
    if (overflowed)
        return Error::posix(EOVERFLOW, "list " + m_path.string() + ": it holds more than " +
                                           std::to_string(most) + " entries of the kind wanted");
    return selection;
}

Status OpenFolder::makeFolder(std::string_view name) const {
    if (auto valid = checkName(name); !valid)
        return valid;
    if (::mkdirat(m_fd.get(), std::string(name).c_str(), 0700) != 0)
        return Error::posix(errno, "create directory " + pathOf(name).string());
    return success();
}

Status OpenFolder::sync() const {
    // EINVAL is how fsync reports a descriptor that does not support syncing; that counts as
    // success.
    if (::fsync(m_fd.get()) != 0 && errno != EINVAL)
        return Error::posix(errno, "sync directory " + m_path.string());
    return success();
}

} // namespace core::files
