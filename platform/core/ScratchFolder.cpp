#include "platform/core/ScratchFolder.h"

#include "platform/core/Files.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/RemovalBudget.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::files {

namespace {

// The root holds this process's folder, which is then used by its path: someone else who owns the
// root (one made in the shared temporary folder before the program came) could swap the folder for
// a link to a folder of theirs and read everything staged. The root must be the user's own folder,
// no link; one of the user's that others may write into is made theirs alone, through its own
// descriptor.
Status checkOwnRoot(const Path& root) {
    const FileDescriptor fd(
        ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        const int error = errno;
        return Error::posix(error, "use " + root.string() +
                                       " for folders of this process: it is a link or no folder");
    }
    if (info.st_uid != ::geteuid())
        return Error::posix(EACCES,
                            "use " + root.string() + " for folders of this process: another user owns it");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && ::fchmod(fd.get(), info.st_mode & 07755) != 0)
        return Error::posix(errno, "make " + root.string() + " the user's alone");
    return success();
}

} // namespace

Result<ScratchFolder> ScratchFolder::make(const Path& root, std::string_view prefix) {
    if (auto made = createDirectories(root); !made)
        return made.error();
    if (auto own = checkOwnRoot(root); !own)
        return own.error();
    // Another start's removeAbandoned may take a folder between its making and its locking: then
    // the lock is not had, or had on a folder no longer at its path, and another is made.
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return Error::posix(errno, "make folder " + pattern);
        FileDescriptor fd(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.get(), &held) == 0 && ::lstat(pattern.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return ScratchFolder(std::move(fd), Path(pattern));
    }
    return Error::posix(EAGAIN, "make a folder of this process's own in " + root.string());
}

Status ScratchFolder::removeAbandoned(const Path& root, std::uint64_t mostSteps) {
    auto folder = OpenFolder::open(root);
    if (!folder) {
        if (folder.error().code == ENOENT)
            return success();
        return folder.error();
    }
    RemovalBudget budget(mostSteps);
    // Each entry removed takes a step at least: more names than steps could not be taken now, and
    // one name past them says that something is left.
    const std::size_t most = static_cast<std::size_t>(std::min<std::uint64_t>(mostSteps, SIZE_MAX - 1)) + 1;
    auto names = folder->names(most);
    if (!names)
        return names.error();
    const auto leftForLater = [&root, mostSteps] {
        return Error::posix(EAGAIN, "remove the leftovers in " + root.string() +
                                        ": the rest is left for later, the " + std::to_string(mostSteps) +
                                        " steps given taken");
    };
    Status result = success();
    for (const auto& name : *names) {
        // Held while it is removed, so that nobody takes it up meanwhile.
        std::optional<OpenFolder> abandoned;
        if (auto child = folder->child(name); child) {
            if (::flock(child->descriptor(), LOCK_EX | LOCK_NB) != 0)
                continue; // a living process works in it
            abandoned = std::move(child).value();
        }
        if (budget.left() == 0)
            return leftForLater();
        if (auto removed = removeAll(*folder, name, budget); !removed && removed.error().code != ENOENT) {
            if (budget.left() == 0)
                return removed;
            result = removed;
        }
    }
    // The names were cut off at the bound: more may stand behind them.
    if (result && names->size() == most)
        return leftForLater();
    return result;
}

ScratchFolder::~ScratchFolder() {
    if (m_lock.get() < 0)
        return;
    // Removed while still locked; the lock goes with the descriptor after.
    (void)removeAll(m_path);
}

} // namespace core::files
