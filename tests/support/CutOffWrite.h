#pragma once

// Work cut off in the middle, as a killed process or a power cut leaves it: the work runs in a child
// process that ends by a signal, either the kernel's SIGXFSZ the moment a write would make a file
// larger than a limit, or a SIGKILL the work sends itself at the point it wants to be cut. What the
// child wrote before stays on disk for the test to look at.

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// The signal that ended the child, or 0 when it ended without one (or the fork failed). The work
// must not need other threads: only the calling one is in the child.
inline int runInChildUntilKilled(const std::function<void()>& work,
                                 std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    const pid_t child = ::fork();
    if (child < 0)
        return 0;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (fileSizeLimit) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = *fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        work();
        ::_exit(0);
    }
    int status = 0;
    pid_t waited = -1;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// True when a write of the work was cut off by the size limit.
inline bool runUntilAWriteIsCutOff(const std::function<void()>& work, rlim_t limitBytes) {
    return runInChildUntilKilled(work, limitBytes) == SIGXFSZ;
}

// For work that cuts itself off: ends the process at once, as SIGKILL would from outside.
[[noreturn]] inline void killHere() {
    ::raise(SIGKILL);
    ::_exit(1);
}

} // namespace testing_support
