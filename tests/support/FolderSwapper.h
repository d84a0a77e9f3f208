#pragma once

// Someone else on the machine who keeps swapping a folder the program works in for a link to a
// folder elsewhere, and back, as fast as the system lets them: each swap is one exchanging rename,
// so at every moment the folder's name holds either the folder itself or the link.

#include "platform/core/Files.h"
#include "platform/core/OpenFolder.h"
#include "support/FileTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

class FolderSwapper final {
public:
    // Starts swapping `folder` with a link to `elsewhere` (kept beside it, "<folder>.swap").
    FolderSwapper(std::filesystem::path folder, const std::filesystem::path& elsewhere)
        : m_folder(std::move(folder)), m_link(m_folder.string() + ".swap") {
        std::filesystem::create_symlink(elsewhere, m_link);
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                if (::renameat2(AT_FDCWD, m_folder.c_str(), AT_FDCWD, m_link.c_str(), RENAME_EXCHANGE) == 0)
                    m_swaps.fetch_add(1);
                // A pause between swaps: swapping without one holds the folder's lock nearly all the
                // time and slows everyone else down, while swaps every few tens of microseconds
                // still fall inside the operations under test again and again.
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }
    // Stops, with the folder back under its own name and the link gone.
    ~FolderSwapper() {
        m_stop = true;
        m_thread.join();
        if (m_swaps.load() % 2 == 1)
            ::renameat2(AT_FDCWD, m_folder.c_str(), AT_FDCWD, m_link.c_str(), RENAME_EXCHANGE);
        std::error_code ignored;
        std::filesystem::remove(m_link, ignored);
    }
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

    long swaps() const { return m_swaps.load(); }

private:
    const std::filesystem::path m_folder;
    const std::filesystem::path m_link;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_swaps{0};
    std::thread m_thread;
};

// A folder elsewhere on the machine, holding files of known names (a name may lie in a subfolder:
// "Y/Z") that all say "outside": the work under test must never touch it.
class FolderElsewhere final {
public:
    FolderElsewhere(std::filesystem::path path, std::vector<std::string> names)
        : m_path(std::move(path)), m_names(std::move(names)) {
        std::sort(m_names.begin(), m_names.end());
        plantAgain();
    }

    const std::filesystem::path& path() const { return m_path; }
    // Exactly its own files (and their folders), each as it was.
    bool untouched() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto status = it->symlink_status(ec);
            if (std::filesystem::is_directory(status))
                continue;
            if (!std::filesystem::is_regular_file(status) || contentOf(it->path()) != "outside")
                return false;
            found.push_back(it->path().lexically_relative(m_path).string());
        }
        std::sort(found.begin(), found.end());
        return !ec && found == m_names;
    }
    // Back as it was, after a round that touched it.
    void plantAgain() {
        (void)core::files::removeAll(m_path);
        for (const auto& name : m_names)
            ASSERT_TRUE(core::files::createDirectories((m_path / name).parent_path()).ok() &&
                        core::files::writeFileAtomically(m_path / name, std::string("outside")).ok());
    }

private:
    const std::filesystem::path m_path;
    std::vector<std::string> m_names;
};

// A file of `text` at `name` in `folder`, made through the folder's descriptor (the real folder,
// wherever its name points meanwhile), without the atomic writer's flush: a test's planting.
inline void plantThrough(const core::files::OpenFolder& folder, const std::string& name,
                         std::string_view text) {
    const int fd =
        ::openat(folder.descriptor(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

} // namespace testing_support
