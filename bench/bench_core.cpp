// The costs under every save and every completion: posting to the main loop, writing a file
// atomically against a plain write of the same bytes, and JSON of a store-sized tree; and the
// start's sweep of scratch leftovers against a plain removal.
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/core/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

namespace files = core::files;

void BM_MainLoopPostAndRun(benchmark::State& state) {
    auto& loop = core::RunLoop::main();
    loop.bindToCurrentThread();
    loop.resetForTesting();
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            loop.post([&ran] { ++ran; });
        loop.runUntilIdle();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MainLoopPostAndRun);

// The floor: write the bytes into one file and flush it to disk.
void BM_PlainWriteWithSync(benchmark::State& state) {
    const auto dir = *files::makeTemporaryDirectory("dv-bench");
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    const auto path = dir / "ob";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("plain write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    (void)files::removeAll(dir);
}
BENCHMARK(BM_PlainWriteWithSync)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_AtomicWrite(benchmark::State& state) {
    const auto dir = *files::makeTemporaryDirectory("dv-bench");
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    const auto path = dir / "ob";
    for (auto _ : state) {
        if (!files::writeFileAtomically(path, bytes).ok())
            state.SkipWithError("atomic write failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    (void)files::removeAll(dir);
}
BENCHMARK(BM_AtomicWrite)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

nlohmann::json storeLikeTree(int entries) {
    nlohmann::json documents = nlohmann::json::array();
    for (int i = 0; i < entries; ++i) {
        documents.push_back({{"uid", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                             {"type", 100 + i % 15},
                             {"name", "Паспорт гражданина РФ"},
                             {"serial", "4510"},
                             {"number", "123456"},
                             {"deliveredBy", "ОВД района Северное Измайлово города Москвы"},
                             {"dates", {{"delivery", "01.02.2010"}, {"expiry", "01.02.2030"}}},
                             {"isMain", i % 2 == 0}});
    }
    return {{"documents", documents}};
}

void BM_JsonWrite(benchmark::State& state) {
    const auto tree = storeLikeTree(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state)
        size = core::json::write(tree).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_JsonWrite)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_JsonParse(benchmark::State& state) {
    const std::string text = core::json::write(storeLikeTree(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto parsed = core::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParse)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The start's sweep of what killed runs left under a scratch root (the partial downloads in
// Caches/Downloads, the Dropbox client's staging), with 100,000 entries planted there: as files
// straight under the root (range 0), or all in one abandoned folder (range 1). It runs before the
// first frame, so one start's sweep is timed ("taken": the entries it removed; the rest waits for
// later starts). Floor: std::filesystem::remove_all of all the entries, one by one under the root.
constexpr int kPlantedEntries = 100000;

void plantEntries(const files::Path& root, bool inOneFolder) {
    std::filesystem::create_directories(root);
    const files::Path folder = inOneFolder ? root / "download-planted" : root;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kPlantedEntries; ++i) {
        const int fd = ::open((folder / ("planted-" + std::to_string(i))).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
}

// Every entry at any depth below `root`.
std::size_t entriesBelow(const files::Path& root) {
    std::size_t count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ++count;
    return count;
}

void BM_SweepOfPlantedScratch(benchmark::State& state) {
    const auto dir = files::makeTemporaryDirectory("dv-bench-sweep").value();
    const files::Path root = dir / "Downloads";
    std::size_t taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)files::removeAll(root);
        plantEntries(root, state.range(0) == 1);
        const auto planted = entriesBelow(root);
        state.ResumeTiming();
        const auto swept = files::ScratchFolder::removeAbandoned(root);
        state.PauseTiming();
        taken = planted - entriesBelow(root);
        // A sweep that stopped at its bound says so; any other failure, or one that took nothing, is wrong.
        if ((!swept && swept.error().code != EAGAIN) || taken == 0)
            state.SkipWithError("the sweep failed");
        state.ResumeTiming();
    }
    state.counters["planted"] = kPlantedEntries;
    state.counters["taken"] = static_cast<double>(taken);
    (void)files::removeAll(dir);
}
BENCHMARK(BM_SweepOfPlantedScratch)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PlainRemovalOfPlantedScratch(benchmark::State& state) {
    const auto dir = files::makeTemporaryDirectory("dv-bench-sweep").value();
    const files::Path root = dir / "Downloads";
    for (auto _ : state) {
        state.PauseTiming();
        plantEntries(root, state.range(0) == 1);
        state.ResumeTiming();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            std::filesystem::remove_all(entry.path(), ec);
        if (ec)
            state.SkipWithError("the removal failed");
    }
    state.counters["entries"] = kPlantedEntries;
    (void)files::removeAll(dir);
}
BENCHMARK(BM_PlainRemovalOfPlantedScratch)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
