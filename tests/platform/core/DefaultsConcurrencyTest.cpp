/*
 * Runs four threads against one Defaults object, each writing its own counter, reading its
 * neighbour's and sometimes saving, then reloads the file to check that no last value was lost.
 */
#include "platform/core/Defaults.h"
#include "platform/core/Files.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DefaultsConcurrency, WritersReadersAndSynchronizeFromSeveralThreads) {
    auto dir = core::files::makeTemporaryDirectory("dv-defaults");
    ASSERT_TRUE(dir.ok());
    const auto file = *dir / "defaults.json";
    {
        core::Defaults defaults(file);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 200; ++i) {
                    defaults.setInteger(i, "counter " + std::to_string(t));
                    (void)defaults.integerForKey("counter " + std::to_string((t + 1) % 4));
                    // Saves at 0, 50, 100 and 150, while other threads are still writing.
                    if (i % 50 == 0) {
                        EXPECT_TRUE(defaults.synchronize().ok());
                    }
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        // Values set after a thread's last save may exist only in memory, so the expected 199
        // depends on this save.
        ASSERT_TRUE(defaults.synchronize().ok());
    }
    core::Defaults reloaded(file);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(reloaded.integerForKey("counter " + std::to_string(t)), 199);
    (void)core::files::removeAll(*dir);
}

} // namespace
