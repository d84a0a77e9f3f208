/*
 * Checks the notification center's behaviour across threads: a callback runs on the thread that
 * posts, and posting stays correct while other threads add and remove observations. Results are
 * read only after the threads are joined.
 */
#include "platform/core/NotificationCenter.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(NotificationCenterConcurrency, ObserversRunOnThePostingThread) {
    core::NotificationCenter center;
    int observer = 0;
    std::atomic<std::thread::id> calledOn{};
    center.addObserver(&observer, "NSMetadataQueryDidUpdateNotification", nullptr,
                       [&](const core::Notification&) { calledOn = std::this_thread::get_id(); });
    // A plain variable is enough, since join() orders the thread's write before the read below.
    std::thread::id poster;
    std::thread thread([&] {
        poster = std::this_thread::get_id();
        center.post("NSMetadataQueryDidUpdateNotification");
    });
    thread.join();
    EXPECT_EQ(calledOn.load(), poster);
}

TEST(NotificationCenterConcurrency, PostsAndRegistrationsFromManyThreads) {
    core::NotificationCenter center;
    std::atomic<int> calls{0};
    int stable = 0;
    center.addObserver(&stable, "tick", nullptr, [&](const core::Notification&) { ++calls; });

    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                center.post("tick");
        });
    threads.emplace_back([&] {
        int churn = 0;
        for (int i = 0; i < 500; ++i) {
            // Odd rounds remove by token and even ones by observer, so both paths race the posts
            // and no round leaves an observation behind.
            const auto token = center.addObserver(&churn, "tick", nullptr, [](const core::Notification&) {});
            if (i % 2)
                center.removeObservation(token);
            else
                center.removeObserver(&churn);
        }
    });
    for (auto& thread : threads)
        thread.join();
    // Three threads post 500 times each, and churn on the same name must cost the stable observer
    // none of the 1500 calls.
    EXPECT_EQ(calls.load(), 1500) << "the stable observer hears every post";
}

} // namespace
