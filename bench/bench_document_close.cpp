// A frame of a document closing over the documents list, in a phone window at scale 2: the
// passport's page shrinks and fades away, the blur over the list fades out and the bar takes the
// list's title and buttons back. The program's own list, navigation stack and page, with its
// memory taken as the program takes it; each iteration is one frame of a close (the open before it
// is not timed). Against its floor in the same run: the same frames composed by plain Cairo from
// pictures made once (the list, its blur, the page, the bar), the page scaled and faded as the
// close moves it, the bar blurring what lies under it as the product's bar does.
#include "OpenDocumentPictures.h"
#include "PassportListScreen.h"
#include "ThreadCounters.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/BlurView.h"
#include "viewing/DocumentPageContainerView.h"
#include "viewing/MyDocumentsViewController.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>

namespace {

using bench_documents::kFrameSeconds;
using bench_documents::kPhone;
using ListScreen = bench_documents::PassportListScreen;

// The passport opened and shown whole, to be closed.
void open(ListScreen& screen) {
    screen.tapPassport();
    screen.frames(0.6);
}

// One frame of the close, kept out of line so that a profile counts a frame's work alone.
[[gnu::noinline]] void closingFrame(host::Host& host) {
    core::RunLoop::main().runFor(kFrameSeconds);
    benchmark::DoNotOptimize(host.render());
}

void BM_DocumentCloseFrame(benchmark::State& state) {
    ListScreen screen;
    if (!screen.passport) {
        state.SkipWithError("no sample passport");
        return;
    }
    long faults = 0;
    double cpu = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!screen.list->documentPresented()) {
            state.PauseTiming();
            open(screen);
            screen.requestClose();
            state.ResumeTiming();
        }
        const long faultsBefore = bench_counters::minorFaults();
        const double cpuBefore = bench_counters::threadSeconds();
        closingFrame(screen.host);
        cpu += bench_counters::threadSeconds() - cpuBefore;
        faults += bench_counters::minorFaults() - faultsBefore;
        ++frames;
    }
    state.counters["faults"] =
        static_cast<double>(faults) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["main_cpu_ms"] = 1000 * cpu / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_DocumentCloseFrame)->Unit(benchmark::kMillisecond);

using bench_floor::PlacedPicture;

void paintPlaced(cairo_t* cr, const PlacedPicture& picture) {
    cairo_set_source_surface(cr, picture.pixels, picture.x, picture.y);
    cairo_paint(cr);
}

// The floor: a frame composes the list, the blur and its tint faded, then the open document as one
// faded group (its veil, the page scaled about the screen's centre, the send panel and the turn
// icon, composed in pixels made once), as the close moves them (the same ease-in over the same time); then it
// blurs what lies under the bar, as the product's bar does, and lays the bar's picture over it.
void BM_DocumentCloseFrameComposedWithCairo(benchmark::State& state) {
    const bench_floor::OpenDocumentPictures pictures;
    if (pictures.failure) {
        state.SkipWithError(pictures.failure);
        return;
    }
    const double scale = kPhone.scale;
    double closeSeconds = DocumentPageContainerView::kAnimationDuration;
    const int width = kPhone.pixelWidth(), height = kPhone.pixelHeight();
    auto frame = gfx::Image::create(width, height, scale);
    // The faded group's pixels, made once.
    cairo_surface_t* group = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    ui::BackdropBlur barBlur;
    double t = 0;
    for (auto _ : state) {
        t += kFrameSeconds;
        if (t > closeSeconds)
            t = kFrameSeconds;
        const double eased = std::pow(t / closeSeconds, 2); // ease in
        const double alpha = 1 - eased;
        const double pageScale = 1 - (1 - 0.1) * eased;
        {
            gfx::Context context(*frame);
            cairo_t* cr = context.cairo();
            cairo_save(cr);
            cairo_identity_matrix(cr);
            pictures.paintBlurredList(cr, width, height, alpha);
            {
                cairo_t* g = cairo_create(group);
                const gfx::Color& veil = pictures.veil;
                cairo_set_operator(g, CAIRO_OPERATOR_SOURCE);
                cairo_set_source_rgba(g, veil.red, veil.green, veil.blue, veil.alpha);
                cairo_paint(g);
                cairo_set_operator(g, CAIRO_OPERATOR_OVER);
                pictures.paintPageScaled(g, width, height, pageScale);
                cairo_identity_matrix(g);
                paintPlaced(g, pictures.panel);
                if (pictures.icon.pixels)
                    paintPlaced(g, pictures.icon);
                cairo_destroy(g);
            }
            cairo_set_source_surface(cr, group, 0, 0);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            pictures.paintBar(context, barBlur, scale);
        }
        benchmark::DoNotOptimize(frame->surface());
    }
    cairo_surface_destroy(group);
}
BENCHMARK(BM_DocumentCloseFrameComposedWithCairo)->Unit(benchmark::kMillisecond);

} // namespace
