/*
 * Checks that a scan is stored as a small table entry pointing to its picture, and that it loads
 * and reads back through that entry. Saving a scan saves its image first and records the image's
 * ref; loading follows the ref back to the file. A preprocessed reading goes further, from the
 * account queue to the shared pool and then to the main loop, so the last test turns all three by
 * hand.
 */
#include "model/documents/DScan.h"

#include "../store/ModelTestSupport.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using model::DScan;
using storetest::Account;

class DScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    Account account;
};

TEST_F(DScanTest, IsWrittenOnceWithItsPictureRef) {
    auto scan = storetest::newScan(14, 10);
    ASSERT_TRUE(*scan->saveWithContext(account.context));
    const auto stored = *account.context->store().scan().openWithRef(*scan->ref());
    // The entry holds nothing but the picture's ref. The pixels are in the one image file counted
    // below.
    EXPECT_EQ(stored, (nlohmann::json{{"image", scan->image()->ref()->toDictionary()}}));
    EXPECT_EQ(account.imageFileCount(), 1u);

    EXPECT_FALSE(*scan->saveWithContext(account.context)); // a saved scan is never updated
    EXPECT_EQ(account.table("scans").size(), 1u);

    // The image has no picture and so cannot be saved. The scan must then fail as well and leave
    // the table at one entry, or it would refer to a picture that does not exist.
    auto empty = std::make_shared<DScan>(std::make_shared<model::DImage>());
    EXPECT_FALSE(*empty->saveWithContext(account.context)); // a picture that cannot be saved
    EXPECT_FALSE(empty->isPersisted());
    EXPECT_EQ(account.table("scans").size(), 1u);

    ASSERT_TRUE(account.context->saveStoreWithError().ok());
    // Reopened after the store is saved, so both the ref and the 14 pixel width come from what was
    // written.
    auto loaded = model::DObject::loadWithRef<DScan>(*scan->ref(), account.reopen());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*(*loaded)->image()->ref(), *scan->image()->ref());
    EXPECT_EQ((*(*loaded)->fullImageWithError())->pixelWidth(), 14);
}

// The rows fail at successive steps: no "image" key, an "image" without a "uid", and a well-formed
// ref whose file was never written.
TEST_F(DScanTest, EntriesWithoutAReadablePictureDoNotLoad) {
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"no image", nlohmann::json::object()},
        {"image without uid", nlohmann::json{{"image", {{"id", "x"}}}}},
        {"image file missing", nlohmann::json{{"image", {{"uid", model::PRef::generateRef().uid()}}}}},
    };
    for (const auto& [name, object] : cases) {
        const auto ref = model::PRef::generateRef();
        // The entry goes straight into the table, since saving a scan would not produce one
        // without a stored picture.
        ASSERT_TRUE(account.context->store().scan().insert(object, ref).ok());
        auto loaded = model::DObject::loadWithRef<DScan>(ref, account.context);
        ASSERT_FALSE(loaded.ok()) << name;
        EXPECT_FALSE(loaded.error().message.empty()) << name;
    }
}

TEST_F(DScanTest, PreprocessedImageArrivesOnTheMainThread) {
    auto scan = storetest::newScan(20, 10);
    ASSERT_TRUE(*scan->saveWithContext(account.context));
    std::vector<int> widths;
    scan->imageWithPreprocessing(
        [](const DScan::Picture& picture) {
            // Preprocessing must stay off the main thread, as it may be slow. It halves the width,
            // so 10 in the end shows that the completion got this result and not the stored
            // picture of 20.
            EXPECT_FALSE(core::RunLoop::main().isLoopThread());
            return storetest::twoColourPicture(picture->pixelWidth() / 2, 4);
        },
        [&widths](DScan::Picture picture, std::optional<core::Error> error) {
            EXPECT_FALSE(error.has_value());
            widths.push_back(picture ? picture->pixelWidth() : -1);
        });
    // Nothing may arrive inside the call itself, as the answer needs a turn of the main loop.
    EXPECT_TRUE(widths.empty());
    // The account queue takes what the reading needs; the shared pool reads it.
    for (int round = 0; round < 100 && widths.empty(); ++round) {
        account.queue->drain();
        core::BackgroundPool::shared().waitUntilIdle();
        core::RunLoop::main().runUntilIdle();
    }
    // A single entry also shows that the completion ran just once.
    EXPECT_EQ(widths, (std::vector<int>{10}));
}

} // namespace
