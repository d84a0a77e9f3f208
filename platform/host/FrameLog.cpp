#include "platform/host/FrameLog.h"

#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <string_view>

namespace host {

namespace {
// Taken as the program's statics are made, before main: the time from the start to the first
// frame is the log's opening plus that frame's time.
const std::chrono::steady_clock::time_point g_programBegan = std::chrono::steady_clock::now();
} // namespace

std::unique_ptr<FrameLog> FrameLog::fromEnvironment() {
    const char* setting = std::getenv("DORVELLA_FRAME_LOG");
    if (!setting || !*setting)
        return nullptr;
    if (std::string_view(setting) == "-")
        return std::make_unique<FrameLog>(nullptr);
    std::FILE* file = std::fopen(setting, "w");
    if (!file)
        return nullptr;
    return std::make_unique<FrameLog>(file);
}

FrameLog::FrameLog(std::FILE* file) : m_file(file) {
    // The steady clock is the monotonic one: a profiler's samples taken on that clock (perf record
    // -k CLOCK_MONOTONIC) can be laid beside the frames.
    const auto origin = std::chrono::duration_cast<std::chrono::nanoseconds>(m_start.time_since_epoch());
    std::fprintf(m_file ? m_file : stderr,
                 "frame log clock starts at %lld ns of the monotonic clock, %.1f ms after the program began\n",
                 static_cast<long long>(origin.count()),
                 std::chrono::duration<double, std::milli>(m_start - g_programBegan).count());
}

FrameLog::~FrameLog() {
    if (m_file)
        std::fclose(m_file);
}

double FrameLog::threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long FrameLog::threadPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void FrameLog::drawStarted() {
    m_drawStart = Clock::now();
    m_drawFaultsStart = threadPageFaults();
    m_drawCpuStart = threadSeconds();
    // What the main thread did since the last frame (input, timers, work handed back from other
    // threads) delays this one as much as its drawing does.
    m_betweenCpu = m_frames > 0 ? m_drawCpuStart - m_presentedCpu : 0;
}

void FrameLog::drawEnded() {
    m_drawEnd = Clock::now();
    m_presentCpuStart = threadSeconds();
    m_drawCpu = m_presentCpuStart - m_drawCpuStart;
    m_drawFaults = threadPageFaults() - m_drawFaultsStart;
}

void FrameLog::presented() {
    const auto now = Clock::now();
    const double presentedCpu = threadSeconds();
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    // The first frame has none before it.
    const double since = m_frames > 0 ? ms(now - m_lastPresented) : 0;
    std::fprintf(m_file ? m_file : stderr,
                 "frame %ld at %.1f ms: %.1f ms after the last, drawn in %.2f ms (cpu %.2f ms), presented in "
                 "%.2f ms (cpu %.2f ms), cpu %.2f ms before it since the last, %ld page faults drawing\n",
                 m_frames, ms(now - m_start), since, ms(m_drawEnd - m_drawStart), m_drawCpu * 1000,
                 ms(now - m_drawEnd), (presentedCpu - m_presentCpuStart) * 1000, m_betweenCpu * 1000,
                 m_drawFaults);
    std::fflush(m_file ? m_file : stderr);
    m_lastPresented = now;
    m_presentedCpu = presentedCpu;
    ++m_frames;
}

void FrameLog::inputReceived(std::string_view what) {
    const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
    std::fprintf(m_file ? m_file : stderr, "input %.*s at %.1f ms\n", static_cast<int>(what.size()),
                 what.data(), ms);
    std::fflush(m_file ? m_file : stderr);
}

} // namespace host
