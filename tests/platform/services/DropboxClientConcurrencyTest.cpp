#include "platform/core/Files.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFile.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/DropboxPath.h"
#include "support/FileTestSupport.h"
#include "support/FolderSwapper.h"

#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using namespace services::dropbox;
using core::files::Path;

// Writers on several threads, observers on the transfer thread, readers of status and information
// on the test thread, and rewrites that replace transfers still running.
TEST(DropboxClientConcurrency, WritersObserversAndReadersShareTheFileSystem) {
    auto made = core::files::makeTemporaryDirectory("dv-dropbox-conc");
    ASSERT_TRUE(made.ok());
    const Path root = made.value();
    {
        auto fileSystem = DropboxFileSystem::create(std::make_shared<DropboxAccount>(root / "App"));
        fileSystem->setChunkSize(256);
        constexpr int kThreads = 3;
        constexpr int kFilesPerThread = 6;
        std::atomic<int> notifications{0};
        std::vector<std::shared_ptr<DropboxFile>> files(kThreads * kFilesPerThread);

        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([&, t] {
                for (int i = 0; i < kFilesPerThread; ++i) {
                    const int index = t * kFilesPerThread + i;
                    const std::string name = "f" + std::to_string(index);
                    auto file = fileSystem->createFile(*DropboxPath::parse("/im/" + name));
                    ASSERT_TRUE(file.ok());
                    file.value()->addObserver("count", [&] { notifications.fetch_add(1); });
                    // Two writes: the second replaces the first, which may be under way.
                    for (const char fill : {'a', 'b'}) {
                        const Path local = root / "local" / (name + fill);
                        ASSERT_TRUE(core::files::createDirectories(local.parent_path()).ok());
                        ASSERT_TRUE(core::files::writeFileAtomically(local, std::string(2000, fill)).ok());
                        ASSERT_TRUE(fileSystem->writeContentsOfFile(file.value(), local).ok());
                    }
                    files[index] = file.value();
                }
            });
        }
        for (int round = 0; round < 50; ++round) {
            (void)fileSystem->listFolder(*DropboxPath::parse("/im"));
            (void)fileSystem->pendingTransfers();
        }
        for (auto& writer : writers)
            writer.join();
        fileSystem->waitUntilIdle();

        EXPECT_GT(notifications.load(), 0);
        for (int index = 0; index < kThreads * kFilesPerThread; ++index) {
            ASSERT_TRUE(files[index]);
            EXPECT_TRUE(files[index]->status().isComplete()) << index;
            auto data = fileSystem->readData(files[index], testing_support::kTestFileLimit);
            ASSERT_TRUE(data.ok());
            EXPECT_EQ(core::textOf(data.value()), std::string(2000, 'b')) << index;
            files[index]->removeObservers("count");
        }
    }
    (void)core::files::removeAll(root);
}

// Someone swaps the backup's picture folder for a link to a folder elsewhere, and back, all the
// time, while the client removes entries of it (a file, a folder with a file), moves one, and
// uploads one. A removal by name after a check for links reached the outside folder in 90 rounds
// of 20,000: every operation now walks from the app folder's descriptor, so each lands in the
// real folder or is refused, and the outside folder is never touched.
TEST(DropboxClientConcurrency, AFolderSwappedForALinkNeverCarriesAnOperationOutside) {
    const testing_support::TemporaryDirectory dir("dv-dropbox-swap");
    // A hidden file of the atomic writer's shape, long untouched: what the removal of leftovers
    // takes, inside.
    const std::string leftover = ".L.0F0F0F0F-0000-4000-8000-00000000000F.tmp";
    const timespec longAgo[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    testing_support::FolderElsewhere outside(dir / "outside", {"X", "M", "Y/Z", leftover});
    const auto ageOutside = [&] {
        ASSERT_EQ(::utimensat(AT_FDCWD, (outside.path() / leftover).c_str(), longAgo, 0), 0);
    };
    ageOutside();
    const Path pictures = dir.path() / "App" / "AccountBackup" / "im";
    ASSERT_TRUE(core::files::createDirectories(pictures).ok());
    ASSERT_TRUE(core::files::createDirectories(dir / "local").ok());
    const auto local = core::files::OpenFolder::open(dir / "local");
    ASSERT_TRUE(local.ok());
    auto fileSystem = DropboxFileSystem::create(std::make_shared<DropboxAccount>(dir.path() / "App"),
                                                dir.path() / "Staging");
    fileSystem->setManualTransfers(true);
    const auto real = core::files::OpenFolder::open(pictures);
    ASSERT_TRUE(real.ok());
    const auto path = [](const char* name) {
        return *DropboxPath::parse(std::string("/AccountBackup/im/") + name);
    };

    constexpr int kRounds = 1000;
    int reachedOutside = 0;
    int landed = 0;
    int cleared = 0;
    long swaps = 0;
    {
        const testing_support::FolderSwapper swapper(pictures, outside.path());
        for (int round = 0; round < kRounds; ++round) {
            (void)core::files::removeAll(*real, "Y");
            testing_support::plantThrough(*real, "X", "inside");
            testing_support::plantThrough(*real, "M", "inside");
            ASSERT_TRUE(real->makeFolder("Y").ok());
            testing_support::plantThrough(*real->child("Y"), "Z", "inside");
            (void)fileSystem->deletePath(path("X"));
            (void)fileSystem->deletePath(path("Y"));
            (void)fileSystem->movePath(path("M"), path("N"));
            (void)fileSystem->deletePath(path("N"));
            testing_support::plantThrough(*real, leftover, "inside");
            ASSERT_EQ(::utimensat(real->descriptor(), leftover.c_str(), longAgo, 0), 0);
            (void)fileSystem->removeUploadLeftovers(*DropboxPath::parse("/AccountBackup/im"));
            cleared += real->status(leftover).valueOr(std::nullopt) ? 0 : 1;
            // An upload flushes to disk: every eighth round, to keep the rounds many.
            if (auto file = round % 8 == 0 ? fileSystem->createFile(path("W"))
                                           : core::Result<std::shared_ptr<DropboxFile>>(core::Error());
                file.ok()) {
                testing_support::plantThrough(*local, "upload", "uploaded");
                if (fileSystem->writeContentsOfFile(*file, dir / "local" / "upload").ok())
                    fileSystem->finishTransfers();
                landed += (*file)->status().isComplete() ? 1 : 0;
                fileSystem->close(*file);
            }
            (void)core::files::removeAll(*real, "W");
            if (!outside.untouched()) {
                ++reachedOutside;
                outside.plantAgain();
                ageOutside();
            }
        }
        swaps = swapper.swaps();
    }
    EXPECT_EQ(reachedOutside, 0) << "of " << kRounds << " rounds";
    EXPECT_GT(swaps, kRounds) << "the folder was swapped all along";
    EXPECT_GT(landed, 0) << "uploads landed between the swaps";
    EXPECT_GT(cleared, 0) << "leftovers went between the swaps";
    std::cout << kRounds << " rounds, " << swaps << " swaps, " << landed << " uploads landed, " << cleared
              << " leftovers cleared\n";
}

// Someone keeps putting a hard link to a file elsewhere, or a symbolic link to it, in the place of a
// file the client uploads, the moment it lands: the upload's modification time is the uploaded
// file's own, set before it takes its name, and the file elsewhere keeps its time.
TEST(DropboxClientConcurrency, AnUploadsTimeNeverReachesAFileSwappedInAtItsName) {
    const testing_support::TemporaryDirectory dir("dv-dropbox-times");
    const Path folder = dir.path() / "App" / "AccountBackup";
    ASSERT_TRUE(core::files::createDirectories(folder).ok());
    ASSERT_TRUE(core::files::createDirectories(dir / "local").ok());
    ASSERT_TRUE(core::files::writeFileAtomically(dir / "elsewhere", std::string("outside")).ok());
    const timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "elsewhere").c_str(), old, 0), 0);
    const auto modifiedOf = [](const Path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mtim.tv_sec : -1;
    };
    auto fileSystem = DropboxFileSystem::create(std::make_shared<DropboxAccount>(dir.path() / "App"),
                                                dir.path() / "Staging");
    fileSystem->setManualTransfers(true);

    constexpr int kRounds = 200;
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread racer([&] {
        const Path target = folder / "ob";
        for (long step = 0; !stop.load(); ++step) {
            const Path planted = folder / (".planted" + std::to_string(step % 2));
            std::error_code ignored;
            std::filesystem::remove(planted, ignored);
            const bool made = step % 2 == 0 ? ::link((dir / "elsewhere").c_str(), planted.c_str()) == 0
                                            : ::symlink((dir / "elsewhere").c_str(), planted.c_str()) == 0;
            if (made && ::rename(planted.c_str(), target.c_str()) == 0)
                swaps.fetch_add(1);
        }
    });
    int landed = 0;
    for (int round = 0; round < kRounds; ++round) {
        (void)fileSystem->deletePath(*DropboxPath::parse("/AccountBackup/ob"));
        auto file = fileSystem->createFile(*DropboxPath::parse("/AccountBackup/ob"));
        if (!file.ok())
            continue;
        ASSERT_TRUE(core::files::writeFileAtomically(dir / "local" / "ob", std::string("uploaded")).ok());
        if (fileSystem->writeContentsOfFile(*file, dir / "local" / "ob").ok())
            fileSystem->finishTransfers();
        landed += (*file)->status().isComplete() ? 1 : 0;
        fileSystem->close(*file);
    }
    stop = true;
    racer.join();
    EXPECT_EQ(modifiedOf(dir / "elsewhere"), 1'000'000'000) << "the file elsewhere took an upload's time";
    EXPECT_EQ(testing_support::readBytes(dir / "elsewhere").valueOr({}), core::bytesOf("outside"));
    EXPECT_GT(landed, 0) << "uploads landed between the swaps";
    EXPECT_GT(swaps.load(), kRounds) << "links were put in the upload's place all along";
    std::cout << kRounds << " uploads, " << landed << " landed, " << swaps.load() << " links swapped in\n";
}

// The last reference to the file system may go inside an observer on the transfer thread.
TEST(DropboxClientConcurrency, TheFileSystemMayEndOnItsOwnTransferThread) {
    auto made = core::files::makeTemporaryDirectory("dv-dropbox-conc");
    ASSERT_TRUE(made.ok());
    const Path root = made.value();
    std::weak_ptr<DropboxFileSystem> weak;
    {
        auto fileSystem = DropboxFileSystem::create(std::make_shared<DropboxAccount>(root / "App"));
        weak = fileSystem;
        auto file = fileSystem->createFile(*DropboxPath::parse("/ob"));
        ASSERT_TRUE(file.ok());
        auto holder = std::make_shared<std::shared_ptr<DropboxFileSystem>>(fileSystem);
        file.value()->addObserver("owner", [holder] { holder->reset(); });
        ASSERT_TRUE(core::files::writeFileAtomically(root / "ob", std::string("data")).ok());
        ASSERT_TRUE(fileSystem->writeContentsOfFile(file.value(), root / "ob").ok());
        fileSystem.reset();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!weak.expired() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(file.value()->info().path.text(), "/ob") << "a file outlives its file system";
    }
    (void)core::files::removeAll(root);
}

} // namespace
