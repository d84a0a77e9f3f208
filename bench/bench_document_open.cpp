// Frames of a document opening over the documents list, in a phone window at scale 2, the whole
// program pinned to two of the processors it may use (as a busy desktop may leave it; the shared
// pool sizes itself when it starts, after the pinning), for one kind of each family of pages (the
// argument is the kind's code: 110 the passport, a form picture with values over it; 0 the bank
// card and 108 the medical policy card, a card's two sides; 200 the Ukrainian passport, a
// block-drawn form; 1 the note, its text page alone):
// - the document's page growing in from a tenth of its size while the list's blur fades in, then
//   the send panel sliding in: each iteration one frame of an open, the tap before it counted
//   apart (tap_ms) and the close after it not timed;
// - the passport and the bank card holding 50 camera photographs stored in an account, whose
//   scans page reads their thumbnails on the shared pool while the open runs: frames paced at 60 a
//   second as the window's are, the first open of the document (nothing read before; /0) and an
//   open again (/1), with the thumbnails read the last time kept when the program keeps them.
// The floors, in the same run: the same frames composed by plain Cairo from pictures made once
// (the list, its blur and tint, the veil, the page scaled about the centre, the send panel, the
// turn icon, the bar over its blurred backdrop); for the photographs, the same frames while plain
// threads, one per processor and below the main thread's priority as the pool's are, decrypt and
// decode the same 50 files as reduced as the thumbnails need.
// Figures: the time is a frame's wall clock (its timers, animations and drawing); main_cpu_ms the
// main thread's processor time a frame, worst_ms the longest frame, faults the page faults of an
// open (its frames), fps the frames shown a second while the open runs (paced benchmarks).
#include "CameraPhotos.h"
#include "OpenDocumentPictures.h"
#include "PassportListScreen.h"
#include "ThreadCounters.h"
#include "foundation/ui/Theme.h"
#include "model/store/PImageStore.h"
#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/ui/BlurView.h"
#include "viewing/DocumentPageContainerView.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/DocumentScanCollectionViewCellModel.h"
#include "viewing/DocumentScanGalleryDataSource.h"
#include "viewing/MyDocumentsViewController.h"
#include "viewing/ScanThumbnailCache.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench_counters::minorFaults;
using bench_counters::threadSeconds;
using bench_documents::kFrameSeconds;
using bench_documents::kPhone;
using namespace bench_documents; // the kinds' codes
using ListScreen = bench_documents::PassportListScreen;

// The open's frames: the zoom (0.25 s), the send panel after it (0.1 s late, 0.1 s long) and the
// still frames that draw the page anew at its size.
constexpr int kOpenFrames = 30;
constexpr int kPhotos = 50;
// The floor's threads run this far below the main thread, as the shared pool's workers do.
constexpr int kWorkerNice = 10;

using Clock = std::chrono::steady_clock;

// The program on the last two of the processors it may use, set before anything starts a thread.
const int kProcessors = [] {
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
}();

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// 50 camera photographs in an account of their own, made once for the run.
benchphotos::PhotoAccount& photoAccount() {
    static benchphotos::PhotoAccount account(kPhotos);
    return account;
}

// The tap on the passport's card, before the first frame; answers its seconds.
double tap(ListScreen& screen) {
    const auto start = Clock::now();
    screen.tapPassport();
    return secondsSince(start);
}

// Waits, as the window's loop does, until the scans page has its thumbnails.
void waitForThumbnails(const ListScreen& screen) {
    const auto open = screen.container();
    const auto source = open ? open->scanGalleryDataSource() : nullptr;
    while (source && (!source->isPrepared() || source->preparingData())) {
        core::RunLoop::main().runFor(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Closes the open document, to the end of its close and a little after.
void close(ListScreen& screen) {
    screen.requestClose();
    while (screen.list->documentPresented())
        screen.frame();
    screen.frames(0.1);
}

// One frame of the open, kept out of line so that a profile counts a frame's work alone.
[[gnu::noinline]] const gfx::Image& openingFrame(ListScreen& screen) {
    core::RunLoop::main().runFor(kFrameSeconds);
    const auto& frame = screen.host.render();
    benchmark::DoNotOptimize(frame);
    return *frame;
}

// With DV_BENCH_PICTURES=<folder>, the frames of each benchmark's first open are written there as
// PNG ("open-frame-N.png", "floor-frame-N.png"...), to be looked at side by side; writing them
// slows those opens, so their figures are not to be compared.
void writePicture(const gfx::Image& frame, const std::string& name) {
    const char* folder = std::getenv("DV_BENCH_PICTURES");
    if (!folder || !*folder)
        return;
    if (const auto png = frame.encodePng(); png.ok())
        (void)core::files::writeFileAtomically(std::filesystem::path(folder) / (name + ".png"), *png);
}

// What the frames of the opens measured add up to.
struct FrameTally {
    std::int64_t frames{0};
    std::int64_t opens{0};
    double cpu{0};
    double worst{0};
    double tap{0};
    double paced{0}; // seconds from an open's first frame to its last one's end, paced runs
    long faults{0};

    void report(benchmark::State& state) const {
        const auto per = [](double total, std::int64_t count) {
            return total / static_cast<double>(std::max<std::int64_t>(count, 1));
        };
        state.counters["main_cpu_ms"] = 1000 * per(cpu, frames);
        state.counters["worst_ms"] = 1000 * worst;
        state.counters["faults"] = per(static_cast<double>(faults), opens);
        if (tap > 0)
            state.counters["tap_ms"] = 1000 * per(tap, opens);
        if (paced > 0)
            state.counters["fps"] = static_cast<double>(frames) / paced;
    }
};

// Runs the benchmark's iterations as frames of opens, kOpenFrames an open. Before each open (not
// timed) `close` ends what the last one left and `open` starts one (answering the seconds of the
// tap it made, or 0; its page faults count as the open's); `draw` makes the frame of an index and
// answers the picture shown. Paced: each frame starts at its sixtieth of a second from the open's
// start, or at once when the one before was late, as in the window.
template <class Close, class Open, class Draw>
FrameTally frameOpens(benchmark::State& state, bool paced, const std::string& pictures, Close close, Open open,
                      Draw draw) {
    FrameTally tally;
    int frame = kOpenFrames;
    long faultsBefore = 0;
    Clock::time_point openStart;
    for (auto _ : state) {
        if (frame == kOpenFrames) {
            close();
            faultsBefore = minorFaults();
            tally.tap += open();
            ++tally.opens;
            frame = 0;
            openStart = Clock::now();
        }
        const double cpuBefore = threadSeconds();
        const auto start = Clock::now();
        const gfx::Image& shown = draw(frame);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        tally.worst = std::max(tally.worst, seconds);
        tally.cpu += threadSeconds() - cpuBefore;
        if (tally.opens == 1)
            writePicture(shown, pictures + "-frame-" + std::to_string(frame));
        ++tally.frames;
        ++frame;
        if (paced)
            std::this_thread::sleep_until(openStart + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(frame * kFrameSeconds)));
        if (frame == kOpenFrames) {
            if (paced)
                tally.paced += secondsSince(openStart);
            tally.faults += minorFaults() - faultsBefore;
        }
    }
    return tally;
}

// The kinds of one page family each, by code.
void EveryFamily(benchmark::internal::Benchmark* b) {
    for (const int kind : {kPassport, kBankCard, kPolicyCard, kUkPassport, kNote})
        b->Arg(kind);
}

void BM_DocumentOpenFrame(benchmark::State& state) {
    ListScreen screen({}, static_cast<int>(state.range(0)));
    if (!screen.passport) {
        state.SkipWithError("no sample document of the kind");
        return;
    }
    const auto tally = frameOpens(
        state, false, "open",
        [&] {
            if (screen.list->documentPresented())
                close(screen);
        },
        [&] { return tap(screen); },
        [&](int) -> const gfx::Image& { return openingFrame(screen); });
    tally.report(state);
}
BENCHMARK(BM_DocumentOpenFrame)
    ->Apply(EveryFamily)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10 * kOpenFrames);

// Frames of opens of the document of photographs, paced at 60 a second: a frame that takes longer
// than its sixtieth of a second delays the next, as in the window. The thumbnails are read on the
// shared pool while the frames run; between opens (not timed) the reading ends and the document
// closes. First argument 0: every open the first (kept thumbnails let go before it); 1: opens
// again. The second: the kind (the passport, the bank card).
void BM_PhotoDocumentOpenFrame(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    ListScreen screen(photoAccount().scans, static_cast<int>(state.range(1)));
    if (!screen.passport) {
        state.SkipWithError("no sample document of the kind");
        return;
    }
    if (again) { // the first open reads them
        tap(screen);
        screen.frames(0.5);
    }
    const auto tally = frameOpens(
        state, true, (again ? "photos-again-" : "photos-") + std::to_string(state.range(1)),
        [&] {
            if (screen.list->documentPresented()) {
                waitForThumbnails(screen);
                close(screen);
            }
            if (const auto& kept = screen.list->scanThumbnailCache(); kept && !again)
                kept->clear();
        },
        [&] { return tap(screen); },
        [&](int) -> const gfx::Image& { return openingFrame(screen); });
    waitForThumbnails(screen);
    tally.report(state);
    state.counters["processors"] = kProcessors;
}
BENCHMARK(BM_PhotoDocumentOpenFrame)
    ->ArgsProduct({{0, 1}, {kPassport, kBankCard}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4 * kOpenFrames);

// -- the floors

using OpenPictures = bench_floor::OpenDocumentPictures;

// Composes the open's frames at the times the product shows them: the list, its blur and tint
// fading in, the veil, the page scaled about the window's centre (ease in from a tenth), then the
// send panel sliding up and the turn icon fading in, and the bar over its blurred backdrop.
class OpenFloor final {
public:
    explicit OpenFloor(const OpenPictures& pictures)
        : m_pictures(pictures), m_frame(gfx::Image::create(kPhone.pixelWidth(), kPhone.pixelHeight(), kPhone.scale)) {}

    // The frame at `t` seconds from the tap.
    const gfx::Image& compose(double t) {
        const double zoomTime = DocumentPageContainerView::kAnimationDuration;
        const double eased = std::pow(std::min(1.0, t / zoomTime), 2); // ease in
        const double pageScale = 0.1 + 0.9 * eased;
        // The panel: 0.1 s after the zoom, over 0.1 s, ease in.
        const double panelEased = std::pow(std::clamp((t - zoomTime - 0.1) / 0.1, 0.0, 1.0), 2);
        const int width = kPhone.pixelWidth(), height = kPhone.pixelHeight();
        const double scale = kPhone.scale;
        gfx::Context context(*m_frame);
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        cairo_identity_matrix(cr);
        m_pictures.paintBlurredList(cr, width, height, eased);
        const gfx::Color& veil = m_pictures.veil;
        cairo_set_source_rgba(cr, veil.red, veil.green, veil.blue, veil.alpha);
        cairo_paint(cr);
        cairo_save(cr);
        m_pictures.paintPageScaled(cr, width, height, pageScale);
        cairo_restore(cr);
        if (t > zoomTime) {
            const double travel = (1 - panelEased) * SendPanel::collapsedHeight() * scale;
            cairo_set_source_surface(cr, m_pictures.panel.pixels, m_pictures.panel.x, m_pictures.panel.y + travel);
            cairo_paint(cr);
            if (m_pictures.icon.pixels) {
                cairo_set_source_surface(cr, m_pictures.icon.pixels, m_pictures.icon.x, m_pictures.icon.y);
                cairo_paint_with_alpha(cr, panelEased);
            }
        }
        cairo_restore(cr);
        m_pictures.paintBar(context, m_barBlur, scale);
        benchmark::DoNotOptimize(m_frame->surface());
        return *m_frame;
    }

private:
    const OpenPictures& m_pictures;
    std::shared_ptr<gfx::Image> m_frame;
    ui::BackdropBlur m_barBlur;
};

void BM_DocumentOpenFrameComposedWithCairo(benchmark::State& state) {
    const OpenPictures pictures(static_cast<int>(state.range(0)));
    if (pictures.failure) {
        state.SkipWithError(pictures.failure);
        return;
    }
    OpenFloor floor(pictures);
    const auto tally = frameOpens(
        state, false, "floor-" + std::to_string(state.range(0)), [] {}, [] { return 0.0; },
        [&](int frame) -> const gfx::Image& { return floor.compose((frame + 1) * kFrameSeconds); });
    tally.report(state);
}
BENCHMARK(BM_DocumentOpenFrameComposedWithCairo)
    ->Apply(EveryFamily)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10 * kOpenFrames);

// Plain threads, one per processor the program may use, below the main thread's priority:
// every stored photograph decrypted and decoded only as large as its thumbnail needs.
class PlainDecoders final {
public:
    PlainDecoders() {
        auto& account = photoAccount();
        const gfx::DecodeCover cover = [](gfx::Size whole) {
            return DocumentScanCollectionViewCellModel::decodedPixelsForThumbnail(
                whole, Theme::viewScanThumbnailSize(), kPhone.scale);
        };
        const auto count = static_cast<std::size_t>(std::max(1, kProcessors));
        for (std::size_t t = 0; t < count; ++t)
            m_threads.emplace_back([&account, cover, t, count] {
                setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkerNice);
                for (std::size_t i = t; i < account.imageRefs.size(); i += count) {
                    auto data = account.context->imageStore().openImageDataWithRef(account.imageRefs[i]);
                    if (data)
                        benchmark::DoNotOptimize(gfx::decodeCovering(*data, 1.0, cover));
                }
            });
    }
    ~PlainDecoders() {
        for (auto& thread : m_threads)
            thread.join();
    }
    PlainDecoders(const PlainDecoders&) = delete;
    PlainDecoders& operator=(const PlainDecoders&) = delete;

private:
    std::vector<std::thread> m_threads;
};

void BM_PhotoDocumentOpenFrameComposedWithCairoWhileThreadsDecode(benchmark::State& state) {
    photoAccount();
    const OpenPictures pictures(static_cast<int>(state.range(0)));
    if (pictures.failure) {
        state.SkipWithError(pictures.failure);
        return;
    }
    OpenFloor floor(pictures);
    std::unique_ptr<PlainDecoders> decoders;
    const auto tally = frameOpens(
        state, true, "floor-photos-" + std::to_string(state.range(0)),
        [&] { decoders.reset(); }, // the last open's reading ends
        [&] {
            decoders = std::make_unique<PlainDecoders>();
            return 0.0;
        },
        [&](int frame) -> const gfx::Image& { return floor.compose((frame + 1) * kFrameSeconds); });
    decoders.reset();
    tally.report(state);
    state.counters["processors"] = kProcessors;
}
BENCHMARK(BM_PhotoDocumentOpenFrameComposedWithCairoWhileThreadsDecode)
    ->Arg(kPassport)
    ->Arg(kBankCard)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4 * kOpenFrames);

} // namespace
