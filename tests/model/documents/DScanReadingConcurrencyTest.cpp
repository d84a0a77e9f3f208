// Reading stored scans decrypts and decodes on the shared pool while the account queue goes on
// with its own work. Run under ThreadSanitizer by `make tsan`.

#include "../store/ModelTestSupport.h"
#include "model/documents/DScanReading.h"
#include "model/store/DContext.h"
#include "model/store/PImageStore.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using storetest::Account;

// Shares one account between the main thread, the account queue and the background pool. The main
// loop is bound to the test's thread, so completions run there and may write to the test's locals
// without a lock.
class DScanReadingConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override {
        // The fixture's members are destroyed after TearDown, so the work of the pool and the
        // queue is waited for while the account still exists.
        core::BackgroundPool::shared().waitUntilIdle();
        account.queue->drain();
        core::RunLoop::main().resetForTesting();
    }

    // Each scan gets its own width, 40 for the first, 41 for the second and so on, so a picture
    // handed to the wrong completion can be told by its size.
    std::vector<std::shared_ptr<model::DScan>> storedScans(int count) {
        std::vector<std::shared_ptr<model::DScan>> scans;
        for (int i = 0; i < count; ++i) {
            scans.push_back(storetest::newScan(40 + i, 30));
            EXPECT_TRUE(*scans.back()->saveWithContext(account.context));
        }
        return scans;
    }
    // Runs the main loop until `done` holds, letting the queue and the pool go on.
    template <typename Done> void runUntil(Done done) {
        // One round follows the path of a reading: the queue takes what it needs, the pool decodes
        // it, the main loop delivers it. The limit of 2000 rounds makes a lost answer end in a
        // failed assertion instead of a hang.
        for (int round = 0; round < 2000 && !done(); ++round) {
            account.queue->drain();
            core::BackgroundPool::shared().waitUntilIdle();
            core::RunLoop::main().runUntilIdle();
        }
    }

    Account account;
};

// Holds every thread of the shared pool until released.
class PoolGate final {
public:
    // Puts one blocking task on the pool for each thread. A held thread cannot take a second task,
    // so when the count reaches the number of threads no worker is free, and just then does the
    // constructor return.
    PoolGate() {
        // Every worker the shared pool started: it sizes itself by the processors it may use.
        const unsigned threads = core::BackgroundPool::shared().threadCount();
        for (unsigned i = 0; i < threads; ++i)
            core::BackgroundPool::shared().async([this] {
                std::unique_lock lock(m_mutex);
                ++m_held;
                m_changed.notify_all();
                // Waiting releases the mutex, which lets the other workers get in and count
                // themselves. The predicate guards against wake-ups meant for the constructor.
                m_changed.wait(lock, [this] { return m_open; });
                --m_held;
                // Notified with the lock still held: the destructor cannot go on until this task
                // releases the mutex, and by then the task is done with the condition variable
                // that is about to be destroyed.
                m_changed.notify_all();
            });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_held == threads; });
    }
    // Opens the gate and waits until every held thread has left it.
    ~PoolGate() {
        // The tasks captured `this`, so the members must outlive them. The wait for a count of
        // zero ensures that, and the lock itself is released before the members go.
        std::unique_lock lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_held == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned m_held{0};
    bool m_open{false};
};

// Twelve readings are requested before any is waited for, and the queue then saves more scans, so
// decoding on the pool overlaps with writing on the queue.
TEST_F(DScanReadingConcurrencyTest, ManyScansAreReadAtOnceWhileTheQueueSaves) {
    const auto scans = storedScans(12);
    std::vector<int> widths(scans.size(), 0);
    std::size_t answered = 0;
    for (std::size_t i = 0; i < scans.size(); ++i)
        model::scan_reading::imageWithPreprocessing(
            *scans[i], model::scan_reading::Use::ShownOnly, nullptr,
            [](const model::DScan::Picture& picture) {
                // A size of 10 at scale 2 gives 20 pixels. The stored widths run from 40 to 51, so
                // a result of 20 shows that preprocessing took place.
                return picture->resized({10, 10}, 2.0);
            },
            [&, i](model::DScan::Picture picture, std::optional<core::Error> error) {
                // The slot is chosen by the captured index, because the readings may finish in any
                // order.
                ++answered;
                EXPECT_FALSE(error) << i;
                widths[i] = picture ? picture->pixelWidth() : -1;
            });
    // The account queue writes while the pictures are read.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(*storetest::newScan(8, 8)->saveWithContext(account.context));
    runUntil([&] { return answered == scans.size(); });
    ASSERT_EQ(answered, scans.size());
    for (std::size_t i = 0; i < scans.size(); ++i)
        EXPECT_EQ(widths[i], 20) << "preprocessed picture " << i;
}

TEST_F(DScanReadingConcurrencyTest, APasswordChangedAfterTheReadingWasTakenStillGivesThePicture) {
    const auto scans = storedScans(2);
    std::vector<model::DScan::Picture> pictures(scans.size());
    std::vector<std::optional<core::Error>> errors(scans.size());
    std::size_t answered = 0;
    {
        // The gate closes before the readings are requested. Otherwise a worker could decode a
        // file before the password changes, and the test would prove nothing.
        PoolGate gate;
        for (std::size_t i = 0; i < scans.size(); ++i)
            model::scan_reading::imageWithPreprocessing(
                *scans[i], model::scan_reading::Use::ShownOnly, nullptr, nullptr,
                [&, i](model::DScan::Picture picture, std::optional<core::Error> error) {
                    ++answered;
                    pictures[i] = std::move(picture);
                    errors[i] = std::move(error);
                });
        // The readings are taken (file and old password); the pool cannot start on them yet.
        account.queue->drain();
        auto& images = account.context->imageStore();
        // Runs on the account queue as one block, so no other task of that queue can find the
        // files under the new password while the store still has the old one.
        account.queue->sync([&] {
            for (const auto& scan : scans) {
                const auto file = images.generateURLForRef(*scan->image()->ref());
                ASSERT_TRUE(file.ok());
                ASSERT_TRUE(images.reEncryptDataAtURL(*file, "changed").ok());
            }
            images.setPassword("changed");
        });
    }
    // The block above has ended, so the gate is open and the workers can start. They find files
    // that were encrypted anew after the readings were taken, and must still give the pictures.
    runUntil([&] { return answered == scans.size(); });
    ASSERT_EQ(answered, scans.size());
    for (std::size_t i = 0; i < scans.size(); ++i) {
        EXPECT_FALSE(errors[i]) << i;
        ASSERT_TRUE(pictures[i]) << i;
        EXPECT_EQ(pictures[i]->pixelWidth(), 40 + static_cast<int>(i));
    }
}

// The scan object still has its ref after the file is deleted, so the reading starts as usual and
// fails on the way. The failure must come through the completion with no picture, on the thread
// that runs the main loop.
TEST_F(DScanReadingConcurrencyTest, AMissingFileIsAnErrorOnTheMainThread) {
    const auto scans = storedScans(1);
    ASSERT_TRUE(account.context->imageStore().deleteImageWithRef(*scans[0]->image()->ref()).ok());
    bool answered = false;
    std::optional<core::Error> error;
    model::DScan::Picture picture;
    const auto mainThread = std::this_thread::get_id();
    model::scan_reading::imageWithPreprocessing(
        *scans[0], model::scan_reading::Use::ShownOnly, nullptr, nullptr,
        [&](model::DScan::Picture shown, std::optional<core::Error> e) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answered = true;
            picture = std::move(shown);
            error = std::move(e);
        });
    runUntil([&] { return answered; });
    ASSERT_TRUE(answered);
    EXPECT_FALSE(picture);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 1);
}

} // namespace
