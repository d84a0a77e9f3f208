// A frame of a push transition in a phone window at scale 2: a list of labels slides under the
// translucent navigation bar, which blurs what lies under it. Against the same frames with the bar
// hidden, in the same run; a still frame, where the bar's blur is reused; and the blur alone.
#include "platform/core/Bundle.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Screen.h"
#include "platform/host/Host.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

const host::HostOptions kPhone{gfx::Idiom::Phone, 2};
constexpr double kFrameSeconds = 1.0 / 60;

struct Setting {
    Setting() {
        auto& loop = core::RunLoop::main();
        loop.bindToCurrentThread();
        loop.useManualClock();
        const std::filesystem::path resources = std::filesystem::path(DV_SOURCE_DIR) / "resources";
        core::Bundle::setMainResourcesDirectory(resources);
        (void)gfx::FontSystem::shared().useConfigFile(resources / "fonts" / "fonts.conf");
    }
};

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

// One iteration is one frame: the clock moves a frame on, then the window is drawn. A push
// follows each pop and a pop each push, so every frame is one of a transition.
void transitionFrames(benchmark::State& state, bool barHidden) {
    static Setting setting;
    auto& loop = core::RunLoop::main();
    host::Host host(kPhone);
    auto navigation = ui::NavigationController::create(page("Документы"));
    navigation->setNavigationBarHidden(barHidden);
    host.window()->setRootViewController(navigation);
    host.activate();
    host.render();
    const auto next = page("Паспорт");
    for (auto _ : state) {
        if (!navigation->isChangingStack()) {
            if (navigation->viewControllers().size() == 1)
                navigation->pushViewController(next, true);
            else
                navigation->popViewController(true);
        }
        loop.runFor(kFrameSeconds);
        benchmark::DoNotOptimize(host.render());
    }
    state.counters["blurs"] = benchmark::Counter(navigation->navigationBar()->backdropBlurCount(),
                                                 benchmark::Counter::kAvgIterations);
    loop.resetForTesting();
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
    core::RunLoop::main().resetForTesting();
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

} // namespace
