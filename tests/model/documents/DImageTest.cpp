/*
 * Checks how a picture document moves from memory to an image file and back. A new image holds its
 * picture and answers readers on the spot. Saving writes the file and drops the held copy, after
 * which a reading passes through the account queue and is answered on the main run loop. The tests
 * therefore drive the queue and the loop by hand to decide when an answer may arrive.
 */
#include "model/documents/DImage.h"

#include "../store/ModelTestSupport.h"
#include "model/store/PStoreError.h"
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using model::DImage;
using storetest::Account;

// The main run loop is shared by the whole process, so it is bound to the test's thread and reset
// before and after each test; otherwise a task left by one test could run in the next.
class DImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }
    // The order matters: work on the queue posts its answer to the main loop, so the loop must run
    // after the queue is empty or the answer would stay undelivered.
    void settle() {
        account.queue->drain();
        core::RunLoop::main().runUntilIdle();
    }

    Account account;
};

TEST_F(DImageTest, IsHeldUntilSavedThenStoredOnce) {
    auto image = DImage::initWithImage(storetest::twoColourPicture(16, 12));
    ASSERT_TRUE(*image->saveWithContext(account.context));
    EXPECT_TRUE(image->ref()->isUuid());
    // Once stored, the image lets go of the picture in memory and keeps just its ref.
    EXPECT_EQ(image->image(), nullptr);
    EXPECT_EQ(account.imageFileCount(), 1u);
    EXPECT_TRUE(account.table("documents").empty());        // no table entry for pictures
    EXPECT_FALSE(*image->saveWithContext(account.context)); // never rewritten
    EXPECT_EQ(account.imageFileCount(), 1u);

    auto empty = std::make_shared<DImage>();
    EXPECT_FALSE(*empty->saveWithContext(account.context)); // nothing to write
    EXPECT_FALSE(empty->isPersisted());

    ASSERT_TRUE(account.context->saveStoreWithError().ok());
    // The store is saved first, because the image is loaded through a reopened account and not
    // through the context that wrote it. The 16 by 12 size then has to come from the file.
    auto loaded = model::DObject::loadWithRef<DImage>(*image->ref(), account.reopen());
    ASSERT_TRUE(loaded.ok());
    auto picture = (*loaded)->fullImageWithError();
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ((*picture)->pixelWidth(), 16);
    EXPECT_EQ((*picture)->pixelHeight(), 12);

    auto missing = model::DObject::loadWithRef<DImage>(model::PRef::generateRef(), account.context);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, model::PStoreError::unknownRef);
}

TEST_F(DImageTest, FullImageWithCompletionAnswersAtOnceOnlyWithoutAFile) {
    std::vector<std::string> answers;
    // Turns each outcome into a word, with an error taking precedence over a picture, so one list
    // shows both what was answered and in which order.
    auto record = [&answers](DImage::Picture picture, std::optional<core::Error> error) {
        answers.push_back(error     ? "error " + std::to_string(error->code)
                          : picture ? std::to_string(picture->pixelWidth())
                                    : "none");
    };
    auto held = DImage::initWithImage(storetest::twoColourPicture(9, 9));
    held->fullImageWithCompletion(record);
    std::make_shared<DImage>()->fullImageWithCompletion(record);
    EXPECT_EQ(answers, (std::vector<std::string>{"9", "none"}));

    ASSERT_TRUE(*held->saveWithContext(account.context));
    held->fullImageWithCompletion(record);
    EXPECT_EQ(answers.size(), 2u); // later, on the main thread
    settle();
    EXPECT_EQ(answers.back(), "9");

    // The file goes while the image keeps its ref, so the failure shows up in the reading itself
    // and reaches the same completion.
    ASSERT_TRUE(account.context->imageStore().deleteImageWithRef(*held->ref()).ok());
    held->fullImageWithCompletion(record);
    settle();
    EXPECT_EQ(answers.back(), "error 1");
}

// The main thread may take a stored picture's answer before its turn (a page about to be drawn
// whole): the completion runs then, once; the turn that was to answer finds nothing left to do.
TEST_F(DImageTest, AnOpeningTakenEarlyAnswersOnce) {
    core::RunLoop::main().useManualClock(); // the wait then lasts until the answer comes
    std::vector<int> widths;
    auto record = [&widths](DImage::Picture picture, std::optional<core::Error> error) {
        widths.push_back(picture && !error ? picture->pixelWidth() : -1);
    };
    auto image = DImage::initWithImage(storetest::twoColourPicture(7, 5));
    EXPECT_FALSE(image->fullImageWithCompletion(record)) << "a held picture answers at once";
    EXPECT_EQ(widths, std::vector<int>{7});

    ASSERT_TRUE(*image->saveWithContext(account.context));
    // A stored picture gives back an opening, the handle through which its answer can be taken
    // early. For a held picture the result above was null, as there was nothing left to wait for.
    const auto opening = image->fullImageWithCompletion(record);
    ASSERT_TRUE(opening);
    EXPECT_FALSE(opening->delivered());
    EXPECT_TRUE(opening->deliverBy(core::RunLoop::main().now() + 1));
    EXPECT_EQ(widths, (std::vector<int>{7, 7}));
    settle();
    EXPECT_EQ(widths, (std::vector<int>{7, 7})) << "answered twice";
    // Asking again after the answer still reports true and does not run the completion a second
    // time.
    EXPECT_TRUE(opening->deliverBy(core::RunLoop::main().now()));

    // A deadline already past takes only what has come.
    const auto late = image->fullImageWithCompletion(record);
    ASSERT_TRUE(late);
    // Draining without running the loop leaves the answer ready but not delivered. That is why a
    // deadline one before now still succeeds and adds the third width.
    account.queue->drain();
    EXPECT_TRUE(late->deliverBy(core::RunLoop::main().now() - 1));
    EXPECT_EQ(widths.size(), 3u);
    // The clock belongs to the shared loop, so the steady one is put back for later tests.
    core::RunLoop::main().useSteadyClock();
}

} // namespace
