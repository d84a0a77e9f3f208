#include "platform/core/Files.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFile.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/DropboxPath.h"
#include "support/FileTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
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
