// The application's launch, headless: the delegate's launch steps up to the first frame of the
// start screen in a phone window at scale 2, against the floor of the same window drawing one
// frame filled by a single view, measured in the same run. Each launch reads its images and string
// tables afresh, as a new process does: the caches of the process are emptied between launches.
// Only what the program keeps on disk for its next start (decoded pixels of large images) serves
// the next launch; the first launch after installing has none. The launches and the floor alike
// start after the same idle pause, as a program starts on an idle machine: measured back to back,
// the floor would find its memory in the processor's caches, where no start finds it.
#include "app/AppDelegate.h"
#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaServices.h"
#include "model/account/Domain.h"
#include "platform/core/Bundle.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/core/StringTable.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/NamedImages.h"
#include "platform/host/Host.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const host::HostOptions kPhone{gfx::Idiom::Phone, 2};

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

// One launch per iteration. `firstStart`: the data directory holds no decoded pixels kept by an
// earlier start, as after installing (they are removed between launches); otherwise the first
// iteration keeps them and the others read them, as every later start of the program does.
void launch(benchmark::State& state, bool firstStart) {
    setting();
    for (auto _ : state) {
        host::Host host(kPhone);
        AppDelegate::Options options;
        options.domain = model::Domain::create(setting().data.path());
        options.window = host.window();
        auto delegate = std::make_shared<AppDelegate>(std::move(options));
        ui::Application::shared().setDelegate(delegate);
        host.activate();
        benchmark::DoNotOptimize(host.render());

        state.PauseTiming();
        // The start screen's listing runs on; let it answer before the next launch.
        settle();
        ui::Application::shared().resetForTesting();
        DorvellaScreens::shared() = {};
        DorvellaServices::shared() = {};
        Environment::setSharedEnvironment(nullptr);
        gfx::forgetNamedImages();
        core::string_tables::clearCacheForTesting();
        if (firstStart)
            (void)core::files::removeAll(setting().data.path() / "Caches");
        state.ResumeTiming();
    }
}

void BM_LaunchToTheStartScreensFirstFrame(benchmark::State& state) {
    launch(state, false);
}
BENCHMARK(BM_LaunchToTheStartScreensFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FirstLaunchAfterInstalling(benchmark::State& state) {
    launch(state, true);
}
BENCHMARK(BM_FirstLaunchAfterInstalling)->Unit(benchmark::kMillisecond);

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
