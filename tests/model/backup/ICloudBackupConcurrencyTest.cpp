/*
 * Runs iCloud backup and restore against a local folder standing in for the cloud container, with
 * transfers on a thread of their own. The first test backs up an account while its delegate is
 * being set from another thread, then downloads and restores the result. The second swaps entries
 * of the cloud folder for links during a backup or restore and checks that nothing outside that
 * folder changes. Both start an operation and then pump the main loop through runUntil until its
 * answer arrives, so the test body must stay on the main loop's thread.
 */
#include "model/account/AccountTestSupport.h"
#include "model/account/DAccountBackup.h"
#include "model/backup/BackupRestore.h"
#include "model/backup/ICloudBackupDownload.h"
#include "model/backup/ZFUbiquityMetadataQuery.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "platform/services/Reachability.h"
#include "support/ExchangeOnEvent.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>

namespace {

using model::DAccount;

// Points the shared container at a fresh folder and reports the network as reachable. Since the
// container and the reachability object are process-wide, TearDown resets both, and it stops the
// transfer thread first so that nothing is moved while the domain is taken down.
class ICloudBackupConcurrency : public accounttest::DomainTest {
protected:
    void SetUp() override {
        accounttest::DomainTest::SetUp();
        container().resetForTesting();
        ASSERT_TRUE(core::files::createDirectories(cloud.path() / "container").ok());
        container().setFolder(cloud.path() / "container");
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
    }
    void TearDown() override {
        container().stopTransfers();
        accounttest::DomainTest::TearDown();
        container().resetForTesting();
        services::Reachability::setShared(nullptr);
    }
    static services::CloudContainer& container() { return services::CloudContainer::shared(); }

    // Runs the main loop until the condition holds or ten seconds pass.
    template <class Condition> bool runUntil(Condition condition) {
        // The deadline is on the real steady clock because other threads do the work; the short
        // sleep leaves them time between passes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            core::RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition met during the last pass still counts although the
        // deadline has gone by.
        return condition();
    }

    accounttest::TemporaryDirectory cloud;
};

// The transfer thread uploads while the account queue processes the query and the main loop
// delivers reports, and another thread keeps setting the delegate; then the backup comes down on
// the download queue and goes back into the account.
TEST_F(ICloudBackupConcurrency, BackupAndRestoreWhileTransfersRun) {
    const auto account = signUp(model::PPassword::pinPassword("1357", ""));
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setScans(
        {model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.6))});
    addDocuments(account, {passport});

    const auto screen = std::make_shared<accounttest::BackupReports>();
    account->setBackupDelegate(screen);
    container().startTransfers(20000.0, 100.0);
    std::atomic<bool> stop{false};
    // The same delegate is set each time, so whichever call comes last, the reports reach the one
    // screen and the completion count stays meaningful.
    std::thread setter([&] {
        while (!stop.load()) {
            account->setBackupDelegate(screen);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    account->backupIntoICloud();
    const bool completed = runUntil([&] { return screen->completions > 0; });
    // The thread is stopped and joined before the assertion, because a failing ASSERT leaves the
    // test at once and destroying a joinable std::thread terminates the process.
    stop = true;
    setter.join();
    ASSERT_TRUE(completed);
    EXPECT_EQ(screen->completions, 1);
    EXPECT_TRUE(screen->succeeded);
    EXPECT_GT(screen->progressReports, 0);

    // The download must deliver an account header before the restore starts, and the restore uses
    // the PIN the account was signed up with.
    accounttest::Answer<std::optional<model::PAccount>> header;
    model::ICloudBackupDownload::downloadICloudBackupWithProgress(domain, nullptr, header.recorder());
    ASSERT_TRUE(runUntil([&] { return header.calls > 0; }));
    ASSERT_TRUE(header.result);

    accounttest::Answer<bool> restored;
    model::BackupRestore::syncInWithPassword(domain, "1357", {}, restored.recorder());
    ASSERT_TRUE(runUntil([&] { return restored.calls > 0; }));
    EXPECT_TRUE(restored.result);
    // One image file for each of the passport's two scans.
    EXPECT_EQ(imageFileCount(account), 2u);
    // Transfers stop first, then the account queue and the main loop run dry, so no pending work
    // can still hold a metadata query when the registry is checked.
    container().stopTransfers();
    domain->queue()->drain();
    core::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(model::ZFUbiquityMetadataQuery::registryExists());
}

// Someone who writes into the cloud folder watches it and, at the very instant the backup or the
// restore makes or opens an entry (the hand-over's folder arriving, the backup taking the old one's
// place, the picture folder or a picture opened), exchanges that entry for a link to a folder or a
// file elsewhere. The outside keeps its contents and modes (a folder there without write rights
// included), every backup and restore ends with an answer, and a backup reported whole restores.
TEST_F(ICloudBackupConcurrency, EntriesExchangedForLinksAtTheInstantTheyAreMadeOrOpenedNeverReachOutside) {
    const auto account = signUp(model::PPassword::pinPassword("1357", ""));
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setScans(
        {model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.6))});
    addDocuments(account, {passport});
    const auto top = cloud.path() / "container";
    const auto backup = top / model::ICloudBackup::kFolderName;
    const auto outside = cloud.path() / "outside";
    ASSERT_TRUE(core::files::createDirectories(outside / "im").ok());
    ASSERT_TRUE(core::files::createDirectories(outside / "locked").ok());
    // The names ob and im match those inside a backup, so code that followed a link here would
    // find entries to read or overwrite. The file in locked is written before the folder loses its
    // write permission.
    for (const auto* name : {"ob", "im/x", "locked/y", "file"})
        ASSERT_TRUE(core::files::writeFileAtomically(outside / name, std::string("outside")).ok());
    ASSERT_EQ(::chmod((outside / "locked").c_str(), 0500), 0);
    ASSERT_EQ(::chmod((outside / "file").c_str(), 0644), 0);
    // Taken after the modes are set, so later comparisons cover them too.
    const auto before = testing_support::entriesBelow(outside);
    container().startTransfers(1e8, 200.0);

    // Each call uses a new screen, so its completion count starts at zero. EXPECT is used because
    // ASSERT can't appear in a lambda that returns a value.
    const auto backUp = [&] {
        const auto screen = std::make_shared<accounttest::BackupReports>();
        account->setBackupDelegate(screen);
        account->backupIntoICloud();
        EXPECT_TRUE(runUntil([&] { return screen->completions > 0; })) << "the backup ends";
        domain->queue()->drain();
        return screen->succeeded;
    };
    // Returns false for a refusal, which is an acceptable outcome under a race as long as an error
    // comes with it. Without a header the restore step is not tried.
    const auto restore = [&] {
        accounttest::Answer<std::optional<model::PAccount>> header;
        model::ICloudBackupDownload::downloadICloudBackupWithProgress(domain, nullptr, header.recorder());
        EXPECT_TRUE(runUntil([&] { return header.calls > 0; })) << "the download ends";
        if (!header.result) {
            EXPECT_TRUE(header.error) << "a refusal says why";
            return false;
        }
        accounttest::Answer<bool> restored;
        model::BackupRestore::syncInWithPassword(domain, "1357", {}, restored.recorder());
        EXPECT_TRUE(runUntil([&] { return restored.calls > 0; })) << "the restore ends";
        EXPECT_TRUE(restored.result || restored.error) << "a refusal says why";
        return restored.result;
    };
    const auto named = [](std::string wanted) {
        return [wanted = std::move(wanted)](const std::string& name) { return name == wanted; };
    };
    // Each case gives the operation to race, the folder to watch, the link's target, the inotify
    // events and a test for the entry's name. Folders are exchanged for links to folders, and
    // files for links to a file. The counter in the third case is shared by copies of its lambda
    // and runs on through the rounds: matching moves 1 and 3 pass by, 2 and 4 trigger the
    // exchange.
    const testing_support::ExchangeRace cases[] = {
        {"the hand-over's folder as it arrives", false, top, outside, IN_CREATE | IN_MOVED_TO,
         named(model::ICloudBackup::kIncomingFolderName)},
        {"the backup folder as the new one takes its place", false, top, outside, IN_MOVED_TO | IN_MOVED_FROM,
         named(model::ICloudBackup::kFolderName)},
        {"the old backup as it goes", false, top, outside, IN_MOVED_TO,
         [seen = std::make_shared<int>(0)](const std::string& name) {
             // The hand-over's arrival is the first move in under the name, the old backup the second.
             return name == model::ICloudBackup::kIncomingFolderName && ++*seen % 2 == 0;
         }},
        {"the picture folder as the restore opens it", true, backup, outside / "im", IN_OPEN,
         named(model::DAccount::kImagesDirectoryName)},
        {"the store as the restore opens it", true, backup, outside / "file", IN_OPEN, named("ob")},
        {"a picture as the restore opens it", true, backup / "im", outside / "file", IN_OPEN,
         [](const std::string&) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether an exchange hits the critical instant depends on timing, so each case gets four
        // tries. Clearing both folders first removes what the previous round's exchange left
        // behind.
        for (int round = 0; round < 4; ++round) {
            (void)core::files::removeAll(backup);
            (void)core::files::removeAll(top / model::ICloudBackup::kIncomingFolderName);
            // This backup supplies what the race needs: an old backup to be replaced, or the
            // folders and files that a restore opens.
            ASSERT_TRUE(backUp()) << "a backup without a racer goes through";
            // The raced operation may fail; only a reported success brings the further checks
            // below, while the outside must be unchanged either way.
            const auto [succeeded, exchanges] = c.run([&] { return c.restoring ? restore() : backUp(); });
            EXPECT_EQ(testing_support::entriesBelow(outside), before)
                << "the outside keeps its contents and modes";
            if (succeeded && !c.restoring) {
                EXPECT_TRUE(restore()) << "a backup reported whole restores (" << exchanges << " exchanges)";
            }
            if (succeeded && c.restoring) {
                EXPECT_EQ(imageFileCount(account), 2u) << "a restore that succeeded brought the pictures";
            }
        }
    }
    // With the transfers stopped, the locked folder gets its write permission back, since a
    // directory's entries can't be deleted without it.
    container().stopTransfers();
    ::chmod((outside / "locked").c_str(), 0700);
}

} // namespace
