#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// The window's frame watcher: one line per frame presented, with the time since the frame before,
// how long the frame took to draw and to present (wall clock and the main thread's processor time
// of each), the main thread's processor time between the frame before and this one's drawing, and one line per press or release of a mouse button or key, so that the wait from a
// tap to the frame that answers it can be read. DORVELLA_FRAME_LOG=<file> turns it on ("-" writes
// to the standard error); bench/frame_log_summary.py turns the lines into frames per second and
// the taps' waits for each burst of frames.
class FrameLog final {
public:
    // The watcher the environment asks for, or null.
    static std::unique_ptr<FrameLog> fromEnvironment();
    // Writes to a file opened for it (or the standard error when `file` is null).
    explicit FrameLog(std::FILE* file);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Around the frame's drawing, then its presenting.
    void drawStarted();
    void drawEnded();
    void presented();
    // A press or release the window received (`what` names it), as it is taken from the queue.
    void inputReceived(std::string_view what);

private:
    using Clock = std::chrono::steady_clock;
    static double threadSeconds();
    // The calling thread's page faults so far: a frame drawn in pages new to the process shows here.
    static long threadPageFaults();

    std::FILE* m_file;
    Clock::time_point m_start{Clock::now()};
    Clock::time_point m_drawStart{};
    Clock::time_point m_drawEnd{};
    Clock::time_point m_lastPresented{};
    double m_drawCpuStart{0};
    double m_drawCpu{0};
    long m_drawFaultsStart{0};
    long m_drawFaults{0};
    double m_presentCpuStart{0};
    double m_presentedCpu{0};
    double m_betweenCpu{0};
    long m_frames{0};
};

} // namespace host
