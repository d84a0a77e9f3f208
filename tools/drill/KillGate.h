#pragma once

#include "platform/core/FileDescriptor.h"
#include "platform/core/Result.h"

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>

namespace drill {

// Stops a worker at an exact file-system-changing system call. The worker arms the gate before the
// work to be drilled: a seccomp filter on every thread of it holds each such call (rename, unlink,
// mkdir, rmdir, link, symlink, chmod, utimes, truncate, fallocate, an open that creates or
// truncates, and write, pwrite, fsync, fdatasync of descriptors past the drill's own) until the
// drill, listening on the filter's descriptor, lets it go. The drill counts the calls that change
// the file system (a write or sync of a regular file or a folder; a write into a pipe or an eventfd
// is let go uncounted) in the order the kernel stops them, across all threads, and kills the worker
// with SIGKILL at the point asked: before the call runs, or just after it (at the next call the same
// thread makes, the other threads held meanwhile, so nothing else has changed on disk).
// x86-64 only; elsewhere the filter holds nothing and the count is 0.
class KillGate final {
public:
    // -- the worker's side
    // Installs the filter on every thread of the calling process and sends its descriptor over
    // `socketFd` (one end of a Unix socket pair the drill holds the other end of).
    static core::Status arm(int socketFd);

    // -- the drill's side
    enum class Side { before, after };
    struct Target {
        long point{0}; // 1-based; 0: count only, never kill
        Side side{Side::before};
        // As a file system that cannot exchange two entries in one rename (some network and
        // stacked ones): renameat2 with RENAME_EXCHANGE fails with EINVAL, uncounted.
        bool refuseExchange{false};
    };
    struct Outcome {
        long counted{0};
        long exchangesRefused{0};
        bool armed{false};
        bool killed{false};
        // Whether the worker was waited for (it died, by the kill or by itself).
        bool ended{false};
        int status{0};
        // The calls counted, by name.
        std::map<std::string, long> byCall;
        // The call the kill met (its name and what it named or wrote into), for the report.
        std::string killedAt;
    };

    // `socketFd` is the drill's end of the pair the worker arms through; `reportFd` the worker's
    // report pipe, whose text goes to `onText` as it comes.
    KillGate(int socketFd, int reportFd);

    // Watches the worker `pid` until it ends, killing it at the target; waits for it.
    Outcome watch(pid_t pid, Target target, const std::function<void(const std::string&)>& onText);

private:
    bool receiveListener();
    void readReport(const std::function<void(const std::string&)>& onText);

    int m_socketFd;
    int m_reportFd;
    bool m_reportEnded{false};
    core::FileDescriptor m_listener{-1};
};

} // namespace drill
