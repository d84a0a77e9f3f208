// Backups as a new user meets them: the program's own launch with the shipped resources, the
// first run's restore from either service into a fresh data directory, and an account whose store
// cannot be read.
#include "AppTestSupport.h"
#include "FakeFirstRunScreen.h"
#include "app/DropboxLinkViewController.h"
#include "app/FirstRunViewControllerOld.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/DAccount.h"
#include "model/account/DAccountBackup.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "platform/core/Bundle.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/ui/AlertView.h"
#include "support/FileTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
namespace backup_flow {

using apptest::AppHarness;
using apptest::FakeFirstRunScreen;
using services::CloudContainer;
using services::dropbox::DropboxAccountManager;
using services::dropbox::DropboxFileSystem;

std::shared_ptr<ui::AlertView> visibleAlert() {
    return std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
}

bool waitForAlert() {
    return AppHarness::waitFor([] { return visibleAlert() != nullptr; });
}

std::string restoreFailed(const std::string& service) {
    return LocalizedFormatForKey("Fail to restore from backup in cloud service named", {service});
}

std::string textOf(const std::filesystem::path& file) {
    const auto bytes = testing_support::readBytes(file);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string();
}

// Waits for the end of one backup of the signed-in account.
class BackupWaiter final : public model::DAccountBackupDelegate {
public:
    void accountDoingICloudBackup(model::DAccount&, bool) override {}
    void accountDoingDropboxBackup(model::DAccount&, bool) override {}
    void accountDidCompleteICloudBackup(model::DAccount&, std::optional<double> result,
                                        std::optional<core::Error> error) override {
        done(result, error);
    }
    void accountDidCompleteDropboxBackup(model::DAccount&, std::optional<double> result,
                                         std::optional<core::Error> error) override {
        done(result, error);
    }
    void accountDidReceiveICloudBackupProgress(model::DAccount&, float) override {}
    void accountDidReceiveDropboxBackupProgress(model::DAccount&, float) override {}

    bool completed{false};
    std::optional<double> result;
    std::optional<core::Error> error;

private:
    void done(std::optional<double> r, std::optional<core::Error> e) {
        completed = true;
        result = r;
        error = std::move(e);
    }
};

// A fresh data directory (with its own home) on the program as shipped: iCloud enabled with no
// folder made, the shipped Dropbox keys, nothing linked.
class BackupFlow : public ::testing::Test {
protected:
    void SetUp() override {
        auto& container = CloudContainer::shared();
        container.resetForTesting();
        container.startTransfers(1e9, 50.0);
        app = std::make_unique<AppHarness>();
    }
    void TearDown() override {
        app.reset();
        CloudContainer::shared().resetForTesting();
        DropboxFileSystem::setShared(nullptr);
        DropboxAccountManager::setShared(nullptr);
    }

    void signUp(const std::string& pin) {
        ASSERT_TRUE(app->waitForTop<FakeFirstRunScreen>());
        app->topAs<FakeFirstRunScreen>()->tapTop();
        AppHarness::settle();
        app->enter(pin);
        app->enter(pin);
        app->enter("");
        ASSERT_TRUE(app->waitForTop<FirstRunViewControllerOld>());
    }
    // From the welcome page to the restore choice.
    std::shared_ptr<FakeFirstRunScreen> restoreChoice() {
        EXPECT_TRUE(app->waitForTop<FakeFirstRunScreen>()) << "the welcome page";
        const auto welcome = app->topAs<FakeFirstRunScreen>();
        if (!welcome)
            return nullptr;
        welcome->tapBottom();
        AppHarness::settle();
        const auto choice = app->topAs<FakeFirstRunScreen>();
        EXPECT_NE(choice, welcome);
        return choice;
    }
    void backUp(bool iCloud) {
        const auto account = app->signedInAccount();
        ASSERT_TRUE(account);
        const auto waiter = std::make_shared<BackupWaiter>();
        account->setBackupDelegate(waiter);
        if (iCloud)
            account->backupIntoICloud();
        else
            account->backupIntoDropbox();
        ASSERT_TRUE(AppHarness::waitFor([&] { return waiter->completed; }, 30));
        ASSERT_TRUE(waiter->result) << (waiter->error ? waiter->error->describe() : "no date");
        account->setBackupDelegate({});
    }
    // A new data directory as far as the program can tell: no account and no setting, while the
    // home (where the cloud folders live) stays.
    void startOverOnANewInstallation() {
        app->restart(); // the run ends first, so that nothing of it writes after the removal
        AppHarness::settle();
        ASSERT_TRUE(core::files::removeAll(app->accountsDirectory()).ok());
        ASSERT_TRUE(core::files::createDirectories(app->accountsDirectory()).ok());
        for (const char* key : {services::dropbox::kLinkedAppFolderSetting, "ICloudSyncOn"})
            core::Defaults::standard()->removeObjectForKey(key);
        app->restart();
    }
    // The backup's password screen: its PIN restores, and the documents list follows.
    void restoreWithPin(const std::string& pin) {
        ASSERT_TRUE(app->waitForTop<PasswordViewController>()) << "the backup's password is asked";
        app->enter(pin);
        ASSERT_TRUE(app->waitForTop<FirstRunViewControllerOld>()) << "restored: the documents";
        ASSERT_TRUE(app->signedInAccount());
        EXPECT_TRUE(app->environment()->isBackupReminderActionCompleted())
            << "no reminder to back up what just came from a backup";
        ASSERT_TRUE(app->domain()->accounts());
        EXPECT_EQ(app->domain()->accounts()->size(), 1u);
    }

    std::unique_ptr<AppHarness> app;
};

TEST_F(BackupFlow, TheLaunchWithTheShippedResourcesMakesTheDropboxManager) {
    const auto bundle = core::Bundle::main();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->resourcesDirectory().lexically_normal(),
              std::filesystem::path(DV_SOURCE_DIR "/resources").lexically_normal());
    EXPECT_FALSE(core::Defaults::standard()->objectExistsForKey(services::dropbox::kAppKeySetting))
        << "a fresh data directory sets nothing";
    const auto shipped = EnvironmentSettings::fromBundle();
    const auto manager = DropboxAccountManager::shared();
    ASSERT_TRUE(manager) << "made at every launch";
    EXPECT_EQ(manager->appKey(), shipped.dropboxAppKey);
    EXPECT_EQ(manager->linkedAccount(), nullptr);

    // A setting overrides the shipped key at the next launch.
    core::Defaults::standard()->setString("abcdefghij12345", services::dropbox::kAppKeySetting);
    app->restart();
    ASSERT_TRUE(DropboxAccountManager::shared());
    EXPECT_EQ(DropboxAccountManager::shared()->appKey(), "abcdefghij12345");
}

TEST_F(BackupFlow, FirstRunDropboxRestoreSaysEveryFailure) {
    auto choice = restoreChoice();
    ASSERT_TRUE(choice);
    // Not linked: the link page comes; declining it leaves the choice as it was, without a word.
    choice->tapBottom();
    ASSERT_TRUE(app->waitForTop<DropboxLinkViewController>());
    app->topAs<DropboxLinkViewController>()->cancel();
    EXPECT_TRUE(AppHarness::waitFor([&] { return app->top() == choice->viewController(); }));
    AppHarness::settle(0.5);
    EXPECT_FALSE(visibleAlert());
    EXPECT_FALSE(DropboxAccountManager::shared()->linkedAccount());

    // Linked, with no backup there: the not-found alert, and the choice's buttons come back.
    choice->tapBottom();
    ASSERT_TRUE(app->waitForTop<DropboxLinkViewController>());
    app->topAs<DropboxLinkViewController>()->confirm();
    ASSERT_TRUE(waitForAlert());
    const auto folder = DropboxAccountManager::shared()->linkedAccount()->appFolder();
    EXPECT_EQ(folder, core::paths::homeDirectory() / "Dropbox" / "Apps" / "Dorvella");
    EXPECT_EQ(visibleAlert()->message(),
              LocalizedFormatForKey("Backup not found in cloud service named", {"Dropbox", "Dropbox"}));
    AppHarness::dismissAlert();
    EXPECT_FALSE(choice->progressRunning());

    // A store that does not read: the restore failure and its cause, the damaged store by name,
    // without a repeat that would meet the same store again.
    ASSERT_TRUE(core::files::createDirectories(folder / "AccountBackup").ok());
    ASSERT_TRUE(
        core::files::writeFileAtomically(folder / "AccountBackup" / "ob", std::string_view("junk")).ok());
    choice->tapBottom();
    ASSERT_TRUE(waitForAlert());
    const auto alert = visibleAlert();
    EXPECT_EQ(
        alert->message(),
        restoreFailed("Dropbox") + "\n" +
            core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.restore.error.cause.damaged"),
                                   "%@", "AccountBackup/ob"));
    EXPECT_EQ(alert->title(), LocalizedStringForKey("Sync error"));
    EXPECT_EQ(alert->firstOtherButtonIndex(), -1) << "no repeat";
    alert->pressButton(alert->cancelButtonIndex());
    AppHarness::settle(0.5);
    EXPECT_EQ(app->top(), choice);
    EXPECT_FALSE(choice->progressRunning());
    EXPECT_TRUE(app->domain()->accounts()->empty()) << "nothing was made of it";
}

TEST_F(BackupFlow, FirstRunICloudRestoreOnAFreshInstallationMakesTheContainerAndSaysNoneWasFound) {
    auto choice = restoreChoice();
    ASSERT_TRUE(choice);
    choice->tapTop();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(visibleAlert()->message(),
              LocalizedFormatForKey("Backup not found in cloud service named", {"iCloud", "iCloud"}));
    EXPECT_TRUE(core::files::isDirectory(core::paths::homeDirectory() / CloudContainer::kDefaultFolderName));
    AppHarness::dismissAlert();

    // Switched off by its setting, iCloud is unavailable, with the usual message.
    CloudContainer::shared().setEnabled(false);
    choice->tapTop();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(visibleAlert()->message(), LocalizedStringForKey("iCloud not available"));
    AppHarness::dismissAlert();
}

TEST_F(BackupFlow, EachServiceBacksUpAndRestoresIntoANewInstallation) {
    for (const bool iCloud : {true, false}) {
        SCOPED_TRACE(iCloud ? "iCloud" : "Dropbox");
        if (!iCloud)
            startOverOnANewInstallation();
        signUp("1357");
        if (iCloud) {
            ASSERT_TRUE(CloudContainer::shared().makeFolderIfEnabled().ok()); // the switch turned on
        } else {
            DropboxAccountManager::shared()->linkFromController();
            ASSERT_TRUE(app->waitForTop<DropboxLinkViewController>());
            app->topAs<DropboxLinkViewController>()->confirm();
            ASSERT_TRUE(AppHarness::waitFor([] { return DropboxFileSystem::shared() != nullptr; }));
        }
        backUp(iCloud);
        const auto store =
            iCloud ? core::paths::homeDirectory() / "iCloud" / "Dorvella" / "ob"
                   : core::paths::homeDirectory() / "Dropbox" / "Apps" / "Dorvella" / "AccountBackup" / "ob";
        ASSERT_TRUE(AppHarness::waitFor([&] { return core::files::isFile(store); }, 30)) << store;

        startOverOnANewInstallation();
        auto choice = restoreChoice();
        ASSERT_TRUE(choice);
        if (iCloud) {
            choice->tapTop();
        } else {
            choice->tapBottom();
            ASSERT_TRUE(app->waitForTop<DropboxLinkViewController>()) << "a new installation links again";
            app->topAs<DropboxLinkViewController>()->confirm();
        }
        restoreWithPin("1357");
    }
}

// A backup that lost a scan, restored at the first start from either service: the restore names
// the document and the scan's place and asks; cancel leaves no account, and the yes restores the
// rest with that scan as a grey tile, said again at the end.
TEST_F(BackupFlow, AFirstRunRestoreOfABackupThatLostAScanAsksAndSaysItAgain) {
    for (const bool iCloud : {true, false}) {
        SCOPED_TRACE(iCloud ? "iCloud" : "Dropbox");
        if (!iCloud)
            startOverOnANewInstallation();
        signUp("1357");
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setName(std::string("Паспорт мамы"));
        const auto image = [](double red) {
            return model::DScan::initWithImage(
                gfx::Image::solid(gfx::Color{red, 0.5, 0.25, 1.0}, gfx::Size{8, 6}));
        };
        passport->setScans({image(0.2), image(0.9)});
        const auto folder = app->signedInAccount()->user()->folders().front();
        folder->addDocuments({passport});
        bool saved = false;
        folder->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
        ASSERT_TRUE(AppHarness::waitFor([&] { return saved; }));
        const std::string lost = passport->scans()[1]->image()->ref()->uid();
        const auto kept = testing_support::readBytes(app->signedInAccount()->accountURL() / "im" /
                                                     passport->scans()[0]->image()->ref()->uid());
        if (iCloud) {
            ASSERT_TRUE(CloudContainer::shared().makeFolderIfEnabled().ok());
        } else {
            DropboxAccountManager::shared()->linkFromController();
            ASSERT_TRUE(app->waitForTop<DropboxLinkViewController>());
            app->topAs<DropboxLinkViewController>()->confirm();
            ASSERT_TRUE(AppHarness::waitFor([] { return DropboxFileSystem::shared() != nullptr; }));
        }
        backUp(iCloud);
        const auto backup =
            iCloud ? core::paths::homeDirectory() / "iCloud" / "Dorvella"
                   : core::paths::homeDirectory() / "Dropbox" / "Apps" / "Dorvella" / "AccountBackup";
        ASSERT_TRUE(AppHarness::waitFor([&] { return core::files::isFile(backup / "im" / lost); }, 30));
        ASSERT_TRUE(core::files::removeAll(backup / "im" / lost).ok());

        const auto restoreUntilTheQuestion = [&] {
            auto choice = restoreChoice();
            ASSERT_TRUE(choice);
            if (iCloud) {
                choice->tapTop();
            } else {
                choice->tapBottom();
                // Linked on this installation already after the first try.
                ASSERT_TRUE(AppHarness::waitFor([&] {
                    return app->topAs<DropboxLinkViewController>() || app->topAs<PasswordViewController>();
                }));
                if (const auto link = app->topAs<DropboxLinkViewController>())
                    link->confirm();
            }
            ASSERT_TRUE(app->waitForTop<PasswordViewController>());
            app->enter("1357");
            ASSERT_TRUE(waitForAlert());
            const auto question = visibleAlert();
            EXPECT_EQ(question->title(), LocalizedStringForKey("screens.settings.sync.restore.lost.title"));
            const std::string scan = core::text::replaceAll(
                LocalizedStringForKey("screens.settings.sync.restore.lost.scan"), "%@", "2");
            EXPECT_EQ(
                question->message(),
                core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.restore.lost.message"),
                                       "%@", "Паспорт мамы: " + scan));
            EXPECT_EQ(question->message().find(lost), std::string::npos) << "no file names";
        };

        startOverOnANewInstallation();
        restoreUntilTheQuestion();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(app->tapAlertButton(visibleAlert()->cancelButtonIndex()));
        AppHarness::settle(0.5);
        EXPECT_EQ(visibleAlert(), nullptr);
        EXPECT_TRUE(app->topAs<FakeFirstRunScreen>()) << "back to where the restore was asked for";
        EXPECT_EQ(app->signedInAccount(), nullptr);
        ASSERT_TRUE(app->domain()->accounts());
        EXPECT_TRUE(app->domain()->accounts()->empty()) << "no changes";
        EXPECT_TRUE(AppHarness::waitFor([&] { return !core::files::exists(app->domain()->backupURL()); }))
            << "the download goes with the no, not at the next start";

        app->restart();
        restoreUntilTheQuestion();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(app->tapAlertButton(visibleAlert()->firstOtherButtonIndex()));
        ASSERT_TRUE(AppHarness::waitFor([] { return visibleAlert() && visibleAlert()->title().empty(); }))
            << "restored, and said so";
        const std::string scan = core::text::replaceAll(
            LocalizedStringForKey("screens.settings.sync.restore.lost.scan"), "%@", "2");
        EXPECT_EQ(visibleAlert()->message(),
                  core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.restore.lost.done"),
                                         "%@", "Паспорт мамы: " + scan));
        AppHarness::dismissAlert();
        // The passport's template is not installed on the new installation: that step is skipped.
        if (const auto step = app->topAs<FakeFirstRunScreen>()) {
            step->tapBottom();
            AppHarness::settle();
        }
        ASSERT_TRUE(app->waitForTop<FirstRunViewControllerOld>()) << "restored: the documents";
        const auto account = app->signedInAccount();
        ASSERT_TRUE(account);
        EXPECT_EQ(textOf(account->accountURL() / "im" / lost), "") << "the grey tile's empty picture";
        EXPECT_EQ(testing_support::readBytes(account->accountURL() / "im" /
                                             passport->scans()[0]->image()->ref()->uid())
                      .valueOr({}),
                  kept.valueOr({}));
    }
}

// The store file of the only account is damaged in each way; the user is asked, told, and led on.
TEST_F(BackupFlow, ADamagedStoreIsNeverHiddenAndIsSetAsideOnlyWhenTheUserSays) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    };
    const std::vector<Case> cases{
        {"cut to half its length",
         [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"one byte flipped",
         [](const std::string& bytes) {
             auto flipped = bytes;
             flipped[flipped.size() - 10] = static_cast<char>(flipped[flipped.size() - 10] ^ 0x01);
             return flipped;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        signUp("2580");
        const auto accountURL = app->signedInAccount()->accountURL();
        app->restart();
        AppHarness::settle();
        const auto store = model::DAccount::storeURLWithAccountURL(accountURL);
        const std::string damaged = c.damage(textOf(store));
        ASSERT_TRUE(core::files::writeFileAtomically(store, std::string_view(damaged)).ok());
        app->restart();

        ASSERT_TRUE(app->waitForTop<PasswordViewController>()) << "the account is listed and asked for";
        app->enter("2580");
        ASSERT_TRUE(waitForAlert());
        auto alert = visibleAlert();
        const auto place = app->domain()->damagedAccountPlace(accountURL);
        EXPECT_NE(alert->message().find(LocalizedStringForKey("screens.password.error.message")),
                  std::string::npos);
        EXPECT_NE(alert->message().find(place.string()), std::string::npos) << "the message says where";
        EXPECT_EQ(app->signedInAccount(), nullptr);

        // Cancel: nothing moves, the password screen waits.
        alert->pressButton(alert->cancelButtonIndex());
        AppHarness::settle(0.5);
        EXPECT_TRUE(app->topAs<PasswordViewController>());
        EXPECT_TRUE(core::files::isFile(store));
        EXPECT_EQ(app->signedInAccount(), nullptr);

        // Set aside: the folder moves whole, and the first run starts with no account beside it.
        app->enter("2580");
        ASSERT_TRUE(waitForAlert());
        alert = visibleAlert();
        alert->pressButton(alert->firstOtherButtonIndex());
        ASSERT_TRUE(app->waitForTop<FakeFirstRunScreen>()) << "the welcome page";
        EXPECT_FALSE(core::files::exists(accountURL));
        EXPECT_EQ(textOf(model::DAccount::storeURLWithAccountURL(place)), damaged) << "nothing lost";
        ASSERT_TRUE(app->domain()->accounts());
        EXPECT_TRUE(app->domain()->accounts()->empty());
    }
}

} // namespace backup_flow
} // namespace
