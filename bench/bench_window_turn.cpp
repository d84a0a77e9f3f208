// The desktop window's turn on X, in an Xvfb of its own: the tablet's window at scale 2 (1536 x 2048
// pixels) turned by the key, from the key to the first frame of the new shape shown, the window's
// whole work on the main thread: the interface turned and laid out, the frame drawn, the window
// given its new shape, the frame shown and the server done with it. The screen is the toolkit's
// demonstration screen; every iteration turns the other way (landscape, portrait, ...), and the
// turn's animation is run to its end between iterations, untimed. Counters: the main thread's
// processor time and the process's page faults a turn.
//
// The floor does the same showing by plain Xlib: a window of the same shapes, the same two frames
// drawn once beforehand, one shared segment for both made once; each iteration resizes the window,
// copies the frame of the new shape into the segment, puts it and waits for the server.
#include "ThreadCounters.h"
#include "platform/core/RunLoop.h"
#include "platform/host/DemoScreen.h"
#include "platform/host/Host.h"
#include "platform/host/SdlWindowHost.h"
#include "tests/support/VirtualDisplay.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

const host::HostOptions kTablet{gfx::Idiom::Pad, 2};

// The display of the benchmarks: big enough for the tablet's window in both shapes.
testing_support::VirtualDisplay& display() {
    static testing_support::VirtualDisplay server("2200x2200x24");
    return server;
}

// The loop on a manual clock, so that a turn's animation is run to its end at once.
core::RunLoop& manualLoop() {
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    loop.useManualClock();
    return loop;
}

// The toolkit's demonstration screen shown in the host's window.
std::shared_ptr<host::DemoScreen> showDemo(host::Host& h) {
    auto screen = host::DemoScreen::create(h.window()->bounds());
    h.window()->addSubview(screen);
    screen->attach(h);
    return screen;
}

// The demonstration screen's frame as the window shows it in an orientation, drawn headless.
std::shared_ptr<gfx::Image> frameOf(bool landscape) {
    auto& loop = manualLoop();
    host::Host h(kTablet);
    const auto screen = showDemo(h);
    if (landscape)
        h.key({host::Key::F3});
    loop.runFor(1);
    const auto& frame = h.render();
    auto copy = gfx::Image::create(frame->pixelWidth(), frame->pixelHeight(), frame->scale());
    cairo_surface_flush(frame->surface());
    std::memcpy(cairo_image_surface_get_data(copy->surface()), cairo_image_surface_get_data(frame->surface()),
                static_cast<std::size_t>(cairo_image_surface_get_stride(frame->surface())) *
                    static_cast<std::size_t>(frame->pixelHeight()));
    cairo_surface_mark_dirty(copy->surface());
    loop.resetForTesting();
    return copy;
}

void BM_WindowTurn(benchmark::State& state) {
    if (!display().isUp()) {
        state.SkipWithError("no Xvfb to open the window on");
        return;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto& loop = manualLoop();
    {
        host::Host h(kTablet);
        const auto screen = showDemo(h);
        host::SdlWindowHost window(h);
        if (auto opened = window.open("Dorvella"); !opened) {
            state.SkipWithError(("the window did not open: " + opened.error().describe()).c_str());
            return;
        }
        const auto settle = [&] {
            for (int i = 0; i < 20; ++i) {
                loop.runFor(0.05);
                window.pump(0);
            }
        };
        settle();
        double cpu = 0;
        long faults = 0;
        for (auto _ : state) {
            const double cpuBefore = bench_counters::threadSeconds();
            const long faultsBefore = bench_counters::minorFaults();
            const int presented = window.framesPresented();
            h.key({host::Key::F3});
            while (window.framesPresented() == presented)
                window.pump(0);
            cpu += bench_counters::threadSeconds() - cpuBefore;
            faults += bench_counters::minorFaults() - faultsBefore;
            state.PauseTiming();
            settle();
            state.ResumeTiming();
        }
        state.counters["main_cpu_ms"] = benchmark::Counter(1000 * cpu, benchmark::Counter::kAvgIterations);
        state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    }
    loop.resetForTesting();
}
BENCHMARK(BM_WindowTurn)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FloorPlainXlibTurn(benchmark::State& state) {
    if (!display().isUp()) {
        state.SkipWithError("no Xvfb to open the window on");
        return;
    }
    const std::shared_ptr<gfx::Image> frames[] = {frameOf(false), frameOf(true)};
    Display* const x = XOpenDisplay(nullptr);
    if (!x || !XShmQueryExtension(x)) {
        state.SkipWithError("no X display with shared memory");
        return;
    }
    const int width = frames[0]->pixelWidth(), height = frames[0]->pixelHeight();
    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(x, window);
    XSync(x, False);
    XShmSegmentInfo segment{};
    const std::size_t bytes = std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    XShmAttach(x, &segment);
    XSync(x, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    const GC gc = XCreateGC(x, window, 0, nullptr);
    XImage* images[2];
    for (int i = 0; i < 2; ++i)
        images[i] = XShmCreateImage(x, DefaultVisual(x, DefaultScreen(x)), 24, ZPixmap, segment.shmaddr, &segment,
                                    static_cast<unsigned>(frames[i]->pixelWidth()),
                                    static_cast<unsigned>(frames[i]->pixelHeight()));
    const auto show = [&](int i) {
        const gfx::Image& frame = *frames[i];
        XResizeWindow(x, window, static_cast<unsigned>(frame.pixelWidth()), static_cast<unsigned>(frame.pixelHeight()));
        cairo_surface_flush(frame.surface());
        std::memcpy(segment.shmaddr, cairo_image_surface_get_data(frame.surface()),
                    static_cast<std::size_t>(cairo_image_surface_get_stride(frame.surface())) *
                        static_cast<std::size_t>(frame.pixelHeight()));
        XShmPutImage(x, window, gc, images[i], 0, 0, 0, 0, static_cast<unsigned>(frame.pixelWidth()),
                     static_cast<unsigned>(frame.pixelHeight()), False);
        XSync(x, False);
    };
    show(0);
    int shown = 0;
    double cpu = 0;
    long faults = 0;
    for (auto _ : state) {
        const double cpuBefore = bench_counters::threadSeconds();
        const long faultsBefore = bench_counters::minorFaults();
        shown = 1 - shown;
        show(shown);
        cpu += bench_counters::threadSeconds() - cpuBefore;
        faults += bench_counters::minorFaults() - faultsBefore;
    }
    state.counters["main_cpu_ms"] = benchmark::Counter(1000 * cpu, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    for (XImage* image : images) {
        image->data = nullptr;
        XDestroyImage(image);
    }
    XShmDetach(x, &segment);
    XFreeGC(x, gc);
    XDestroyWindow(x, window);
    XSync(x, False);
    shmdt(segment.shmaddr);
    XCloseDisplay(x);
}
BENCHMARK(BM_FloorPlainXlibTurn)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
