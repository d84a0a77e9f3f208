#include "app/ChangePasswordSequence.h"
#include "platform/core/Queues.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// The re-encryption asks the flag after each picture on the account queue while the cancel button
// sets it on the main thread: the queue sees the request at its next picture and stops there.
TEST(ChangePasswordCancelFlag, TheAccountQueueSeesTheCancelAtItsNextPicture) {
    auto flag = std::make_shared<ChangePasswordCancelFlag>();
    auto queue = std::make_shared<core::SerialQueue>("account");
    std::atomic<int> picturesDone{0};
    std::atomic<bool> stopped{false};
    constexpr int kPictures = 100000;
    queue->async([flag, &picturesDone, &stopped] {
        for (int picture = 0; picture < kPictures; ++picture) {
            bool stop = false;
            if (flag->isSet())
                stop = true;
            if (stop) {
                stopped = true;
                return;
            }
            ++picturesDone;
            // A picture takes a while to re-encrypt.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    while (picturesDone.load() < 10)
        std::this_thread::yield();
    flag->set();
    queue->drain();
    EXPECT_TRUE(stopped.load()) << "stopped before the last picture";
    EXPECT_LT(picturesDone.load(), kPictures);
    EXPECT_TRUE(flag->isSet());
}

} // namespace
