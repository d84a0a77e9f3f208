#include "AppTestSupport.h"
#include "app/AppWiring.h"
#include "app/FirstRunPackageListViewController.h"
#include "app/FirstRunViewControllerOld.h"
#include "app/SettingsViewController.h"
#include "app/SyncInSequence.h"
#include "app/SyncSettingsViewController.h"
#include "foundation/LocalizedStrings.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Switch.h"

#include <gtest/gtest.h>

namespace {
namespace sync_settings_flow {

using apptest::AppHarness;
using apptest::FakeFirstRunScreen;

void tapCentre(AppHarness& app, const ui::View& view) {
    app.host().tap(view.convertPointToView(view.bounds().center(), nullptr));
    AppHarness::settle();
}

std::shared_ptr<ui::AlertView> visibleAlert() {
    return std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
}

// A new user on the sync page, from the gear of the empty documents screen.
struct OnSyncPage {
    explicit OnSyncPage(bool iCloudIdentity) {
        auto& container = services::CloudContainer::shared();
        container.resetForTesting();
        container.setFolder(app.accountsDirectory().parent_path() / "iCloud");
        if (iCloudIdentity)
            std::filesystem::create_directories(app.accountsDirectory().parent_path() / "iCloud");
        installAppWiring();
        EXPECT_TRUE(app.waitForTop<FakeFirstRunScreen>());
        app.topAs<FakeFirstRunScreen>()->tapTop();
        AppHarness::settle();
        app.enter("1234");
        app.enter("1234");
        app.enter("hint");
        EXPECT_TRUE(app.waitForTop<FirstRunPackageListViewController>());
        app.topAs<FirstRunPackageListViewController>()->skipButtonTap();
        EXPECT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
        app.topAs<FirstRunViewControllerOld>()->toSettings();
        AppHarness::settle();
        if (const auto settings = app.topAs<SettingsViewController>())
            tapCentre(app, *settings->settingsView()->syncButton());
        sync = app.topAs<SyncSettingsViewController>();
        AppHarness::settle();
    }
    ~OnSyncPage() { services::CloudContainer::shared().resetForTesting(); }

    AppHarness app;
    std::shared_ptr<SyncSettingsViewController> sync;
};

TEST(SyncSettingsFlow, ICloudCannotBeTurnedOnWithoutAnIdentity) {
    OnSyncPage page(false);
    ASSERT_TRUE(page.sync);
    const auto view = page.sync->syncView();
    tapCentre(page.app, *view->iCloudSwitchButton()->switchControl());
    const auto alert = visibleAlert();
    ASSERT_TRUE(alert) << "the not-available alert";
    alert->pressButton(alert->cancelButtonIndex());
    AppHarness::settle();
    EXPECT_FALSE(view->isICloudOptionOn()) << "the switch goes back off";
    EXPECT_EQ(view->iCloudArchiveButton()->alpha(), 0);
    EXPECT_FALSE(page.app.environment()->iCloudSyncOn());
}

TEST(SyncSettingsFlow, DropboxWithoutTheProgramsKeysSaysSoAndStaysOff) {
    OnSyncPage page(false);
    ASSERT_TRUE(page.sync);
    ASSERT_FALSE(services::dropbox::DropboxAccountManager::shared()) << "the harness gives no Dropbox keys";
    const auto view = page.sync->syncView();
    tapCentre(page.app, *view->dropboxSwitchButton()->switchControl());
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(visibleAlert());
    ASSERT_TRUE(alert) << "a switch that cannot link says why";
    EXPECT_EQ(alert->message(), LocalizedStringForKey("screens.settings.sync.dropbox.unavailable"));
    alert->pressButton(alert->cancelButtonIndex());
    AppHarness::settle();
    EXPECT_FALSE(view->isDropboxOptionOn()) << "the switch goes back off";
}

TEST(SyncSettingsFlow, ARestoreAsksFirstAndEndsWhenNoBackupIsFound) {
    OnSyncPage page(true);
    ASSERT_TRUE(page.sync);
    const auto view = page.sync->syncView();
    tapCentre(page.app, *view->iCloudSwitchButton()->switchControl());
    EXPECT_TRUE(view->isICloudOptionOn());
    EXPECT_TRUE(page.app.environment()->iCloudSyncOn());
    EXPECT_EQ(view->iCloudArchiveButton()->alpha(), 1) << "the section opened";
    EXPECT_FALSE(view->iCloudBackupInOptionEnabled()) << "nothing to back up without documents";
    EXPECT_EQ(view->dropboxSwitchButton()->frame().y(), view->iCloudSwitchButton()->frame().maxY() + 125);

    const auto sequence = page.app.delegate->syncInSequence();
    tapCentre(page.app, *view->iCloudUnarchiveButton());
    auto question = visibleAlert();
    ASSERT_TRUE(question) << "a restore replaces the account's documents: it asks first";
    question->pressButton(question->cancelButtonIndex());
    AppHarness::settle();
    EXPECT_FALSE(sequence->active()) << "declined: nothing started";

    tapCentre(page.app, *view->iCloudUnarchiveButton());
    question = visibleAlert();
    ASSERT_TRUE(question);
    question->pressButton(question->firstOtherButtonIndex());
    ASSERT_TRUE(AppHarness::waitFor([&] { return visibleAlert() && visibleAlert() != question; }));
    EXPECT_FALSE(sequence->active()) << "no backup found ends the run";
    EXPECT_NE(visibleAlert()->message().find("iCloud"), std::string::npos);
    visibleAlert()->pressButton(0);
    AppHarness::settle(1.5);
    EXPECT_FALSE(page.sync->hasProgressHUD()) << "the overlay went with the run";
    EXPECT_TRUE(page.app.signedInAccount()) << "the signed-in account is untouched";
}

} // namespace sync_settings_flow
} // namespace
