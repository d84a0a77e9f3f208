#include "model/account/AccountTestSupport.h"
#include "model/account/DAccountBackup.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/Reachability.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
namespace account_dropbox_backup {

using accounttest::Answer;
using model::DAccount;
using model::Domain;
using model::PPassword;
namespace dropbox = services::dropbox;
namespace files = core::files;

class Screen final : public model::DAccountBackupDelegate {
public:
    void accountDoingICloudBackup(DAccount&, bool doing) override {
        events.push_back(doing ? "iCloud yes" : "iCloud no");
    }
    void accountDoingDropboxBackup(DAccount&, bool doing) override {
        events.push_back(doing ? "Dropbox yes" : "Dropbox no");
    }
    void accountDidCompleteICloudBackup(DAccount&, std::optional<double>,
                                        std::optional<core::Error>) override {
        events.push_back("iCloud done");
    }
    void accountDidCompleteDropboxBackup(DAccount&, std::optional<double> result,
                                         std::optional<core::Error> error) override {
        EXPECT_TRUE(core::RunLoop::main().isLoopThread());
        results.emplace_back(result, error);
        events.push_back("Dropbox done");
    }
    void accountDidReceiveICloudBackupProgress(DAccount&, float) override {
        events.push_back("iCloud progress");
    }
    void accountDidReceiveDropboxBackupProgress(DAccount&, float progress) override {
        EXPECT_TRUE(core::RunLoop::main().isLoopThread());
        progressValues.push_back(progress);
        events.push_back("Dropbox progress");
    }

    std::vector<std::string> events;
    std::vector<float> progressValues;
    std::vector<std::pair<std::optional<double>, std::optional<core::Error>>> results;
};

// An account over the registry's real queues and a linked app folder whose transfers move by hand.
class AccountDropboxBackupTest : public accounttest::DomainTest {
protected:
    void SetUp() override {
        accounttest::DomainTest::SetUp();
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
        fileSystem =
            dropbox::DropboxFileSystem::create(std::make_shared<dropbox::DropboxAccount>(appFolder.path()));
        fileSystem->setManualTransfers(true);
        fileSystem->setChunkSize(64);
        dropbox::DropboxFileSystem::setShared(fileSystem);
    }
    void TearDown() override {
        fileSystem->finishTransfers();
        accounttest::DomainTest::TearDown();
        dropbox::DropboxFileSystem::setShared(nullptr);
        services::Reachability::setShared(nullptr);
    }

    void pump() {
        for (int i = 0; i < 6; ++i) {
            domain->queue()->drain();
            core::RunLoop::main().runUntilIdle();
        }
    }

    std::shared_ptr<DAccount> accountWithPassport() {
        auto account = signUp(PPassword::masterPassword("секрет", ""));
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setScans({model::DScan::initWithImage(picture(0.7))});
        addDocuments(account, {passport});
        return account;
    }

    accounttest::TemporaryDirectory appFolder;
    std::shared_ptr<dropbox::DropboxFileSystem> fileSystem;
};

TEST_F(AccountDropboxBackupTest, BackUpWithProgressReplayAndTheLastDate) {
    const auto account = accountWithPassport();
    Answer<std::optional<double>> before;
    account->getLastDropboxBackupDateWithCompletion(before.recorder());
    pump();
    EXPECT_EQ(before.calls, 1);
    EXPECT_EQ(before.result, std::nullopt) << "no backup yet";
    EXPECT_FALSE(before.error);

    const auto screen = std::make_shared<Screen>();
    account->setBackupDelegate(screen);
    pump();
    screen->events.clear();
    account->backupIntoDropbox();
    account->backupIntoDropbox(); // finds the first one running
    pump();
    ASSERT_FALSE(screen->events.empty());
    EXPECT_EQ(screen->events[0], "Dropbox yes");
    EXPECT_EQ(std::count(screen->events.begin(), screen->events.end(), "Dropbox yes"), 1);

    fileSystem->stepTransfers(1);
    pump();
    ASSERT_NE(account->backups().activeDropboxBackup(), nullptr);
    const float progress = account->backups().activeDropboxBackup()->currentProgress();
    const auto late = std::make_shared<Screen>();
    account->setBackupDelegate(late);
    pump();
    EXPECT_EQ(late->events, (std::vector<std::string>{"iCloud no", "Dropbox yes", "Dropbox progress"}));
    EXPECT_FLOAT_EQ(late->progressValues.back(), progress);

    fileSystem->finishTransfers();
    pump();
    ASSERT_EQ(late->results.size(), 1u);
    ASSERT_TRUE(late->results[0].first)
        << (late->results[0].second ? late->results[0].second->describe() : "");
    EXPECT_EQ(late->events.back(), "Dropbox done");
    EXPECT_TRUE(screen->results.empty()) << "reports go to the delegate of the moment";
    EXPECT_FALSE(files::exists(account->accountURL() / DAccount::kBackupStagingDirectoryName));
    EXPECT_EQ(account->backups().activeDropboxBackup(), nullptr);

    Answer<std::optional<double>> after;
    account->getLastDropboxBackupDateWithCompletion(after.recorder());
    pump();
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(after.result, late->results[0].first);
}

TEST_F(AccountDropboxBackupTest, RefusedWithoutNetworkAndDatelessWithoutALink) {
    const auto account = accountWithPassport();
    services::Reachability::setShared(std::make_shared<services::FakeReachability>(false));
    const auto screen = std::make_shared<Screen>();
    account->setBackupDelegate(screen);
    pump();
    screen->events.clear();
    account->backupIntoDropbox();
    pump();
    EXPECT_EQ(screen->events, (std::vector<std::string>{"Dropbox done"}));
    ASSERT_EQ(screen->results.size(), 1u);
    EXPECT_TRUE(screen->results[0].second &&
                screen->results[0].second->is(Domain::kErrorDomain, Domain::kNetworkNotReachable));
    EXPECT_FALSE(files::exists(account->accountURL() / DAccount::kBackupStagingDirectoryName));

    dropbox::DropboxFileSystem::setShared(nullptr);
    Answer<std::optional<double>> unlinked;
    account->getLastDropboxBackupDateWithCompletion(unlinked.recorder());
    pump();
    EXPECT_EQ(unlinked.calls, 1);
    EXPECT_EQ(unlinked.result, std::nullopt);
    EXPECT_FALSE(unlinked.error);
}

} // namespace account_dropbox_backup
} // namespace
