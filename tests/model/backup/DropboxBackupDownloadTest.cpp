/*
 * Downloads backups from a Dropbox folder on the local disk into a staging directory and checks
 * the answer, the progress and the files left behind. Most tests build the remote folder by hand,
 * start the download on a serial queue, then drain that queue and run the main loop before looking
 * at the recorded answer. They cover whole backups, planted entries, a full disk, an interrupted
 * swap, files still to be transferred and cancellation. The last test makes a real account, backs
 * it up, downloads the backup and signs in to the account restored from it.
 */
#include "model/backup/DropboxBackupDownload.h"

#include "DropboxTestSupport.h"
#include "model/account/AccountTestSupport.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "model/backup/DropboxProgressObserver.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/store/DContext.h"
#include "model/store/PImageStore.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/Log.h"
#include "platform/core/Uuid.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/DropboxPath.h"
#include "support/OddEntries.h"
#include "support/ScopedTmpfs.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace dropboxtest;
using model::DropboxBackupDownload;
using Names = std::vector<std::string>;

// Collects what one download reports. The count is kept apart from the values because a second
// answer would overwrite the first without a trace. The callbacks write here by reference, so it
// has to outlive the download.
struct DownloadAnswer {
    int calls{0};
    std::optional<model::PAccount> header;
    std::optional<core::Error> error;
    std::vector<float> progress;
};

// Gives each test a download queue of its own beside the file system of the base fixture.
class DropboxBackupDownloadTest : public DropboxFixture {
protected:
    void SetUp() override {
        DropboxFixture::SetUp();
        queue = std::make_shared<core::SerialQueue>("download");
    }
    // Transfers are finished first, since a download still waiting for a file would hold up the
    // drain. The queue goes before the base fixture takes down what its blocks use.
    void TearDown() override {
        fileSystem->finishTransfers();
        queue->drain();
        queue.reset();
        DropboxFixture::TearDown();
    }

    Path staging() const { return root / "Backup"; }

    // Starts a download that reports into `answer` and returns at once; the future is what a test
    // needs to cancel it. Without `into` the files go to the usual staging directory.
    std::shared_ptr<model::DFuture> start(DownloadAnswer& answer, std::optional<Path> into = std::nullopt) {
        return DropboxBackupDownload::start(
            queue, into.value_or(staging()), [&answer](float value) { answer.progress.push_back(value); },
            [&answer](std::optional<model::PAccount> header, std::optional<core::Error> error) {
                ++answer.calls;
                answer.header = std::move(header);
                answer.error = std::move(error);
            },
            fileSystem);
    }
    // Drains the queue before running the main loop, because the answer is delivered there: the
    // other way round, an answer posted by the last block would stay undelivered.
    void settle() {
        queue->drain();
        core::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<core::SerialQueue> queue;
};

TEST_F(DropboxBackupDownloadTest, BringsTheBackupIntoTheStagingDirectory) {
    struct Case {
        const char* name;
        bool withImagesFolder;
        Names remoteImages;
        Names expectedImages;
    };
    const Case cases[] = {
        {"store and images", true, {kA, kB}, {kA, kB}},
        {"no images folder", false, {}, {}},
        // Only image references become local names.
        {"foreign names", true, {kA, "notes.txt", ".hidden"}, {kA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)core::files::removeAll(root / "App");
        writeStore(app("AccountBackup/ob"), "4321");
        if (c.withImagesFolder)
            makeRemote(std::nullopt, c.remoteImages);
        // Planted before the download so that the check below can tell a cleared staging directory
        // from one that was merely added to.
        writeText(staging() / "leftover", "from an earlier download");

        DownloadAnswer answer;
        // Stands before the start so that it catches every line the download logs.
        core::LogCapture log;
        start(answer);
        settle();
        // The names skipped are said once, with their count (anyone may plant them by the million).
        const auto skipped = c.remoteImages.size() - c.expectedImages.size();
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), skipped > 0 ? 1u : 0u);
        // The foreign names case offers three names and expects one, so two are skipped and the
        // single line must contain "skipped 2 "; the spaces around the number keep 12 or 20 from
        // matching.
        if (skipped > 0) {
            EXPECT_NE(lines[0].find("skipped " + std::to_string(skipped) + " "), std::string::npos)
                << lines[0];
        }
        ASSERT_EQ(answer.calls, 1);
        ASSERT_TRUE(answer.header) << answer.error->describe();
        EXPECT_TRUE(answer.header->checkPassword("4321"));
        EXPECT_EQ(answer.header->passwordType(), 1);
        EXPECT_TRUE(answer.progress.empty()) << "every file was on the device: nothing to follow";
        EXPECT_EQ(readText(staging() / "ob"), readText(app("AccountBackup/ob")));
        EXPECT_FALSE(core::files::exists(staging() / "leftover"));
        auto names = core::files::listNames(staging() / "im");
        ASSERT_TRUE(names.ok());
        // The comparison is of the set of names, so it must not depend on the order in which the
        // directory lists them.
        std::sort(names->begin(), names->end());
        EXPECT_EQ(names.value(), c.expectedImages);
        for (const auto& name : c.expectedImages)
            EXPECT_EQ(readText(staging() / "im" / name), "old " + name);
    }
    EXPECT_EQ(model::DropboxProgressObserver::liveObserverCount(), 0u);
}

// The picture folder filled by someone else with more pictures' names than any account holds: the
// download refuses it by name after one pass over the folder, holding no more names than that, and
// leaves nothing behind.
TEST_F(DropboxBackupDownloadTest, APictureFolderFilledBeyondAnyAccountIsRefusedByName) {
    writeStore(app("AccountBackup/ob"), "4321");
    makeRemote(std::nullopt, {kA});
    // One picture is already there, so as many new names as the limit allows bring the folder to
    // exactly one too many. The files stay empty: it is their number that counts, not their size.
    for (std::size_t i = 0; i < model::PImageStore::kMostPictures; ++i)
        ASSERT_GE(core::FileDescriptor(::open(remoteImage(core::makeUuidString()).c_str(),
                                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600))
                      .get(),
                  0);
    DownloadAnswer answer;
    start(answer);
    settle();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.header);
    ASSERT_TRUE(answer.error);
    EXPECT_NE(testing_support::wholeText(*answer.error).find("AccountBackup/im"), std::string::npos)
        << answer.error->describe();
    EXPECT_FALSE(core::files::exists(staging()));
}

// The Dropbox folder is open to anyone on the machine: the download takes only files of its own.
TEST_F(DropboxBackupDownloadTest, AnEntryThatIsNotAFileOfTheBackupStopsTheDownloadByName) {
    // Both link targets hold believable contents, and the outside folder is even a complete backup
    // with the right PIN. A download that followed a link would therefore succeed, and the
    // expected refusal would be missing.
    const Path local = root / "hostname";
    writeText(local, "box");
    // A whole backup of some other place, for links to folders.
    const Path outside = root / "outside";
    writeStore(outside / "ob", "4321");
    writeText(outside / "im" / kA, "other " + kA);
    writeText(outside / "im" / kB, "other " + kB);
    struct Case {
        const char* name;
        std::string entry; // below the app folder
        std::function<void(const Path&)> plant;
    };
    // The returned function keeps its own copy of the target, as it is called long after this one
    // has returned.
    const auto linkTo = [](const Path& target) {
        return [target](const Path& at) { std::filesystem::create_symlink(target, at); };
    };
    const Case cases[] = {
        {"a picture linked to a local file", "AccountBackup/im/" + kB, linkTo(local)},
        {"the store linked to a device", "AccountBackup/ob", linkTo("/dev/zero")},
        {"a pipe for a picture", "AccountBackup/im/" + kB,
         [](const Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a socket for a picture", "AccountBackup/im/" + kB,
         [](const Path& at) {
             std::string whyNot;
             ASSERT_TRUE(testing_support::makeSocket(at, whyNot)) << whyNot;
         }},
        {"the picture folder linked to a folder elsewhere", "AccountBackup/im", linkTo(outside / "im")},
        {"the backup folder linked to a folder elsewhere", "AccountBackup", linkTo(outside)},
        {"a folder for a picture", "AccountBackup/im/" + kB,
         [](const Path& at) { ASSERT_TRUE(core::files::createDirectories(at).ok()); }},
        {"an oversized picture", "AccountBackup/im/" + kB,
         [](const Path& at) {
             writeText(at, "x");
             // One byte over the limit, the smallest size that has to be refused.
             std::filesystem::resize_file(at, model::PImageStore::kFileLimit.bytes + 1);
         }},
        // Judged by its size: a listing that read it for its hash held the restore for minutes.
        {"a sparse picture of 100 GB", "AccountBackup/im/" + kB,
         [](const Path& at) {
             writeText(at, "x");
             // Lengthening the file this way writes no data, so on a file system with sparse files
             // the 107,374,182,400 bytes take up almost no room.
             std::filesystem::resize_file(at, 100ULL * 1024 * 1024 * 1024);
         }},
        {"a store cut off", "AccountBackup/ob",
         [](const Path& at) {
             // Starts from a store that is valid under the right PIN, so its missing second half
             // is the only thing wrong with it.
             writeStore(at, "4321");
             std::filesystem::resize_file(at, std::filesystem::file_size(at) / 2);
         }},
        // The list of pictures a backup left out is an entry like the others.
        {"the list linked to a local file",
         std::string("AccountBackup/") + model::BackupContents::kLeftOutName, linkTo(local)},
        {"a pipe for the list", std::string("AccountBackup/") + model::BackupContents::kLeftOutName,
         [](const Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a folder for the list", std::string("AccountBackup/") + model::BackupContents::kLeftOutName,
         [](const Path& at) { ASSERT_TRUE(core::files::createDirectories(at).ok()); }},
        {"an oversized list", std::string("AccountBackup/") + model::BackupContents::kLeftOutName,
         [](const Path& at) {
             writeText(at, "x");
             std::filesystem::resize_file(at, model::BackupContents::kLeftOutLimit.bytes + 1);
         }},
    };
    // Each case begins with a complete backup of a store and two pictures and replaces a single
    // entry, so the refusal can only come from that entry. For the case of the backup folder
    // itself, the whole folder is taken away and a link put in its place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)core::files::removeAll(root / "App");
        (void)core::files::removeAll(staging());
        writeStore(app("AccountBackup/ob"), "4321");
        makeRemote(std::nullopt, {kA, kB});
        (void)core::files::removeAll(app(c.entry));
        c.plant(app(c.entry));

        DownloadAnswer answer;
        start(answer);
        settle();
        ASSERT_EQ(answer.calls, 1);
        EXPECT_FALSE(answer.header);
        ASSERT_TRUE(answer.error);
        EXPECT_TRUE(answer.error->is(model::Domain::kErrorDomain, model::Domain::kBackupEntryRefused))
            << answer.error->describe();
        // The last part of the path must appear in the message: the picture's name for a picture,
        // "im" for the picture folder, "AccountBackup" for the whole backup.
        EXPECT_NE(answer.error->message.find(app(c.entry).filename().string()), std::string::npos)
            << answer.error->describe();
        EXPECT_FALSE(core::files::exists(staging())) << "no half download stays";
    }
}

// A download that runs out of room says the disk is full and takes its half download away at
// once: it held the space until the next start of the program.
TEST_F(DropboxBackupDownloadTest, ADownloadOntoAFullDiskSaysSoAndLeavesNothing) {
    // Three pictures of 120 KiB need 360 KiB and the disk has 256, so two can fit and the third
    // cannot. The pictures themselves lie in the app folder, outside this disk, so it is the
    // staging copy that runs out of room.
    const testing_support::ScopedTmpfs disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    writeStore(app("AccountBackup/ob"), "4321");
    makeRemote(std::nullopt, {kA, kB, kC});
    for (const auto& name : {kA, kB, kC})
        writeText(remoteImage(name), std::string(120 * 1024, 'p'));

    DownloadAnswer answer;
    start(answer, disk.path() / "Backup");
    settle();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.header);
    ASSERT_TRUE(answer.error);
    EXPECT_TRUE(answer.error->is(core::kPosixErrorDomain, ENOSPC)) << answer.error->describe();
    // A listing that fails becomes a single "?", so it cannot be mistaken for the empty directory
    // expected here.
    EXPECT_EQ(core::files::listNames(disk.path()).valueOr({"?"}), std::vector<std::string>{});
}

// Only the pending folder exists here, so a header in the answer shows that the download took the
// backup from it. That the pending name is gone afterwards shows that the download also settled
// the unfinished swap.
TEST_F(DropboxBackupDownloadTest, ARestoreAfterABackupCutOffInItsSwapGetsTheNewerBackup) {
    // The old backup is gone and its whole replacement waits under the pending name.
    writeStore(app("AccountBackup.pending/ob"), "4321");
    writeText(app("AccountBackup.pending/im/" + kA), "new " + kA);

    DownloadAnswer answer;
    start(answer);
    settle();
    ASSERT_EQ(answer.calls, 1);
    ASSERT_TRUE(answer.header) << answer.error->describe();
    EXPECT_TRUE(answer.header->checkPassword("4321"));
    EXPECT_EQ(readText(staging() / "im" / kA), "new " + kA);
    EXPECT_FALSE(core::files::exists(app("AccountBackup.pending")));
}

// Steps the transfer by hand to make progress exact: 400 bytes in chunks of 100 arrive in four
// steps, reported as 0.25, 0.5, 0.75 and 1.
TEST_F(DropboxBackupDownloadTest, FollowsFilesThatAreNotOnTheDevice) {
    writeStore(app("AccountBackup/ob"), "4321");
    makeRemote(std::nullopt, {kA});
    writeText(remoteImage(kA), std::string(400, 'a'));
    fileSystem->setChunkSize(100);
    fileSystem->markNotCachedForTesting(*DropboxPath::parse("/AccountBackup/im/" + kA));

    DownloadAnswer answer;
    start(answer);
    // Stepping starts once the download follows the file: its observer stands on the file.
    const auto followed = fileSystem->openFile(*DropboxPath::parse("/AccountBackup/im/" + kA));
    ASSERT_TRUE(followed.ok());
    // Waits for up to 5000 naps of a millisecond. A chunk moved before the observer is in place
    // would go unreported, and the list of progress values would lack its first entry.
    for (int wait = 0;
         wait < 5000 && followed.value()->observerCount(model::DropboxProgressObserver::kObserverTag) == 0;
         ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Moves one chunk a round and lets the main loop deliver what came of it, until the answer
    // arrives; the limit keeps a stuck download from hanging the test.
    for (int step = 0; step < 5000 && answer.calls == 0; ++step) {
        fileSystem->stepTransfers(1);
        core::RunLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    settle();
    ASSERT_EQ(answer.calls, 1);
    ASSERT_TRUE(answer.header);
    EXPECT_EQ(answer.progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(readText(staging() / "im" / kA), std::string(400, 'a'));
}

// Three downloads share one app folder that fills up as the test goes on: first nothing, then
// pictures without a store, then a whole backup with one picture still to be transferred. The
// order matters, since each stage builds on what the one before it left there.
TEST_F(DropboxBackupDownloadTest, FailuresAndCancellationAnswerOnce) {
    // No backup at all.
    DownloadAnswer none;
    start(none);
    settle();
    ASSERT_EQ(none.calls, 1);
    ASSERT_TRUE(none.error);
    EXPECT_TRUE(none.error->is(model::Domain::kErrorDomain, model::Domain::kBackupNotFound));

    // A backup folder without its store: the client's error, as it came.
    makeRemote(std::nullopt, {kA});
    DownloadAnswer noStore;
    start(noStore);
    settle();
    ASSERT_EQ(noStore.calls, 1);
    ASSERT_TRUE(noStore.error);
    EXPECT_TRUE(noStore.error->is(services::dropbox::kErrorDomain, services::dropbox::kErrorNotFound));

    // Cancelled while the image is still coming down.
    writeStore(app("AccountBackup/ob"), "4321");
    fileSystem->markNotCachedForTesting(*DropboxPath::parse("/AccountBackup/im/" + kA));
    fileSystem->setChunkSize(4);
    DownloadAnswer cancelled;
    auto future = start(cancelled);
    // Cancelling waits until a transfer is pending, so that it strikes in the middle of the
    // download and not before the download has reached the picture.
    for (int wait = 0; wait < 5000 && fileSystem->pendingTransfers() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    future->cancel();
    // With chunks of 4 bytes the picture would be slow to arrive; finishing the transfers lets
    // whatever still waits on them return, so that the drain in settle can end.
    fileSystem->finishTransfers();
    settle();
    ASSERT_EQ(cancelled.calls, 1);
    ASSERT_TRUE(cancelled.error);
    EXPECT_TRUE(cancelled.error->isUserCancelled());
    EXPECT_FALSE(cancelled.header);
    EXPECT_EQ(model::DropboxProgressObserver::liveObserverCount(), 0u);
}

// The whole road on the registry's queues: an account with pictures is archived and backed up,
// the backup is downloaded and restored into a new account that opens with the same PIN.
class DropboxRoundTripTest : public accounttest::DomainTest {
protected:
    // The file system comes to rest and is released before its folder is deleted, so no transfer
    // works in a folder that is going away. The test may stop before making one, hence the check
    // for null.
    void TearDown() override {
        if (fileSystem)
            fileSystem->waitUntilIdle();
        fileSystem.reset();
        (void)core::files::removeAll(appRoot.path());
        accounttest::DomainTest::TearDown();
    }

    accounttest::TemporaryDirectory appRoot;
    std::shared_ptr<DropboxFileSystem> fileSystem;
};

// Moves every report to the main loop, as the account does.
class MainLoopDelegate final : public model::DropboxBackupDelegate {
public:
    void dropboxBackupDidComplete(model::DropboxBackup&, std::optional<double> result,
                                  std::optional<core::Error> error) override {
        // The fields are written only in blocks on the main loop, the same thread that reads them
        // in the test, so they need no lock. The blocks hold a plain `this`, so the delegate must
        // live until the loop has run them.
        core::RunLoop::main().post([this, result, error] {
            ++completions;
            this->result = result;
            this->error = error;
        });
    }
    void dropboxBackupDidProgress(model::DropboxBackup&, float value) override {
        core::RunLoop::main().post([this, value] { progress.push_back(value); });
    }
    int completions{0};
    std::optional<double> result;
    std::optional<core::Error> error;
    std::vector<float> progress;
};

TEST_F(DropboxRoundTripTest, BackupDownloadAndRestoreOnTheRealQueues) {
    // The hint travels with the password and is looked for again in the header of the downloaded
    // backup.
    auto account = signUp(model::PPassword::pinPassword("1234", "дача"));
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setNumber("123456");
    // Two different pictures, so that two image files must exist here, in the downloaded backup
    // and in the restored account.
    passport->setScans(
        {model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.3))});
    addDocuments(account, {passport});
    ASSERT_EQ(imageFileCount(account), 2u);

    fileSystem =
        DropboxFileSystem::create(std::make_shared<services::dropbox::DropboxAccount>(appRoot.path()));
    fileSystem->setChunkSize(512);
    auto delegate = std::make_shared<MainLoopDelegate>();
    const Path temp = account->accountURL() / model::DAccount::kBackupStagingDirectoryName;
    std::shared_ptr<model::DropboxBackup> backup;
    // Runs on the account's queue without blocking this thread, which has to keep the main loop
    // going for the delegate. A failed assertion in the block leaves only the block: no completion
    // then comes, the wait below runs out and the test fails there.
    domain->queue()->async([&] {
        ASSERT_TRUE(account->user()->context()->archiveAtURL(temp, nullptr).ok());
        backup = model::DropboxBackup::create(fileSystem);
        backup->setDelegate(delegate);
        auto context = account->user()->context();
        // The archive is deleted as soon as this call returns, although transfers may still be
        // running, so the backup must not need the staging folder after that.
        backup->backupArchiveAtURL(temp, context->store().password().password());
        (void)core::files::removeAll(temp);
    });
    for (int i = 0; i < 5000 && delegate->completions == 0; ++i) {
        core::RunLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(delegate->completions, 1);
    ASSERT_TRUE(delegate->result) << (delegate->error ? delegate->error->describe() : "no error");
    // The staging folder goes when the queue's block returns, and the transfer thread's last report
    // may reach the main loop just after the completion: let both land.
    domain->queue()->drain();
    // Reports from the transfer thread are posted separately from the completion, so the final 1.0
    // can arrive after it; the loop stops as soon as that value is the latest.
    for (int i = 0; i < 5000 && (delegate->progress.empty() || delegate->progress.back() != 1.0f); ++i) {
        core::RunLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(delegate->progress.empty());
    EXPECT_EQ(delegate->progress.back(), 1.0f);
    EXPECT_FALSE(core::files::exists(temp));

    DownloadAnswer downloaded;
    // Downloads into the domain's own backup folder, because the restore below reads the backup
    // from there.
    DropboxBackupDownload::start(
        domain->secondaryQueue(), domain->backupURL(),
        [&](float value) { downloaded.progress.push_back(value); },
        [&](std::optional<model::PAccount> header, std::optional<core::Error> error) {
            ++downloaded.calls;
            downloaded.header = std::move(header);
            downloaded.error = std::move(error);
        },
        fileSystem);
    domain->secondaryQueue()->drain();
    core::RunLoop::main().runUntilIdle();
    ASSERT_EQ(downloaded.calls, 1);
    ASSERT_TRUE(downloaded.header) << downloaded.error->describe();
    EXPECT_EQ(downloaded.header->passwordHint(), std::optional<std::string>("дача"));
    auto names = core::files::listNames(domain->backupURL() / "im");
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names->size(), 2u);

    // Starts out as an error, so that a restore that never assigned its result would fail the
    // check below. The call is made synchronously on the domain's queue, and the result is ready
    // when it returns.
    core::Result<std::shared_ptr<model::DAccount>> restored{core::Error{}};
    domain->queue()->sync([&] {
        restored =
            model::DAccount::createAccountWithBaseURL(domain->accountsURL(), domain->backupURL(), domain);
    });
    ASSERT_TRUE(restored.ok()) << restored.error().describe();
    // Signing in with the original PIN proves that the restored store opens, and the count after
    // it that both pictures came through the whole trip.
    auto signedIn = signIn(restored.value(), "1234");
    EXPECT_TRUE(signedIn.result);
    EXPECT_EQ(imageFileCount(restored.value()), 2u);
}

} // namespace
