// The application's launch, headless: the program's wiring and the delegate's launch steps up to
// the first frame of the welcome page (what a person sees at a first start: the start screen's
// frame comes first, then the page once the account listing has answered) in a phone window at
// scale 2, against the floor of the same window drawing one frame filled by a single view,
// measured in the same run. A launch that draws anything but the welcome page, or calls a slot its
// wiring left empty, is reported as an error. Each launch reads its images and string tables
// afresh, as a new process does: the caches of the process are emptied between launches. Only
// what the program keeps on disk for its next start (decoded pixels of large images) serves the
// next launch; the first launch after installing has none. The launches and the floor alike start
// after the same idle pause, as a program starts on an idle machine: measured back to back, the
// floor would find its memory in the processor's caches, where no start finds it. The tablet's
// launch draws the background picture scaled to its window while the launch runs, as main does;
// that drawing alone is measured against plain Cairo drawing the same picture the same way.
#include "MainLoopWaker.h"
#include "app/AppDelegate.h"
#include "app/AppStartViewController.h"
#include "app/FirstRunViewController.h"
#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaBackgroundView.h"
#include "model/account/Domain.h"
#include "platform/core/Bundle.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Slot.h"
#include "platform/core/StringTable.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/PixelMemory.h"
#include "platform/gfx/Screen.h"
#include "platform/gfx/StretchedImageCache.h"
#include "platform/host/Host.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "program/Wiring.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

const host::HostOptions kPhone{gfx::Idiom::Phone, 2};
const host::HostOptions kPad{gfx::Idiom::Pad, 2};

struct Setting {
    Setting() {
        core::RunLoop::main().bindToCurrentThread();
        const std::filesystem::path resources = std::filesystem::path(DV_SOURCE_DIR) / "resources";
        core::Bundle::setMainResourcesDirectory(resources);
        (void)gfx::FontSystem::shared().useConfigFile(resources / "fonts" / "fonts.conf");
        // As the program does: the pixels of large images decoded at one launch serve the next.
        gfx::keepDecodedImagesIn(data.path() / "Caches" / "Images");
    }
    core::paths::ScopedDataDirectoryForTesting data;
};

Setting& setting() {
    static Setting shared;
    return shared;
}

// Between two measured starts: the run loop's remaining work, the background pool's and the
// same idle time, whatever ran before.
void settle() {
    core::RunLoop::main().runFor(0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    core::BackgroundPool::shared().waitUntilIdle();
    core::RunLoop::main().runUntilIdle();
}

// What kept the welcome page from being what the launch drew; empty when it was.
std::string welcomeNotDrawn(const AppDelegate& delegate, const host::Host& host) {
    const auto welcome = std::dynamic_pointer_cast<FirstRunViewController>(delegate.topViewController());
    if (!welcome)
        return "the launch did not show the welcome page";
    if (!welcome->isViewLoaded() || welcome->view()->window() != host.window().get() || welcome->view()->isHidden())
        return "the welcome page is not in the window";
    if (welcome->view()->frame() != host.window()->bounds())
        return "the welcome page does not fill the window";
    if (host.needsRedraw())
        return "the welcome page was not drawn";
    return {};
}

// One launch per iteration, timed from the program's wiring to the frame that shows the welcome
// page, the main thread asleep while the listing runs, as the window's is. `firstStart`: the data
// directory holds no decoded pixels kept by an earlier start, as after installing (they are
// removed between launches); otherwise the first iteration keeps them and the others read them, as
// every later start of the program does.
void launch(benchmark::State& state, bool firstStart, const host::HostOptions& window = kPhone) {
    setting();
    bench_window::MainLoopWaker waker;
    waker.install();
    std::string emptySlots;
    core::slots::setEmptyCallHandler([&emptySlots](const std::string& name) { emptySlots += " " + name; });
    double startScreenSeconds = 0;
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        // As the program's main does before the application launches.
        program::wireProgram();
        host::Host host(window);
        // As main does: the background picture drawn at the window's size while the launch runs.
        DorvellaBackgroundView::drawBackgroundAhead(host.window()->bounds().size);
        AppDelegate::Options options;
        options.domain = model::Domain::create(setting().data.path());
        options.window = host.window();
        auto delegate = std::make_shared<AppDelegate>(std::move(options));
        ui::Application::shared().setDelegate(delegate);
        host.activate();
        benchmark::DoNotOptimize(host.render());
        startScreenSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        // The start screen gives way once the listing has answered.
        const bool shown = waker.runUntil(
            [&delegate] {
                const auto top = delegate->topViewController();
                return top && !std::dynamic_pointer_cast<AppStartViewController>(top);
            },
            10);
        benchmark::DoNotOptimize(host.render());

        state.PauseTiming();
        const std::string notDrawn = shown ? welcomeNotDrawn(*delegate, host) : "the start screen stayed for 10 s";
        // The start screen's listing runs on; let it answer before the next launch.
        settle();
        ui::Application::shared().resetForTesting();
        delegate.reset();
        // The program starts with every slot empty, until its wiring and its launch fill them.
        core::slots::clearAll();
        Environment::setSharedEnvironment(nullptr);
        gfx::forgetNamedImages();
        core::string_tables::clearCacheForTesting();
        if (firstStart)
            (void)core::files::removeAll(setting().data.path() / "Caches");
        if (!notDrawn.empty() || !emptySlots.empty()) {
            state.SkipWithError((notDrawn.empty() ? "empty slots called:" + emptySlots : notDrawn).c_str());
            break;
        }
        state.ResumeTiming();
    }
    core::slots::setEmptyCallHandler(nullptr);
    state.counters["start_screen_frame_ms"] =
        benchmark::Counter(1000 * startScreenSeconds, benchmark::Counter::kAvgIterations);
}

void BM_LaunchToTheWelcomePagesFirstFrame(benchmark::State& state) {
    launch(state, false);
}
BENCHMARK(BM_LaunchToTheWelcomePagesFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FirstLaunchAfterInstalling(benchmark::State& state) {
    launch(state, true);
}
BENCHMARK(BM_FirstLaunchAfterInstalling)->Unit(benchmark::kMillisecond);

// The tablet's launch: its start screen shows the background picture scaled to the window.
void BM_TabletLaunchToTheWelcomePagesFirstFrame(benchmark::State& state) {
    launch(state, false, kPad);
}
BENCHMARK(BM_TabletLaunchToTheWelcomePagesFirstFrame)->Unit(benchmark::kMillisecond);

// The background picture scaled to the tablet's window as the screens share it, drawn afresh each
// time in new pixels (the start's one drawing of it), against the floor of plain Cairo drawing the
// same picture into as many new pixels with the same filter.
// The background picture and where it lies in the tablet's window, for as long as it lives.
struct TabletBackground {
    TabletBackground() {
        setting();
        gfx::Screen::main().configure(gfx::Idiom::Pad, 2);
        gfx::forgetNamedImages();
        picture = gfx::imageNamed("background");
        bounds = gfx::Screen::main().bounds();
        where = ui::ImageView::placement(ui::ContentMode::ScaleAspectFill, picture->size(), bounds);
    }
    ~TabletBackground() {
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        gfx::forgetNamedImages();
    }
    std::shared_ptr<const gfx::Image> picture;
    gfx::Rect bounds;
    gfx::Rect where;
};

void BM_TabletBackgroundScaledToTheWindow(benchmark::State& state) {
    const TabletBackground background;
    auto& drawings = gfx::StretchedImageCache::shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawings.placedDrawing(background.picture, background.bounds.size, background.where, 2));
        state.PauseTiming();
        drawings.clear();
        // In new pixels, as at the start (and as the floor's are).
        gfx::releaseSparePixels();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TabletBackgroundScaledToTheWindow)->Unit(benchmark::kMillisecond);

void BM_FloorTabletBackgroundPlainCairo(benchmark::State& state) {
    const TabletBackground background;
    const auto& picture = background.picture;
    const auto& bounds = background.bounds;
    const auto& where = background.where;
    for (auto _ : state) {
        cairo_surface_t* target = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(bounds.width() * 2), static_cast<int>(bounds.height() * 2));
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, 2, 2);
        cairo_translate(cr, where.x(), where.y());
        cairo_scale(cr, where.width() / picture->pixelWidth(), where.height() / picture->pixelHeight());
        cairo_set_source_surface(cr, picture->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
        state.PauseTiming();
        cairo_surface_destroy(target);
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorTabletBackgroundPlainCairo)->Unit(benchmark::kMillisecond);

// The floor: the same window, its first frame filled by one view.
void BM_FloorOneFilledFrame(benchmark::State& state) {
    setting();
    for (auto _ : state) {
        host::Host host(kPhone);
        auto view = ui::View::create(host.window()->bounds());
        view->setBackgroundColor(gfx::Color::hex(0xF2EFE8));
        host.window()->addSubview(view);
        host.activate();
        benchmark::DoNotOptimize(host.render());
        state.PauseTiming();
        ui::Application::shared().resetForTesting();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorOneFilledFrame)->Unit(benchmark::kMillisecond);

} // namespace
