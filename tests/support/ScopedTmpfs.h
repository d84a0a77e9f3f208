#pragma once

// A small file system of its own for a test that must run out of space: a size-limited tmpfs
// mounted on a fresh directory, and unmounted (then removed) at the end of its scope. Mounting
// needs the right to mount (root, or CAP_SYS_ADMIN); without it the test is to skip, saying why.

#include "platform/core/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

class ScopedTmpfs final {
public:
    explicit ScopedTmpfs(std::size_t bytes) {
        auto made = core::files::makeTemporaryDirectory("dv-full-disk");
        if (!made) {
            m_whyNot = "no directory to mount on: " + made.error().describe();
            return;
        }
        m_path = *made;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) !=
            0) {
            m_whyNot = std::string("this process may not mount a tmpfs (") + std::strerror(errno) + ")";
            return;
        }
        m_mounted = true;
    }
    ~ScopedTmpfs() {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        if (!m_path.empty())
            (void)core::files::removeAll(m_path);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    // Fills the file system to its last byte with a file named "filler": every later write of a
    // byte fails with ENOSPC.
    void fillUp() const {
        const auto filler = m_path / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        static const std::vector<char> chunk(64 * 1024, 'x');
        for (std::size_t size = chunk.size(); size > 0;)
            if (::write(fd, chunk.data(), size) < 0)
                size /= 2; // the last pages take smaller writes
        ::close(fd);
    }

    // Fills the file system to its last page, then gives `room` bytes of it back (the filler cut
    // short by as much).
    void fillLeaving(std::size_t room) const {
        const auto filler = m_path / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string chunk(4096, 'f');
        off_t size = 0;
        while (::write(fd, chunk.data(), chunk.size()) > 0)
            size += static_cast<off_t>(chunk.size());
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_EQ(::ftruncate(fd, size > off_t(room) ? size - off_t(room) : 0), 0);
        ::close(fd);
    }
    // Takes the filler away again.
    void makeRoom() const { ASSERT_TRUE(core::files::removeAll(m_path / "filler").ok()); }

    bool mounted() const { return m_mounted; }
    const std::string& whyNot() const { return m_whyNot; }
    const core::files::Path& path() const { return m_path; }

private:
    core::files::Path m_path;
    bool m_mounted{false};
    std::string m_whyNot;
};

// A small tmpfs in the place of an existing folder, for as long as it lives: the folder's contents
// are copied onto it, then it is mounted over the folder (a bind mount), so that whatever already
// holds the folder's path writes onto the small disk.
class ScopedTmpfsInPlaceOf final {
public:
    ScopedTmpfsInPlaceOf(core::files::Path folder, std::size_t bytes)
        : m_disk(bytes), m_folder(std::move(folder)) {
        if (!m_disk.mounted())
            return;
        std::error_code ec;
        std::filesystem::copy(m_folder, m_disk.path(), std::filesystem::copy_options::recursive, ec);
        if (ec) {
            m_whyNot = "the folder's contents cannot be copied: " + ec.message();
            return;
        }
        if (::mount(m_disk.path().c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_whyNot = std::string("the disk cannot be mounted in the folder's place (") +
                       std::strerror(errno) + ")";
            return;
        }
        m_bound = true;
    }
    ~ScopedTmpfsInPlaceOf() {
        if (m_bound)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    ScopedTmpfsInPlaceOf(const ScopedTmpfsInPlaceOf&) = delete;
    ScopedTmpfsInPlaceOf& operator=(const ScopedTmpfsInPlaceOf&) = delete;

    bool mounted() const { return m_bound; }
    std::string whyNot() const { return m_disk.mounted() ? m_whyNot : m_disk.whyNot(); }
    void fillUp() const { m_disk.fillUp(); }
    // Takes the filler away again.
    void makeRoom() const { (void)core::files::removeAll(m_disk.path() / "filler"); }

private:
    ScopedTmpfs m_disk;
    core::files::Path m_folder;
    bool m_bound{false};
    std::string m_whyNot;
};

} // namespace testing_support
