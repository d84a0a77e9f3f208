#pragma once

#include "platform/core/FileDescriptor.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace core::files {

// A private folder (0700) of one process's own under a root that several may share (the partial
// files of its downloads, the files its Dropbox client stages), removed with all it holds when the
// object goes. The folder is locked (flock) for as long as the object lives, and the system lets
// the lock go when the process ends, however it ends: so a later start tells what a killed process
// left behind from what another running process still works in, and removeAbandoned() removes only
// the former.
class ScratchFolder final {
public:
    using Path = std::filesystem::path;

    // A new folder "<prefix>-XXXXXX" under `root` (made, 0700, when missing), locked. A root that
    // is a link or another user's is refused (naming it); one of the user's that
    // others may write into loses their write rights first.
    static Result<ScratchFolder> make(const Path& root, std::string_view prefix);
    // Removes every entry of `root` that no living ScratchFolder holds, without following a link
    // (core::files::removeAll). A missing root is nothing to do. It runs at the start, before the
    // first frame, on a folder anyone with the user's rights may fill: it takes at most `mostSteps`
    // steps (an entry removed, a folder entered), and past them leaves the rest for a later start
    // (EAGAIN, naming where it stopped). A run killed mid-download leaves a few files; 100,000
    // planted entries held the start for two seconds and more on busy cores, up to 60 microseconds
    // a step, so a start spends about 60 ms on them at most.
    static constexpr std::uint64_t kMostSweepSteps = 1024;
    static Status removeAbandoned(const Path& root, std::uint64_t mostSteps = kMostSweepSteps);

    ~ScratchFolder();
    ScratchFolder(ScratchFolder&& other) noexcept = default;
    ScratchFolder& operator=(ScratchFolder&& other) = delete;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const Path& path() const { return m_path; }

private:
    ScratchFolder(FileDescriptor lock, Path path) : m_lock(std::move(lock)), m_path(std::move(path)) {}

    // The folder's own descriptor, which holds the lock; none once moved from.
    FileDescriptor m_lock;
    Path m_path;
};

} // namespace core::files
