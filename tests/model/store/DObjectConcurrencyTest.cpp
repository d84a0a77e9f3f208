// Saves collected on the main thread while the account queue writes earlier ones: the main thread
// keeps editing the same objects the whole time. Run under ThreadSanitizer by `make tsan`.

#include "ModelTestSupport.h"
#include "model/store/DFuture.h"
#include "platform/core/RunLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using storetest::Account;
using storetest::Binder;
using storetest::Shelf;

// The test thread plays the main thread, and the account's queue does the writing.
class DObjectConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    Account account;
};

TEST_F(DObjectConcurrencyTest, MainThreadEditsWhileTheQueueWrites) {
    auto shelf = std::make_shared<Shelf>();
    std::vector<std::shared_ptr<Binder>> binders;
    for (int i = 0; i < 3; ++i) {
        binders.push_back(std::make_shared<Binder>());
        binders.back()->addScan(storetest::newScan(8, 8));
        shelf->addBinder(binders.back());
    }
    // A first save on this thread ties the shelf to the account. Without it saveWithCompletion
    // would have no context to write to and would answer false at once.
    ASSERT_TRUE(*shelf->saveWithContext(account.context, model::PProtocol::defaultFolderRef()));

    int answered = 0;
    int failed = 0;
    int pictures = 0;
    constexpr int kRounds = 24;
    for (int round = 0; round < kRounds; ++round) {
        // Takes the binders in turn, so with three of them the 24 rounds rename each one eight
        // times.
        auto& binder = binders[static_cast<std::size_t>(round) % binders.size()];
        binder->name = "round " + std::to_string(round);
        if (round % 3 == 0)
            binder->addScan(storetest::newScan(6 + round, 6));
        else if (round % 5 == 0 && binder->scans().size() > 1)
            binder->setScans({binder->scans().begin() + 1, binder->scans().end()});
        // Capturing locals by reference works because the test does not leave this scope normally
        // until every answer has arrived. The counters can be plain ints, since answers run on the
        // main thread.
        shelf->saveWithCompletion([&](bool saved, std::optional<core::Error>) {
            ++answered;
            failed += saved ? 0 : 1;
        });
        // Keep touching the objects while the queue works on the save just collected.
        for (const auto& other : binders)
            other->name += ".";
        // The front scan of binders[0] was stored by the first save, so its picture can be read
        // back while later saves are being written.
        if (const auto& scan = binders[0]->scans().front(); scan->image()->isPersisted())
            scan->image()->fullImageWithCompletion(
                [&pictures](auto picture, auto) { pictures += picture ? 1 : 0; });
        // Pumping in rounds 0, 4, 8 and so on lets answers pile up in between, so several saves
        // are in flight at once.
        if (round % 4 == 0)
            core::RunLoop::main().runUntilIdle();
    }
    // Collects the dots added after the last round's save; without this the names on disk would
    // lag behind the objects.
    shelf->saveWithCompletion([&](bool saved, std::optional<core::Error>) {
        ++answered;
        failed += saved ? 0 : 1;
    });
    // Waits for 25 answers, 24 from the rounds and one from the final save. The queue is drained
    // first because its jobs post the answers that the loop then delivers.
    while (answered < kRounds + 1) {
        account.queue->drain();
        core::RunLoop::main().runUntilIdle();
    }
    EXPECT_EQ(failed, 0);
    EXPECT_GT(pictures, 0);

    // What is on disk is what the objects said at the last save.
    auto context = account.reopen();
    auto loaded = model::DObject::loadWithRef<Shelf>(model::PProtocol::defaultFolderRef(), context);
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ((*loaded)->binders().size(), binders.size());
    std::size_t scans = 0;
    for (std::size_t i = 0; i < binders.size(); ++i) {
        EXPECT_EQ((*loaded)->binders()[i]->name, binders[i]->name);
        ASSERT_EQ((*loaded)->binders()[i]->scans().size(), binders[i]->scans().size());
        for (const auto& scan : binders[i]->scans())
            EXPECT_TRUE(scan->isPersisted());
        scans += binders[i]->scans().size();
    }
    // One entry and one picture file per scan: overlapping saves that saw the same unsaved scan
    // must not store it twice.
    EXPECT_EQ(context->store().scan().count(), scans);
    EXPECT_EQ(account.imageFileCount(), scans);
}

TEST_F(DObjectConcurrencyTest, AFutureIsCancelledFromTheMainThreadWhileTheQueuePolls) {
    auto future = model::DFuture::initWithBock([] {});
    // Holds back the cancel until the job is running, so the flag really changes under a polling
    // thread.
    std::atomic<bool> started{false};
    std::vector<std::string> answers;
    // The job holds its own share of the future; the other locals are borrowed, which the drain
    // below makes valid.
    account.queue->async([&, future] {
        started = true;
        while (!future->isCancelled())
            std::this_thread::yield();
        model::FinishFuture<bool>(
            future,
            [&answers](bool result, std::optional<core::Error> error) {
                answers.push_back(std::to_string(result) + (error ? " cancelled" : ""));
            },
            true, std::nullopt);
    });
    while (!started)
        std::this_thread::yield();
    future->cancel();
    account.queue->drain();
    core::RunLoop::main().runUntilIdle();
    // The job passed true, but the cancelled future turns it into false, printed as "0", plus an
    // error.
    EXPECT_EQ(answers, (std::vector<std::string>{"0 cancelled"}));
}

} // namespace
