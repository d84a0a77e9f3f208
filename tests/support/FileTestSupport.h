#pragma once

// Helpers for tests that work on real files: a temporary directory per test, and a way to make the
// file system refuse an operation even when the tests run as root.

#include "platform/core/Files.h"
#include "platform/core/Uuid.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A fresh directory under the system's temporary directory, removed with everything in it at the
// end of its scope.
class TemporaryDirectory final {
public:
    explicit TemporaryDirectory(const std::string& prefix = "dv-test") {
        auto made = core::files::makeTemporaryDirectory(prefix);
        EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error().describe());
        if (made.ok())
            m_path = *made;
    }
    ~TemporaryDirectory() {
        std::error_code ec;
        // Give back write permission a test may have taken away, so the tree can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(m_path, ec);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// While alive, the calling thread obeys file permissions even as root: the capabilities that
// override them are dropped from its effective set and restored at the end of the scope.
class ScopedPermissionChecks final {
public:
    ScopedPermissionChecks() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        constexpr unsigned overriding =
            (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        reduced[0].effective &= ~overriding;
        m_changed = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ScopedPermissionChecks() {
        if (m_changed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
    ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed{false};
};

// Makes a directory read-only (entries can be neither added nor removed).
inline void makeReadOnly(const std::filesystem::path& directory) {
    std::filesystem::permissions(directory,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
}

// What a test reads back of a file it made or the code wrote: a regular file of any size a test
// makes.
inline constexpr core::files::FileLimit kTestFileLimit{1ULL << 30, "a file a test reads"};

inline core::Result<core::Bytes> readBytes(const std::filesystem::path& file) {
    return core::files::readRegularFile(file, kTestFileLimit);
}

inline std::string contentOf(const std::filesystem::path& file) {
    auto bytes = readBytes(file);
    return bytes.ok() ? core::textOf(*bytes) : std::string("<unreadable>");
}

// The messages of an error and of every error under it, for a test that looks for a name in them.
inline std::string wholeText(const core::Error& error) {
    std::string text;
    for (const core::Error* at = &error; at != nullptr; at = at->underlying.get())
        text += at->message + " | ";
    return text;
}

// A fresh folder on another file system than the temporary directory's (a home on one, the data
// directory on another), removed at the end; none where the machine has no second one.
class FolderOnAnotherFileSystem final {
public:
    explicit FolderOnAnotherFileSystem(const std::filesystem::path& here) {
        const std::filesystem::path shared = "/dev/shm";
        struct stat hereInfo {};
        struct stat thereInfo {};
        if (::stat(here.c_str(), &hereInfo) != 0 || ::stat(shared.c_str(), &thereInfo) != 0 ||
            hereInfo.st_dev == thereInfo.st_dev)
            return;
        const std::filesystem::path folder = shared / ("dv-test-" + core::makeUuidString());
        if (::mkdir(folder.c_str(), 0700) == 0)
            m_path = folder;
    }
    ~FolderOnAnotherFileSystem() {
        if (m_path)
            std::filesystem::remove_all(*m_path);
    }
    FolderOnAnotherFileSystem(const FolderOnAnotherFileSystem&) = delete;
    FolderOnAnotherFileSystem& operator=(const FolderOnAnotherFileSystem&) = delete;

    const std::optional<std::filesystem::path>& path() const { return m_path; }

private:
    std::optional<std::filesystem::path> m_path;
};

// Every entry below `top`, `top` included, that is not private to the user: its path and mode.
inline std::vector<std::string> notPrivateBelow(const std::filesystem::path& top) {
    std::vector<std::string> found;
    const auto check = [&found](const std::filesystem::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return;
        const bool isPrivate = S_ISDIR(info.st_mode)
                                   ? (info.st_mode & 07777) == 0700
                                   : S_ISREG(info.st_mode) && (info.st_mode & 07777) == 0600;
        if (!isPrivate)
            found.push_back(path.string() + " " + std::to_string(info.st_mode & 07777));
    };
    check(top);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(top, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        check(it->path());
    return found;
}

// A chain of `depth` folders "d", each in the one before, below `top` (made when missing): made,
// and taken down again by unnestFolders, a level at a time with two descriptors, as a walk that
// holds a descriptor or a call frame a level cannot. False when a step failed.
inline bool nestFolders(const std::filesystem::path& top, int depth) {
    std::error_code ec;
    std::filesystem::create_directories(top, ec);
    int current = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < depth && current >= 0; ++level) {
        const int next = ::mkdirat(current, "d", 0700) == 0
                             ? ::openat(current, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : -1;
        ::close(current);
        current = next;
    }
    if (current < 0)
        return false;
    ::close(current);
    return true;
}

inline bool unnestFolders(const std::filesystem::path& top) {
    const auto aside = std::filesystem::path(top.string() + ".next");
    while (::rmdir(top.c_str()) != 0) {
        if (errno != ENOTEMPTY || ::rename((top / "d").c_str(), aside.c_str()) != 0 ||
            ::rmdir(top.c_str()) != 0 || ::rename(aside.c_str(), top.c_str()) != 0)
            return false;
    }
    return true;
}

} // namespace testing_support
