// A frame of a push transition in a phone window at scale 2: a list of labels slides under the
// translucent navigation bar, which blurs what lies under it. Against the same frames with the bar
// hidden, in the same run; a still frame, where the bar's blur is reused; and the blur alone.
// Then the program's own settings screens, pushed and popped over their background picture: the
// frames a person sees after the gear, then "Безопасность".
#include "ThreadCounters.h"
#include "WindowThread.h"
#include "app/SecuritySettingsViewController.h"
#include "app/SettingsViewController.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaServices.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Memory.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Screen.h"
#include "platform/host/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

const host::HostOptions kPhone{gfx::Idiom::Phone, 2};
constexpr double kFrameSeconds = 1.0 / 60;

struct Setting {
    Setting() { bench_window::prepareAsTheProgramsWindowThread(); }
};

// Drops what a run left on the main loop, and the animator's frame with it: the next run's
// animations must move from its first frame.
void endRun() {
    core::RunLoop::main().resetForTesting();
    ui::Animator::main().resetForTesting();
}

// A list of thirty rows of text from the top of the screen, under the bar, as a scrolled list.
class ListPage : public ui::ViewController {
protected:
    void loadView() override {
        static const char* const texts[] = {"Паспорт гражданина Российской Федерации", "Посвідчення водія",
                                            "Серия 45 10 № 123456", "Відділом державної реєстрації",
                                            "Выдан отделом УФМС России по г. Москве"};
        auto view = ui::View::create(gfx::Screen::main().bounds());
        view->setBackgroundColor(gfx::Color::white());
        for (int i = 0; i < 30; ++i) {
            auto label = ui::Label::create(gfx::Rect(12, 4 + 19 * i, 296, 18));
            label->setFont(gfx::Font(i % 2 ? "HelveticaNeue" : "HelveticaNeue-Medium", 15));
            label->setText(texts[(i + static_cast<int>(title().size())) % 5]);
            view->addSubview(label);
        }
        setView(view);
    }
};

std::shared_ptr<ListPage> page(const std::string& title) {
    auto p = ui::make<ListPage>();
    p->setTitle(title);
    return p;
}

// One iteration is one frame: the clock moves a frame on, then the window is drawn. A push of
// `next` follows each pop and a pop each push, so every frame is one of a transition.
void pushAndPopFrames(benchmark::State& state, host::Host& host, ui::NavigationController& navigation,
                      const std::shared_ptr<ui::ViewController>& next) {
    for (auto _ : state) {
        if (!navigation.isChangingStack()) {
            if (navigation.viewControllers().size() == 1)
                navigation.pushViewController(next, true);
            else
                navigation.popViewController(true);
        }
        core::RunLoop::main().runFor(kFrameSeconds);
        benchmark::DoNotOptimize(host.render());
    }
}

void transitionFrames(benchmark::State& state, bool barHidden) {
    static Setting setting;
    host::Host host(kPhone);
    auto navigation = ui::NavigationController::create(page("Документы"));
    navigation->setNavigationBarHidden(barHidden);
    host.window()->setRootViewController(navigation);
    host.activate();
    host.render();
    pushAndPopFrames(state, host, *navigation, page("Паспорт"));
    state.counters["blurs"] = benchmark::Counter(navigation->navigationBar()->backdropBlurCount(),
                                                 benchmark::Counter::kAvgIterations);
    endRun();
}

void BM_PushTransitionFrame(benchmark::State& state) {
    transitionFrames(state, false);
}
BENCHMARK(BM_PushTransitionFrame)->Unit(benchmark::kMillisecond);

// The floor: the same frames without the bar.
void BM_PushTransitionFrameWithoutBar(benchmark::State& state) {
    transitionFrames(state, true);
}
BENCHMARK(BM_PushTransitionFrameWithoutBar)->Unit(benchmark::kMillisecond);

// A frame drawn again with nothing changed under the bar: the last blur serves.
void BM_StillFrameUnderTheBar(benchmark::State& state) {
    static Setting setting;
    host::Host host(kPhone);
    auto navigation = ui::NavigationController::create(page("Документы"));
    host.window()->setRootViewController(navigation);
    host.activate();
    host.render();
    for (auto _ : state) {
        host.window()->setNeedsRedraw();
        benchmark::DoNotOptimize(host.render());
    }
    state.counters["blurs"] = benchmark::Counter(navigation->navigationBar()->backdropBlurCount(),
                                                 benchmark::Counter::kAvgIterations);
    endRun();
}
BENCHMARK(BM_StillFrameUnderTheBar)->Unit(benchmark::kMillisecond);

// The bar's blur alone, of a backdrop that changed since the last frame (the bar with the status
// band over it: 320 x 64 points at scale 2).
void BM_BarBlurOfAChangedBackdrop(benchmark::State& state) {
    auto frame = gfx::Image::create(640, 1136, 2);
    gfx::Context context(*frame);
    context.fillRect(gfx::Rect(0, 0, 320, 568), gfx::Color::white());
    ui::BackdropBlur blur;
    int round = 0;
    for (auto _ : state) {
        ++round;
        context.fillRect(gfx::Rect(10 + round % 40, 8, 200, 30),
                         gfx::Color::rgb((round % 7) / 7.0, 0.3, 0.6));
        blur.apply(context, gfx::Rect(0, 0, 320, 64), ui::NavigationBar::kBackdropBlurRadius);
        benchmark::DoNotOptimize(frame->surface());
    }
    state.counters["blurs"] = benchmark::Counter(blur.blurCount(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BarBlurOfAChangedBackdrop)->Unit(benchmark::kMillisecond);

// A blur fading in over a tablet's window of rows, as the list's under an opening document: what
// lies under it drawn at once, then the fade's first two frames, a frame's time apart as the window
// paces them: the first does not show it, the second shows it at a tenth. Its picture made on the
// blur's thread beside the frames (0), or on the main thread, at once (1, the plainest way and the
// program's before). The time is the frames' wall clock (the pause between them left out);
// main_cpu_ms the main thread's processor time of the whole; main_blurs the pictures the main
// thread made, an iteration.
void BM_BlurFadeInFirstFrames(benchmark::State& state) {
    static Setting setting;
    const bool atOnce = state.range(0) != 0;
    host::Host host({gfx::Idiom::Pad, 2});
    const auto screen = page("Документы");
    host.window()->setRootViewController(screen);
    const auto blur = ui::BlurView::create(screen->view()->bounds());
    blur->setTintColor(gfx::Color::black());
    screen->view()->addSubview(blur);
    host.activate();
    host.render();
    auto& loop = core::RunLoop::main();
    double cpu = 0;
    for (auto _ : state) {
        blur->setAlpha(0);
        const double cpuBefore = bench_counters::threadSeconds();
        auto start = std::chrono::steady_clock::now();
        blur->updateSnapshotLaidOut(atOnce ? ui::BlurView::Blurring::Now
                                           : ui::BlurView::Blurring::AfterNextFrame);
        benchmark::DoNotOptimize(host.render());
        loop.runFor(0);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
        start = std::chrono::steady_clock::now();
        blur->setAlpha(0.1);
        benchmark::DoNotOptimize(host.render());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += bench_counters::threadSeconds() - cpuBefore;
        state.SetIterationTime(seconds);
    }
    state.counters["main_cpu_ms"] = benchmark::Counter(1000 * cpu, benchmark::Counter::kAvgIterations);
    state.counters["main_blurs"] =
        benchmark::Counter(blur->blurCountOnTheMainThread(), benchmark::Counter::kAvgIterations);
    endRun();
}
BENCHMARK(BM_BlurFadeInFirstFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// Minor page faults of the process so far: each is a page of a buffer mapped afresh.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The settings as the program shows them on a phone: its navigation stack over the whole window,
// its memory taken as the program takes it, the settings at the root; the security screen is
// pushed and popped in turn, so that every frame is one of a transition.
void BM_SettingsPushFrame(benchmark::State& state) {
    static Setting setting;
    core::locale::setLanguageOverride("uk");
    auto& loop = core::RunLoop::main();
    host::Host host(kPhone);
    Environment::setSharedEnvironment(std::make_shared<Environment>(
        core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
        [] { return std::optional<UserInterfaceIdiom>(UserInterfaceIdiom::Phone); },
        std::make_shared<core::SteadyClock>()));
    auto& services = DorvellaServices::shared();
    services.domain = [] { return std::shared_ptr<model::Domain>(); };
    services.defaultFolder = [] { return std::shared_ptr<model::DFolder>(); };
    {
        auto navigation = DorvellaNavigationController::create(SettingsViewController::create());
        host.window()->setRootViewController(navigation);
        host.activate();
        loop.runFor(0.5);
        host.render();
        const auto security = SecuritySettingsViewController::create();
        const long faultsBefore = minorFaults();
        pushAndPopFrames(state, host, *navigation, security);
        state.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - faultsBefore),
                                                      benchmark::Counter::kAvgIterations);
        host.window()->setRootViewController(nullptr);
    }
    services = {};
    Environment::setSharedEnvironment(nullptr);
    endRun();
}
BENCHMARK(BM_SettingsPushFrame)->Unit(benchmark::kMillisecond);

} // namespace
