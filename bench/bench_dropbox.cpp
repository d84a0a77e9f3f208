// The Dropbox stand-in's upload (take-over, then a chunked copy on the transfer thread with a
// status change per chunk) against a plain file copy of the same bytes, the floor it adds to.

#include "platform/core/Files.h"
#include "platform/services/DropboxClient.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using core::files::Path;
using services::dropbox::DropboxAccount;
using services::dropbox::DropboxFileSystem;
using services::dropbox::DropboxPath;

struct Folder {
    Folder()
        : path(core::files::makeTemporaryDirectory("dv-bench-dropbox").valueOr("/tmp/dv-bench-dropbox")) {}
    ~Folder() { (void)core::files::removeAll(path); }
    Path path;
};

void writeSource(const Path& path, std::size_t bytes) {
    (void)core::files::writeFileAtomically(path, std::string(bytes, 'x'));
}

void BM_PlainCopy(benchmark::State& state) {
    Folder folder;
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const Path source = folder.path / "source";
    writeSource(source, bytes);
    for (auto _ : state) {
        (void)core::files::removeAll(folder.path / "copy");
        if (!core::files::copy(source, folder.path / "copy"))
            state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PlainCopy)->Arg(64 << 10)->Arg(4 << 20)->UseRealTime();

void BM_DropboxUpload(benchmark::State& state) {
    Folder folder;
    const auto bytes = static_cast<std::size_t>(state.range(0));
    auto fileSystem = DropboxFileSystem::create(std::make_shared<DropboxAccount>(folder.path / "App"));
    auto file = fileSystem->createFile(*DropboxPath::parse("/AccountBackup/ob"));
    if (!file.ok()) {
        state.SkipWithError("no file");
        return;
    }
    int observed = 0;
    file.value()->addObserver("bench", [&observed] { ++observed; });
    const Path source = folder.path / "source";
    for (auto _ : state) {
        state.PauseTiming();
        writeSource(source, bytes);
        state.ResumeTiming();
        if (!fileSystem->writeContentsOfFile(file.value(), source))
            state.SkipWithError("write failed");
        fileSystem->waitUntilIdle();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["reports"] = benchmark::Counter(observed, benchmark::Counter::kAvgIterations);
}
// Wall time: the work is on the transfer thread.
BENCHMARK(BM_DropboxUpload)->Arg(64 << 10)->Arg(4 << 20)->UseRealTime();

} // namespace
