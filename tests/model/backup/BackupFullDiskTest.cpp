#include "foundation/core/ErrorExtensions.h"
#include "model/account/AccountTestSupport.h"
#include "model/account/DAccountBackup.h"
#include "model/backup/BackupRestore.h"
#include "model/backup/ICloudBackupDownload.h"
#include "model/documents/DNotes.h"
#include "model/documents/DScan.h"
#include "model/store/PLeftovers.h"
#include "platform/core/Clock.h"
#include "platform/gfx/Image.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/Reachability.h"
#include "support/ScopedTmpfs.h"

#include <cairo.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {
namespace backup_full_disk {

using accounttest::Answer;
using model::DAccount;
using model::Domain;
using model::PPassword;
namespace dropbox = services::dropbox;
namespace files = core::files;

const std::string kPin = "1379";

enum class Service { ICloud, Dropbox };

// The data directory, the iCloud container and the Dropbox app folder each on a small disk of its
// own, as a person whose home and data live on different disks has them; each is filled in turn.
class BackupFullDiskTest : public accounttest::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        for (const auto* disk : {&dataDisk, &cloudDisk, &dropboxDisk})
            if (!disk->mounted())
                GTEST_SKIP() << "full-disk backups skipped: " << disk->whyNot();
        core::WallClock::setFixedForTesting(1'760'000'000.0);
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
        ASSERT_TRUE(files::createDirectories(cloudDisk.path() / "iCloud").ok());
        container().resetForTesting();
        container().setFolder(cloudDisk.path() / "iCloud");
        container().startTransfers(1e9, 200.0);
        dropbox::DropboxFileSystem::setShared(dropbox::DropboxFileSystem::create(
            std::make_shared<dropbox::DropboxAccount>(dropboxDisk.path() / "Apps" / "Dorvella"),
            dataDisk.path() / "data" / dropbox::DropboxFileSystem::kStagingFolderName));
        domain = Domain::create(dataDisk.path() / "data");
    }
    void TearDown() override {
        container().stopTransfers();
        if (domain) {
            settle(*domain);
            domain.reset();
        }
        dropbox::DropboxFileSystem::setShared(nullptr);
        container().resetForTesting();
        services::Reachability::setShared(nullptr);
        core::WallClock::resetForTesting();
        MainLoopTest::TearDown();
    }

    static services::CloudContainer& container() { return services::CloudContainer::shared(); }

    static void settle(Domain& on) {
        for (int i = 0; i < 6; ++i) {
            on.secondaryQueue()->drain();
            on.queue()->drain();
            core::RunLoop::main().runUntilIdle();
        }
    }
    template <class Condition> bool runUntil(Domain& on, Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            settle(on);
            if (const auto shared = dropbox::DropboxFileSystem::shared())
                shared->finishTransfers();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    std::shared_ptr<DAccount> accountWithScans() {
        Answer<std::optional<bool>> answer;
        domain->signUpWithPassword(PPassword::pinPassword(kPin), answer.recorder());
        EXPECT_TRUE(runUntil(*domain, [&] { return answer.calls > 0; }));
        const auto account = domain->signedInAccount();
        if (!account)
            return nullptr;
        auto document = std::make_shared<model::DNotes>();
        document->setNotes("первый");
        document->setScans({model::DScan::initWithImage(accounttest::noisyPicture(1, 96, 72)),
                            model::DScan::initWithImage(accounttest::noisyPicture(2, 96, 72)),
                            model::DScan::initWithImage(accounttest::noisyPicture(3, 96, 72))});
        return addAndSave(account, document) ? account : nullptr;
    }

    bool addAndSave(const std::shared_ptr<DAccount>& account,
                    const std::shared_ptr<model::DDocument>& document) {
        const auto folder = account->user()->folders().front();
        folder->addDocuments({document});
        Answer<bool> saved;
        folder->saveWithCompletion(saved.recorder());
        EXPECT_TRUE(runUntil(*domain, [&] { return saved.calls > 0; }));
        EXPECT_TRUE(saved.result) << (saved.error ? saved.error->describe() : "");
        return saved.result;
    }

    static std::size_t documentCount(const std::shared_ptr<DAccount>& account) {
        return account->user()->folders().front()->documents().size();
    }

    std::shared_ptr<accounttest::BackupReports> backUp(const std::shared_ptr<DAccount>& account,
                                                       Service service) {
        auto reports = std::make_shared<accounttest::BackupReports>();
        account->setBackupDelegate(reports);
        if (service == Service::ICloud)
            account->backupIntoICloud();
        else
            account->backupIntoDropbox();
        EXPECT_TRUE(runUntil(*domain, [&] { return reports->completions > 0; })) << "the backup ends";
        settle(*domain);
        return reports;
    }

    // Downloads the service's backup into `into` and restores it with the PIN, as the restore's
    // steps do. The header's or the restore's failure, if any.
    std::optional<core::Error> restore(const std::shared_ptr<Domain>& into, Service service) {
        Answer<std::optional<model::PAccount>> header;
        if (service == Service::ICloud)
            into->downloadICloudBackupWithProgress(nullptr, header.recorder());
        else
            into->downloadDropboxBackupWithProgress(nullptr, header.recorder());
        EXPECT_TRUE(runUntil(*into, [&] { return header.calls > 0; }));
        if (!header.result)
            return header.error ? header.error : core::Error::posix(ENOENT, "no backup header");
        Answer<bool> restored;
        into->syncInWithPassword(kPin, restored.recorder());
        EXPECT_TRUE(runUntil(*into, [&] { return restored.calls > 0; }));
        if (!restored.result)
            return restored.error ? restored.error : core::Error::posix(EIO, "restore refused");
        EXPECT_FALSE(restored.error) << restored.error->describe();
        return std::nullopt;
    }

    // What the service's backup brings back on another machine (a data directory with room): its
    // documents, every scan of them opening. Zero when it cannot be restored.
    std::size_t documentsRestoredElsewhere(Service service) {
        accounttest::TemporaryDirectory elsewhere;
        const auto other = Domain::create(elsewhere.path() / "data");
        const auto linked = dropbox::DropboxFileSystem::shared();
        dropbox::DropboxFileSystem::setShared(dropbox::DropboxFileSystem::create(
            std::make_shared<dropbox::DropboxAccount>(dropboxDisk.path() / "Apps" / "Dorvella"),
            elsewhere.path() / "staging"));
        std::size_t count = 0;
        if (const auto failed = restore(other, service); !failed) {
            const auto account = other->signedInAccount();
            count = account ? documentCount(account) : 0;
            if (account)
                other->queue()->sync([&] {
                    for (const auto& document : account->user()->folders().front()->documents())
                        for (const auto& scan : document->scans())
                            EXPECT_TRUE(scan->fullImageWithError().ok()) << "a restored scan opens";
                    (void)account->signOutWithError();
                });
        } else {
            ADD_FAILURE() << "the backup does not restore: " << failed->describe();
        }
        settle(*other);
        dropbox::DropboxFileSystem::setShared(linked);
        return count;
    }

    // The account as a new run opens it: its documents, every scan opening, no leftover.
    std::size_t documentsAfterReopening(const std::shared_ptr<DAccount>& account) {
        auto opened = DAccount::initWithURL(account->accountURL(), domain);
        EXPECT_TRUE(opened.ok());
        if (!opened.ok())
            return 0;
        Answer<bool> signedIn;
        (*opened)->signInWithPassword(kPin, signedIn.recorder());
        EXPECT_TRUE(runUntil(*domain, [&] { return signedIn.calls > 0; }));
        EXPECT_TRUE(signedIn.result) << "the account opens with its PIN";
        if (!signedIn.result)
            return 0;
        domain->queue()->sync([&] {
            for (const auto& document : (*opened)->user()->folders().front()->documents())
                for (const auto& scan : document->scans())
                    EXPECT_TRUE(scan->fullImageWithError().ok()) << "every scan of the account opens";
        });
        const auto url = account->accountURL();
        EXPECT_TRUE(model::PLeftovers(DAccount::storeURLWithAccountURL(url),
                                      DAccount::imageStoreURLWithAccountURL(url),
                                      url / DAccount::kPasswordChangeDirectoryName)
                        .find()
                        .empty());
        return documentCount(*opened);
    }

    testing_support::ScopedTmpfs dataDisk{3 << 20};
    testing_support::ScopedTmpfs cloudDisk{1 << 20};
    testing_support::ScopedTmpfs dropboxDisk{1 << 20};
    std::shared_ptr<Domain> domain;
};

// A backup folder's disk filled so that each step of the backup in turn (the first picture, a
// later one, the store, the list, the swap of the folders) meets ENOSPC: the backup fails saying
// the disk is full, the backup it was to replace restores whole, nothing half written is left to
// stop the next one, and with room again the next backup goes through. The same for the data
// directory's disk, where the backup stages its copy.
TEST_F(BackupFullDiskTest, ABackupOnAFullDiskFailsSayingSoKeepsTheEarlierBackupAndTheNextOneGoesThrough) {
    const auto account = accountWithScans();
    ASSERT_TRUE(account);
    struct Case {
        const char* name;
        Service service;
        const testing_support::ScopedTmpfs* disk;
    };
    const Case cases[] = {
        {"iCloud's disk", Service::ICloud, &cloudDisk},
        {"Dropbox's disk", Service::Dropbox, &dropboxDisk},
        {"the data disk, to iCloud", Service::ICloud, &dataDisk},
        {"the data disk, to Dropbox", Service::Dropbox, &dataDisk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto first = backUp(account, c.service);
        ASSERT_TRUE(first->succeeded) << first->error->describe();
        std::size_t backedUp = documentCount(account);
        ASSERT_EQ(documentsRestoredElsewhere(c.service), backedUp);

        // Room from none up to the whole disk, a few pages more a round than the scan each round
        // adds: each step of the backup meets the full disk in one round or another, until one
        // has room enough.
        bool wentThrough = false;
        for (std::size_t room = 0; room <= (1u << 20) && !wentThrough; room += 48u << 10) {
            SCOPED_TRACE("room " + std::to_string(room));
            auto added = std::make_shared<model::DNotes>();
            added->setNotes("документ " + std::to_string(room));
            added->setScans({model::DScan::initWithImage(
                accounttest::noisyPicture(static_cast<unsigned>(room) + 7, 96, 72))});
            ASSERT_TRUE(addAndSave(account, added));

            c.disk->fillLeaving(room);
            const auto reports = backUp(account, c.service);
            if (!reports->succeeded) {
                ASSERT_TRUE(reports->error) << "a failure says why";
                EXPECT_TRUE(errors::isDiskFull(*reports->error)) << reports->error->describe();
            }
            c.disk->makeRoom();
            wentThrough = reports->succeeded;
            EXPECT_FALSE(files::exists(account->accountURL() / DAccount::kBackupStagingDirectoryName))
                << "the half archive goes with the failure";
            const auto restored = documentsRestoredElsewhere(c.service);
            if (reports->succeeded) {
                EXPECT_EQ(restored, documentCount(account)) << "the new backup is whole";
            } else {
                EXPECT_TRUE(restored == backedUp || restored == documentCount(account))
                    << "the earlier backup stays whole: " << restored << " documents";
            }
            backedUp = restored;
        }
        EXPECT_TRUE(wentThrough) << "a backup with room enough goes through";
        // Nothing a failed round left stops the next backup.
        const auto next = backUp(account, c.service);
        ASSERT_TRUE(next->succeeded) << next->error->describe();
        EXPECT_EQ(documentsRestoredElsewhere(c.service), documentCount(account));
    }
    EXPECT_EQ(documentsAfterReopening(account), documentCount(account)) << "the account stays whole";
}

// A restore into a data directory whose disk fills up at any of its steps (the download, the
// pictures, the store's place taken) fails saying the disk is full and leaves the signed-in account
// as it was; with room again it goes through.
TEST_F(BackupFullDiskTest, ARestoreIntoAFullDataDiskKeepsTheAccountAndGoesThroughWithRoom) {
    ASSERT_TRUE(accountWithScans());
    for (const auto service : {Service::ICloud, Service::Dropbox}) {
        SCOPED_TRACE(service == Service::ICloud ? "iCloud" : "Dropbox");
        const auto account = domain->signedInAccount();
        ASSERT_TRUE(backUp(account, service)->succeeded);
        const std::size_t inBackup = documentCount(account);
        auto later = std::make_shared<model::DNotes>();
        later->setNotes("после копии");
        ASSERT_TRUE(addAndSave(account, later));
        const std::size_t before = documentCount(account);

        bool wentThrough = false;
        for (std::size_t room = 0; room <= (400u << 10) && !wentThrough; room += 16u << 10) {
            SCOPED_TRACE("room " + std::to_string(room));
            dataDisk.fillLeaving(room);
            const auto failed = restore(domain, service);
            dataDisk.makeRoom();
            wentThrough = !failed;
            if (failed) {
                EXPECT_TRUE(errors::isDiskFull(*failed)) << failed->describe();
            }
            const auto signedIn = domain->signedInAccount();
            ASSERT_TRUE(signedIn);
            EXPECT_EQ(documentsAfterReopening(signedIn), failed ? before : inBackup);
        }
        EXPECT_TRUE(wentThrough) << "a restore with room enough goes through";
        const auto signedIn = domain->signedInAccount();
        ASSERT_TRUE(signedIn);
        ASSERT_TRUE(addAndSave(signedIn, std::make_shared<model::DNotes>()));
    }
}

} // namespace backup_full_disk
} // namespace
