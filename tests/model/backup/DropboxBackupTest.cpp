#include "model/backup/DropboxBackup.h"

#include "DropboxTestSupport.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/backup/BackupContents.h"
#include "model/backup/DropboxAccountLinker.h"
#include "model/backup/DropboxProgressObserver.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/DropboxPath.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/TrackingClient.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace dropboxtest;
using model::DropboxBackup;
using model::DropboxProgressObserver;
using Names = DropboxBackup::Names;

class DropboxBackupTest : public DropboxFixture {
protected:
    // Under the account's own PIN.
    std::shared_ptr<DropboxBackup> startBackup(const std::string& accountPin) {
        backup = DropboxBackup::create(fileSystem);
        backup->setDelegate(delegate);
        backup->backupArchiveAtURL(archive(), accountPin);
        return backup;
    }

    // A case of a table: the backup of kA and the archive of kA and kB under "1234" made anew, a new
    // delegate, and nothing at `entry` (below the app folder) for the case to plant there.
    void newCaseWithNothingAt(const std::string& entry) {
        (void)core::files::removeAll(root / "App");
        (void)core::files::removeAll(archive());
        delegate = std::make_shared<RecordingDelegate>();
        makeRemote("1234", {kA});
        makeArchive("1234", {kA, kB});
        (void)core::files::removeAll(app(entry));
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<DropboxBackup> backup;
};

TEST_F(DropboxBackupTest, NameListsCompareTheRemoteImagesWithTheArchive) {
    struct Case {
        Names remote;
        Names local;
        Names remove;
        Names add;
        Names both;
    };
    const Case cases[] = {
        {{kA, kB, kC}, {kB, kC, kD}, {kA}, {kD}, {kB, kC}},
        {{}, {kA, kB}, {}, {kA, kB}, {}},
        {{kA, kB}, {}, {kA, kB}, {}, {}},
        {{kA}, {kA}, {}, {}, {kA}},
    };
    auto lists = DropboxBackup::create(fileSystem);
    for (const auto& c : cases) {
        (void)core::files::removeAll(root / "App");
        (void)core::files::removeAll(archive());
        makeRemote(std::nullopt, c.remote);
        makeArchive("1234", c.local);
        auto remove = lists->listImageFileNamesToRemoveWithArchiveURL(archive());
        auto add = lists->listImageFileNamesToAddWithArchiveURL(archive());
        auto both = lists->listImageFileNamesToModifyWithArchiveURL(archive());
        ASSERT_TRUE(remove.ok() && add.ok() && both.ok());
        EXPECT_EQ(remove.value(), c.remove);
        EXPECT_EQ(add.value(), c.add);
        EXPECT_EQ(both.value(), c.both);
    }

    (void)core::files::removeAll(archive() / "im");
    auto unreadable = lists->listImageFileNamesToRemoveWithArchiveURL(archive());
    ASSERT_FALSE(unreadable.ok()) << "an archive without images must not clear the remote images";
}

TEST_F(DropboxBackupTest, FirstBackupCreatesTheFoldersAndUploadsEverything) {
    makeArchive("1234", {kA, kB});
    const std::string archivedStore = readText(archive() / "ob");
    startBackup("1234");

    EXPECT_TRUE(core::files::isDirectory(app("AccountBackup/im")));
    // Handed over: the archive's images are the client's now, and the folder may go.
    EXPECT_FALSE(core::files::exists(archive() / "im" / kA));
    ASSERT_TRUE(core::files::removeAll(archive()).ok());
    EXPECT_EQ(delegate->completions, 0);

    fileSystem->finishTransfers();
    ASSERT_EQ(delegate->completions, 1);
    EXPECT_FALSE(delegate->error) << delegate->error->describe();
    ASSERT_TRUE(delegate->result.has_value());
    EXPECT_DOUBLE_EQ(*delegate->result, 1'750'000'000.0);
    EXPECT_EQ(readText(app("AccountBackup/ob")), archivedStore);
    EXPECT_EQ(readText(remoteImage(kA)), "new " + kA);
    EXPECT_EQ(readText(remoteImage(kB)), "new " + kB);
    ASSERT_FALSE(delegate->progress.empty());
    EXPECT_EQ(delegate->progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(delegate->progress.begin(), delegate->progress.end()));
    EXPECT_EQ(backup->currentProgress(), 1.0f);
    EXPECT_EQ(DropboxProgressObserver::liveObserverCount(), 0u);

    auto date = DropboxBackup::lastBackupDate(fileSystem);
    ASSERT_TRUE(date.ok());
    ASSERT_TRUE(date->has_value());
    EXPECT_NEAR(**date, 1'750'000'000.0, 1e-3);
}

TEST_F(DropboxBackupTest, ImagesGoUpBeforeTheStoreAndStaleImagesGoLast) {
    // Written separately, the two stores carry different hash texts for the same PIN; the password
    // check still sees them as the same, so only the new image goes up (the pictures on both sides
    // are the same files).
    makeRemote("1234", {kA, kB, kC});
    makeArchive("1234", {kB, kC, kD});
    for (const auto& name : {kB, kC})
        writeText(remoteImage(name), readText(archive() / "im" / name));
    const std::string oldStore = readText(app("AccountBackup/ob"));
    const std::string newStore = readText(archive() / "ob");
    auto oldHeader = model::PStore::openAccountWithStoreURL(app("AccountBackup/ob"));
    auto newHeader = model::PStore::openAccountWithStoreURL(archive() / "ob");
    ASSERT_TRUE(oldHeader.ok() && newHeader.ok());
    EXPECT_NE(oldHeader->passwordHash(), newHeader->passwordHash());

    startBackup("1234");
    EXPECT_EQ(fileSystem->pendingTransfers(), 1u);
    // One chunk: exactly the image, and nothing after it yet.
    EXPECT_EQ(fileSystem->stepTransfers(1), 1u);
    EXPECT_EQ(readText(remoteImage(kD)), "new " + kD);
    // The old store still names A: it must still be there.
    EXPECT_EQ(readText(app("AccountBackup/ob")), oldStore);
    EXPECT_TRUE(core::files::exists(remoteImage(kA)));
    EXPECT_EQ(delegate->completions, 0);
    // Progress so far is the image's share of all the bytes.
    const double imageBytes = static_cast<double>(("new " + kA).size());
    EXPECT_EQ(backup->currentProgress(),
              static_cast<float>(imageBytes / (imageBytes + static_cast<double>(newStore.size()))));

    fileSystem->finishTransfers(); // the store, queued once the image was up
    ASSERT_EQ(delegate->completions, 1);
    EXPECT_TRUE(delegate->result.has_value());
    EXPECT_EQ(readText(app("AccountBackup/ob")), newStore);
    EXPECT_FALSE(core::files::exists(remoteImage(kA)));
    for (const auto& name : {kB, kC})
        EXPECT_EQ(readText(remoteImage(name)), "new " + name);
}

TEST_F(DropboxBackupTest, UnderAnotherPasswordTheNewBackupIsBuiltApartAndSwappedIn) {
    makeRemote("9999", {kA, kB, kC});
    makeArchive("1234", {kB, kC, kD});
    const std::string oldStore = readText(app("AccountBackup/ob"));
    const std::string newStore = readText(archive() / "ob");

    startBackup("1234");
    EXPECT_EQ(fileSystem->pendingTransfers(), 3u);
    EXPECT_EQ(fileSystem->stepTransfers(3), 3u);
    // Every picture of the old backup is untouched while the new one goes up beside it: the old
    // store still opens every picture it names with the old PIN.
    EXPECT_EQ(readText(app("AccountBackup/ob")), oldStore);
    for (const auto& name : {kA, kB, kC})
        EXPECT_EQ(readText(remoteImage(name)), "old " + name);
    for (const auto& name : {kB, kC, kD})
        EXPECT_EQ(readText(app("AccountBackup.upload/im/" + name)), "new " + name);
    EXPECT_EQ(delegate->completions, 0);

    fileSystem->finishTransfers();
    ASSERT_EQ(delegate->completions, 1);
    ASSERT_TRUE(delegate->result.has_value()) << delegate->error->describe();
    EXPECT_EQ(readText(app("AccountBackup/ob")), newStore);
    EXPECT_FALSE(core::files::exists(remoteImage(kA)));
    for (const auto& name : {kB, kC, kD})
        EXPECT_EQ(readText(remoteImage(name)), "new " + name);
    EXPECT_FALSE(core::files::exists(app("AccountBackup.upload")));
    EXPECT_FALSE(core::files::exists(app("AccountBackup.pending")));
    auto date = DropboxBackup::lastBackupDate(fileSystem);
    ASSERT_TRUE(date.ok() && date->has_value());
    EXPECT_NEAR(**date, *delegate->result, 1e-3);
}

TEST_F(DropboxBackupTest, AReplacementCutOffAnywhereLeavesOneWholeBackup) {
    // What a backup under a new password leaves when it is killed between two of its steps, and
    // what the next backup or restore finds once the leftovers were dealt with.
    struct Case {
        const char* cutOff;
        bool oldStore;          // "AccountBackup/ob" still there
        bool upload;            // an unfinished upload folder
        bool pending;           // the whole new backup, renamed pending
        std::string storeAfter; // the PIN the backup's store is under afterwards
    };
    const Case cases[] = {
        {"while uploading", true, true, false, "9999"},
        {"after the rename to pending", true, false, true, "1234"},
        {"while deleting the old backup", false, false, true, "1234"},
        {"after deleting the old backup", false, false, true, "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutOff);
        (void)core::files::removeAll(root / "App");
        makeRemote("9999", {kA, kB});
        if (!c.oldStore) {
            ASSERT_TRUE(core::files::removeAll(app("AccountBackup/ob")).ok());
        }
        if (std::string(c.cutOff) == "after deleting the old backup") {
            ASSERT_TRUE(core::files::removeAll(app("AccountBackup")).ok());
        }
        const auto partial = c.upload ? "AccountBackup.upload" : "AccountBackup.pending";
        if (c.upload || c.pending) {
            writeStore(app(std::string(partial) + "/ob"), "1234");
            writeText(app(std::string(partial) + "/im/" + kB), "new " + kB);
            if (c.pending)
                writeText(app(std::string(partial) + "/im/" + kC), "new " + kC);
        }

        auto date = DropboxBackup::lastBackupDate(fileSystem);
        ASSERT_TRUE(date.ok());
        EXPECT_TRUE(date->has_value()) << "a backup is always there to restore";

        ASSERT_TRUE(DropboxBackup::finishInterruptedReplacement(fileSystem).ok());
        EXPECT_FALSE(core::files::exists(app("AccountBackup.upload")));
        EXPECT_FALSE(core::files::exists(app("AccountBackup.pending")));
        auto header = model::PStore::openAccountWithStoreURL(app("AccountBackup/ob"));
        ASSERT_TRUE(header.ok());
        EXPECT_TRUE(header->checkPassword(c.storeAfter));
        const char* prefix = c.storeAfter == "9999" ? "old " : "new ";
        EXPECT_EQ(readText(remoteImage(kB)), prefix + kB);
        EXPECT_EQ(core::files::exists(remoteImage(kA)), c.storeAfter == "9999");
        EXPECT_EQ(core::files::exists(remoteImage(kC)), c.storeAfter == "1234");
    }
    // Nothing to finish: nothing changes.
    ASSERT_TRUE(DropboxBackup::finishInterruptedReplacement(fileSystem).ok());
    EXPECT_TRUE(core::files::exists(remoteImage(kC)));
}

// A pending folder took the backup's place whatever it held: an empty one planted beside the
// backup, or a replacement still arriving from another machine without its store, made the next
// backup, restore or look at the date delete the backup and move the empty folder in.
TEST_F(DropboxBackupTest, APendingFolderWithoutItsStoreNeverTakesTheBackupsPlace) {
    writeStore(root / "elsewhere" / "ob", "1234");
    const struct {
        const char* planted;
        std::function<void()> plant;
    } cases[] = {
        {"an empty folder",
         [&] { ASSERT_TRUE(core::files::createDirectories(app("AccountBackup.pending")).ok()); }},
        {"pictures still arriving", [&] { writeText(app("AccountBackup.pending/im/" + kC), "new " + kC); }},
        {"a folder in the store's place",
         [&] { ASSERT_TRUE(core::files::createDirectories(app("AccountBackup.pending/ob/x")).ok()); }},
        {"a link in the store's place",
         [&] {
             ASSERT_TRUE(core::files::createDirectories(app("AccountBackup.pending")).ok());
             std::filesystem::create_symlink(root / "elsewhere" / "ob", app("AccountBackup.pending/ob"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planted);
        (void)core::files::removeAll(root / "App");
        makeRemote("9999", {kA, kB});
        const std::string store = readText(app("AccountBackup/ob"));
        struct stat held {};
        ASSERT_EQ(::stat(app("AccountBackup/ob").c_str(), &held), 0);
        c.plant();

        auto date = DropboxBackup::lastBackupDate(fileSystem);
        ASSERT_TRUE(date.ok()) << date.error().describe();
        ASSERT_TRUE(date->has_value());
        EXPECT_EQ(**date, static_cast<double>(held.st_mtim.tv_sec) + held.st_mtim.tv_nsec / 1e9);

        ASSERT_TRUE(DropboxBackup::finishInterruptedReplacement(fileSystem).ok());
        EXPECT_FALSE(core::files::exists(app("AccountBackup.pending")));
        EXPECT_EQ(readText(app("AccountBackup/ob")), store);
        for (const auto& name : {kA, kB})
            EXPECT_EQ(readText(remoteImage(name)), "old " + name);
        EXPECT_TRUE(core::files::isRegularFile(root / "elsewhere" / "ob"));
    }
    // A pending folder with its store is the newer backup, as before.
    writeStore(app("AccountBackup.pending/ob"), "1234");
    ASSERT_TRUE(DropboxBackup::finishInterruptedReplacement(fileSystem).ok());
    auto header = model::PStore::openAccountWithStoreURL(app("AccountBackup/ob"));
    ASSERT_TRUE(header.ok());
    EXPECT_TRUE(header->checkPassword("1234"));

    // A folder under the store's name dates no backup.
    ASSERT_TRUE(core::files::removeAll(app("AccountBackup")).ok());
    ASSERT_TRUE(core::files::createDirectories(app("AccountBackup/ob")).ok());
    auto none = DropboxBackup::lastBackupDate(fileSystem);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
}

TEST_F(DropboxBackupTest, AFailedSwapReportsItsErrorAndTheNextBackupFinishesIt) {
    makeRemote("9999", {kA});
    makeArchive("1234", {kB});
    const std::string newStore = readText(archive() / "ob");
    const core::Error denied{"NSURLErrorDomain", -1012, "denied"};
    fileSystem->injectFailure(DropboxFileSystem::Operation::Move,
                              DropboxPath::parse("/AccountBackup.pending"), denied);
    startBackup("1234");
    fileSystem->finishTransfers();
    fileSystem->finishTransfers();
    ASSERT_EQ(delegate->completions, 1);
    EXPECT_FALSE(delegate->result);
    ASSERT_TRUE(delegate->error);
    EXPECT_TRUE(delegate->error->is("NSURLErrorDomain", -1012));
    EXPECT_TRUE(core::files::exists(app("AccountBackup.pending/ob")));

    ASSERT_TRUE(DropboxBackup::finishInterruptedReplacement(fileSystem).ok());
    EXPECT_EQ(readText(app("AccountBackup/ob")), newStore);
    EXPECT_EQ(readText(remoteImage(kB)), "new " + kB);
    EXPECT_FALSE(core::files::exists(remoteImage(kA)));
}

TEST_F(DropboxBackupTest, AFailedImageEndsTheBackupWithItsErrorAndKeepsTheOldBackupWhole) {
    makeRemote("1234", {kA});
    makeArchive("1234", {kD});
    const std::string oldStore = readText(app("AccountBackup/ob"));
    const core::Error offline{"NSURLErrorDomain", -1009, "offline"};
    fileSystem->injectFailure(DropboxFileSystem::Operation::Transfer,
                              DropboxPath::parse("/AccountBackup/im/" + kD), offline);
    startBackup("1234");
    fileSystem->finishTransfers();
    fileSystem->finishTransfers();

    ASSERT_EQ(delegate->completions, 1);
    EXPECT_FALSE(delegate->result);
    ASSERT_TRUE(delegate->error);
    EXPECT_TRUE(delegate->error->is("NSURLErrorDomain", -1009));
    EXPECT_EQ(readText(app("AccountBackup/ob")), oldStore);
    EXPECT_TRUE(core::files::exists(remoteImage(kA)));
    EXPECT_EQ(DropboxProgressObserver::liveObserverCount(), 0u);
}

// The fault the crash drill met: a backup killed before its new pictures arrived left each of them
// as an empty file under its own name, the next backup (same PIN) took the name for the picture and
// put up the store that names it, and a restore brought the empty picture into the account.
TEST_F(DropboxBackupTest, ABackupCutOffLeavesNoPictureUnderItsNameAndTheNextOneUploadsItWhole) {
    makeRemote("1234", {kA});
    makeArchive("1234", {kA, kB, kC});
    // The process that ends: its client never moves again.
    const auto cutOff = fileSystem;
    startBackup("1234");
    const auto firstBackup = std::exchange(backup, nullptr);
    const auto firstDelegate = std::exchange(delegate, std::make_shared<RecordingDelegate>());
    // One new picture arrives; the other is on its way when the process ends.
    EXPECT_EQ(cutOff->stepTransfers(1), 1u);
    int whole = 0;
    for (const auto& name : {kB, kC}) {
        if (core::files::exists(remoteImage(name))) {
            EXPECT_EQ(readText(remoteImage(name)), "new " + name) << "nothing under a name before its bytes";
        }
        whole += core::files::exists(remoteImage(name)) ? 1 : 0;
    }
    EXPECT_EQ(whole, 1);

    // What an earlier build left: empty files under the names of pictures the store may name.
    writeText(remoteImage(kC), "");
    writeText(remoteImage(kA), "");
    fileSystem = DropboxFileSystem::create(std::make_shared<services::dropbox::DropboxAccount>(root / "App"),
                                           stagingRoot());
    fileSystem->setManualTransfers(true);
    (void)core::files::removeAll(archive());
    makeArchive("1234", {kA, kB, kC});
    const std::string newStore = readText(archive() / "ob");
    startBackup("1234");
    fileSystem->finishTransfers();
    fileSystem->finishTransfers();
    ASSERT_EQ(delegate->completions, 1);
    ASSERT_TRUE(delegate->result) << delegate->error->describe();
    EXPECT_EQ(readText(app("AccountBackup/ob")), newStore);
    for (const auto& name : {kA, kB, kC})
        EXPECT_EQ(readText(remoteImage(name)), "new " + name)
            << "a confirmed backup holds every picture whole";

    // The first backup never ends in its own process; here it ends stalled.
    for (int i = 0; i < 2; ++i)
        core::RunLoop::main().runFor(DropboxBackup::kDefaultStallTimeout + 1);
    EXPECT_EQ(firstDelegate->completions, 1);
    EXPECT_EQ(DropboxProgressObserver::liveObserverCount(), 0u);
}

// Files of the service are the user's alone, as every file the program writes; what a backup stages
// on the way stays in the client's own folder under its staging root (the program's data
// directory), which the next start clears, never in the system's temporary folder.
// An upload killed half way leaves the atomic writer's hidden file beside its target. No listing
// shows it, so no backup ever removed it: each kill during a backup under the same PIN left up to a
// picture's worth (or a store's) in the folder for good. The next backup removes those no one has
// written to for a while; one just written may be another running client's upload and stays.
TEST_F(DropboxBackupTest, WhatUploadsKilledHalfWayLeftGoesWithTheNextBackup) {
    makeRemote("1234", {kA});
    makeArchive("1234", {kA, kB});
    writeText(root / "outside", "kept");
    const std::string uuid = "0F0F0F0F-0000-4000-8000-00000000000F";
    const std::vector<std::string> stale = {
        "AccountBackup/.ob." + uuid + ".tmp",
        "AccountBackup/im/." + kB + "." + uuid + ".tmp",
        "AccountBackup/im/.~dropbox-" + kC,
    };
    const std::string linked = "AccountBackup/im/." + kD + "." + uuid + ".tmp";
    const std::string fresh = "AccountBackup/im/." + kC + "." + uuid + ".tmp";
    for (const auto& name : stale)
        writeText(app(name), "cut off");
    std::filesystem::create_symlink(root / "outside", app(linked));
    writeText(app(fresh), "being written");
    const timespec longAgo[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    for (const auto& name : stale)
        ASSERT_EQ(::utimensat(AT_FDCWD, app(name).c_str(), longAgo, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, app(linked).c_str(), longAgo, AT_SYMLINK_NOFOLLOW), 0);

    startBackup("1234");
    fileSystem->finishTransfers();
    ASSERT_EQ(delegate->completions, 1);
    ASSERT_TRUE(delegate->result.has_value()) << delegate->error->describe();
    for (const auto& name : stale)
        EXPECT_FALSE(core::files::exists(app(name))) << name;
    EXPECT_FALSE(core::files::exists(app(linked))) << "the link itself goes";
    EXPECT_EQ(readText(root / "outside"), "kept");
    EXPECT_EQ(readText(app(fresh)), "being written");
    EXPECT_EQ(readText(remoteImage(kB)), "new " + kB);
}

TEST_F(DropboxBackupTest, AFinishedBackupIsPrivateAndItsStagingStaysUnderItsRoot) {
    makeArchive("1234", {kA, kB});
    startBackup("1234");
    EXPECT_EQ(fileSystem->stagingDirectory().parent_path(), stagingRoot());
    const auto staged = core::files::listNames(fileSystem->stagingDirectory());
    ASSERT_TRUE(staged.ok());
    EXPECT_EQ(staged->size(), 3u) << "two pictures taken over and the store held back";

    fileSystem->finishTransfers();
    fileSystem->finishTransfers();
    ASSERT_EQ(delegate->completions, 1);
    ASSERT_TRUE(delegate->result) << delegate->error->describe();
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app("AccountBackup"))) {
        const auto mode = entry.symlink_status().permissions();
        if (entry.is_regular_file()) {
            ++files;
            EXPECT_EQ(mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << entry.path();
        } else {
            EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                      std::filesystem::perms::none)
                << entry.path();
        }
    }
    EXPECT_EQ(files, 3u);

    // What a killed process left is found and removed at the next start; the living client's
    // folder stays.
    const auto killed = stagingRoot() / "client-killed";
    writeText(killed / "upload-1", "staged");
    ASSERT_TRUE(DropboxFileSystem::removeStagingLeftovers(stagingRoot()).ok());
    EXPECT_FALSE(core::files::exists(killed));
    EXPECT_EQ(core::files::listNames(stagingRoot()).valueOr({}),
              std::vector<std::string>{fileSystem->stagingDirectory().filename().string()});
    ASSERT_TRUE(DropboxFileSystem::removeStagingLeftovers(stagingRoot()).ok())
        << "nothing left: nothing to do";
}

// Under the same password a picture is the same file on both sides: one whose remote bytes differ
// (damaged in the folder, the size unchanged) goes up again before the backup is confirmed.
TEST_F(DropboxBackupTest, ARemotePictureThatDiffersFromTheArchiveGoesUpAgain) {
    makeRemote("1234", {});
    makeArchive("1234", {kA, kB, kC});
    for (const auto& name : {kA, kB, kC})
        writeText(remoteImage(name), readText(archive() / "im" / name));
    std::string flipped = readText(archive() / "im" / kB);
    for (std::size_t i = 2; i < 6 && i < flipped.size(); ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    writeText(remoteImage(kB), flipped);

    startBackup("1234");
    EXPECT_EQ(fileSystem->pendingTransfers(), 1u) << "the damaged picture, then the store";
    fileSystem->finishTransfers();
    fileSystem->finishTransfers();
    ASSERT_EQ(delegate->completions, 1);
    ASSERT_TRUE(delegate->result) << delegate->error->describe();
    for (const auto& name : {kA, kB, kC})
        EXPECT_EQ(readText(remoteImage(name)), "new " + name);
}

// Bytes this process has read so far, by any of its threads.
std::uint64_t bytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

void plantSparseFile(const Path& file, off_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << file;
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Anyone may fill the app folder. What stands at a path, the backup's date and a picture of
// another size than the archive's are judged without reading the file: a store planted 120 MB
// large was read whole at every look at the backup's date, and every remote picture at every
// backup, whatever its size.
TEST_F(DropboxBackupTest, WhatStandsThereAndPicturesOfAnotherSizeAreJudgedWithoutReadingThem) {
    makeRemote(std::nullopt, {kA, kB});
    makeArchive("1234", {kA, kB});
    constexpr off_t kPlanted = 120 << 20;
    plantSparseFile(app("AccountBackup/ob"), kPlanted);
    for (const auto& name : {kA, kB})
        plantSparseFile(remoteImage(name), kPlanted);
    const auto lists = DropboxBackup::create(fileSystem);

    const auto before = bytesReadByThisProcess();
    const auto date = DropboxBackup::lastBackupDate(fileSystem);
    const auto differing = lists->listImageFileNamesDifferingFromArchiveURL({kA, kB}, archive());
    const auto read = bytesReadByThisProcess() - before;

    ASSERT_TRUE(date.ok()) << date.error().describe();
    EXPECT_TRUE(date->has_value());
    ASSERT_TRUE(differing.ok()) << differing.error().describe();
    EXPECT_EQ(differing.value(), (Names{kA, kB}));
    EXPECT_LT(read, 4u << 20) << "bytes read to judge files of 120 MB";

    // One of the archive's size is still read, and its bytes judged.
    writeText(remoteImage(kA), readText(archive() / "im" / kA));
    std::string flipped = readText(archive() / "im" / kB);
    flipped[flipped.size() / 2] = static_cast<char>(~flipped[flipped.size() / 2]);
    writeText(remoteImage(kB), flipped);
    const auto sameSize = lists->listImageFileNamesDifferingFromArchiveURL({kA, kB}, archive());
    ASSERT_TRUE(sameSize.ok()) << sameSize.error().describe();
    EXPECT_EQ(sameSize.value(), (Names{kB}));
}

// A file planted under the store's name that no store can be, larger than any or with holes: the
// backup failed at every try while it stood there. It is no backup of the account's, and the
// backup writes its store over it.
TEST_F(DropboxBackupTest, AFilePlantedAsTheStoreThatNoStoreCanBeIsWrittenOver) {
    const std::pair<const char*, off_t> cases[] = {
        {"with holes", 1 << 20},
        {"larger than any store", static_cast<off_t>(model::PStore::kFileLimit.bytes + 1)},
    };
    for (const auto& [name, size] : cases) {
        SCOPED_TRACE(name);
        (void)core::files::removeAll(root / "App");
        (void)core::files::removeAll(archive());
        delegate = std::make_shared<RecordingDelegate>();
        makeRemote(std::nullopt, {kA});
        makeArchive("1234", {kA, kB});
        plantSparseFile(app("AccountBackup/ob"), size);
        startBackup("1234");
        fileSystem->finishTransfers();
        fileSystem->finishTransfers();
        ASSERT_EQ(delegate->completions, 1);
        EXPECT_TRUE(delegate->result) << (delegate->error ? delegate->error->describe() : "");
        EXPECT_EQ(readText(app("AccountBackup/ob")), readText(archive() / "ob"));
    }
}

// A link or folder where the backup writes that cannot be removed fails the backup, naming the
// entry and what it is: a backup that said success while it stayed was refused at every restore.
TEST_F(DropboxBackupTest, AnEntryInTheWayThatWillNotGoFailsTheBackupNamingIt) {
    const core::Error denied = core::Error::posix(EACCES, "denied");
    struct Case {
        const char* name;
        std::string entry; // below the app folder
        bool asLink;
        model::BackupContents::Refusal refusal;
    };
    const Case cases[] = {
        {"a link under a stale name", "AccountBackup/im/" + kC, true, model::BackupContents::Refusal::Link},
        {"a folder under a stale name", "AccountBackup/im/" + kC, false,
         model::BackupContents::Refusal::Folder},
        {"a link in a picture's place", "AccountBackup/im/" + kA, true, model::BackupContents::Refusal::Link},
        {"a folder in the store's place", "AccountBackup/ob", false, model::BackupContents::Refusal::Folder},
        {"a link as the picture folder", "AccountBackup/im", true, model::BackupContents::Refusal::Link},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newCaseWithNothingAt(c.entry);
        if (c.asLink)
            std::filesystem::create_symlink(root / "elsewhere", app(c.entry));
        else
            ASSERT_TRUE(core::files::createDirectories(app(c.entry) / "inner").ok());
        fileSystem->injectFailure(DropboxFileSystem::Operation::Delete, DropboxPath::parse("/" + c.entry),
                                  denied);
        startBackup("1234");
        fileSystem->finishTransfers();
        fileSystem->finishTransfers();
        ASSERT_EQ(delegate->completions, 1);
        EXPECT_FALSE(delegate->result) << "never a success while the entry stays";
        ASSERT_TRUE(delegate->error);
        EXPECT_EQ(model::BackupContents::refusalOf(*delegate->error), c.refusal)
            << delegate->error->describe();
        EXPECT_EQ(model::BackupContents::refusedEntry(*delegate->error), c.entry);
        ASSERT_TRUE(delegate->error->underlying);
        EXPECT_EQ(delegate->error->underlying->code, EACCES) << "the cause underneath";
    }
}

// Folders planted in the backup that refuse their owner, under a stale name, in a picture's place
// and under another name: the backup once failed on each (EACCES) and failed again every time
// after. They go, and the backup is confirmed whole.
TEST_F(DropboxBackupTest, FoldersPlantedWithoutTheirOwnersRightsAreRemovedAndTheBackupGoesThrough) {
    struct Case {
        const char* name;
        std::string entry; // below the app folder
        mode_t mode;
    };
    const Case cases[] = {
        {"no rights, a stale name", "AccountBackup/im/" + kC, 0000},
        {"no writing, a stale name", "AccountBackup/im/" + kC, 0500},
        {"no search, a picture's place", "AccountBackup/im/" + kB, 0600},
        {"no rights, no picture's name", "AccountBackup/im/planted", 0000},
        {"no rights, the store's place", "AccountBackup/ob", 0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newCaseWithNothingAt(c.entry);
        ASSERT_TRUE(core::files::createDirectories(app(c.entry) / "inner").ok());
        ASSERT_TRUE(core::files::writeFileAtomically(app(c.entry) / "inner" / "kept", std::string("x")).ok());
        ASSERT_EQ(::chmod((app(c.entry) / "inner").c_str(), 0000), 0);
        ASSERT_EQ(::chmod(app(c.entry).c_str(), c.mode), 0);
        const testing_support::ScopedPermissionChecks checks;
        startBackup("1234");
        fileSystem->finishTransfers();
        fileSystem->finishTransfers();
        ASSERT_EQ(delegate->completions, 1);
        EXPECT_TRUE(delegate->result) << (delegate->error ? delegate->error->describe() : "");
        EXPECT_TRUE(core::files::isRegularFile(app("AccountBackup/ob")));
        auto names = core::files::listNames(app("AccountBackup/im")).valueOr({});
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{kA, kB}));
    }
}

TEST_F(DropboxBackupTest, StepFailuresEndTheBackupWithTheirError) {
    const core::Error denied{"NSURLErrorDomain", -1012, "denied"};
    struct Case {
        const char* name;
        DropboxFileSystem::Operation operation;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"root sync", DropboxFileSystem::Operation::List, "/"},
        {"folder test", DropboxFileSystem::Operation::Info, "/AccountBackup"},
        {"folder creation", DropboxFileSystem::Operation::CreateFolder, "/AccountBackup"},
        {"image listing", DropboxFileSystem::Operation::List, "/AccountBackup/im"},
        {"store read", DropboxFileSystem::Operation::Read, "/AccountBackup/ob"},
        {"image write", DropboxFileSystem::Operation::Write, "/AccountBackup/im/" + kD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)core::files::removeAll(root / "App");
        (void)core::files::removeAll(archive());
        delegate = std::make_shared<RecordingDelegate>();
        if (c.operation != DropboxFileSystem::Operation::CreateFolder)
            makeRemote("1234", {});
        makeArchive("1234", {kD});
        fileSystem->injectFailure(c.operation, DropboxPath::parse(*c.path), denied);
        startBackup("1234");
        ASSERT_EQ(delegate->completions, 1);
        EXPECT_FALSE(delegate->result);
        ASSERT_TRUE(delegate->error);
        EXPECT_TRUE(delegate->error->is("NSURLErrorDomain", -1012));
    }

    delegate = std::make_shared<RecordingDelegate>();
    auto unlinked = DropboxBackup::create(nullptr);
    unlinked->setDelegate(delegate);
    unlinked->backupArchiveAtURL(archive(), "");
    ASSERT_EQ(delegate->completions, 1);
    EXPECT_FALSE(delegate->result);
    EXPECT_FALSE(delegate->error) << "no linked account is reported without an error";
}

TEST_F(DropboxBackupTest, ABackupWhoseTransfersStallEndsAfterTheTimeout) {
    makeArchive("1234", {kA, kB});
    fileSystem->setChunkSize(2);
    backup = DropboxBackup::create(fileSystem);
    backup->setDelegate(delegate);
    backup->setStallTimeout(60);
    backup->backupArchiveAtURL(archive(), "");

    // Moving transfers keep it alive however long it takes.
    for (int minute = 0; minute < 3; ++minute) {
        fileSystem->stepTransfers(1);
        core::RunLoop::main().runFor(59);
    }
    EXPECT_EQ(delegate->completions, 0);
    core::RunLoop::main().runFor(61);
    core::RunLoop::main().runFor(61);
    ASSERT_EQ(delegate->completions, 1);
    ASSERT_TRUE(delegate->error);
    EXPECT_TRUE(delegate->error->is(DropboxBackup::kErrorDomain, DropboxBackup::kErrorStalled));
    fileSystem->finishTransfers();
    EXPECT_EQ(delegate->completions, 1) << "a late end is not reported again";
    EXPECT_EQ(DropboxProgressObserver::liveObserverCount(), 0u);
}

TEST_F(DropboxBackupTest, ProgressIsWeightedBySize) {
    struct Case {
        std::vector<std::size_t> sizes;
        std::size_t chunks; // of 150 bytes, stepped in queue order
        float expected;
        bool complete;
    };
    const Case cases[] = {
        {{100, 300}, 0, 0.0f, false},
        {{100, 300}, 2, 0.625f, false}, // (100 + 150) / 400
        {{100, 300}, 3, 1.0f, true},
        {{0}, 1, 1.0f, true},
    };
    fileSystem->setChunkSize(150);
    int index = 0;
    for (const auto& c : cases) {
        auto observer = DropboxProgressObserver::newObserver();
        std::vector<float> reports;
        for (const auto size : c.sizes) {
            const std::string name = "case" + std::to_string(index) + "-" + std::to_string(size);
            auto file = fileSystem->createFile(DropboxPath::parse("/" + name).value());
            ASSERT_TRUE(file.ok());
            writeText(root / "local" / name, std::string(size, 'x'));
            ASSERT_TRUE(fileSystem->writeContentsOfFile(file.value(), root / "local" / name).ok());
            observer->addFile(file.value());
        }
        observer->observeWithBlock(
            [&](float progress, std::optional<core::Error>, bool) { reports.push_back(progress); });
        fileSystem->stepTransfers(c.chunks);
        EXPECT_EQ(observer->calculateProgress(), c.expected) << index;
        EXPECT_EQ(observer->allComplete(), c.complete) << index;
        EXPECT_EQ(reports.size(), c.chunks) << index;
        DropboxProgressObserver::disposeObserver(observer);
        fileSystem->finishTransfers();
        EXPECT_EQ(reports.size(), c.chunks) << "a disposed observer hears nothing";
        ++index;
    }
    EXPECT_EQ(DropboxProgressObserver::liveObserverCount(), 0u);
}

class DropboxAccountLinkerTest : public DropboxFixture {
protected:
    void SetUp() override {
        DropboxFixture::SetUp();
        services::dropbox::DropboxAccountManager::setAppFolderOverrideForTesting(root / "Linked");
        manager = std::make_shared<services::dropbox::DropboxAccountManager>("k", "s", nullptr);
        manager->setLinkPresenter([this](const Path&, const std::string& confirm, const std::string& cancel) {
            confirmURL = confirm;
            cancelURL = cancel;
        });
        services::dropbox::DropboxAccountManager::setShared(manager);
        DropboxFileSystem::setShared(nullptr);
        sink = std::make_shared<services::RecordingAnalyticsSink>();
        services::TrackingClient::shared().setSink(sink);
        DorvellaAnalytics::setSharedAnalytics(std::make_shared<DorvellaAnalytics>("UA-test"));
    }
    void TearDown() override {
        model::DropboxAccountLinker::sharedLinker().resetForTesting();
        services::dropbox::DropboxAccountManager::setShared(nullptr);
        services::dropbox::DropboxAccountManager::setAppFolderOverrideForTesting(std::nullopt);
        DropboxFileSystem::setShared(nullptr);
        DorvellaAnalytics::setSharedAnalytics(nullptr);
        services::TrackingClient::shared().resetForTesting();
        DropboxFixture::TearDown();
    }

    std::vector<std::string> labels() const {
        std::vector<std::string> found;
        for (const auto& hit : sink->hits())
            found.push_back(hit.label.value_or(""));
        return found;
    }

    std::shared_ptr<services::dropbox::DropboxAccountManager> manager;
    std::shared_ptr<services::RecordingAnalyticsSink> sink;
    std::string confirmURL;
    std::string cancelURL;
};

TEST_F(DropboxAccountLinkerTest, ACallbackCompletesTheNewestLinkRequestAfterAShortDelay) {
    auto& linker = model::DropboxAccountLinker::sharedLinker();
    int firstCalls = 0;
    std::vector<std::shared_ptr<services::dropbox::DropboxAccount>> answers;
    linker.linkFromController([&](auto, auto) { ++firstCalls; });
    linker.linkFromController([&](auto account, auto error) {
        EXPECT_FALSE(error);
        answers.push_back(account);
    });

    EXPECT_FALSE(linker.didReceiveAccountLinkResultURL("https://example.org/"));
    EXPECT_TRUE(linker.didReceiveAccountLinkResultURL(confirmURL));
    ASSERT_NE(DropboxFileSystem::shared(), nullptr);
    EXPECT_EQ(DropboxFileSystem::shared()->account()->appFolder(), root / "Linked");
    EXPECT_EQ(labels(), std::vector<std::string>{"DropboxSyncActivated"});

    core::RunLoop::main().runFor(0.09);
    EXPECT_TRUE(answers.empty());
    core::RunLoop::main().runFor(0.02);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], manager->linkedAccount());
    EXPECT_EQ(firstCalls, 0) << "a replaced request is never answered";
}

TEST_F(DropboxAccountLinkerTest, ACallbackThatLinksNothingAnswersNoAndNil) {
    auto& linker = model::DropboxAccountLinker::sharedLinker();
    for (const bool cancelled : {true, false}) {
        std::vector<std::shared_ptr<services::dropbox::DropboxAccount>> answers;
        linker.linkFromController([&](auto account, auto) { answers.push_back(account); });
        const std::string url = cancelled ? cancelURL : "db-k://1/connect?state=forged";
        EXPECT_FALSE(linker.didReceiveAccountLinkResultURL(url));
        core::RunLoop::main().runFor(0.1);
        ASSERT_EQ(answers.size(), 1u) << url;
        EXPECT_EQ(answers[0], nullptr);
    }
    EXPECT_EQ(DropboxFileSystem::shared(), nullptr);
    EXPECT_TRUE(labels().empty());
}

} // namespace
