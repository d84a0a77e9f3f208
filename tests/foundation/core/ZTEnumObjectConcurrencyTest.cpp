/*
 * Lets eight threads ask for the same enumeration at once and checks that its list is built a
 * single time and shared by all of them. The order matters: the threads wait for one another,
 * store what they got, and are joined before the results are compared. No other test here may use
 * SlowEnum first, or the race would be over before it began.
 */
#include "foundation/core/ZTEnumObject.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Builds slowly and counts its builds, so two first callers surely meet.
class SlowEnum final : public ZTEnum<SlowEnum> {
public:
    using ZTEnum::ZTEnum;
    // Atomic, so the count stays right even if two builds did overlap.
    static inline std::atomic<int> builds{0};
    static std::vector<Pointer> createAllObjects() {
        ++builds;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return {std::make_shared<const SlowEnum>(0, "zero"), std::make_shared<const SlowEnum>(1, "one")};
    }
};

TEST(ZTEnumObjectConcurrency, FirstFillHappensOnceWhenThreadsAskTogether) {
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<const std::vector<SlowEnum::Pointer>*> lists(kThreads);
    std::vector<SlowEnum::Pointer> ones(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            // Spins until all eight threads have arrived, so that their first calls fall within
            // the 50 ms of the build.
            while (ready < kThreads) {
            }
            // Each thread writes to its own slot of a vector sized beforehand, so these writes
            // need no lock. The list's address is kept, since equal contents would not prove that
            // it is the same list.
            lists[t] = &SlowEnum::allObjects();
            ones[t] = SlowEnum::objectForCode(1);
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(SlowEnum::builds.load(), 1);
    for (int t = 1; t < kThreads; ++t) {
        EXPECT_EQ(lists[t], lists[0]);
        EXPECT_EQ(ones[t], ones[0]) << "every thread gets the same instance";
    }
    ASSERT_NE(ones[0], nullptr);
    EXPECT_EQ(ones[0]->name(), "one");
}

} // namespace
