/*
 * Drives an account's saves, picture writes, password change, backup and restore download into a
 * real but tiny file system that has no room left, and checks that each reports a full disk and
 * that what was stored before can still be opened. The account and its first backup are made while
 * there is room. Each operation then goes through the same round: fill the disk, run it, make
 * room, open the account afresh from its files and compare. Answers arrive through the account
 * queue and the main loop, so waiting goes through runUntil, which drives both.
 */
#include "AccountTestSupport.h"
#include "foundation/core/ErrorExtensions.h"
#include "model/account/DAccount.h"
#include "model/account/DAccountBackup.h"
#include "model/backup/ICloudBackupDownload.h"
#include "model/documents/DNotes.h"
#include "model/documents/DScan.h"
#include "model/store/PLeftovers.h"
#include "platform/gfx/Image.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/Reachability.h"
#include "support/ScopedTmpfs.h"

#include <cairo.h>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

using accounttest::Answer;
using model::DAccount;
using model::PPassword;
namespace files = core::files;

// Stays valid for the whole test: the change to another PIN is expected to fail, so reopen can
// sign in with this one after every round.
const std::string kPin = "2468";

// An account and an iCloud container on a 4 MB file system of their own, which a filler file
// fills up to the last few bytes.
class FullDiskTest : public accounttest::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // A skip leaves SetUp before the domain is made, yet TearDown still runs, which is why
        // TearDown tests for a null domain.
        if (!disk.mounted())
            GTEST_SKIP() << "full-disk drill skipped: " << disk.whyNot()
                         << "; the injected-writer tests still cover refused writes";
        ASSERT_TRUE(files::createDirectories(disk.path() / "iCloud").ok());
        services::CloudContainer::shared().resetForTesting();
        services::CloudContainer::shared().setFolder(disk.path() / "iCloud");
        services::CloudContainer::shared().startTransfers(1e8, 100.0);
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
        domain = model::Domain::create(disk.path() / "Documents");
    }
    void TearDown() override {
        if (domain) {
            // Transfers stop first, then both queues and the main loop are emptied, so completions
            // still waiting run while the fixture holds the domain.
            services::CloudContainer::shared().stopTransfers();
            domain->queue()->drain();
            domain->secondaryQueue()->drain();
            core::RunLoop::main().runUntilIdle();
            domain.reset();
        }
        services::CloudContainer::shared().resetForTesting();
        services::Reachability::setShared(nullptr);
        MainLoopTest::TearDown();
    }

    // Runs the queue and the main loop until the condition holds (ten seconds at most).
    template <class Condition> bool runUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            domain->queue()->drain();
            core::RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more after the loop, so a condition met in the very last pass still counts as
        // reached.
        return condition();
    }

    std::shared_ptr<DAccount> signUp() {
        Answer<std::optional<bool>> answer;
        domain->signUpWithPassword(PPassword::pinPassword(kPin), answer.recorder());
        EXPECT_TRUE(runUntil([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.result, std::optional<bool>(true));
        return domain->signedInAccount();
    }

    // The count check does not stop the test, so an empty folder gives null and the caller must
    // test for it. A document added by a failed picture write exists only in memory and is gone
    // after reopen, which keeps the count at one.
    std::shared_ptr<model::DDocument> onlyDocument(const std::shared_ptr<DAccount>& account) {
        const auto& documents = account->user()->folders().front()->documents();
        EXPECT_EQ(documents.size(), 1u);
        return documents.empty() ? nullptr : documents.front();
    }

    // Returns the error, so an empty result means the save went through. The answer's flag and its
    // error must agree: true without an error, false with one.
    std::optional<core::Error> save(const std::shared_ptr<model::DObject>& object) {
        Answer<bool> answer;
        object->saveWithCompletion(answer.recorder());
        EXPECT_TRUE(runUntil([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.result, !answer.error);
        return answer.error;
    }

    // Fills the file system, then gives back `free` bytes.
    void fill(std::size_t free) { disk.fillLeaving(free); }
    void makeRoom() { disk.makeRoom(); }

    // A new object for the account, signed in with the PIN as a new run would.
    std::shared_ptr<DAccount> reopen(const std::shared_ptr<DAccount>& account) {
        // The new object reads the files again, so changes that a failed write left in the old
        // object's memory cannot hide what is really on the disk.
        auto opened = DAccount::initWithURL(account->accountURL(), domain);
        EXPECT_TRUE(opened.ok());
        if (!opened.ok())
            return nullptr;
        Answer<bool> signedIn;
        (*opened)->signInWithPassword(kPin, signedIn.recorder());
        EXPECT_TRUE(runUntil([&] { return signedIn.calls > 0; }));
        EXPECT_TRUE(signedIn.result) << "the account opens with its PIN";
        return signedIn.result ? *opened : nullptr;
    }

    // Declared before the domain, so it is destroyed after it. 4 << 20 is 4,194,304 bytes.
    testing_support::ScopedTmpfs disk{4 << 20};
    std::shared_ptr<model::Domain> domain;
};

TEST_F(FullDiskTest, EveryWriteFailsClearlyKeepsTheAccountAndWorksAgainWithRoom) {
    auto account = signUp();
    ASSERT_TRUE(account);
    // The text alone is 20,000 characters, more than the 12,288 bytes (12 * 1024) left free in the
    // roomier pass.
    const std::string notes(20000, 'n'); // a store file of some size
    auto document = std::make_shared<model::DNotes>();
    document->setNotes(notes);
    document->setScans({model::DScan::initWithImage(accounttest::noisyPicture(1, 160, 120))});
    account->user()->folders().front()->addDocuments({document});
    ASSERT_FALSE(save(account->user()->folders().front()));
    auto screen = std::make_shared<accounttest::BackupReports>();
    account->setBackupDelegate(screen);
    account->backupIntoICloud(); // the backup a restore will try to bring down
    ASSERT_TRUE(runUntil([&] { return screen->completions == 1; }));
    ASSERT_TRUE(screen->succeeded) << (screen->error ? screen->error->describe() : "");
    domain->queue()->drain();

    // Each run returns the error its operation ended with; an empty one fails the test. The
    // account comes in as an argument because the loop replaces it after every round.
    struct Operation {
        const char* name;
        std::function<std::optional<core::Error>(const std::shared_ptr<DAccount>&)> run;
    };
    const Operation operations[] = {
        {"save",
         [&](const auto& a) {
             const auto changed = onlyDocument(a);
             // As long as the stored text but of another letter, so finding the old notes
             // afterwards proves that the refused save did not reach the store.
             changed->setNotes(std::string(20000, 'x'));
             return save(changed);
         }},
        {"picture write",
         [&](const auto& a) {
             auto added = std::make_shared<model::DNotes>();
             added->setScans({model::DScan::initWithImage(accounttest::noisyPicture(2, 160, 120))});
             a->user()->folders().front()->addDocuments({added});
             return save(a->user()->folders().front());
         }},
        {"password change",
         [&](const auto& a) {
             Answer<std::optional<bool>> answer;
             a->changePassword(PPassword::pinPassword("1357"), nullptr, answer.recorder());
             EXPECT_TRUE(runUntil([&] { return answer.calls > 0; }));
             // A refused change answers false, not an empty optional. That the old PIN still works
             // is checked later by reopen.
             EXPECT_EQ(answer.result, std::optional<bool>(false));
             return answer.error;
         }},
        {"backup",
         [&](const auto& a) {
             // A watcher of its own starts counting at zero and belongs to the reopened account
             // object, which does not have the delegate set on the first one.
             auto watcher = std::make_shared<accounttest::BackupReports>();
             a->setBackupDelegate(watcher);
             a->backupIntoICloud();
             EXPECT_TRUE(runUntil([&] { return watcher->completions == 1; }));
             EXPECT_FALSE(watcher->succeeded);
             // The completion can be seen while the account queue still has work, so the queue is
             // drained before looking for the staging directory.
             a->queue()->drain();
             EXPECT_FALSE(files::exists(a->accountURL() / DAccount::kBackupStagingDirectoryName))
                 << "the half archive goes with the failure";
             return watcher->error;
         }},
        {"restore",
         [&](const auto&) {
             Answer<std::optional<model::PAccount>> header;
             // Only the download half of a restore runs here. It works on the domain, so the
             // account argument is unused, and it needs the backup made before the disk was
             // filled.
             model::ICloudBackupDownload::downloadICloudBackupWithProgress(domain, nullptr,
                                                                           header.recorder());
             EXPECT_TRUE(runUntil([&] { return header.calls > 0; }));
             EXPECT_FALSE(header.result);
             return header.error;
         }},
    };
    // No byte left, and a little room that every write outgrows half-way.
    for (const std::size_t free : {std::size_t(0), std::size_t(12 * 1024)}) {
        // Two free sizes times five operations make ten rounds, each starting from the account
        // that the round before left on the disk.
        for (const auto& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + " with " + std::to_string(free) + " bytes free");
            fill(free);
            const auto error = operation.run(account);
            ASSERT_TRUE(error) << "a write on a full disk must fail";
            // What the person is told: the step's failure, then that the disk is full.
            EXPECT_TRUE(errors::isDiskFull(*error)) << error->describe();
            // Room returns before the account is opened, so the checks below judge what the failed
            // write left behind and do not meet a full disk themselves.
            makeRoom();

            account = reopen(account);
            ASSERT_TRUE(account);
            const auto kept = onlyDocument(account);
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->notes(), notes);
            ASSERT_EQ(kept->scans().size(), 1u);
            // Loading the full image shows that the picture file itself still opens, not just that
            // the store names it.
            domain->queue()->sync([&] { EXPECT_TRUE(kept->scans().front()->fullImageWithError().ok()); });
            // Once the account is open again, no half-written file may remain beside the store,
            // among the pictures or from the password change.
            const auto url = account->accountURL();
            EXPECT_TRUE(model::PLeftovers(DAccount::storeURLWithAccountURL(url),
                                          DAccount::imageStoreURLWithAccountURL(url),
                                          url / DAccount::kPasswordChangeDirectoryName)
                            .find()
                            .empty());
        }
    }

    // With room again, the next save goes through.
    const auto changed = onlyDocument(account);
    changed->setNotes(std::string("after"));
    EXPECT_FALSE(save(changed));
    // Opened afresh, so the new text must come from the disk and not from the object that was just
    // saved.
    account = reopen(account);
    ASSERT_TRUE(account);
    EXPECT_EQ(onlyDocument(account)->notes(), "after");
}

} // namespace
