// Frames of a document closing over the documents list, in a phone window and in a tablet's at
// scale 2, the whole program pinned to two of the processors it may use (as the open's benchmark
// is), for one kind of each family of pages (the first argument is the kind's code: 110 the
// passport, a form picture with values over it; 0 the bank card and 108 the medical policy card, a
// card's two sides; 200 the Ukrainian passport, a block-drawn form; 1 the note, its text page
// alone; the last argument the device, 0 the phone and 1 the tablet):
// - the page shrinking to a tenth and the document fading away while the blur over the list fades
//   out and the bar takes the list's title and buttons back, then the list alone: each iteration
//   one frame of a close, 16 frames a close, the request to close before them counted apart
//   (tap_ms), the open before it not timed. The program's own list, navigation stack and page,
//   with its memory taken as the program takes it;
// - the bank card holding 50 camera photographs stored in an account, closed 0.6 s after the tap
//   that opened it (the open's frames paced as the window's, not timed), the close's frames paced
//   at 60 a second too: /0 while its scans page is still reading the thumbnails on the shared pool
//   (every open the first, the kept thumbnails let go before it: the 50 take seconds on two
//   processors, so the reading runs through the whole close and its answers come in during it);
//   /1 after they were read (kept since the first open: the close reads nothing).
// The floors, in the same run: the same frames composed by plain Cairo from that kind's pictures
// made once (the list, its blur and tints fading out; the veil, the current page scaled about the
// centre, the send panel and the turn icon fading as one group; the bar over its blurred
// backdrop); for /0 the same frames, paced, while plain threads, one per processor and below the
// main thread's priority as the pool's are, decrypt and decode the same 50 files as reduced as the
// thumbnails need, started 0.6 s before the close as the reading is; for /1 the same frames paced
// with nothing read, as the product's close reads nothing.
// Figures: the time is a frame's wall clock (its timers, animations and drawing); main_cpu_ms the
// main thread's processor time a frame, worst_ms the longest frame, faults the page faults of a
// close (its request and frames; the whole process's, so with the photographs they count the
// reading threads' too), fps the frames shown a second while the close runs (paced benchmarks).
// DV_BENCH_PICTURES=<folder> writes the frames of each benchmark's first close as PNG.
#include "DocumentFrames.h"
#include "OpenDocumentPictures.h"
#include "PassportListScreen.h"
#include "PhotoThumbnails.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BlurView.h"
#include "viewing/DocumentPageContainerView.h"
#include "viewing/MyDocumentsViewController.h"
#include "viewing/ScanThumbnailCache.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace {

using bench_documents::kFrameSeconds;
using namespace bench_documents; // the kinds' codes
using ListScreen = bench_documents::PassportListScreen;
using benchphotos::photoAccount;

// The program on the last two of the processors it may use, set before anything starts a thread.
const int kProcessors = bench_frames::pinToLastTwoProcessors();

// The close's frames: 15 of the page shrinking and the document fading over 0.25 s, then the one
// that takes the document away and shows the list alone.
constexpr int kCloseFrames = 16;
// How long a document of photographs has been open when it is closed, from the tap: the open's
// frames (0.35 s) and a little more, paced as the window's.
constexpr double kShownBeforeClose = 0.6;

// The request to close, before the first frame; answers its seconds.
double requestClose(ListScreen& screen) {
    return bench_frames::secondsOf([&] { screen.requestClose(); });
}

// Whether every close measured took kCloseFrames frames: the document still shown before the
// last of them, gone after it (else the frames timed were not a close's).
class CloseLengthCheck final {
public:
    explicit CloseLengthCheck(const ListScreen& screen) : m_screen(screen) {}

    // Before the frame of that index of a close.
    void beforeFrame(int frame) {
        if (frame == kCloseFrames - 1 && !m_screen.list->documentPresented())
            m_wrong = true;
    }
    // Between closes and after the last: the close before, if any, has taken the document away.
    void checkGone() {
        if (m_screen.list->documentPresented())
            m_wrong = true;
    }
    // Reports an error when a close took other frames.
    void report(benchmark::State& state) const {
        if (m_wrong)
            state.SkipWithError(("a close did not take " + std::to_string(kCloseFrames) + " frames").c_str());
    }

private:
    const ListScreen& m_screen;
    bool m_wrong{false};
};

void BM_DocumentCloseFrame(benchmark::State& state) {
    ListScreen screen({}, static_cast<int>(state.range(0)), bench_documents::deviceWindow(state.range(1)));
    if (!screen.passport) {
        state.SkipWithError("no sample document of the kind");
        return;
    }
    CloseLengthCheck check(screen);
    const auto tally = bench_frames::frameRuns(
        state, kCloseFrames, false,
        "close-" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)),
        [&] {
            check.checkGone();
            if (screen.list->documentPresented())
                screen.closeToTheList();
            screen.openAndShow();
        },
        [&] { return requestClose(screen); },
        [&](int frame) -> const gfx::Image& {
            check.beforeFrame(frame);
            return bench_frames::windowFrame(screen);
        });
    check.checkGone();
    tally.report(state);
    check.report(state);
}
BENCHMARK(BM_DocumentCloseFrame)
    ->Apply(bench_frames::everyFamily)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10 * kCloseFrames);

// Frames of closes of the document of photographs, paced at 60 a second: a frame that takes
// longer than its sixtieth of a second delays the next, as in the window. Before each close (not
// timed) the document opens, its frames paced, and is shown 0.6 s from the tap. First argument 0:
// every open the first (the last open's reading ended and the kept thumbnails let go before it),
// so the thumbnails are read through the close; 1: the thumbnails read at the first open and
// kept, the scans page ready before the close. The second: the kind. The third: the device.
void BM_PhotoDocumentCloseFrame(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    ListScreen screen(photoAccount().scans, static_cast<int>(state.range(1)),
                      bench_documents::deviceWindow(state.range(2)));
    if (!screen.passport) {
        state.SkipWithError("no sample document of the kind");
        return;
    }
    if (again) { // the first open reads them
        screen.openAndShow();
        benchphotos::waitForThumbnails(screen);
        screen.closeToTheList();
    }
    CloseLengthCheck check(screen);
    const auto tally = bench_frames::frameRuns(
        state, kCloseFrames, true,
        (again ? "close-photos-again-" : "close-photos-") + std::to_string(state.range(1)) + "-" +
            std::to_string(state.range(2)),
        [&] {
            check.checkGone();
            if (screen.list->documentPresented())
                screen.closeToTheList();
            if (!again) {
                benchphotos::waitForReadingToEnd(screen);
                if (const auto& kept = screen.list->scanThumbnailCache())
                    kept->clear();
            }
            screen.tapPassport();
            bench_frames::pacedFrames(screen, kShownBeforeClose);
            if (again)
                benchphotos::waitForThumbnails(screen);
        },
        [&] { return requestClose(screen); },
        [&](int frame) -> const gfx::Image& {
            check.beforeFrame(frame);
            return bench_frames::windowFrame(screen);
        });
    benchphotos::waitForReadingToEnd(screen);
    check.checkGone();
    tally.report(state);
    check.report(state);
    state.counters["processors"] = kProcessors;
}
BENCHMARK(BM_PhotoDocumentCloseFrame)
    ->ArgsProduct({{0, 1}, {kBankCard}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4 * kCloseFrames);

// -- the floors

using OpenPictures = bench_floor::OpenDocumentPictures;

// Composes the close's frames at the times the product shows them: the list, its blur and tints
// fading out, then the open document as one faded group (its veil, the current page scaled about
// the window's centre from its size to a tenth, the send panel and the turn icon, composed in
// pixels made once), moved by the close's curve over the close's time, and the list alone once
// the document has faded away; then the bar over its blurred backdrop, as the product's bar does.
class CloseFloor final {
public:
    explicit CloseFloor(const OpenPictures& pictures)
        : m_pictures(pictures),
          m_frame(gfx::Image::create(pictures.device.pixelWidth(), pictures.device.pixelHeight(),
                                     pictures.device.scale)),
          m_group(gfx::Image::create(pictures.device.pixelWidth(), pictures.device.pixelHeight())) {}

    // The frame at `t` seconds from the request to close.
    const gfx::Image& compose(double t) {
        const double closeTime = DocumentPageContainerView::kAnimationDuration;
        const double eased = ui::curveProgress(ui::AnimationCurve::EaseIn, t / closeTime);
        const double alpha = 1 - eased;
        const double pageScale = 1 - (1 - 0.1) * eased;
        const int width = m_pictures.device.pixelWidth(), height = m_pictures.device.pixelHeight();
        const bool documentShown = alpha > 0;
        // The document's parts lie apart but for a veil under the page: only a veil makes the
        // group's pixels needed.
        const bool grouped = documentShown && !m_pictures.veil.isClear();
        if (grouped)
            composeGroup(pageScale, alpha);
        gfx::Context context(*m_frame);
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        cairo_identity_matrix(cr);
        m_pictures.paintBlurredList(cr, width, height, alpha);
        if (grouped) {
            cairo_set_source_surface(cr, m_group->surface(), 0, 0);
            cairo_paint_with_alpha(cr, alpha);
        } else if (documentShown) {
            paintParts(cr, pageScale, alpha);
        }
        cairo_restore(cr);
        m_pictures.paintBar(context, m_barBlur, m_pictures.device.scale);
        benchmark::DoNotOptimize(m_frame->surface());
        return *m_frame;
    }

private:
    // The open document's parts straight into the frame, each at the document's `alpha`: the
    // current page at `pageScale`, the panel and the turn icon, which fades at `alpha` itself.
    void paintParts(cairo_t* cr, double pageScale, double alpha) const {
        cairo_save(cr);
        m_pictures.paintPageScaled(cr, m_pictures.device.pixelWidth(), m_pictures.device.pixelHeight(),
                                   pageScale, m_pictures.currentPage, alpha);
        cairo_restore(cr);
        const auto& panel = m_pictures.panel;
        cairo_set_source_surface(cr, panel.pixels, panel.x, panel.y);
        cairo_paint_with_alpha(cr, alpha);
        if (const auto& icon = m_pictures.icon; icon.pixels) {
            cairo_set_source_surface(cr, icon.pixels, icon.x, icon.y);
            cairo_paint_with_alpha(cr, alpha * alpha);
        }
    }

    // The open document into the group's pixels: the veil, the current page at `pageScale`, the
    // panel and the turn icon, which fades at `iconAlpha` within the group.
    void composeGroup(double pageScale, double iconAlpha) {
        gfx::Context context(*m_group);
        cairo_t* g = context.cairo();
        cairo_save(g);
        cairo_identity_matrix(g);
        const gfx::Color& veil = m_pictures.veil;
        cairo_set_operator(g, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(g, veil.red, veil.green, veil.blue, veil.alpha);
        cairo_paint(g);
        cairo_set_operator(g, CAIRO_OPERATOR_OVER);
        cairo_save(g);
        m_pictures.paintPageScaled(g, m_pictures.device.pixelWidth(), m_pictures.device.pixelHeight(),
                                   pageScale, m_pictures.currentPage);
        cairo_restore(g);
        const auto& panel = m_pictures.panel;
        cairo_set_source_surface(g, panel.pixels, panel.x, panel.y);
        cairo_paint(g);
        if (const auto& icon = m_pictures.icon; icon.pixels) {
            cairo_set_source_surface(g, icon.pixels, icon.x, icon.y);
            cairo_paint_with_alpha(g, iconAlpha);
        }
        cairo_restore(g);
    }

    const OpenPictures& m_pictures;
    std::shared_ptr<gfx::Image> m_frame;
    std::shared_ptr<gfx::Image> m_group;
    ui::BackdropBlur m_barBlur;
};

// The floor's frame of an index of a close.
const gfx::Image& floorFrame(CloseFloor& floor, int frame) {
    return floor.compose((frame + 1) * kFrameSeconds);
}

void BM_DocumentCloseFrameComposedWithCairo(benchmark::State& state) {
    const OpenPictures pictures(static_cast<int>(state.range(0)),
                                bench_documents::deviceWindow(state.range(1)));
    if (pictures.failure) {
        state.SkipWithError(pictures.failure);
        return;
    }
    CloseFloor floor(pictures);
    const auto tally = bench_frames::frameRuns(
        state, kCloseFrames, false,
        "close-floor-" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)), [] {},
        [] { return 0.0; }, [&](int frame) -> const gfx::Image& { return floorFrame(floor, frame); });
    tally.report(state);
}
BENCHMARK(BM_DocumentCloseFrameComposedWithCairo)
    ->Apply(bench_frames::everyFamily)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10 * kCloseFrames);

// The floor of the photographs' closes: the same frames paced, each close 0.6 s after the start
// of what stands for its open (not timed); first argument 0: plain threads read the photographs
// from that start on, as the scans page does from the tap; 1: nothing is read, as the product's
// thumbnails were read before. The second: the kind. The third: the device.
void BM_PhotoDocumentCloseFrameComposedWithCairo(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    photoAccount();
    const OpenPictures pictures(static_cast<int>(state.range(1)),
                                bench_documents::deviceWindow(state.range(2)));
    if (pictures.failure) {
        state.SkipWithError(pictures.failure);
        return;
    }
    CloseFloor floor(pictures);
    std::unique_ptr<benchphotos::PlainDecoders> decoders;
    const auto tally = bench_frames::frameRuns(
        state, kCloseFrames, true,
        (again ? "close-floor-photos-again-" : "close-floor-photos-") + std::to_string(state.range(1)) + "-" +
            std::to_string(state.range(2)),
        [&] {
            decoders.reset(); // the last close's reading ends
            if (!again)
                decoders = std::make_unique<benchphotos::PlainDecoders>(kProcessors, pictures.thumbnail,
                                                                        pictures.device.scale);
            std::this_thread::sleep_for(std::chrono::duration<double>(kShownBeforeClose));
        },
        [] { return 0.0; }, [&](int frame) -> const gfx::Image& { return floorFrame(floor, frame); });
    decoders.reset();
    tally.report(state);
    state.counters["processors"] = kProcessors;
}
BENCHMARK(BM_PhotoDocumentCloseFrameComposedWithCairo)
    ->ArgsProduct({{0, 1}, {kBankCard}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4 * kCloseFrames);

} // namespace
