#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace host {

// The window's frame watcher: one line per frame presented, with the time since the frame before,
// how long the frame took to draw (wall clock and the main thread's processor time) and to
// present. DORVELLA_FRAME_LOG=<file> turns it on ("-" writes to the standard error);
// bench/frame_log_summary.py turns the lines into frames per second for each burst of frames.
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

private:
    using Clock = std::chrono::steady_clock;
    static double threadSeconds();

    std::FILE* m_file;
    Clock::time_point m_start{Clock::now()};
    Clock::time_point m_drawStart{};
    Clock::time_point m_drawEnd{};
    Clock::time_point m_lastPresented{};
    double m_drawCpuStart{0};
    double m_drawCpu{0};
    long m_frames{0};
};

} // namespace host
