/*
 * Runs whole backups and downloads against a Dropbox file system kept in a temporary folder, with
 * the work spread over serial queues, the transfer thread and the test's own thread, which serves
 * as the main run loop. The first test watches progress from outside while a backup runs, then
 * downloads the result and compares it. The second repeats backup and download while entries are
 * swapped for links under them, and compares a folder elsewhere with a snapshot taken beforehand.
 * In both, queues are drained before the locals their blocks borrow go out of scope.
 */
#include "DropboxTestSupport.h"
#include "model/backup/DropboxBackup.h"
#include "model/backup/DropboxBackupDownload.h"
#include "model/backup/DropboxProgressObserver.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "support/ExchangeOnEvent.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace dropboxtest;

// A backup handed over on one queue while the transfer thread reports and the main thread reads
// its progress; then a download of it on another queue.
TEST(DropboxBackupConcurrency, BackupAndDownloadOnTheirQueuesWithTransfersOnTheirThread) {
    // The main loop is one object for the whole process, so it is bound to the thread that will
    // run it and reset at both ends of the test; otherwise blocks posted by one test could reach
    // the next.
    core::RunLoop::main().bindToCurrentThread();
    core::RunLoop::main().resetForTesting();
    auto made = core::files::makeTemporaryDirectory("dv-dropbox-backup-conc");
    ASSERT_TRUE(made.ok());
    const Path root = made.value();
    {
        auto fileSystem =
            DropboxFileSystem::create(std::make_shared<services::dropbox::DropboxAccount>(root / "App"));
        // At 64 bytes a chunk, a picture of 1000 bytes needs 16 chunks (15 full ones and 40
        // bytes), so progress moves in many small steps while the loop below reads it.
        fileSystem->setChunkSize(64);
        writeStore(root / "Temp" / "ob", "1234");
        const std::vector<std::string> names{kA, kB, kC, kD};
        for (const auto& name : names)
            writeText(root / "Temp" / "im" / name, std::string(1000, name[0]));

        auto delegate = std::make_shared<RecordingDelegate>();
        auto backup = model::DropboxBackup::create(fileSystem);
        backup->setDelegate(delegate);
        core::SerialQueue accountQueue("account");
        // The block borrows its surroundings by reference, which holds because the queue is
        // drained before they go away.
        accountQueue.async([&] { backup->backupArchiveAtURL(root / "Temp", "1234"); });
        float lastSeen = 0;
        bool decreased = false;
        // Bounded by time, not by a count of naps: a loaded machine stretches every nap.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (delegate->completionCount() == 0 && std::chrono::steady_clock::now() < deadline) {
            const float now = backup->currentProgress();
            // One step back is enough to set the flag for good, even if later readings rise again.
            decreased = decreased || now < lastSeen;
            lastSeen = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The completion can be reported before the block that started the backup has returned;
        // draining waits for that block too.
        accountQueue.drain();
        ASSERT_EQ(delegate->completionCount(), 1);
        EXPECT_FALSE(decreased);
        EXPECT_EQ(backup->currentProgress(), 1.0f);

        core::SerialQueue downloadQueue("download");
        std::atomic<int> answers{0};
        std::optional<model::PAccount> header;
        // The queue lives on this stack, so the shared pointer gets a deleter that does nothing;
        // the default one would delete a local variable. The drain below must therefore come
        // before the end of the scope.
        model::DropboxBackupDownload::start(
            std::shared_ptr<core::SerialQueue>(&downloadQueue, [](core::SerialQueue*) {}), root / "Backup",
            nullptr,
            [&](std::optional<model::PAccount> answer, std::optional<core::Error>) {
                header = std::move(answer);
                answers.fetch_add(1);
            },
            fileSystem);
        // The order matters: the drain lets the download finish and post its answer, and only then
        // does running the main loop deliver it.
        downloadQueue.drain();
        core::RunLoop::main().runUntilIdle();
        EXPECT_EQ(answers.load(), 1);
        ASSERT_TRUE(header);
        for (const auto& name : names)
            EXPECT_EQ(readText(root / "Backup" / "im" / name), std::string(1000, name[0]));
        fileSystem->waitUntilIdle();
    }
    // Read after the inner scope has closed, when the backup, the queues and this test's hold on
    // the file system are gone: an observer still counted here would have outlived its transfer.
    EXPECT_EQ(model::DropboxProgressObserver::liveObserverCount(), 0u);
    core::RunLoop::main().resetForTesting();
    (void)core::files::removeAll(root);
}

// Someone who writes into the app folder watches it and, at the very instant the backup makes a
// file there (the atomic writer's hidden file, before it takes its name) or the download opens
// one, exchanges it for a link to a file or a folder elsewhere. The outside keeps its contents and
// modes, every backup and download ends with an answer, and a backup that reports success
// downloads whole, each picture its own file.
TEST(DropboxBackupConcurrency, EntriesExchangedForLinksAtTheInstantTheyAreMadeOrOpenedNeverReachOutside) {
    core::RunLoop::main().bindToCurrentThread();
    core::RunLoop::main().resetForTesting();
    const testing_support::TemporaryDirectory dir("dv-dropbox-exchange");
    const Path root = dir.path();
    const Path outside = root / "outside";
    ASSERT_TRUE(core::files::createDirectories(outside / "folder").ok());
    writeText(outside / "file", "outside");
    writeText(outside / "folder" / "kept", "outside");
    ASSERT_EQ(::chmod((outside / "file").c_str(), 0644), 0);
    // These modes are part of the snapshot taken next, so a change of mode made through a link
    // shows up as well as a change of contents. The folder gets its write permission back at the
    // end of the test, since without it an ordinary user cannot delete the file inside.
    ASSERT_EQ(::chmod((outside / "folder").c_str(), 0500), 0);
    const auto before = testing_support::entriesBelow(outside);

    auto fileSystem = DropboxFileSystem::create(
        std::make_shared<services::dropbox::DropboxAccount>(root / "App"), root / "Staging");
    const std::vector<std::string> names{kA, kB, kC};
    // Writes a fresh archive under the given PIN, backs it up and returns whether the delegate got
    // a result. Failing is allowed, but the backup must end exactly once and with a result or an
    // error. Each picture's text holds the PIN, so a picture left from an earlier round cannot
    // pass for a new one.
    const auto backUp = [&](const std::string& pin) {
        (void)core::files::removeAll(root / "Temp");
        writeStore(root / "Temp" / "ob", pin);
        for (const auto& name : names)
            writeText(root / "Temp" / "im" / name, pin + " " + name);
        auto delegate = std::make_shared<RecordingDelegate>();
        auto backup = model::DropboxBackup::create(fileSystem);
        backup->setDelegate(delegate);
        core::SerialQueue accountQueue("account");
        accountQueue.async([&] { backup->backupArchiveAtURL(root / "Temp", pin); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (delegate->completionCount() == 0 && std::chrono::steady_clock::now() < deadline) {
            // The main loop is run inside the wait, so anything the backup posts there is carried
            // out while the test waits for the completion.
            core::RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        accountQueue.drain();
        fileSystem->waitUntilIdle();
        EXPECT_EQ(delegate->completionCount(), 1) << "the backup ends";
        EXPECT_TRUE(delegate->result || delegate->error) << "a failure says why";
        return delegate->result.has_value();
    };
    // The download's answer; with `whole`, every picture must have come down as the backup's own.
    const auto download = [&](const std::string& pin, bool whole) {
        core::SerialQueue downloadQueue("download");
        std::atomic<int> answers{0};
        std::optional<model::PAccount> header;
        std::optional<core::Error> error;
        (void)core::files::removeAll(root / "Backup");
        model::DropboxBackupDownload::start(
            std::shared_ptr<core::SerialQueue>(&downloadQueue, [](core::SerialQueue*) {}), root / "Backup",
            nullptr,
            [&](std::optional<model::PAccount> answer, std::optional<core::Error> e) {
                header = std::move(answer);
                error = std::move(e);
                answers.fetch_add(1);
            },
            fileSystem);
        downloadQueue.drain();
        core::RunLoop::main().runUntilIdle();
        EXPECT_EQ(answers.load(), 1) << "the download ends";
        EXPECT_TRUE(header || error) << "a refusal says why";
        // A download raced by exchanges passes false for `whole`: it may succeed or be refused,
        // and only its answer is checked here.
        if (header && whole) {
            for (const auto& name : names)
                EXPECT_EQ(readText(root / "Backup" / "im" / name), pin + " " + name);
        }
        return header.has_value();
    };
    // Picks the names beginning with a dot, so the first two races touch only files that do not
    // yet have their final name.
    const auto hidden = [](const std::string& name) { return name.starts_with("."); };
    // Each race names the folder to watch, the place the planted link leads to, the inotify event
    // that triggers the exchange and the entry names it applies to. The flag tells whether the
    // raced step is a download or a backup.
    const testing_support::ExchangeRace cases[] = {
        {"a picture's hidden file as it is made", false, root / "App" / "AccountBackup" / "im",
         outside / "file", IN_CREATE, hidden},
        {"the store's hidden file as it is made", false, root / "App" / "AccountBackup", outside / "file",
         IN_CREATE, hidden},
        {"a picture as the backup reads it", false, root / "App" / "AccountBackup" / "im", outside / "folder",
         IN_OPEN, [](const std::string&) { return true; }},
        {"a picture as the download opens it", true, root / "App" / "AccountBackup" / "im", outside / "file",
         IN_OPEN, [](const std::string&) { return true; }},
        {"the picture folder as the download opens it", true, root / "App" / "AccountBackup",
         outside / "folder", IN_OPEN, [](const std::string& name) { return name == "im"; }},
    };
    // Counts the PINs handed out. A backup case uses two a repeat, 1000 for the quiet backup and
    // 1001 for the raced one, then 1002 and 1003; a download case uses one, because it fetches
    // what the quiet backup just wrote.
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int repeat = 0; repeat < 3; ++repeat) {
            // Each backup under a PIN of its own: every picture changes and goes up again.
            const std::string pin = std::to_string(1000 + round++);
            (void)core::files::removeAll(root / "App" / "AccountBackup");
            ASSERT_TRUE(backUp(pin)) << "a backup without a racer goes through";
            const std::string next = c.restoring ? pin : std::to_string(1000 + round++);
            const auto [succeeded, exchanges] =
                c.run([&] { return c.restoring ? download(pin, false) : backUp(next); });
            EXPECT_EQ(testing_support::entriesBelow(outside), before)
                << "the outside keeps its contents and modes (" << exchanges << " exchanges)";
            // Runs without a racer and compares every picture with the PIN of the raced backup, so
            // a backup that claimed success but left an older or foreign picture in place fails
            // here.
            if (succeeded && !c.restoring) {
                EXPECT_TRUE(download(next, true)) << "a backup reported whole downloads whole";
            }
        }
    }
    fileSystem->waitUntilIdle();
    fileSystem.reset();
    ::chmod((outside / "folder").c_str(), 0700);
    core::RunLoop::main().resetForTesting();
}

} // namespace
