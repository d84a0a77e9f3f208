#include "platform/core/ScratchFolder.h"

#include "platform/core/Files.h"
#include "platform/core/OpenFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>

namespace core::files {

Result<ScratchFolder> ScratchFolder::make(const Path& root, std::string_view prefix) {
    if (auto made = createDirectories(root); !made)
        return made.error();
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

Status ScratchFolder::removeAbandoned(const Path& root) {
    auto folder = OpenFolder::open(root);
    if (!folder) {
        if (folder.error().code == ENOENT)
            return success();
        return folder.error();
    }
    auto names = folder->names();
    if (!names)
        return names.error();
    Status result = success();
    for (const auto& name : *names) {
        // Held while it is removed, so that nobody takes it up meanwhile.
        std::optional<OpenFolder> abandoned;
        if (auto child = folder->child(name); child) {
            if (::flock(child->descriptor(), LOCK_EX | LOCK_NB) != 0)
                continue; // a living process works in it
            abandoned = std::move(child).value();
        }
        if (auto removed = removeAll(*folder, name); !removed && removed.error().code != ENOENT)
            result = removed;
    }
    return result;
}

ScratchFolder::~ScratchFolder() {
    if (m_lock.get() < 0)
        return;
    // Removed while still locked; the lock goes with the descriptor after.
    (void)removeAll(m_path);
}

} // namespace core::files
