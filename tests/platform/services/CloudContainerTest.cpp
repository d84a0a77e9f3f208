/*
 * Exercises a cloud container simulated by a local folder: moving items in and out, replacing,
 * evicting and downloading them, and the metadata queries that watch it. Transfers go forward
 * either by hand through advanceTransfers, which makes progress exact, or on the container's own
 * thread. Query notifications arrive through the main run loop, so tests run it until idle before
 * they look at results or notices. The fixture gives each test a fresh root with the container and
 * a staging folder side by side, because a move must cross from one side to the other.
 */
#include "platform/services/CloudContainer.h"

#include "platform/core/Clock.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/Files.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "support/FileTestSupport.h"
#include "support/OddEntries.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using services::CloudContainer;
using services::CloudItem;
using services::CloudTransferState;
using services::MetadataQuery;
namespace files = core::files;

// A container over a fresh folder, a staging folder outside it, and the main loop of this thread.
class CloudContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main loop is shared by the whole process, so it is tied to this test's thread and
        // reset before a query can post to it.
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
        root = files::makeTemporaryDirectory("dv-cloud-test").valueOr({});
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(files::createDirectories(root / "container").ok());
        ASSERT_TRUE(files::createDirectories(root / "outside").ok());
        container.setFolder(root / "container");
        // Both observers are registered under this fixture, so the single removeObserver(this) in
        // TearDown ends them both. Each notice keeps its sender as a bare pointer, because a test
        // may run several queries and has to tell them apart.
        observation = core::NotificationCenter::defaultCenter().addObserver(
            this, MetadataQuery::kDidUpdateNotification, nullptr,
            [this](const core::Notification& n) { notices.emplace_back("update", n.sender); });
        core::NotificationCenter::defaultCenter().addObserver(
            this, MetadataQuery::kDidFinishGatheringNotification, nullptr,
            [this](const core::Notification& n) { notices.emplace_back("gathered", n.sender); });
    }
    void TearDown() override {
        // The order matters: the observers go first so that no notice reaches a fixture being
        // taken down, the transfer thread stops before the loop is reset so that it cannot post
        // afterwards, and the folder goes last, when no transfer works in it.
        core::NotificationCenter::defaultCenter().removeObserver(this);
        container.stopTransfers();
        core::RunLoop::main().resetForTesting();
        core::WallClock::resetForTesting();
        (void)files::removeAll(root);
    }

    // An archive of "ob" (`storeSize` bytes) and one picture of 300 bytes, outside the container.
    files::Path makeArchive(const std::string& name, std::size_t storeSize = 100) {
        const auto archive = root / "outside" / name;
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(files::createDirectories(archive / "im").ok());
        EXPECT_TRUE(files::writeFileAtomically(archive / "ob", std::string(storeSize, 'o')).ok());
        EXPECT_TRUE(files::writeFileAtomically(archive / "im" / "A", std::string(300, 'i')).ok());
        return archive;
    }

    // The query handed back is started but has gathered nothing yet: its results stay empty until
    // the main loop has run.
    std::shared_ptr<MetadataQuery> startedQuery(const std::string& prefix) {
        auto query = MetadataQuery::create(container);
        query->setSearchScopes({MetadataQuery::kUbiquitousDataScope});
        query->setPathPrefix(prefix);
        query->start();
        return query;
    }

    // Gives the first item of that name, or null. The pointer leads into the vector passed in, so
    // when that vector is a temporary the result must be used up or copied within the same
    // expression, as the callers below do.
    static const CloudItem* find(const std::vector<CloudItem>& items, const std::string& name) {
        for (const auto& item : items)
            if (item.name == name)
                return &item;
        return nullptr;
    }

    files::Path root;
    CloudContainer container;
    core::ObservationToken observation;
    std::vector<std::pair<std::string, const void*>> notices;
};

TEST_F(CloudContainerTest, IdentityFollowsTheSettingAndTheFolder) {
    struct Case {
        bool enabled;
        bool folderExists;
        bool hasIdentity;
    };
    for (const auto& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                          Case{false, false, false}}) {
        // No directory is ever made at "missing", so the container then has a path with nothing
        // behind it. Identity needs both the setting and a directory on disk, and choosing a
        // folder does not create one.
        const auto place = root / (c.folderExists ? "container" : "missing");
        container.setFolder(place);
        container.setEnabled(c.enabled);
        EXPECT_EQ(container.ubiquityIdentityToken().has_value(), c.hasIdentity)
            << c.enabled << c.folderExists;
        EXPECT_EQ(container.containerURL().has_value(), c.hasIdentity);
        if (c.hasIdentity) {
            EXPECT_EQ(*container.containerURL(), place);
        }
    }
    container.setEnabled(true);
    container.setFolder(root / "container");
    const auto first = container.ubiquityIdentityToken();
    ASSERT_TRUE(files::createDirectories(root / "other").ok());
    container.setFolder(root / "other");
    EXPECT_NE(container.ubiquityIdentityToken(), first) << "another container is another identity";

    container.setFolder(std::nullopt);
    // Only the last component is compared, because where the default folder lies depends on the
    // home and data directories of the machine.
    EXPECT_EQ(container.folder().filename(), CloudContainer::kDefaultFolderName);
}

TEST(CloudContainerFolder, OutlivesTheDataDirectoryAndIsMadeWhenTurnedOn) {
    core::paths::ScopedDataDirectoryForTesting data;
    // The two places folder() may answer with while none is chosen. The home is the default, and
    // the data directory wins once a folder of that name exists there; it is not made until
    // further down, so the first half of the test sees the home.
    const auto inHome = core::paths::homeDirectory() / CloudContainer::kDefaultFolderName;
    const auto earlier = data.path() / CloudContainer::kDefaultFolderName;
    CloudContainer container;
    EXPECT_EQ(container.folder(), inHome) << "a fresh installation's container is in the home";
    EXPECT_FALSE(container.ubiquityIdentityToken()) << "nothing is made before iCloud is turned on";

    container.setEnabled(false);
    // A switched-off container reports success although it made nothing, so an ok status here does
    // not mean that the folder exists.
    ASSERT_TRUE(container.makeFolderIfEnabled().ok());
    EXPECT_FALSE(files::exists(inHome)) << "a switched-off container makes nothing";
    EXPECT_FALSE(container.ubiquityIdentityToken());

    container.setEnabled(true);
    ASSERT_TRUE(container.makeFolderIfEnabled().ok());
    EXPECT_TRUE(files::isDirectory(inHome));
    EXPECT_TRUE(container.ubiquityIdentityToken()) << "turned on, the container is there at once";
    ASSERT_TRUE(container.makeFolderIfEnabled().ok()) << "turning on again is no error";

    // An earlier build's container in the data directory stays in use, so its backups are found.
    ASSERT_TRUE(files::createDirectories(earlier / "Dorvella").ok());
    // The same container answered with the home folder before, and no setter was called since the
    // directory was made: the place is worked out at the time of asking, not remembered.
    EXPECT_EQ(container.folder(), earlier);
    EXPECT_EQ(*container.containerURL(), earlier);
    const auto chosen = data.path() / "chosen";
    // The earlier folder still exists at this point, so this also shows that a chosen folder goes
    // before it.
    container.setFolder(chosen);
    ASSERT_TRUE(container.makeFolderIfEnabled().ok());
    EXPECT_TRUE(files::isDirectory(chosen)) << "a chosen folder is made the same way";
}

TEST_F(CloudContainerTest, SettingsChooseTheFolderAndSwitchTheContainer) {
    struct Case {
        std::optional<bool> enabled;
        std::optional<std::string> folder;
        bool expectEnabled;
        bool expectChosenFolder;
        std::optional<bool> offline{};
    };
    const auto chosen = (root / "container").string();
    // With the enabled key unset the container is on. A relative path or an empty string leaves it
    // on as well, but not at the chosen folder, and so without an identity.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, false},
        {true, chosen, true, true, true},
        {false, chosen, false, true},
        {std::nullopt, std::string("relative/place"), true, false, false},
        {true, std::string(), true, false},
    };
    for (const auto& c : cases) {
        core::Defaults defaults(root / "defaults.json");
        if (c.enabled)
            defaults.setBool(*c.enabled, CloudContainer::kEnabledKey);
        if (c.folder)
            defaults.setString(*c.folder, CloudContainer::kFolderKey);
        if (c.offline)
            defaults.setBool(*c.offline, CloudContainer::kOfflineKey);
        // The rounds share one container, so applying settings must also undo the previous round.
        // The second row stalls the container; the third leaves the offline key unset and expects
        // it to run again.
        container.applySettings(defaults);
        EXPECT_EQ(container.isStalled(), c.offline.value_or(false));
        EXPECT_EQ(container.isEnabled(), c.expectEnabled);
        EXPECT_EQ(container.folder() == root / "container", c.expectChosenFolder)
            << c.folder.value_or("none");
        EXPECT_EQ(container.ubiquityIdentityToken().has_value(), c.expectEnabled && c.expectChosenFolder);
    }
}

TEST_F(CloudContainerTest, ItemsMovedInStartNotUploadedAndUploadBySize) {
    // Items moved in take their change date from this clock, so fixing it allows an exact
    // comparison below. TearDown releases it.
    core::WallClock::setFixedForTesting(1'700'000'000.0);
    const auto archive = makeArchive("Temp");
    const auto destination = root / "container" / "Dorvella";
    ASSERT_TRUE(container.setUbiquitous(true, archive, destination).ok());
    EXPECT_FALSE(files::exists(archive));

    auto items = container.items(destination.string() + "/");
    // The files "ob" and "A" make the two; the folder "im" between them is not an item of its own.
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        EXPECT_EQ(item.isUploaded, false);
        EXPECT_EQ(item.percentUploaded, 0.0);
        EXPECT_EQ(item.isDownloaded, true);
        EXPECT_EQ(item.contentChangeDate, 1'700'000'000.0);
    }
    EXPECT_EQ(find(items, "ob")->size, 100);
    EXPECT_EQ(find(items, "A")->size, 300);

    // The amount is in bytes, and each file gets the whole of it, not a share: 60 of 100 and 60 of
    // 300.
    container.advanceTransfers(60); // 60 % of "ob", 20 % of the picture
    items = container.items(destination.string() + "/");
    EXPECT_DOUBLE_EQ(*find(items, "ob")->percentUploaded, 60.0);
    EXPECT_DOUBLE_EQ(*find(items, "A")->percentUploaded, 20.0);

    // A thousand bytes would finish both files. While stalled they are not counted at all, and the
    // progress made so far is kept.
    container.setStalled(true);
    container.advanceTransfers(1000);
    EXPECT_DOUBLE_EQ(*find(container.items(destination.string()), "ob")->percentUploaded, 60.0);
    container.setStalled(false);

    // "ob" lacks 40 bytes and the picture 240. What is left over is dropped, so both stop at
    // exactly 100 percent.
    container.advanceTransfers(1000);
    for (const auto& item : container.items(destination.string())) {
        EXPECT_EQ(item.isUploaded, true);
        EXPECT_EQ(item.percentUploaded, 100.0);
    }
}

TEST_F(CloudContainerTest, MovesKeepTheirSidesAndNeverOverwrite) {
    const auto destination = root / "container" / "Dorvella";
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("one"), destination).ok());

    EXPECT_FALSE(container.setUbiquitous(true, makeArchive("two"), destination).ok()) << "something is there";
    EXPECT_TRUE(files::exists(root / "outside" / "two" / "ob")) << "a refused move leaves the item";
    // The flag has to agree with the sides. Here it says into the container but the destination
    // lies outside; the next line says out of it but the source is not inside. Both are refused
    // although the source exists and the destination is free.
    EXPECT_FALSE(container.setUbiquitous(true, root / "outside" / "two", root / "outside" / "three").ok());
    EXPECT_FALSE(container.setUbiquitous(false, root / "outside" / "two", root / "outside" / "three").ok());

    ASSERT_TRUE(container.setUbiquitous(false, destination, root / "outside" / "back").ok());
    EXPECT_TRUE(files::isFile(root / "outside" / "back" / "ob"));
    // The prefix covers the whole root, so this shows that the moved files took their entries with
    // them and left none behind in the container.
    EXPECT_TRUE(container.items(root.string()).empty());
    EXPECT_FALSE(container.setUbiquitous(false, destination, root / "outside" / "again").ok()) << "gone";

    // "two" still exists and the destination was freed by the move back, so the switch is the one
    // thing left that can refuse this move.
    container.setEnabled(false);
    EXPECT_FALSE(container.setUbiquitous(true, root / "outside" / "two", destination).ok());
}

TEST_F(CloudContainerTest, ReplacingSwapsInTheNewItemWithItsStates) {
    const auto target = root / "container" / "Dorvella";
    const auto incoming = root / "container" / "Dorvella.incoming";
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("old", 10), target).ok());
    // Finishes the upload of the old item, so that the "not uploaded" found after the replacement
    // can only have come from the new one.
    container.advanceTransfers(1000);
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("new", 20), incoming).ok());

    ASSERT_TRUE(container.replaceItem(target, incoming).ok());
    EXPECT_FALSE(files::exists(incoming));
    const auto items = container.items(target.string() + "/");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(find(items, "ob")->size, 20) << "the new store";
    EXPECT_EQ(find(items, "ob")->isUploaded, false) << "its state came along";

    // The incoming item must exist before the target is touched: with nothing to put in its place,
    // the target keeps both of its files.
    EXPECT_FALSE(container.replaceItem(target, root / "outside" / "nothing").ok());
    EXPECT_EQ(container.items(target.string() + "/").size(), 2u) << "a failed replacement keeps the target";
}

// An old backup under the name a cut-off replace leaves it at, while the backup is in place, is
// anyone's to plant, and was removed whole by whoever looked at the backup next (the account queue
// asking the last backup's date, the next hand-over), for as long as it took. It is set aside in one
// rename, whatever it holds, for the bounded removal; the backup stays.
TEST_F(CloudContainerTest, AnOldItemLeftByACutReplaceIsSetAsideForTheBoundedRemoval) {
    const auto target = root / "container" / "Dorvella";
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("now", 10), target).ok());
    // The name under which finishInterruptedReplacement looks for the old item: in the same
    // folder, with a dot before the item's name and ".replaced" after it.
    const auto planted = root / "container" / ".Dorvella.replaced";
    constexpr std::size_t kPlanted = 2000;
    ASSERT_TRUE(files::createDirectories(planted).ok());
    for (std::size_t i = 0; i < kPlanted; ++i)
        ASSERT_TRUE(std::ofstream(planted / std::to_string(i)).good());

    ASSERT_TRUE(container.finishInterruptedReplacement(target).ok());
    EXPECT_FALSE(files::exists(planted));
    std::vector<std::string> aside;
    for (const auto& name : files::listNames(root / "container").valueOr({}))
        if (files::isSetAsideForRemoval(name, "Dorvella"))
            aside.push_back(name);
    // Exactly one entry, because the folder is renamed as a whole and its contents are not set
    // aside one by one.
    ASSERT_EQ(aside.size(), 1u);
    // A rename carries all 2000 files along, while a removal cut short would leave fewer. The
    // count therefore tells the two apart without timing anything.
    EXPECT_EQ(files::listNames(root / "container" / aside[0]).valueOr({}).size(), kPlanted)
        << "the old item was removed where it was found";
    EXPECT_EQ(container.items(target.string() + "/").size(), 2u) << "the backup in place stays";

    // The bound of 6000 is well above the 2000 planted files, so one call finishes the work and
    // the backup alone remains.
    ASSERT_TRUE(container.removeSetAside(target, 3 * kPlanted).ok());
    EXPECT_EQ(files::listNames(root / "container").valueOr({}), std::vector<std::string>{"Dorvella"});
}

// What a hand-over cut off earlier left in the container, with whatever anyone put in it: removed
// where it is, nothing in it opened (a pipe was once opened by moving the leftover into the data
// directory across file systems, and hung the backup and the quit) and no link followed. A move out
// of the container onto another file system refuses such an entry by its name, with nothing left
// at the destination and the item as it was.
TEST_F(CloudContainerTest, WhatIsNoFileOfItsOwnIsNeitherOpenedNorFollowed) {
    const auto leftover = root / "container" / "Dorvella.incoming";
    // Lies outside the container for the odd entries to lead to. Its one file is checked at the
    // end: a link followed by a move or a removal would show there.
    const auto elsewhere = root / "elsewhere";
    ASSERT_TRUE(files::createDirectories(elsewhere).ok());
    ASSERT_TRUE(files::writeFileAtomically(elsewhere / "kept", std::string("kept")).ok());
    // Within one file system a move can be a plain rename that never looks at the contents. A
    // second one forces a copy, which has to deal with each entry.
    const testing_support::FolderOnAnotherFileSystem data(root);
    if (!data.path())
        std::cout << "no second file system at /dev/shm: the move across is not tried\n";
    int tried = 0;
    for (const auto& odd : testing_support::oddEntries(elsewhere)) {
        SCOPED_TRACE(odd.name);
        ASSERT_TRUE(container.setUbiquitous(true, makeArchive("cut off"), leftover).ok());
        std::string whyNot;
        if (!odd.make(leftover / "im" / "odd", whyNot)) {
            std::cout << "not tried: " << odd.name << ": " << whyNot << "\n";
            // Not each kind of entry can be made on each machine. The leftover must still go, or
            // the next round's move in would find its destination taken and fail.
            ASSERT_TRUE(container.removeItem(leftover).ok());
            continue;
        }
        ++tried;
        if (data.path()) {
            // A wrong move would block for good on a pipe, so it gets limited time and an empty
            // result means that it hung. The paths are captured by copy, since a call that hangs
            // outlasts this round.
            const auto moved =
                testing_support::answerInTime<core::Status>([this, leftover, to = *data.path() / "out"] {
                    return container.setUbiquitous(false, leftover, to);
                });
            ASSERT_TRUE(moved.has_value()) << "the move waits";
            ASSERT_FALSE(moved->ok());
            EXPECT_NE(moved->error().message.find("im/odd"), std::string::npos) << moved->error().message;
            EXPECT_EQ(files::listNames(*data.path()).valueOr({"?"}), std::vector<std::string>{});
            EXPECT_TRUE(files::isFile(leftover / "ob"));
            EXPECT_TRUE(files::exists(leftover / "im" / "odd"));
        }
        // Runs on the same leftover the move has just refused, so the odd entry is still in it.
        // The removal has to take it without opening it, and is timed for the same reason.
        const auto removed = testing_support::answerInTime<core::Status>(
            [this, leftover] { return container.removeItem(leftover); });
        ASSERT_TRUE(removed.has_value()) << "the removal waits";
        EXPECT_TRUE(removed->ok()) << removed->error().describe();
        EXPECT_FALSE(files::exists(leftover));
        EXPECT_TRUE(container.items(leftover.string()).empty());
    }
    // Entries that could not be made are skipped above. Without this floor the test would pass on
    // a machine where none of them was tried.
    EXPECT_GE(tried, 5);
    // A sparse file of a terabyte costs its maker nothing: a move out of the container across file
    // systems refuses it by name rather than write a terabyte of zeros into the data directory.
    if (data.path()) {
        ASSERT_TRUE(container.setUbiquitous(true, makeArchive("cut off"), leftover).ok());
        const auto sparse = leftover / "im" / "sparse";
        ASSERT_TRUE(files::writeFileAtomically(sparse, std::string("x")).ok());
        // Sets a length of 2^40 bytes while next to nothing is stored. The ULL matters, as
        // shifting a 32-bit int by 40 is undefined.
        std::filesystem::resize_file(sparse, 1ULL << 40);
        const auto moved =
            testing_support::answerInTime<core::Status>([this, leftover, to = *data.path() / "out"] {
                return container.setUbiquitous(false, leftover, to);
            });
        ASSERT_TRUE(moved.has_value()) << "the move writes the sparse file out";
        ASSERT_FALSE(moved->ok());
        // The refusal comes from the entry's kind and not from a full disk, which would give
        // another code after much writing.
        EXPECT_EQ(moved->error().code, EINVAL) << moved->error().describe();
        EXPECT_NE(moved->error().message.find("im/sparse"), std::string::npos) << moved->error().message;
        EXPECT_EQ(files::listNames(*data.path()).valueOr({"?"}), std::vector<std::string>{});
        ASSERT_TRUE(container.removeItem(leftover).ok());
    }
    EXPECT_EQ(files::listNames(elsewhere).valueOr({}), std::vector<std::string>{"kept"});
    EXPECT_EQ(testing_support::contentOf(elsewhere / "kept"), "kept");
    // Two different refusals: this path belongs to the container but is already gone, while the
    // next one exists but is not the container's to remove.
    EXPECT_EQ(container.removeItem(leftover).error().code, ENOENT);
    EXPECT_EQ(container.removeItem(root / "outside").error().code, EINVAL) << "outside the container";

    // Files of the container open to everyone come out private to the user.
    if (!data.path())
        return;
    const auto archive = makeArchive("open");
    // The modes are set with chmod because the process's umask would trim those given at creation,
    // and the check after the move out needs files that really were open.
    for (const auto& [entry, mode] :
         {std::pair{archive, 0755}, {archive / "im", 0775}, {archive / "ob", 0644}})
        ASSERT_EQ(::chmod(entry.c_str(), static_cast<mode_t>(mode)), 0);
    ASSERT_TRUE(container.setUbiquitous(true, archive, leftover).ok());
    ASSERT_TRUE(container.setUbiquitous(false, leftover, *data.path() / "out").ok());
    EXPECT_EQ(testing_support::notPrivateBelow(*data.path() / "out"), std::vector<std::string>{});
}

// Anyone may write into the container, and its looks run on the main loop: what is planted beside
// the backup folder is not looked through at all, and in it a look takes a bounded part (folders
// near the top first, so the store and the pictures are found) of a folder of more entries than it
// takes or of folders nested thousands deep.
TEST_F(CloudContainerTest, ALookTakesTheFolderItNamesAndABoundedPartOfIt) {
    const auto folder = root / "container" / "Dorvella";
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("Temp"), folder).ok());
    // Each descriptor is a temporary and closes at the end of its statement, so 30000 files never
    // come near the limit on open ones. A count of 0 makes just the folder, which the deep cases
    // then nest into.
    const auto fill = [](const files::Path& at, int count) {
        EXPECT_TRUE(files::createDirectories(at).ok());
        for (int i = 0; i < count; ++i)
            EXPECT_GE(core::FileDescriptor(
                          ::open((at / std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600))
                          .get(),
                      0);
    };
    struct Case {
        const char* name;
        files::Path planted;
        int files;
        int depth;
        // The most items a look may return: 2 where nothing but "ob" and "A" may show up, and
        // 20000 where the folder holds 30002 files and the look has to stop early.
        std::size_t most;
        // Not when the look may take the planted folder before the pictures' one.
        bool pictureFound;
    } const cases[] = {
        {"beside, wide", root / "container" / "junk", 30000, 0, 2, true},
        {"beside, deep", root / "container" / "chain", 0, 5000, 2, true},
        {"inside, wide", folder / "junk", 30000, 0, 20000, false},
        {"inside, deep", folder / "chain", 0, 5000, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.planted, c.files);
        ASSERT_TRUE(testing_support::nestFolders(c.planted, c.depth));
        const auto items = container.items(folder.string() + "/");
        EXPECT_LE(items.size(), c.most);
        EXPECT_TRUE(find(items, "ob")) << "the store is found";
        if (c.pictureFound) {
            EXPECT_TRUE(find(items, "A")) << "the picture is found";
        }
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the path begins with the folder.
        for (const auto& item : items)
            EXPECT_EQ(item.path().rfind(folder.string() + "/", 0), 0u) << item.path();
        // Five thousand levels need a path of at least 10000 characters, beyond Linux's PATH_MAX
        // of 4096, so the chain is taken down by its own helper. Each round clears what it
        // planted, so that the next one measures its own case alone.
        if (c.depth > 0) {
            ASSERT_TRUE(testing_support::unnestFolders(c.planted));
        } else {
            ASSERT_TRUE(files::removeAll(c.planted).ok());
        }
    }
}

TEST_F(CloudContainerTest, DownloadsRunOnlyWhenAsked) {
    const auto destination = root / "container" / "Dorvella";
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("Temp"), destination).ok());
    const auto store = destination / "ob";
    CloudTransferState remote;
    remote.downloaded = false;
    remote.percentDownloaded = 0;
    // Marks "ob" as not downloaded by overriding its state, while its 100 bytes stay on disk and
    // give the download its size.
    container.setTransferState(store, remote);

    // Enough for a whole download, yet it goes to the upload alone: that runs by itself, while a
    // download waits for a request.
    container.advanceTransfers(1000);
    EXPECT_EQ(container.transferState(store)->downloaded, false) << "not asked for";
    EXPECT_EQ(container.transferState(store)->uploaded, true);

    ASSERT_TRUE(container.startDownloadingUbiquitousItem(store).ok());
    EXPECT_EQ(container.transferState(store)->downloading, true);
    EXPECT_EQ(container.downloadRequests(store), 1);
    // Half of the 100 bytes. The second half completes the download, which also clears the
    // downloading flag.
    container.advanceTransfers(50);
    EXPECT_DOUBLE_EQ(container.transferState(store)->percentDownloaded, 50.0);
    container.advanceTransfers(50);
    EXPECT_EQ(container.transferState(store)->downloaded, true);
    EXPECT_EQ(container.transferState(store)->downloading, false);

    EXPECT_FALSE(container.startDownloadingUbiquitousItem(destination / "missing").ok());
}

TEST_F(CloudContainerTest, PlaceholderNamesStandForTheFileBesideThem) {
    struct Case {
        const char* file;
        std::optional<const char*> standsFor;
    };
    // A placeholder's name is a dot, the file's name and ".icloud", with at least one character
    // between: "/c/.x.icloud" leaves "x", while "/c/..icloud" leaves nothing. In "/c/.icloud" the
    // one dot belongs to the ending, so the leading dot is lacking.
    const Case cases[] = {
        {"/c/d/.A1.sca.icloud", "/c/d/A1.sca"},
        {"/c/.List.sca.icloud", "/c/List.sca"},
        {"/c/.x.icloud", "/c/x"},
        {"/c/A1.sca", std::nullopt},
        {"/c/A1.sca.icloud", std::nullopt}, // no leading dot
        {"/c/..icloud", std::nullopt},      // names nothing
        {"/c/.icloud", std::nullopt},
        {"/c/.A1.sca.iclou", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto found = CloudContainer::itemURLOfPlaceholder(c.file);
        // ASSERT, so that a mismatch ends the test before either optional is read.
        ASSERT_EQ(found.has_value(), c.standsFor.has_value());
        if (found) {
            EXPECT_EQ(*found, files::Path(*c.standsFor));
            // The two functions undo each other: going back from the file's path must give the
            // very placeholder the case began with.
            EXPECT_EQ(CloudContainer::placeholderURL(*found), files::Path(c.file));
        }
    }
}

TEST_F(CloudContainerTest, AFileOnlyInTheCloudStaysSoForTheNextProgramUntilDownloaded) {
    const auto folder = root / "container" / "Scans";
    const auto file = folder / "A1.sca";
    const auto other = folder / "B2.sca";
    ASSERT_TRUE(files::createDirectories(folder).ok());
    const std::string bytes(1000, 's');
    ASSERT_TRUE(files::writeFileAtomically(file, bytes).ok());
    ASSERT_TRUE(files::writeFileAtomically(other, std::string(10, 'o')).ok());
    ASSERT_TRUE(container.evictUbiquitousItem(file).ok());
    EXPECT_FALSE(files::exists(file));
    EXPECT_FALSE(container.evictUbiquitousItem(file).ok()) << "already gone from the device";
    EXPECT_FALSE(container.evictUbiquitousItem(root / "outside" / "x").ok());

    // A program started later sees the same: the file at its own URL, not downloaded.
    CloudContainer later;
    // This container is told nothing but the folder. That "A1.sca" is not downloaded has to come
    // from the placeholder's name on disk, since the first container's states do not reach it.
    later.setFolder(root / "container");
    const auto items = later.items(folder.string());
    ASSERT_EQ(items.size(), 2u);
    const auto* remote = find(items, "A1.sca");
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->url, file);
    EXPECT_EQ(remote->isDownloaded, false);
    EXPECT_EQ(remote->isDownloading, false);
    // The placeholder keeps the file's 1000 bytes, so its size is known before the download and
    // progress can be counted against it.
    EXPECT_EQ(remote->size, 1000);
    EXPECT_EQ(find(items, "B2.sca")->isDownloaded, true);
    // A prefix naming the file finds it through its placeholder.
    EXPECT_EQ(later.items(file.string()).size(), 1u);

    // Nothing moves until it is asked for; then it downloads by size and arrives under its name.
    later.advanceTransfers(10000);
    EXPECT_FALSE(files::exists(file));
    ASSERT_TRUE(later.startDownloadingUbiquitousItem(file).ok());
    EXPECT_EQ(find(later.items(folder.string()), "A1.sca")->isDownloading, true);
    later.advanceTransfers(400);
    // Copied out of the temporary list, which is gone after this statement; a pointer from find
    // would be left dangling.
    const auto halfway = *find(later.items(folder.string()), "A1.sca");
    EXPECT_EQ(halfway.isDownloaded, false);
    EXPECT_DOUBLE_EQ(*halfway.percentDownloaded, 40.0);
    later.setStalled(true);
    later.advanceTransfers(10000);
    EXPECT_FALSE(files::exists(file)) << "a stalled container brings nothing";
    later.setStalled(false);
    // Together with the 400 before the stall this makes exactly the 1000 bytes. Had the 10000
    // offered while stalled been counted, the file would have arrived too early.
    later.advanceTransfers(600);
    EXPECT_EQ(testing_support::readBytes(file).valueOr({}), core::Bytes(bytes.begin(), bytes.end()));
    // The placeholder becomes the file and is not copied to it, so none may be left beside it.
    EXPECT_FALSE(files::exists(CloudContainer::placeholderURL(file)));
    const auto arrived = *find(later.items(folder.string()), "A1.sca");
    EXPECT_EQ(arrived.isDownloaded, true);
    EXPECT_EQ(arrived.isDownloading, false);

    // A stale placeholder beside its file is not a second item.
    ASSERT_TRUE(files::writeFileAtomically(CloudContainer::placeholderURL(other), std::string("old")).ok());
    // With both names present the real file wins: "B2.sca" is listed once and as downloaded, and
    // the old placeholder is passed over.
    EXPECT_EQ(later.items(folder.string()).size(), 2u);
    EXPECT_EQ(find(later.items(folder.string()), "B2.sca")->isDownloaded, true);
}

TEST_F(CloudContainerTest, QueriesGatherThenUpdateOnTheMainLoopWithThemselvesAsSender) {
    const auto destination = root / "container" / "Dorvella";
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("Temp"), destination).ok());
    // "Dorvella2" begins with "Dorvella" but not with "Dorvella/". It is here to show that the
    // slash at the end of the prefix keeps siblings out.
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("Other"), root / "container" / "Dorvella2").ok());

    const auto query = startedQuery(destination.string() + "/");
    // Given no search scope. It still gathers and says so, but finds nothing, so a caller waiting
    // for the end of gathering is not left hanging.
    const auto noScope = MetadataQuery::create(container);
    noScope->setPathPrefix(destination.string());
    noScope->start();
    EXPECT_TRUE(notices.empty()) << "starting never gathers inside the call";
    EXPECT_TRUE(query->results().empty());

    core::RunLoop::main().runUntilIdle();
    ASSERT_EQ(notices.size(), 2u);
    // The notices come in the order in which the queries were started.
    EXPECT_EQ(notices[0], std::make_pair(std::string("gathered"), static_cast<const void*>(query.get())));
    EXPECT_EQ(notices[1].second, noScope.get());
    EXPECT_EQ(query->results().size(), 2u) << "only the prefix, not the sibling folder";
    EXPECT_TRUE(noScope->results().empty()) << "no ubiquitous scope, no results";

    notices.clear();
    // Stopped first, so that a single notice is expected from the next transfer and it can only be
    // the other query's.
    noScope->stop();
    container.advanceTransfers(50);
    core::RunLoop::main().runUntilIdle();
    // Two files moved forward, but one advance gives one update for the query, not one for each
    // item.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], std::make_pair(std::string("update"), static_cast<const void*>(query.get())));
    EXPECT_DOUBLE_EQ(*find(query->results(), "ob")->percentUploaded, 50.0);

    notices.clear();
    // The transfer goes on underneath and brings "ob" to 100 percent, while the query keeps
    // showing the 50 it had before.
    query->disableUpdates();
    container.advanceTransfers(50);
    core::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(notices.empty());
    EXPECT_DOUBLE_EQ(*find(query->results(), "ob")->percentUploaded, 50.0) << "held while disabled";
    query->enableUpdates();
    // No further transfer happens here: the change held back is delivered by enabling updates,
    // once the loop runs.
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(find(query->results(), "ob")->isUploaded, true);

    notices.clear();
    query->stop();
    // Posted by hand so that there is something to hear; otherwise the silence below would prove
    // nothing.
    container.postUpdate();
    core::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(notices.empty()) << "a stopped query hears nothing";
}

TEST_F(CloudContainerTest, ResettingStopsTheTransferThread) {
    // The shared container, unlike the fixture's own, outlives the test, so a transfer thread left
    // running there would disturb the tests that follow.
    auto& shared = CloudContainer::shared();
    shared.startTransfers(1000.0);
    EXPECT_TRUE(shared.transfersRunning());
    shared.resetForTesting();
    EXPECT_FALSE(shared.transfersRunning()) << "tests step by hand";
    EXPECT_FALSE(container.transfersRunning());
}

TEST_F(CloudContainerTest, TheTransferThreadUploadsEverything) {
    const auto destination = root / "container" / "Dorvella";
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("Temp"), destination).ok());
    const auto query = startedQuery(destination.string() + "/");
    container.startTransfers(4000.0, 50.0);

    // The deadline keeps a transfer that never ends from hanging the test. The loop has to be run
    // inside the wait, because the query's results change on this thread and not on the transfer
    // thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool uploaded = false;
    while (!uploaded && std::chrono::steady_clock::now() < deadline) {
        core::RunLoop::main().runUntilIdle();
        const auto results = query->results();
        // The size is tested first, as the results are empty until the query has gathered and the
        // two indexes would run past the end.
        uploaded = results.size() == 2u && results[0].isUploaded == true && results[1].isUploaded == true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Stopped before the checks, so that no transfer is still running while they are made.
    container.stopTransfers();
    EXPECT_TRUE(uploaded);
    EXPECT_GE(notices.size(), 2u) << "gathering and at least one update";
}

} // namespace
