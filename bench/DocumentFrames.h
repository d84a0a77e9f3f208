#pragma once

// The frames of a document's opens and closes, as the open and close benchmarks time them.
#include "PassportListScreen.h"
#include "ThreadCounters.h"
#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <string>
#include <thread>

namespace bench_frames {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seconds `work` takes.
template <class Work> double secondsOf(Work&& work) {
    const auto start = Clock::now();
    work();
    return secondsSince(start);
}

// Sleeps until the time the window shows the frame of that index at, counted from `start`
// (frame 1 a sixtieth of a second after it); returns at once when that time has passed.
inline void sleepUntilFrame(Clock::time_point start, int frame) {
    std::this_thread::sleep_until(start +
                                  std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(frame * bench_documents::kFrameSeconds)));
}

// Frames of `seconds` from now, each drawn and then held to its sixtieth of a second, as the
// window paces them.
inline void pacedFrames(bench_documents::PassportListScreen& screen, double seconds) {
    const auto start = Clock::now();
    const long frames = std::lround(seconds / bench_documents::kFrameSeconds);
    for (int frame = 1; frame <= frames; ++frame) {
        screen.frame();
        sleepUntilFrame(start, frame);
    }
}

// Pins the process to the last two of the processors it may use, as a busy desktop may leave it;
// answers how many it may use now. Called before anything starts a thread: the shared pool sizes
// itself by them when it starts.
inline int pinToLastTwoProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 2)
        return CPU_COUNT(&allowed);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = CPU_SETSIZE - 1, kept = 0; cpu >= 0 && kept < 2; --cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    return sched_setaffinity(0, sizeof two, &two) == 0 ? 2 : CPU_COUNT(&allowed);
}

// One frame of the window, its timers, animations and drawing, kept out of line so that a profile
// counts a frame's work alone; answers the picture shown.
[[gnu::noinline]] inline const gfx::Image& windowFrame(bench_documents::PassportListScreen& screen) {
    core::RunLoop::main().runFor(bench_documents::kFrameSeconds);
    const auto& frame = screen.host.render();
    benchmark::DoNotOptimize(frame);
    return *frame;
}

// The kinds of one page family each, by code, on each device (0 the phone, 1 the tablet): the
// benchmark's arguments.
inline void everyFamily(benchmark::internal::Benchmark* b) {
    for (const int device : {0, 1})
        for (const int kind :
             {bench_documents::kPassport, bench_documents::kBankCard, bench_documents::kPolicyCard,
              bench_documents::kUkPassport, bench_documents::kNote})
            b->Args({kind, device});
}

// With DV_BENCH_PICTURES=<folder>, writes the frame there as "<name>.png", to be looked at beside
// another; writing slows the run that writes, so its figures are not to be compared.
inline void writePicture(const gfx::Image& frame, const std::string& name) {
    const char* folder = std::getenv("DV_BENCH_PICTURES");
    if (!folder || !*folder)
        return;
    if (const auto png = frame.encodePng(); png.ok())
        (void)core::files::writeFileAtomically(std::filesystem::path(folder) / (name + ".png"), *png);
}

// What the frames of the runs (opens or closes) measured add up to.
struct FrameTally {
    std::int64_t frames{0};
    std::int64_t runs{0};
    double cpu{0};
    double worst{0};
    double tap{0};
    double paced{0}; // seconds from a run's first frame to its last one's end, paced runs
    long faults{0};

    void report(benchmark::State& state) const {
        const auto per = [](double total, std::int64_t count) {
            return total / static_cast<double>(std::max<std::int64_t>(count, 1));
        };
        state.counters["main_cpu_ms"] = 1000 * per(cpu, frames);
        state.counters["worst_ms"] = 1000 * worst;
        state.counters["faults"] = per(static_cast<double>(faults), runs);
        if (tap > 0)
            state.counters["tap_ms"] = 1000 * per(tap, runs);
        if (paced > 0)
            state.counters["fps"] = static_cast<double>(frames) / paced;
    }
};

// Runs the benchmark's iterations as frames of runs, `framesARun` a run. Before each run (not
// timed) `prepare` ends what the last one left and readies the next; `start` starts the run
// (answering the seconds of the tap it made, or 0; its page faults count as the run's); `draw`
// makes the frame of an index and answers the picture shown, the first run's written as
// "<pictures>-frame-N" (writePicture). Paced: each frame starts at its sixtieth of a second from
// the run's start, or at once when the one before was late, as in the window.
template <class Prepare, class Start, class Draw>
FrameTally frameRuns(benchmark::State& state, int framesARun, bool paced, const std::string& pictures,
                     Prepare prepare, Start start, Draw draw) {
    using bench_counters::minorFaults;
    FrameTally tally;
    int frame = framesARun;
    long faultsBefore = 0;
    Clock::time_point runStart;
    for (auto _ : state) {
        if (frame == framesARun) {
            prepare();
            faultsBefore = minorFaults();
            tally.tap += start();
            ++tally.runs;
            frame = 0;
            runStart = Clock::now();
        }
        const double cpuBefore = bench_counters::threadSeconds();
        const auto frameStart = Clock::now();
        const gfx::Image& shown = draw(frame);
        const double seconds = secondsSince(frameStart);
        state.SetIterationTime(seconds);
        tally.worst = std::max(tally.worst, seconds);
        tally.cpu += bench_counters::threadSeconds() - cpuBefore;
        if (tally.runs == 1)
            writePicture(shown, pictures + "-frame-" + std::to_string(frame));
        ++tally.frames;
        ++frame;
        if (paced)
            sleepUntilFrame(runStart, frame);
        if (frame == framesARun) {
            if (paced)
                tally.paced += secondsSince(runStart);
            tally.faults += minorFaults() - faultsBefore;
        }
    }
    return tally;
}

} // namespace bench_frames
