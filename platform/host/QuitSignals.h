#pragma once

#include "platform/core/FileDescriptor.h"
#include "platform/core/Result.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace host {

// Turns SIGINT and SIGTERM into a call of `quit` on a thread of its own. The handlers only write
// the signal's number into a pipe (all that is safe inside a handler); the thread reads it and
// calls `quit` once per signal. Unlike blocking the signals for sigwait, this leaves the signal
// mask alone, so programs started later (a print job, the browser) get SIGTERM as usual: exec
// resets handlers, not masks. Installed first thing in main, so a quit at any instant of the start
// ends in order. One at a time per process; the destructor puts the earlier actions back.
class QuitSignals final {
public:
    static core::Result<std::unique_ptr<QuitSignals>> install(std::function<void(int signal)> quit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The last signal that asked for a quit; 0 while none has.
    int received() const { return m_received.load(); }

private:
    // Takes the pipe's two ends.
    QuitSignals(int readEnd, int writeEnd, std::function<void(int)> quit);
    void watch();

    core::FileDescriptor m_readEnd;
    core::FileDescriptor m_writeEnd;
    std::function<void(int)> m_quit;
    std::atomic<int> m_received{0};
    std::thread m_watcher;
};

} // namespace host
