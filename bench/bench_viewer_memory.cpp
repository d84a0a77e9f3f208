// The scan viewer paged through a document of 100 camera photographs (4032 x 3024 with sensor
// noise, about 5 MB each, stored encrypted), one page after another at a person's pace: each
// page is looked at until its picture is shown and the viewer has prepared what it prepares,
// then the next one is swiped to. Its own program, so that the peak resident size is the viewer's.
// Goals: peak resident size below 300 MB; within 50 MB of where it started once the viewer has
// closed. The viewer opens over a screen that has drawn its title, as it opens over a document in
// the program: the text stack's first use (the font configuration and files, the shaping
// libraries' pages, their caches, about 5 MB) belongs to the program's start, not to the viewer.
// What stays after closing is given whole and split into memory of the process's own
// ("anon_MB": a cache or a leak would show here) and pages of files mapped from disk ("file_MB":
// libraries' code and data first used by the viewer, shared and clean, which the kernel drops
// when it needs the room). Also counted: the pages whose picture was there as the swipe reached them (no
// spinner), and how long a page waited for its picture when it was not.
#include "CameraPhotos.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaViewController.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Memory.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "viewing/DisplayScanGalleryViewController.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int kPhotos = 100;
constexpr double kMiB = 1024.0 * 1024.0;

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM", "RssAnon", "RssFile").
double statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) * 1024.0;
    return 0;
}

// From now on the peak resident size counts anew.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

using Clock = std::chrono::steady_clock;

// Runs the main loop until the condition holds; false after `seconds`.
bool runUntil(const std::function<bool()>& condition, double seconds = 30) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        core::RunLoop::main().runFor(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ViewerPagingThroughAHundredPhotos(benchmark::State& state) {
    // As the program does at its start.
    core::memory::returnLargeBlocksToTheSystem();
    core::paths::ScopedDataDirectoryForTesting data;
    core::Bundle::setMainResourcesDirectory(std::filesystem::path(DV_SOURCE_DIR) / "resources");
    core::locale::setLanguageOverride("ru");
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    ui::Animator::main().setInstant(true);
    auto host = std::make_unique<host::Host>(host::HostOptions{gfx::Idiom::Phone, 2});
    Environment::setSharedEnvironment(std::make_shared<Environment>(
        core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
        [] { return std::optional<UserInterfaceIdiom>(UserInterfaceIdiom::Phone); },
        std::make_shared<core::SteadyClock>()));
    auto root = DorvellaViewController::create();
    auto navigation = DorvellaNavigationController::create(root);
    host->window()->setRootViewController(navigation);
    root->setTitle("Паспорт гражданина");
    host->activate();
    loop.runFor(0.2);
    host->render();

    benchphotos::PhotoAccount account(kPhotos);
    for (auto _ : state) {
        loop.runFor(0.1);
        const double start = statusBytes("VmRSS");
        const double startAnon = statusBytes("RssAnon");
        const double startFile = statusBytes("RssFile");
        resetPeak();
        int shownAtOnce = 0;
        double waited = 0;
        double largest = 0;
        {
            auto viewer = DisplayScanGalleryViewController::create();
            viewer->setDocumentScans(account.scans);
            viewer->setInitialImageIndex(0);
            navigation->pushViewController(viewer, false);
            const auto settled = [&viewer] {
                return viewer->currentPage() && viewer->currentPage()->hasImage() && !viewer->isLoading() &&
                       !viewer->preparingIndex();
            };
            if (!runUntil(settled)) {
                state.SkipWithError("the first photograph was not shown");
                return;
            }
            const auto& pager = *viewer->scrollView();
            for (int page = 1; page < kPhotos; ++page) {
                // The swipe: past the gap, then onto the page, then the pager comes to rest.
                const double width = pager.bounds().width();
                viewer->scrollView()->setContentOffset({width * (page - 0.5), 0}, false);
                viewer->scrollView()->setContentOffset({width * page, 0}, false);
                viewer->scrollViewDidEndDecelerating(*viewer->scrollView());
                const auto reached = Clock::now();
                if (viewer->currentPage()->hasImage()) {
                    ++shownAtOnce;
                } else {
                    runUntil([&viewer] { return viewer->currentPage()->hasImage(); });
                    waited += std::chrono::duration<double>(Clock::now() - reached).count();
                }
                // Looked at until the viewer has prepared what it prepares.
                if (!runUntil(settled)) {
                    state.SkipWithError("a photograph was not shown");
                    return;
                }
                largest = std::max(largest, statusBytes("VmRSS"));
            }
            navigation->popViewController(false);
            loop.runFor(0.2);
        }
        runUntil([] { return false; }, 0.5);
        core::BackgroundPool::shared().waitUntilIdle();
        account.queue->drain();
        loop.runFor(0.1);
        const double closed = statusBytes("VmRSS");
        state.counters["start_MB"] = start / kMiB;
        state.counters["peak_MB"] = statusBytes("VmHWM") / kMiB;
        state.counters["largest_sampled_MB"] = largest / kMiB;
        state.counters["closed_MB"] = closed / kMiB;
        state.counters["closed_minus_start_MB"] = (closed - start) / kMiB;
        state.counters["closed_minus_start_anon_MB"] = (statusBytes("RssAnon") - startAnon) / kMiB;
        state.counters["closed_minus_start_file_MB"] = (statusBytes("RssFile") - startFile) / kMiB;
        state.counters["shown_at_once"] = shownAtOnce;
        state.counters["pages"] = kPhotos - 1;
        state.counters["mean_wait_ms"] =
            kPhotos - 1 - shownAtOnce > 0 ? 1000 * waited / (kPhotos - 1 - shownAtOnce) : 0;
    }
    navigation.reset();
    root.reset();
    host.reset();
    Environment::setSharedEnvironment(nullptr);
    ui::Animator::main().setInstant(false);
    loop.resetForTesting();
}
BENCHMARK(ViewerPagingThroughAHundredPhotos)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
