// Frames of a document opening over the documents list, in a phone window and in a tablet's at
// scale 2, the whole program pinned to two of the processors it may use (as a busy desktop may
// leave it; the shared pool sizes itself when it starts, after the pinning), for one kind of each
// family of pages (the first argument is the kind's code: 110 the passport, a form picture with
// values over it; 0 the bank card and 108 the medical policy card, a card's two sides; 200 the
// Ukrainian passport, a block-drawn form; 1 the note, its text page alone; the last argument the
// device, 0 the phone and 1 the tablet):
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
#include "DocumentFrames.h"
#include "OpenDocumentPictures.h"
#include "PassportListScreen.h"
#include "PhotoThumbnails.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/ui/BlurView.h"
#include "viewing/DocumentPageContainerView.h"
#include "viewing/MyDocumentsViewController.h"
#include "viewing/ScanThumbnailCache.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using bench_documents::kFrameSeconds;
using namespace bench_documents; // the kinds' codes
using ListScreen = bench_documents::PassportListScreen;
using benchphotos::photoAccount;
using benchphotos::waitForThumbnails;

// The open's frames: the zoom (0.25 s), the send panel after it (0.1 s late, 0.1 s long) and the
// still frames that draw the page anew at its size.
constexpr int kOpenFrames = 30;

// The program on the last two of the processors it may use, set before anything starts a thread.
const int kProcessors = bench_frames::pinToLastTwoProcessors();

// The tap on the passport's card, before the first frame; answers its seconds.
double tap(ListScreen& screen) {
    return bench_frames::secondsOf([&] { screen.tapPassport(); });
}

void BM_DocumentOpenFrame(benchmark::State& state) {
    ListScreen screen({}, static_cast<int>(state.range(0)), bench_documents::deviceWindow(state.range(1)));
    if (!screen.passport) {
        state.SkipWithError("no sample document of the kind");
        return;
    }
    const auto tally = bench_frames::frameRuns(
        state, kOpenFrames, false, "open",
        [&] {
            if (screen.list->documentPresented())
                screen.closeToTheList();
        },
        [&] { return tap(screen); },
        [&](int) -> const gfx::Image& { return bench_frames::windowFrame(screen); });
    tally.report(state);
}
BENCHMARK(BM_DocumentOpenFrame)
    ->Apply(bench_frames::everyFamily)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10 * kOpenFrames);

// The first open after a quiet while: before each open every spare pixel goes back to the system
// (as in the background, or at the sign-in), then (third argument 1) the window stands quiet and
// makes its pixels ready, as it does before the user's tap (the fonts it warms then were used by
// the runs before), or (0) it does not, as the program did before it kept pixels ready. new_pixels counts the
// open's large surfaces given pixels the process never touched.
void BM_DocumentOpenFrameAfterAQuietList(benchmark::State& state) {
    ListScreen screen({}, static_cast<int>(state.range(0)), bench_documents::deviceWindow(state.range(1)));
    if (!screen.passport) {
        state.SkipWithError("no sample document of the kind");
        return;
    }
    const bool ready = state.range(2) != 0;
    std::uint64_t newPixels = 0;
    std::uint64_t newBefore = 0;
    int counted = -1; // the runs whose open and close were counted, once the first one ends
    const auto tally = bench_frames::frameRuns(
        state, kOpenFrames, false, "open-after-quiet",
        [&] {
            if (screen.list->documentPresented())
                screen.closeToTheList();
            if (++counted > 0)
                newPixels += gfx::newPixelMappings() - newBefore;
            screen.host.enterBackground();
            screen.host.enterForeground();
            screen.frames(0.1);
            if (ready) {
                while (screen.host.prepareWhileQuiet()) {
                }
                gfx::waitForPixelsMadeReady();
            }
            newBefore = gfx::newPixelMappings();
        },
        [&] { return tap(screen); },
        [&](int) -> const gfx::Image& { return bench_frames::windowFrame(screen); });
    tally.report(state);
    state.counters["new_pixels"] = static_cast<double>(newPixels) / std::max(counted, 1);
}
BENCHMARK(BM_DocumentOpenFrameAfterAQuietList)
    ->Args({bench_documents::kPassport, 0, 0})
    ->Args({bench_documents::kPassport, 0, 1})
    ->Args({bench_documents::kPassport, 1, 0})
    ->Args({bench_documents::kPassport, 1, 1})
    ->Args({bench_documents::kBankCard, 1, 0})
    ->Args({bench_documents::kBankCard, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10 * kOpenFrames);

// Frames of opens of the document of photographs, paced at 60 a second: a frame that takes longer
// than its sixtieth of a second delays the next, as in the window. The thumbnails are read on the
// shared pool while the frames run; between opens (not timed) the reading ends and the document
// closes. First argument 0: every open the first (kept thumbnails let go before it); 1: opens
// again. The second: the kind (the passport, the bank card). The third: the device.
void BM_PhotoDocumentOpenFrame(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    ListScreen screen(photoAccount().scans, static_cast<int>(state.range(1)),
                      bench_documents::deviceWindow(state.range(2)));
    if (!screen.passport) {
        state.SkipWithError("no sample document of the kind");
        return;
    }
    if (again) { // the first open reads them
        tap(screen);
        screen.frames(0.5);
    }
    const auto tally = bench_frames::frameRuns(
        state, kOpenFrames, true,
        (again ? "photos-again-" : "photos-") + std::to_string(state.range(1)) + "-" +
            std::to_string(state.range(2)),
        [&] {
            if (screen.list->documentPresented()) {
                waitForThumbnails(screen);
                screen.closeToTheList();
            }
            if (const auto& kept = screen.list->scanThumbnailCache(); kept && !again)
                kept->clear();
        },
        [&] { return tap(screen); },
        [&](int) -> const gfx::Image& { return bench_frames::windowFrame(screen); });
    waitForThumbnails(screen);
    tally.report(state);
    state.counters["processors"] = kProcessors;
}
BENCHMARK(BM_PhotoDocumentOpenFrame)
    ->ArgsProduct({{0, 1}, {kPassport, kBankCard}, {0, 1}})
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
        : m_pictures(pictures),
          m_frame(gfx::Image::create(pictures.device.pixelWidth(), pictures.device.pixelHeight(),
                                     pictures.device.scale)) {}

    // The frame at `t` seconds from the tap.
    const gfx::Image& compose(double t) {
        const double zoomTime = DocumentPageContainerView::kAnimationDuration;
        const double eased = std::pow(std::min(1.0, t / zoomTime), 2); // ease in
        const double pageScale = 0.1 + 0.9 * eased;
        // The panel: 0.1 s after the zoom, over 0.1 s, ease in.
        const double panelEased = std::pow(std::clamp((t - zoomTime - 0.1) / 0.1, 0.0, 1.0), 2);
        const int width = m_pictures.device.pixelWidth(), height = m_pictures.device.pixelHeight();
        const double scale = m_pictures.device.scale;
        gfx::Context context(*m_frame);
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        cairo_identity_matrix(cr);
        m_pictures.paintBlurredList(cr, width, height, eased);
        const gfx::Color& veil = m_pictures.veil;
        cairo_set_source_rgba(cr, veil.red, veil.green, veil.blue, veil.alpha);
        cairo_paint(cr);
        cairo_save(cr);
        m_pictures.paintPageScaled(cr, width, height, pageScale, m_pictures.page);
        cairo_restore(cr);
        if (t > zoomTime) {
            const double travel = (1 - panelEased) * SendPanel::collapsedHeight() * scale;
            cairo_set_source_surface(cr, m_pictures.panel.pixels, m_pictures.panel.x,
                                     m_pictures.panel.y + travel);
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
    const OpenPictures pictures(static_cast<int>(state.range(0)),
                                bench_documents::deviceWindow(state.range(1)));
    if (pictures.failure) {
        state.SkipWithError(pictures.failure);
        return;
    }
    OpenFloor floor(pictures);
    const auto tally = bench_frames::frameRuns(
        state, kOpenFrames, false,
        "floor-" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)), [] {},
        [] { return 0.0; },
        [&](int frame) -> const gfx::Image& { return floor.compose((frame + 1) * kFrameSeconds); });
    tally.report(state);
}
BENCHMARK(BM_DocumentOpenFrameComposedWithCairo)
    ->Apply(bench_frames::everyFamily)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10 * kOpenFrames);

void BM_PhotoDocumentOpenFrameComposedWithCairoWhileThreadsDecode(benchmark::State& state) {
    photoAccount();
    const OpenPictures pictures(static_cast<int>(state.range(0)),
                                bench_documents::deviceWindow(state.range(1)));
    if (pictures.failure) {
        state.SkipWithError(pictures.failure);
        return;
    }
    OpenFloor floor(pictures);
    std::unique_ptr<benchphotos::PlainDecoders> decoders;
    const auto tally = bench_frames::frameRuns(
        state, kOpenFrames, true,
        "floor-photos-" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)),
        [&] { decoders.reset(); }, // the last open's reading ends
        [&] {
            decoders = std::make_unique<benchphotos::PlainDecoders>(kProcessors, pictures.thumbnail,
                                                                    pictures.device.scale);
            return 0.0;
        },
        [&](int frame) -> const gfx::Image& { return floor.compose((frame + 1) * kFrameSeconds); });
    decoders.reset();
    tally.report(state);
    state.counters["processors"] = kProcessors;
}
BENCHMARK(BM_PhotoDocumentOpenFrameComposedWithCairoWhileThreadsDecode)
    ->ArgsProduct({{kPassport, kBankCard}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4 * kOpenFrames);

} // namespace
