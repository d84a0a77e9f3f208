// A quit asked for while a restore copies the backup's pictures is not held up by the rest of them:
// the copy stops as a cancellation, and the restore takes nothing.

#include "model/account/DAccount.h"
#include "model/backup/ICloudBackupDownload.h"
#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Uuid.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace files = core::files;
using model::DAccount;
using testing_support::TemporaryDirectory;

// One fixture folder serves a full copy and a copy with a quit pending, so the two results can be
// compared directly.
class QuitDuringRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(files::createDirectories(backup / DAccount::kImagesDirectoryName).ok());
        ASSERT_TRUE(files::writeFileAtomically(backup / DAccount::kStoreFileName, "{}").ok());
        // Each picture gets a fresh uuid name, so none overwrites another and a full copy can be
        // counted as 3.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(files::writeFileAtomically(
                            backup / DAccount::kImagesDirectoryName / core::makeUuidString(), "picture")
                            .ok());
    }
    // The main run loop is shared by the whole process: without the reset, the quit asked for
    // below would still stand for the tests that run next.
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    TemporaryDirectory dir;
    const files::Path backup = dir / "backup";
    const files::Path staging = dir / "staging";
};

TEST_F(QuitDuringRestoreTest, TheCopyOfTheBackupStopsAtAQuit) {
    ASSERT_TRUE(model::ICloudBackupDownload::copyBackupFolder(backup, staging).ok());
    EXPECT_EQ(files::listNames(staging / DAccount::kImagesDirectoryName).valueOr({}).size(), 3u);

    // The first copy's pictures have to go, or the last check would find them instead of those of
    // the second copy.
    ASSERT_TRUE(files::removeAll(staging).ok());
    core::RunLoop::main().quit();
    const auto copied = model::ICloudBackupDownload::copyBackupFolder(backup, staging);
    ASSERT_FALSE(copied.ok());
    EXPECT_TRUE(copied.error().isUserCancelled()) << copied.error().describe();
    // A listing that fails answers the single name "?" and so fails this check. With {} as above,
    // an unreadable folder would pass for an empty one.
    EXPECT_TRUE(files::listNames(staging / DAccount::kImagesDirectoryName).valueOr({"?"}).empty());
}

} // namespace
