// Looking texts up in the string tables: the main-table lookup every screen makes, against a bare
// find in an already loaded table (the floor); opening a document table; parsing a table file.
#include "foundation/core/LocalizedStrings.h"
#include "platform/core/Bundle.h"
#include "platform/core/FileLimits.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/core/StringTable.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// From the source tree's absolute path: a cached compile may see this file by a relative name.
const std::filesystem::path kResources = std::filesystem::path(DV_SOURCE_DIR) / "resources";

struct Setup {
    Setup() {
        core::Bundle::setMainResourcesDirectory(kResources);
        core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"ru"});
    }
    core::paths::ScopedDataDirectoryForTesting data;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_FindInLoadedTable(benchmark::State& state) {
    setup();
    const auto table = core::string_tables::tableForLanguage("ru");
    if (!table) {
        state.SkipWithError("the Russian string table was not found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(table->textForKey("screens.start.title"));
}
BENCHMARK(BM_FindInLoadedTable);

void BM_LocalizedStringForKey(benchmark::State& state) {
    setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalizedStringForKey("screens.start.title"));
}
BENCHMARK(BM_LocalizedStringForKey);

void BM_OpenDocumentTableAndLookUp(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        const auto strings = ZTLocalizedStrings::localizedStringsForLanguage("uk");
        benchmark::DoNotOptimize(strings->stringWithKey("document.attribute.notes.1"));
    }
}
BENCHMARK(BM_OpenDocumentTableAndLookUp);

void BM_ParseTableFile(benchmark::State& state) {
    const auto bytes =
        core::files::readRegularFile(kResources / "strings" / "ru.json", core::files::kStringTableFileLimit);
    if (!bytes) {
        state.SkipWithError("the Russian string table was not found");
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    for (auto _ : state)
        benchmark::DoNotOptimize(core::StringTable::parse(text));
}
BENCHMARK(BM_ParseTableFile);

} // namespace
