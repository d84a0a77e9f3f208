// One typed character in a holder's last-name field of the editor, over an account of 1,000
// stored passports: from the key through the field, the editor's suggestion request on the
// account queue and the answer back on the main loop, until the strip shows it. Against its floor,
// in the same run: the same statistics looked up the plainest way, on the calling thread. The
// request goes to the account's queue and back by design (the store is the queue's alone), so the
// wall clock holds two thread hops the floor has not; the main thread's processor time
// ("main_cpu_ms", CLOCK_THREAD_CPUTIME_ID) is given beside it. Goal: the main thread's time well
// inside one frame (16.7 ms), the wall clock too. The main thread sleeps while it waits for the
// queue's answer, as the program's window does. The product's statistics request alone (its hops
// included) is measured too, for where the time goes.
#include "MainLoopWaker.h"
#include "editing/EditDocumentViewController.h"
#include "editing/EditorBlockTable.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "model/account/DAccount.h"
#include "model/account/DStatistics.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DPerson.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DUser.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/host/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kDocuments = 1000;
const char* const kLastNames[] = {"Иванова", "Петрова",   "Сидорова", "Кузнецова", "Смирнова",
                                  "Попова",  "Васильева", "Соколова", "Михайлова", "Новикова"};

// An editor of a passport's holder with the last-name field alone.
class LastNameEditor : public EditDocumentViewController {
public:
    static std::shared_ptr<LastNameEditor> create() { return ui::make<LastNameEditor>(); }
    model::DDocumentType::Pointer documentType() const override { return model::DRuPassport::type(); }
    std::shared_ptr<model::DDocument> newDocument() const override {
        return std::make_shared<model::DRuPassport>();
    }
    void addEditorBlocks(Blocks& blocks) override {
        EditDocumentViewController::addEditorBlocks(blocks);
        static const EditorControlRow rows[] = {
            {.blockTitleKey = "Владелец",
             .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.person.lastName; },
             .factory = editorfactories::themeField(&Theme::lastNameTextFieldWithDelegate)},
        };
        addEditorBlocksFromTable(rows, blocks);
    }

protected:
    LastNameEditor() = default;
};

bench_window::MainLoopWaker& mainLoopWaker() {
    static bench_window::MainLoopWaker waker;
    return waker;
}

// Runs the main loop until the condition holds, asleep between its turns.
void runUntil(const std::function<bool()>& condition) {
    if (!mainLoopWaker().runUntil(condition, 30))
        throw std::runtime_error("timed out");
}

// The calling thread's processor time, in seconds.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The main thread's processor time per iteration, in milliseconds.
benchmark::Counter perIterationMilliseconds(double seconds) {
    return benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
}

// The program's world in the headless host: the environment, a signed-in account holding the
// passports, and the editor pushed with its last-name field focused.
class EditorWorld {
public:
    EditorWorld() {
        core::Bundle::setMainResourcesDirectory(std::filesystem::path(DV_SOURCE_DIR) / "resources");
        core::locale::setLanguageOverride("ru");
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        mainLoopWaker().install();
        ui::Animator::main().setInstant(true);
        ui::KeyboardBand::setInstant(true);
        ZFKeyboardObserver::sharedKeyboardObserver().start();
        host = std::make_unique<host::Host>(host::HostOptions{gfx::Idiom::Phone, 2});
        Environment::setSharedEnvironment(std::make_shared<Environment>(
            core::Defaults::standard(), core::Bundle::main(), EnvironmentSettings::fromBundle(),
            [] { return std::optional<UserInterfaceIdiom>(UserInterfaceIdiom::Phone); },
            std::make_shared<core::SteadyClock>()));
        domain = model::Domain::create(data.path());
        bool signedUp = false;
        domain->signUpWithPassword(model::PPassword::pinPassword("1357"),
                                   [&](std::optional<bool>, std::optional<core::Error>) { signedUp = true; });
        runUntil([&] { return signedUp; });
        const auto folder = domain->signedInAccount()->user()->folders().front();
        std::vector<std::shared_ptr<model::DDocument>> passports;
        for (int i = 0; i < kDocuments; ++i) {
            auto passport = std::make_shared<model::DRuPassport>();
            model::DPerson person;
            person.setLastName(kLastNames[i % std::size(kLastNames)]);
            person.setFirstName("Анна");
            passport->setPerson(std::make_shared<model::DPerson>(person));
            passports.push_back(std::move(passport));
        }
        folder->addDocuments(passports);
        auto& services = DorvellaServices::shared();
        services.domain = [d = domain] { return d; };
        services.defaultFolder = [folder] { return folder; };
        editor = LastNameEditor::create();
        navigation = DorvellaNavigationController::create(editor);
        host->window()->setRootViewController(navigation);
        host->activate();
        loop.runFor(0.5);
        field = editor->documentEdit()->person.lastName.control();
        const auto centre = field->convertRectToView(field->bounds(), nullptr).center();
        host->tap(centre);
        loop.runFor(0.3);
        if (!field->isFirstResponder() || !editor->autoFillOptionsView())
            throw std::runtime_error("the last-name field did not take the focus");
        runUntil([&] { return editor->autoFillOptionsView()->options().size() == std::size(kLastNames); });
    }
    ~EditorWorld() {
        navigation.reset();
        editor.reset();
        host.reset();
        domain->queue()->drain();
        domain.reset();
        DorvellaServices::shared() = {};
        Environment::setSharedEnvironment(nullptr);
        ZFKeyboardObserver::sharedKeyboardObserver().resetForTesting();
        ui::KeyboardBand::setInstant(false);
        ui::Animator::main().setInstant(false);
        core::RunLoop::main().resetForTesting();
    }

    std::size_t shownOptions() const { return editor->autoFillOptionsView()->options().size(); }
    std::shared_ptr<const model::DStatistics> statistics() const {
        return domain->signedInAccount()->statistics();
    }

    core::paths::ScopedDataDirectoryForTesting data;
    std::unique_ptr<host::Host> host;
    std::shared_ptr<model::Domain> domain;
    std::shared_ptr<LastNameEditor> editor;
    std::shared_ptr<DorvellaNavigationController> navigation;
    std::shared_ptr<ui::TextField> field;
};

// "П" narrows the ten names to one (Петрова, Попова: two); Backspace, untimed, brings all back.
void KeystrokeToSuggestionStrip(benchmark::State& state) {
    EditorWorld world;
    double cpu = 0;
    for (auto _ : state) {
        const double before = threadSeconds();
        world.host->typeText("П");
        runUntil([&] { return world.shownOptions() == 2; });
        cpu += threadSeconds() - before;
        state.PauseTiming();
        world.host->pressKey(ui::Key::Backspace);
        runUntil([&] { return world.shownOptions() == std::size(kLastNames); });
        state.ResumeTiming();
    }
    state.counters["main_cpu_ms"] = perIterationMilliseconds(cpu);
}
BENCHMARK(KeystrokeToSuggestionStrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void StatisticsRequestAlone(benchmark::State& state) {
    EditorWorld world;
    const auto statistics = world.statistics();
    const auto lastName = model::DStatistics::nameAttribute(
        [](const model::DDocument& document, model::DStatisticsOptions&) {
            const auto& person = document.person();
            return person && person->lastName() ? model::DStatistics::Values{*person->lastName()}
                                                : model::DStatistics::Values{};
        },
        false);
    double cpu = 0;
    for (auto _ : state) {
        const double before = threadSeconds();
        std::size_t answered = 0;
        bool done = false;
        const auto future = statistics->statisticsForAttribute(
            lastName, std::string("П"), [&](std::optional<model::DStatistics::Values> values, auto) {
                answered = values ? values->size() : 0;
                done = true;
            });
        runUntil([&] { return done; });
        cpu += threadSeconds() - before;
        if (answered != 2)
            state.SkipWithError("the request alone did not find the two names");
        benchmark::DoNotOptimize(future);
    }
    state.counters["main_cpu_ms"] = perIterationMilliseconds(cpu);
}
BENCHMARK(StatisticsRequestAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every stored document's last name in small letters, kept when it begins with the
// typed letter's small letter, counted per name; each kept name capitalised once; most frequent
// first, then in order of the names. No queue, no future, no views.
void PlainLookupOfTheSameNames(benchmark::State& state) {
    EditorWorld world;
    std::vector<std::shared_ptr<model::DDocument>> documents;
    for (const auto& folder : world.domain->signedInAccount()->user()->folders())
        documents.insert(documents.end(), folder->documents().begin(), folder->documents().end());
    double cpu = 0;
    for (auto _ : state) {
        const double before = threadSeconds();
        const std::string typed = core::text::lowercase("П");
        std::map<std::string, int> counts;
        for (const auto& document : documents) {
            const auto& person = document->person();
            if (!person || !person->lastName())
                continue;
            std::string name = core::text::lowercase(*person->lastName());
            if (name.starts_with(typed) && name != typed)
                ++counts[std::move(name)];
        }
        std::vector<std::pair<int, std::string>> ordered;
        for (const auto& [name, count] : counts)
            ordered.emplace_back(-count, core::text::titlecase(name));
        std::sort(ordered.begin(), ordered.end());
        if (ordered.size() != 2)
            state.SkipWithError("the plain lookup did not find the two names");
        benchmark::DoNotOptimize(ordered.data());
        cpu += threadSeconds() - before;
    }
    state.counters["main_cpu_ms"] = perIterationMilliseconds(cpu);
}
BENCHMARK(PlainLookupOfTheSameNames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
