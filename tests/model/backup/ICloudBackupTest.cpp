#include "model/backup/ICloudBackup.h"

#include "model/backup/ZFUbiquityMetadataQuery.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/RemovalBudget.h"
#include "platform/core/RunLoop.h"
#include "support/FileTestSupport.h"
#include "support/OddEntries.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using model::ICloudBackup;
using model::ZFUbiquityMetadataQuery;
using services::CloudItem;
using services::CloudTransferState;
namespace files = core::files;

CloudItem item(std::int64_t size, std::optional<double> percentUploaded, bool uploaded = false) {
    CloudItem made;
    made.url = "/c/" + std::to_string(size);
    made.size = size;
    made.percentUploaded = percentUploaded;
    made.isUploaded = uploaded;
    return made;
}

TEST(ZFUbiquityMetadataQueryProgressTest, SizeWeightedWholeBytes) {
    struct Case {
        std::vector<CloudItem> items;
        float expected;
    };
    const Case cases[] = {
        {{item(1000, 50), item(3000, 0)}, 0.125f},
        {{item(3, 50)}, 1.0f / 3.0f},                       // 1.5 bytes count as 1
        {{item(3, 50), item(3, 50)}, 2.0f / 6.0f},          // cut per item, not over the sum
        {{item(100, 0, true), item(100, 50)}, 0.75f},       // uploaded counts whole whatever it says
        {{item(100, std::nullopt), item(300, 100)}, 0.75f}, // a missing percentage reads as 0
        {{item(100, 100), item(300, 100)}, 1.0f},
        {{}, 0.0f},
        {{item(0, 100)}, 1.0f},
        {{item(0, 40)}, 0.0f},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FLOAT_EQ(ZFUbiquityMetadataQuery::calculateProgressWithItemPercentBlock(
                            model::metadataItem::ubiquitousPercentUploaded, cases[i].items),
                        cases[i].expected)
            << "case " << i;
    }
}

TEST(ZFUbiquityMetadataQueryItemTest, MissingAttributesReadAsNothing) {
    CloudItem bare;
    EXPECT_EQ(model::metadataItem::name(bare), "");
    EXPECT_EQ(model::metadataItem::sizeInBytes(bare), 0);
    EXPECT_FALSE(model::metadataItem::isUbiquitous(bare));
    EXPECT_FALSE(model::metadataItem::isUbiquitousItemDownloaded(bare));
    EXPECT_EQ(model::metadataItem::ubiquitousPercentDownloaded(bare), 0.0);
    bare.isDownloaded = true;
    bare.percentDownloaded = 3.0;
    EXPECT_EQ(model::metadataItem::ubiquitousPercentDownloaded(bare), 100.0);
}

// A container over a fresh folder, a progress queue and the main loop of this thread.
class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
        clock = core::RunLoop::main().useManualClock();
        root = files::makeTemporaryDirectory("dv-icloud-test").valueOr({});
        ASSERT_TRUE(files::createDirectories(root / "container").ok());
        container.setFolder(root / "container");
        queue = std::make_shared<core::SerialQueue>("progress");
    }
    void TearDown() override {
        queue->drain();
        core::RunLoop::main().resetForTesting();
        core::RunLoop::main().useSteadyClock();
        core::WallClock::resetForTesting();
        (void)files::removeAll(root);
    }

    // Lets notices, processing on the queue and the answers it posts run out.
    void pump() {
        for (int i = 0; i < 6; ++i) {
            core::RunLoop::main().runUntilIdle();
            queue->drain();
        }
    }

    files::Path makeArchive(const std::string& name, std::size_t storeSize = 1000) {
        const auto archive = root / name;
        EXPECT_TRUE(files::createDirectories(archive / "im").ok());
        EXPECT_TRUE(files::writeFileAtomically(archive / "ob", std::string(storeSize, 'o')).ok());
        EXPECT_TRUE(files::writeFileAtomically(archive / "im" / "B1", std::string(3000, 'i')).ok());
        return archive;
    }

    files::Path folder() const { return root / "container" / ICloudBackup::kFolderName; }

    files::Path root;
    services::CloudContainer container;
    std::shared_ptr<core::SerialQueue> queue;
    std::shared_ptr<core::ManualClock> clock;
};

class ZFUbiquityMetadataQueryTest : public CloudFixture {};

TEST_F(ZFUbiquityMetadataQueryTest, WaitingForDownloadsWithNoResultsStillAnswers) {
    const auto query = ZFUbiquityMetadataQuery::newQuery(container);
    query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    query->setPathPrefix((root / "container" / "nothing").string() + "/");
    query->setWaitForAllItemsDownloaded(true);
    query->setOperationQueue(queue);
    int calls = 0;
    std::size_t seen = 99;
    query->startQuery(
        [&](const auto& results) {
            ++calls;
            seen = results.size();
        },
        nullptr, nullptr);
    pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 0u);
    ZFUbiquityMetadataQuery::disposeQuery(query);
}

TEST_F(ZFUbiquityMetadataQueryTest, DownloadsAreAskedForOnceAndTheUpdateWaitsForThem) {
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("Temp"), folder()).ok());
    container.advanceTransfers(10000);
    CloudTransferState remote;
    remote.downloaded = false;
    remote.percentDownloaded = 0;
    container.setTransferState(folder() / "ob", remote);
    remote.downloading = true;
    container.setTransferState(folder() / "im" / "B1", remote);

    const auto query = ZFUbiquityMetadataQuery::newQuery(container);
    query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    query->setPathPrefix(folder().string() + "/");
    query->setStartDownloadItems(true);
    query->setWaitForAllItemsDownloaded(true);
    query->setOperationQueue(queue);
    std::vector<std::size_t> updates;
    std::vector<float> progress;
    query->startQuery([&](const auto& results) { updates.push_back(results.size()); },
                      [&](float value) { progress.push_back(value); }, nullptr);
    pump();
    EXPECT_TRUE(updates.empty()) << "not everything is on the device";
    EXPECT_EQ(container.downloadRequests(folder() / "ob"), 1);
    EXPECT_EQ(container.downloadRequests(folder() / "im" / "B1"), 0) << "already downloading";
    container.postUpdate();
    pump();
    EXPECT_EQ(container.downloadRequests(folder() / "ob"), 1) << "downloading now, not asked again";

    container.advanceTransfers(500); // half of "ob", a sixth of the picture
    pump();
    container.advanceTransfers(3000);
    pump();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], 2u);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FALSE(query->downloadInProgress());
    ZFUbiquityMetadataQuery::disposeQuery(query);
}

TEST_F(ZFUbiquityMetadataQueryTest, TheRegistryLivesFromTheFirstQueryToTheLast) {
    ASSERT_FALSE(ZFUbiquityMetadataQuery::registryExists());
    const auto first = ZFUbiquityMetadataQuery::newQuery(container);
    const auto second = ZFUbiquityMetadataQuery::newQuery(container);
    EXPECT_EQ(ZFUbiquityMetadataQuery::liveQueryCount(), 2u);
    first->startQuery(nullptr, nullptr, nullptr);
    ZFUbiquityMetadataQuery::disposeQuery(first);
    EXPECT_TRUE(ZFUbiquityMetadataQuery::registryExists());
    ZFUbiquityMetadataQuery::disposeQuery(second);
    EXPECT_FALSE(ZFUbiquityMetadataQuery::registryExists());
    const auto third = ZFUbiquityMetadataQuery::newQuery(container);
    EXPECT_EQ(ZFUbiquityMetadataQuery::liveQueryCount(), 1u);
    ZFUbiquityMetadataQuery::disposeQuery(third);
}

// A notice of another query (any query's notice makes each look at its results) came before this
// one's gathering: its results were none yet, and a restore waiting for its downloads took them for
// an empty container ("no backup"). Only the gathered results answer.
TEST_F(ZFUbiquityMetadataQueryTest, AnotherQuerysNoticeBeforeTheGatheringAnswersNothing) {
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("Temp"), folder()).ok());
    container.advanceTransfers(100000);
    const auto other = ZFUbiquityMetadataQuery::newQuery(container);
    other->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    other->setPathPrefix(folder().string() + "/");
    other->startQuery(nullptr, nullptr, nullptr);
    pump();

    container.postUpdate(); // the other query's notice, on the main loop before the gathering
    const auto query = ZFUbiquityMetadataQuery::newQuery(container);
    query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
    query->setPathPrefix(folder().string() + "/");
    query->setWaitForAllItemsDownloaded(true);
    query->setOperationQueue(queue);
    std::vector<std::size_t> updates;
    query->startQuery([&](const auto& results) { updates.push_back(results.size()); }, nullptr, nullptr);
    pump();
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.front(), 2u) << "the first answer is the gathered one";
    EXPECT_EQ(std::ranges::count(updates, 0u), 0);
    ZFUbiquityMetadataQuery::disposeQuery(query);
    ZFUbiquityMetadataQuery::disposeQuery(other);
}

// Records what the backup reports, from whichever thread.
class Recorder final : public model::ICloudBackupDelegate {
public:
    void iCloudBackupDidComplete(ICloudBackup&, std::optional<double> result,
                                 std::optional<core::Error> error) override {
        {
            std::lock_guard lock(mutex);
            events.push_back("complete");
            completions.emplace_back(result, error);
        }
        if (onComplete)
            onComplete();
    }
    void iCloudBackupDidProgress(ICloudBackup&, float progress) override {
        std::lock_guard lock(mutex);
        events.push_back("progress");
        progressValues.push_back(progress);
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<float> progressValues;
    std::vector<std::pair<std::optional<double>, std::optional<core::Error>>> completions;
    // Runs at the completion, where the completion is reported.
    std::function<void()> onComplete;
};

class ICloudBackupTest : public CloudFixture {
protected:
    std::shared_ptr<ICloudBackup> start(const files::Path& archive) {
        auto backup = ICloudBackup::create(container);
        backup->setDelegate(recorder);
        queue->sync([&] { backup->backupArchiveAtURL(archive, queue); });
        return backup;
    }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ICloudBackupTest, FirstBackupCompletesOnceUploadedWithTheHandOverDate) {
    core::WallClock::setFixedForTesting(1'750'000'000.0);
    const auto archive = makeArchive("Temp");
    const auto backup = start(archive);
    EXPECT_FALSE(files::exists(archive));
    EXPECT_TRUE(files::isFile(folder() / "ob"));
    EXPECT_TRUE(files::isFile(folder() / "im" / "B1"));
    pump();
    core::RunLoop::main().runFor(10);
    pump();
    EXPECT_TRUE(recorder->completions.empty()) << "nothing is uploaded yet";

    container.advanceTransfers(300); // 300 of 1000 and 300 of 3000 bytes
    pump();
    container.advanceTransfers(1000);
    pump();
    container.advanceTransfers(3000);
    pump();
    ASSERT_EQ(recorder->completions.size(), 1u);
    EXPECT_EQ(recorder->completions[0].first, 1'750'000'000.0);
    EXPECT_FALSE(recorder->completions[0].second);
    EXPECT_EQ(recorder->events.back(), "complete");
    ASSERT_GE(recorder->progressValues.size(), 3u);
    EXPECT_FLOAT_EQ(recorder->progressValues[1], 600.0f / 4000.0f);
    EXPECT_FLOAT_EQ(recorder->progressValues.back(), 1.0f);
    EXPECT_FLOAT_EQ(backup->currentProgress(), 1.0f);
    EXPECT_FALSE(ZFUbiquityMetadataQuery::registryExists()) << "the query was disposed of";

    core::RunLoop::main().runFor(ICloudBackup::kDefaultStallTimeout * 2);
    pump();
    EXPECT_EQ(recorder->completions.size(), 1u) << "the time limit does nothing after completion";
}

TEST_F(ICloudBackupTest, AnUploadThatFinishedUnseenCompletesWithAWholeProgress) {
    const auto backup = start(makeArchive("Temp"));
    container.advanceTransfers(100000); // before the query gathers
    pump();
    ASSERT_EQ(recorder->completions.size(), 1u);
    EXPECT_TRUE(recorder->completions[0].first);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"progress", "complete"}));
    EXPECT_FLOAT_EQ(recorder->progressValues[0], 1.0f);
}

TEST_F(ICloudBackupTest, AlmostWholeIsNotWholeAndAStalledUploadFails) {
    const auto backup = start(makeArchive("Temp", 100000));
    pump();
    CloudTransferState nearly;
    nearly.uploaded = false;
    nearly.percentUploaded = 99.999;
    container.setTransferState(folder() / "ob", nearly);
    container.setTransferState(folder() / "im" / "B1", CloudTransferState{});
    pump();
    ASSERT_FALSE(recorder->progressValues.empty());
    EXPECT_NEAR(recorder->progressValues.back(), 102999.0f / 103000.0f, 1e-7);
    EXPECT_TRUE(recorder->completions.empty()) << "0.99999 is not the whole";

    container.setStalled(true);
    core::RunLoop::main().runFor(ICloudBackup::kDefaultStallTimeout / 2);
    pump();
    EXPECT_TRUE(recorder->completions.empty());
    core::RunLoop::main().runFor(ICloudBackup::kDefaultStallTimeout * 2);
    pump();
    ASSERT_EQ(recorder->completions.size(), 1u);
    EXPECT_FALSE(recorder->completions[0].first);
    ASSERT_TRUE(recorder->completions[0].second);
    EXPECT_TRUE(
        recorder->completions[0].second->is(ICloudBackup::kErrorDomain, ICloudBackup::kErrorUploadStalled));
    EXPECT_FALSE(ZFUbiquityMetadataQuery::registryExists());
}

// Someone who writes into the cloud folder puts a link in the place of the backup folder while it
// uploads, to a folder without the backup's files, and may put the folder back a moment later. The
// backup ends at once, saying the folder was replaced, on the main loop's own time (no stall waited
// for): once the transfers dropped the files they no longer reached without a word to the queries,
// which waited on them; once the folder was back when the backup looked a second time, with no change
// left to announce.
TEST_F(ICloudBackupTest, ABackupFolderSwappedForALinkWhileItUploadsEndsTheBackupAtOnce) {
    const auto aside = root / "container" / "aside";
    const auto elsewhere = root / "elsewhere";
    ASSERT_TRUE(files::createDirectories(elsewhere).ok());
    const auto swap = [&] {
        ASSERT_EQ(::rename(folder().c_str(), aside.c_str()), 0);
        ASSERT_EQ(::symlink(elsewhere.c_str(), folder().c_str()), 0);
    };
    const auto swapBack = [&] {
        ASSERT_EQ(::unlink(folder().c_str()), 0);
        ASSERT_EQ(::rename(aside.c_str(), folder().c_str()), 0);
    };
    struct Case {
        const char* name;
        std::function<void()> race;
    };
    const Case cases[] = {
        {"swapped, then the transfers move on",
         [&] {
             swap();
             container.advanceTransfers(100000);
         }},
        {"swapped for the look and back before its results are taken in",
         [&] {
             swap();
             container.postUpdate();
             core::RunLoop::main().runUntilIdle();
             swapBack();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)files::removeAll(aside);
        (void)::unlink(folder().c_str());
        recorder = std::make_shared<Recorder>();
        start(makeArchive("Temp"));
        pump();
        ASSERT_TRUE(recorder->completions.empty()) << "the gathering saw the files pending";
        c.race();
        pump();
        ASSERT_EQ(recorder->completions.size(), 1u);
        EXPECT_FALSE(recorder->completions[0].first);
        ASSERT_TRUE(recorder->completions[0].second);
        EXPECT_TRUE(recorder->completions[0].second->is(ICloudBackup::kErrorDomain,
                                                        ICloudBackup::kErrorFolderReplaced))
            << recorder->completions[0].second->describe();
        EXPECT_FALSE(ZFUbiquityMetadataQuery::registryExists());
        EXPECT_TRUE(files::listNames(elsewhere).valueOr({"?"}).empty()) << "nothing reached the outside";
    }
}

TEST_F(ICloudBackupTest, AFailedHandOverKeepsTheEarlierBackup) {
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("earlier", 10), folder()).ok());
    container.advanceTransfers(100000);

    const auto missing = root / "no archive";
    start(missing);
    ASSERT_EQ(recorder->completions.size(), 1u);
    EXPECT_FALSE(recorder->completions[0].first);
    EXPECT_TRUE(recorder->completions[0].second);
    EXPECT_EQ(testing_support::readBytes(folder() / "ob").valueOr({}).size(), 10u)
        << "the earlier backup is whole";

    // A copy left in the container by a hand-over that was cut off does not block the next one.
    ASSERT_TRUE(files::createDirectories(root / "container" / ICloudBackup::kIncomingFolderName).ok());
    recorder = std::make_shared<Recorder>();
    start(makeArchive("Temp", 20));
    EXPECT_EQ(testing_support::readBytes(folder() / "ob").valueOr({}).size(), 20u);
    EXPECT_FALSE(files::exists(root / "container" / ICloudBackup::kIncomingFolderName));
    container.advanceTransfers(100000);
    pump();
    ASSERT_EQ(recorder->completions.size(), 1u);
    EXPECT_TRUE(recorder->completions[0].first);

    container.setEnabled(false);
    recorder = std::make_shared<Recorder>();
    const auto archive = makeArchive("Third");
    start(archive);
    ASSERT_EQ(recorder->completions.size(), 1u);
    EXPECT_FALSE(recorder->completions[0].first);
    EXPECT_TRUE(files::isFile(archive / "ob")) << "nothing moved without a container";
}

// A hand-over cut off earlier left its copy in the container, and someone put a pipe, a socket, a
// device and links into it. With the home on another file system than the data directory, the next
// backup moved that copy into the data directory only to remove it there: the pipe, opened by the
// copy, hung the backup (and the quit behind it) and a half copy of mode 0755 stayed in the data
// directory. It is removed where it is, nothing in it opened or followed, and the backup goes on;
// so it does when the copy holds folders nested twenty thousand deep, which once failed every
// backup until someone removed them by hand.
TEST_F(ICloudBackupTest, ALeftoverHandOverGoesWhereItIsWhateverItHolds) {
    const testing_support::FolderOnAnotherFileSystem home(root);
    if (!home.path())
        std::cout << "no second file system at /dev/shm: the container shares the data directory's\n";
    const auto top = home.path() ? *home.path() / "container" : root / "container";
    ASSERT_TRUE(files::createDirectories(top).ok());
    container.setFolder(top);
    const auto incoming = top / ICloudBackup::kIncomingFolderName;
    const auto elsewhere = root / "elsewhere";
    ASSERT_TRUE(files::createDirectories(incoming / "im").ok());
    ASSERT_TRUE(files::createDirectories(elsewhere).ok());
    ASSERT_TRUE(files::writeFileAtomically(elsewhere / "kept", std::string("kept")).ok());
    ASSERT_EQ(::chmod(incoming.c_str(), 0755), 0);
    int planted = 0;
    for (const auto& odd : testing_support::oddEntries(elsewhere)) {
        std::string whyNot;
        for (const auto& folder : {incoming, incoming / "im"})
            planted += odd.make(folder / ("odd" + std::to_string(planted)), whyNot) ? 1 : 0;
    }
    ASSERT_GE(planted, 10);
    // Folders nested far deeper than a removal holds open: they go too, and the backup with them.
    ASSERT_TRUE(testing_support::nestFolders(incoming / "im" / "deep", 20000));

    const auto archive = makeArchive("Temp");
    const auto started = testing_support::answerInTime<std::shared_ptr<ICloudBackup>>(
        [this, archive] { return start(archive); });
    ASSERT_TRUE(started.has_value()) << "the backup waits";
    EXPECT_TRUE(recorder->completions.empty()) << "the hand-over went through";
    EXPECT_TRUE(files::isFile(top / ICloudBackup::kFolderName / "ob"));
    EXPECT_FALSE(files::exists(incoming));
    EXPECT_FALSE(files::exists(archive));
    for (const auto& name : files::listNames(root).valueOr({}))
        EXPECT_NE(name.front(), '.') << "a copy stays in the data directory: " << name;
    EXPECT_EQ(files::listNames(elsewhere).valueOr({}), std::vector<std::string>{"kept"});
    container.advanceTransfers(100000);
    pump();
    ASSERT_EQ(recorder->completions.size(), 1u);
    EXPECT_TRUE(recorder->completions[0].first);
    // The copy was set aside in one rename and goes a share at a time on the progress queue.
    for (int round = 0; round < 1000 && files::listNames(top).valueOr({}).size() > 1; ++round)
        pump();
    EXPECT_EQ(files::listNames(top).valueOr({}), std::vector<std::string>{ICloudBackup::kFolderName});
    EXPECT_EQ(files::listNames(elsewhere).valueOr({}), std::vector<std::string>{"kept"});
}

// Folders planted in the backup that refuse their owner (no rights, no writing, no search), and in
// the copy a cut-off hand-over left: the old backup's removal once failed on them (EACCES), so the
// copy stayed and every later backup failed at its start. They go with what holds them, and one
// backup after another goes through, leaving nothing beside the backup folder.
TEST_F(ICloudBackupTest, FoldersPlantedWithoutTheirOwnersRightsStopNoLaterBackup) {
    const auto top = root / "container";
    const auto incoming = top / ICloudBackup::kIncomingFolderName;
    ASSERT_TRUE(container.setUbiquitous(true, makeArchive("earlier", 10), folder()).ok());
    container.advanceTransfers(100000);
    const std::pair<files::Path, mode_t> planted[] = {
        {folder() / "im" / "x", 0000}, {folder() / "im" / "x" / "inner", 0000}, {folder() / "im" / "w", 0500},
        {folder() / "s", 0600},        {incoming / "im" / "x", 0000},
    };
    // Made from the deepest up, each locked once what it holds is in.
    for (auto it = std::rbegin(planted); it != std::rend(planted); ++it) {
        ASSERT_TRUE(files::createDirectories(it->first).ok());
        ASSERT_TRUE(files::writeFileAtomically(it->first / "kept", std::string("planted")).ok());
    }
    for (auto it = std::rbegin(planted); it != std::rend(planted); ++it)
        ASSERT_EQ(::chmod(it->first.c_str(), it->second), 0);

    const testing_support::ScopedPermissionChecks checks;
    for (const std::size_t size : {20u, 30u}) {
        SCOPED_TRACE(size);
        recorder = std::make_shared<Recorder>();
        start(makeArchive("Temp", size));
        container.advanceTransfers(100000);
        pump();
        ASSERT_EQ(recorder->completions.size(), 1u);
        EXPECT_TRUE(recorder->completions[0].first)
            << (recorder->completions[0].second ? recorder->completions[0].second->describe() : "");
        EXPECT_EQ(testing_support::readBytes(folder() / "ob").valueOr({}).size(), size);
        EXPECT_EQ(files::listNames(top).valueOr({}), std::vector<std::string>{ICloudBackup::kFolderName});
        EXPECT_EQ(files::listNames(folder() / "im").valueOr({}), std::vector<std::string>{"B1"});
    }
}

// An old backup someone filled with a hundred thousand files once held the account queue while the
// new backup removed it whole (seconds, minutes with more planted), and a save queued behind the
// backup waited that long; so did a copy a cut-off hand-over left under the incoming name, filled
// the same way. Each is set aside in one rename and removed a share at a time on the progress
// queue: a save right after the hand-over finds all of it still there, the completion comes long
// before its end, and in the end nothing but the backup folder is left.
TEST_F(ICloudBackupTest, AHugeOldBackupHoldsNeitherTheSaveBehindTheBackupNorItsCompletion) {
    constexpr std::size_t kPlanted = 20 * ICloudBackup::kOldBackupRemovalShare;
    const struct {
        const char* where;
        const char* filled; // the folder filled, in the container
    } cases[] = {
        {"the old backup", ICloudBackup::kFolderName},
        {"a cut-off hand-over's copy", ICloudBackup::kIncomingFolderName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const auto top = root / (std::string("container of ") + c.where);
        ASSERT_TRUE(files::createDirectories(top).ok());
        container.setFolder(top);
        const auto backupFolder = top / ICloudBackup::kFolderName;
        ASSERT_TRUE(container.setUbiquitous(true, makeArchive("earlier", 10), backupFolder).ok());
        container.advanceTransfers(100000);
        ASSERT_TRUE(files::createDirectories(top / c.filled / "im").ok());
        for (std::size_t i = 0; i < kPlanted; ++i)
            ASSERT_TRUE(std::ofstream(top / c.filled / "im" / ("p" + std::to_string(i))).good());
        // The pictures of everything set aside: the old backup's one and the planted ones.
        const auto setAsideEntries = [&]() -> std::optional<std::size_t> {
            std::optional<std::size_t> entries;
            for (const auto& name : files::listNames(top).valueOr({}))
                if (files::isSetAsideForRemoval(name, ICloudBackup::kFolderName))
                    entries = entries.value_or(0) + files::listNames(top / name / "im").valueOr({}).size();
            return entries;
        };
        recorder = std::make_shared<Recorder>();
        std::optional<std::size_t> leftAtCompletion;
        recorder->onComplete = [&] { leftAtCompletion = setAsideEntries(); };

        // The progress queue held until the save has looked: whatever runs there cannot be what the
        // save saw done.
        std::promise<void> release;
        queue->async([held = release.get_future().share()] { held.wait(); });
        const auto account = std::make_shared<core::SerialQueue>("account");
        const auto backup = ICloudBackup::create(container);
        backup->setDelegate(recorder);
        account->sync([&] { backup->backupArchiveAtURL(makeArchive("Temp", 20), queue); });
        std::optional<std::size_t> leftAtSave;
        account->sync([&] { leftAtSave = setAsideEntries(); });
        release.set_value();

        EXPECT_EQ(testing_support::readBytes(backupFolder / "ob").valueOr({}).size(), 20u);
        EXPECT_EQ(files::listNames(backupFolder / "im").valueOr({}), std::vector<std::string>{"B1"});
        EXPECT_EQ(leftAtSave, kPlanted + 1) << "what was planted was removed on the account queue";

        container.advanceTransfers(100000);
        pump();
        ASSERT_EQ(recorder->completions.size(), 1u);
        EXPECT_TRUE(recorder->completions[0].first);
        ASSERT_TRUE(leftAtCompletion.has_value()) << "the completion waited for the whole removal";
        EXPECT_GT(*leftAtCompletion, 0u);

        for (std::size_t i = 0; i < kPlanted && setAsideEntries(); ++i)
            pump();
        EXPECT_EQ(files::listNames(top).valueOr({}), std::vector<std::string>{ICloudBackup::kFolderName});
    }
}

} // namespace
