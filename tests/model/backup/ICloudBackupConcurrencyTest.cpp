#include "model/account/AccountTestSupport.h"
#include "model/account/DAccountBackup.h"
#include "model/backup/BackupRestore.h"
#include "model/backup/ICloudBackupDownload.h"
#include "model/backup/ZFUbiquityMetadataQuery.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "platform/services/Reachability.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using model::DAccount;

class Screen final : public model::DAccountBackupDelegate {
public:
    void accountDoingICloudBackup(DAccount&, bool) override {}
    void accountDoingDropboxBackup(DAccount&, bool) override {}
    void accountDidCompleteICloudBackup(DAccount&, std::optional<double> result,
                                        std::optional<core::Error>) override {
        succeeded = result.has_value();
        ++completions;
    }
    void accountDidCompleteDropboxBackup(DAccount&, std::optional<double>,
                                         std::optional<core::Error>) override {}
    void accountDidReceiveICloudBackupProgress(DAccount&, float) override { ++progressReports; }
    void accountDidReceiveDropboxBackupProgress(DAccount&, float) override {}

    int completions{0};
    int progressReports{0};
    bool succeeded{false};
};

class ICloudBackupConcurrency : public accounttest::DomainTest {
protected:
    void SetUp() override {
        accounttest::DomainTest::SetUp();
        container().resetForTesting();
        ASSERT_TRUE(core::files::createDirectories(cloud.path() / "container").ok());
        container().setFolder(cloud.path() / "container");
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
    }
    void TearDown() override {
        container().stopTransfers();
        accounttest::DomainTest::TearDown();
        container().resetForTesting();
        services::Reachability::setShared(nullptr);
    }
    static services::CloudContainer& container() { return services::CloudContainer::shared(); }

    // Runs the main loop until the condition holds or ten seconds pass.
    template <class Condition> bool runUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            core::RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    accounttest::TemporaryDirectory cloud;
};

// The transfer thread uploads while the account queue processes the query and the main loop
// delivers reports, and another thread keeps setting the delegate; then the backup comes down on
// the download queue and goes back into the account.
TEST_F(ICloudBackupConcurrency, BackupAndRestoreWhileTransfersRun) {
    const auto account = signUp(model::PPassword::pinPassword("1357", ""));
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setScans(
        {model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.6))});
    addDocuments(account, {passport});

    const auto screen = std::make_shared<Screen>();
    account->setBackupDelegate(screen);
    container().startTransfers(20000.0, 100.0);
    std::atomic<bool> stop{false};
    std::thread setter([&] {
        while (!stop.load()) {
            account->setBackupDelegate(screen);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    account->backupIntoICloud();
    const bool completed = runUntil([&] { return screen->completions > 0; });
    stop = true;
    setter.join();
    ASSERT_TRUE(completed);
    EXPECT_EQ(screen->completions, 1);
    EXPECT_TRUE(screen->succeeded);
    EXPECT_GT(screen->progressReports, 0);

    accounttest::Answer<std::optional<model::PAccount>> header;
    model::ICloudBackupDownload::downloadICloudBackupWithProgress(domain, nullptr, header.recorder());
    ASSERT_TRUE(runUntil([&] { return header.calls > 0; }));
    ASSERT_TRUE(header.result);

    accounttest::Answer<bool> restored;
    model::BackupRestore::syncInWithPassword(domain, "1357", {}, restored.recorder());
    ASSERT_TRUE(runUntil([&] { return restored.calls > 0; }));
    EXPECT_TRUE(restored.result);
    EXPECT_EQ(imageFileCount(account), 2u);
    container().stopTransfers();
    domain->queue()->drain();
    core::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(model::ZFUbiquityMetadataQuery::registryExists());
}

} // namespace
