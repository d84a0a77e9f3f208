#pragma once

// A small file system of its own for a test that must run out of space: a size-limited tmpfs
// mounted on a fresh directory, and unmounted (then removed) at the end of its scope. Mounting
// needs the right to mount (root, or CAP_SYS_ADMIN); without it the test is to skip, saying why.

#include "platform/core/Files.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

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

    bool mounted() const { return m_mounted; }
    const std::string& whyNot() const { return m_whyNot; }
    const core::files::Path& path() const { return m_path; }

private:
    core::files::Path m_path;
    bool m_mounted{false};
    std::string m_whyNot;
};

} // namespace testing_support
