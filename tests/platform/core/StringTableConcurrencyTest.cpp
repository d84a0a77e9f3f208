/*
 * Runs four reader threads against a writer that replaces one language file two hundred times.
 * Both keys hold the same text in each version written, so a reader that finds them different has
 * seen a mix of two versions. The readers count into atomics, and the main thread checks the total
 * after joining them.
 */
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/core/StringTable.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

namespace files = core::files;
namespace string_tables = core::string_tables;

// Page drawing may open document tables off the main thread while screens read the main table;
// a table being replaced on disk must never be seen half-read.
TEST(StringTableConcurrency, ReadersSeeOneWholeTableWhileTheFileIsReplaced) {
    core::paths::ScopedDataDirectoryForTesting data;
    auto dir = files::makeTemporaryDirectory("string-tables-threads");
    ASSERT_TRUE(dir.ok());
    const auto write = [&](std::string_view json) {
        ASSERT_TRUE(files::writeFileAtomically(*dir / "ru.json", json).ok());
    };
    write(R"({"option.ok": "one", "option.cancel": "one"})");
    string_tables::setDirectoryForTesting(*dir);
    string_tables::clearCacheForTesting();
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"ru"});

    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            while (!stop.load()) {
                const auto table = string_tables::tableForLanguage("ru");
                // A null table counts as a mismatch too, since a file caught half-written would
                // fail to parse.
                if (!table || table->textForKey("option.ok") != table->textForKey("option.cancel"))
                    mismatches.fetch_add(1);
                (void)string_tables::mainText("option.ok");
                reads.fetch_add(1);
            }
        });
    // Round 0 writes the longer "second" version and round 1 the shorter "one", so the file's size
    // changes with each replacement.
    for (int round = 0; round < 200; ++round)
        write(round % 2 ? R"({"option.ok": "one", "option.cancel": "one"})"
                        : R"({"option.ok": "second", "option.cancel": "second", "extra": "x"})");
    // The writer may finish before the readers have run much; waiting for 200 reads keeps the test
    // from passing without having looked.
    while (reads.load() < 200)
        std::this_thread::yield();
    stop = true;
    for (auto& reader : readers)
        reader.join();

    EXPECT_EQ(mismatches.load(), 0);
    string_tables::setDirectoryForTesting(std::nullopt);
    string_tables::clearCacheForTesting();
    core::locale::resetForTesting();
    (void)files::removeAll(*dir);
}

} // namespace
