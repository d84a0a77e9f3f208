#include "DropboxTestSupport.h"
#include "model/backup/DropboxBackup.h"
#include "model/backup/DropboxBackupDownload.h"
#include "model/backup/DropboxProgressObserver.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace dropboxtest;

// A backup handed over on one queue while the transfer thread reports and the main thread reads
// its progress; then a download of it on another queue.
TEST(DropboxBackupConcurrency, BackupAndDownloadOnTheirQueuesWithTransfersOnTheirThread) {
    core::RunLoop::main().bindToCurrentThread();
    core::RunLoop::main().resetForTesting();
    auto made = core::files::makeTemporaryDirectory("dv-dropbox-backup-conc");
    ASSERT_TRUE(made.ok());
    const Path root = made.value();
    {
        auto fileSystem =
            DropboxFileSystem::create(std::make_shared<services::dropbox::DropboxAccount>(root / "App"));
        fileSystem->setChunkSize(64);
        writeStore(root / "Temp" / "ob", "1234");
        const std::vector<std::string> names{kA, kB, kC, kD};
        for (const auto& name : names)
            writeText(root / "Temp" / "im" / name, std::string(1000, name[0]));

        auto delegate = std::make_shared<RecordingDelegate>();
        auto backup = model::DropboxBackup::create(fileSystem);
        backup->setDelegate(delegate);
        core::SerialQueue accountQueue("account");
        accountQueue.async([&] { backup->backupArchiveAtURL(root / "Temp", "1234"); });
        float lastSeen = 0;
        bool decreased = false;
        // Bounded by time, not by a count of naps: a loaded machine stretches every nap.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (delegate->completionCount() == 0 && std::chrono::steady_clock::now() < deadline) {
            const float now = backup->currentProgress();
            decreased = decreased || now < lastSeen;
            lastSeen = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        accountQueue.drain();
        ASSERT_EQ(delegate->completionCount(), 1);
        EXPECT_FALSE(decreased);
        EXPECT_EQ(backup->currentProgress(), 1.0f);

        core::SerialQueue downloadQueue("download");
        std::atomic<int> answers{0};
        std::optional<model::PAccount> header;
        model::DropboxBackupDownload::start(
            std::shared_ptr<core::SerialQueue>(&downloadQueue, [](core::SerialQueue*) {}), root / "Backup",
            nullptr,
            [&](std::optional<model::PAccount> answer, std::optional<core::Error>) {
                header = std::move(answer);
                answers.fetch_add(1);
            },
            fileSystem);
        downloadQueue.drain();
        core::RunLoop::main().runUntilIdle();
        EXPECT_EQ(answers.load(), 1);
        ASSERT_TRUE(header);
        for (const auto& name : names)
            EXPECT_EQ(readText(root / "Backup" / "im" / name), std::string(1000, name[0]));
        fileSystem->waitUntilIdle();
    }
    EXPECT_EQ(model::DropboxProgressObserver::liveObserverCount(), 0u);
    core::RunLoop::main().resetForTesting();
    (void)core::files::removeAll(root);
}

} // namespace
