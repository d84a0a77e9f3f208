#include "model/account/Domain.h"
#include "model/backup/ZFUbiquityMetadataQuery.h"
#include "platform/core/Files.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/RemovalBudget.h"
#include "platform/core/RunLoop.h"
#include "platform/services/CloudContainer.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace files = core::files;

// A container holding a backup folder of `pictures` picture files plus the store, all waiting for
// upload, as right after a hand-over.
class PendingBackup final {
public:
    explicit PendingBackup(int pictures) {
        m_root = files::makeTemporaryDirectory("dv-bench-icloud").valueOr({});
        (void)files::createDirectories(m_root / "container");
        (void)files::createDirectories(m_root / "archive" / "im");
        (void)files::writeFileAtomically(m_root / "archive" / "ob", std::string(200000, 'o'));
        for (int i = 0; i < pictures; ++i)
            (void)files::writeFileAtomically(m_root / "archive" / "im" / ("P" + std::to_string(i)),
                                             std::string(20000, 'p'));
        container.setFolder(m_root / "container");
        (void)container.setUbiquitous(true, m_root / "archive", folder());
    }
    ~PendingBackup() { (void)files::removeAll(m_root); }

    files::Path folder() const { return m_root / "container" / "Dorvella"; }
    services::CloudContainer container;

private:
    files::Path m_root;
};

void BM_UploadProgressOfItems(benchmark::State& state) {
    model::ZFUbiquityMetadataQuery::Items items(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].size = 20000 + static_cast<std::int64_t>(i);
        items[i].percentUploaded = static_cast<double>(i % 100);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(model::ZFUbiquityMetadataQuery::calculateProgressWithItemPercentBlock(
            model::metadataItem::ubiquitousPercentUploaded, items));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UploadProgressOfItems)->Arg(100)->Arg(10000);

// What every container notice costs the backup: the folder's items read from the container.
void BM_ContainerItemsOfBackup(benchmark::State& state) {
    PendingBackup backup(static_cast<int>(state.range(0)));
    const auto prefix = backup.folder().string() + "/";
    for (auto _ : state)
        benchmark::DoNotOptimize(backup.container.items(prefix));
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_ContainerItemsOfBackup)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// One processing of the query's results with every item pending upload.
void BM_QueryUpdateWithPendingUploads(benchmark::State& state) {
    core::RunLoop::main().bindToCurrentThread();
    PendingBackup backup(static_cast<int>(state.range(0)));
    const auto query = model::ZFUbiquityMetadataQuery::newQuery(backup.container);
    query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    query->setPathPrefix(backup.folder().string() + "/");
    float last = 0;
    query->startQuery(nullptr, nullptr, [&](float progress) { last = progress; });
    core::RunLoop::main().runUntilIdle();
    for (auto _ : state) {
        query->processQueryUpdate();
        benchmark::DoNotOptimize(last);
    }
    model::ZFUbiquityMetadataQuery::disposeQuery(query);
    core::RunLoop::main().resetForTesting();
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_QueryUpdateWithPendingUploads)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// The hand-over of a new backup over an old one someone filled with as many files as the first
// argument, as the account queue sees it. The second argument: 0 is the container's replace (the
// old backup set aside in one rename); 1 is the replace that removes the old backup whole, as
// before. The floor does the same hand-over by the plainest means: two renames (old aside, new in
// place) and the folder flushed, as the replace flushes it. The planted files are made plainly
// (nothing flushed), untimed.
void handOverOverPlantedOldBackup(benchmark::State& state, bool floor) {
    const auto planted = static_cast<int>(state.range(0));
    const auto root = files::makeTemporaryDirectory("dv-bench-icloud-old").valueOr({});
    services::CloudContainer container;
    container.setFolder(root / "container");
    const auto top = root / "container";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(top);
        (void)files::createDirectories(top / "Dorvella" / "im");
        (void)files::createDirectories(top / "Dorvella.incoming" / "im");
        (void)files::writeFileAtomically(top / "Dorvella.incoming" / "ob", std::string(2000, 'o'));
        for (int i = 0; i < planted; ++i)
            std::ofstream(top / "Dorvella" / "im" / ("p" + std::to_string(i))) << 'x';
        state.ResumeTiming();
        if (floor) {
            std::filesystem::rename(top / "Dorvella", top / ".Dorvella.old");
            std::filesystem::rename(top / "Dorvella.incoming", top / "Dorvella");
            const int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
            ::fsync(folder);
            ::close(folder);
        } else if (state.range(1) == 0) {
            benchmark::DoNotOptimize(container.replaceItem(top / "Dorvella", top / "Dorvella.incoming"));
        } else {
            const auto folder = files::OpenFolder::open(top);
            benchmark::DoNotOptimize(files::replaceItem(*folder, "Dorvella", *folder, "Dorvella.incoming"));
        }
    }
    (void)files::removeAll(root);
}

void BM_HandOverOverPlantedOldBackup(benchmark::State& state) {
    handOverOverPlantedOldBackup(state, false);
}
BENCHMARK(BM_HandOverOverPlantedOldBackup)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_HandOverOverPlantedOldBackupFloor(benchmark::State& state) {
    handOverOverPlantedOldBackup(state, true);
}
BENCHMARK(BM_HandOverOverPlantedOldBackupFloor)->Args({100000, 0})->Iterations(3)->Unit(benchmark::kMillisecond);

// The cloud folder as anyone who writes into it may leave it: as many names as the argument (links
// to a few empty files, made once, untimed) beside the backup, none of them set aside by us.
// They go when the program ends.
struct PlantedFolders {
    std::map<std::int64_t, files::Path> tops;
    ~PlantedFolders() {
        for (const auto& [planted, top] : tops)
            (void)files::removeAll(top.parent_path());
    }
};

const files::Path& folderOfPlantedNames(std::int64_t planted) {
    static PlantedFolders made;
    auto& top = made.tops[planted];
    if (!top.empty())
        return top;
    top = files::makeTemporaryDirectory("dv-bench-icloud-names").valueOr({}) / "container";
    (void)files::createDirectories(top / "Dorvella");
    // A file takes at most so many links.
    constexpr std::int64_t kLinksAFile = 60000;
    files::Path file;
    for (std::int64_t i = 0; i < planted; ++i) {
        const auto name = top / ("p" + std::to_string(i));
        if (i % kLinksAFile == 0) {
            file = name;
            std::ofstream(file) << 'x';
        } else {
            (void)::link(file.c_str(), name.c_str());
        }
    }
    return top;
}

// The start's look for old backups set aside in the cloud folder, over the planted names. The
// second argument: 0 the start's share of steps, the names read paid from it (what a start now
// does); 1 the same share with the reading free, which reads the whole folder as a start did before.
void BM_StartsLookForSetAsideOverPlantedNames(benchmark::State& state) {
    const auto& top = folderOfPlantedNames(state.range(0));
    const auto folder = files::OpenFolder::open(top);
    const auto reading = state.range(1) == 0 ? files::RemovalBudget::Reading::Charged
                                             : files::RemovalBudget::Reading::Free;
    for (auto _ : state) {
        files::RemovalBudget budget(model::Domain::kMostLeftoverSteps, reading);
        benchmark::DoNotOptimize(files::removeSetAside(*folder, "Dorvella", budget));
    }
}
BENCHMARK(BM_StartsLookForSetAsideOverPlantedNames)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The floor: as many names as a start's share lets the look read (half of it), read by opendir and
// readdir.
void BM_StartsLookForSetAsideOverPlantedNamesFloor(benchmark::State& state) {
    const auto& top = folderOfPlantedNames(state.range(0));
    const std::uint64_t names = model::Domain::kMostLeftoverSteps / 2 * files::RemovalBudget::kNamesReadPerStep;
    for (auto _ : state) {
        DIR* directory = ::opendir(top.c_str());
        std::uint64_t read = 0;
        while (read < names && ::readdir(directory) != nullptr)
            ++read;
        ::closedir(directory);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_StartsLookForSetAsideOverPlantedNamesFloor)->Args({1000000})->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
