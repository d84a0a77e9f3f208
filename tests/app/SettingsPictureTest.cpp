/*
 * Compares pictures of the settings, first-run and restore pages with expected ones, one for each
 * look in kLooks, which carries an idiom and a language. Two helpers do the work: one pushes a
 * screen the test makes and then sets its state, the other lets the start sequence push the page
 * itself. Both build a new harness for each look and add the look's suffix to the picture's name.
 * Package managers are created after the harness, whose data directory decides what counts as
 * installed.
 */
#include "AppScreenTestSupport.h"
#include "app/AppStartSequence.h"
#include "app/DropboxLinkViewController.h"
#include "app/FirstRunPackageListViewController.h"
#include "app/FirstRunViewController.h"
#include "app/PackageSettingsViewController.h"
#include "app/SecuritySettingsViewController.h"
#include "app/SettingsViewController.h"
#include "app/SyncSettingsViewController.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/store/DFuture.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureLooks.h"
#include "templates/core/DocumentPackage.h"
#include "templates/core/DocumentPackageManager.h"
#include "templates/core/DocumentTemplate.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {
namespace settings_picture {

using apptest::StackHarness;
using dvtest::kLooks;
using dvtest::Look;

// Each screen pushed on a stack of its own in every look, after `prepare` has set its state.
void expectScreens(const std::string& name, const std::function<std::shared_ptr<ui::ViewController>()>& make,
                   const std::function<void(ui::ViewController&)>& prepare = {}) {
    for (const Look look : kLooks) {
        StackHarness stack(look.idiom, look.language);
        // The screen is made after the harness, since some `make` functions also register a
        // package manager or create directories in the harness's data.
        const auto screen = make();
        stack.push(screen);
        // The state is set after the push, on a screen that already stands in the window, and
        // before the picture is taken.
        if (prepare)
            prepare(*screen);
        dvtest::expectWindowPicture(*stack.window(), name + look.suffix());
    }
}

TEST(SettingsPictures, TheSettingsRoot) {
    expectScreens("settings-root", [] { return SettingsViewController::create(); });
}

TEST(SettingsPictures, TheSecurityPageWithThePinOnAndOff) {
    // The names end in "on" and "off", so the two passes compare with separate pictures.
    for (const bool pin : {true, false})
        expectScreens(
            std::string("settings-security-pin-") + (pin ? "on" : "off"),
            [] { return SecuritySettingsViewController::create(); },
            [pin](ui::ViewController& screen) {
                const auto view = static_cast<SecuritySettingsViewController&>(screen).securityView();
                // The state goes straight into the view, so no account has to be signed in to show
                // it.
                view->setPinPasswordOptionSwitchOn(pin);
                view->setDataSelfDestruvtionOptionSwitchOn(true);
                view->setPasswordGuardInterval(model::PasswordGuardInterval::objectForCode(1));
            });
}

TEST(SettingsPictures, TheSyncPageClosedAndOpenWithDates) {
    // The backup date below is a fixed instant, but its text depends on the time zone. Fixing the
    // zone keeps the picture the same on machines set to other ones.
    setenv("TZ", "Europe/Moscow", 1);
    expectScreens("settings-sync-closed", [] { return SyncSettingsViewController::create(); });
    expectScreens(
        "settings-sync-open", [] { return SyncSettingsViewController::create(); },
        [](ui::ViewController& screen) {
            const auto view = static_cast<SyncSettingsViewController&>(screen).syncView();
            view->setICloudOptionOn(true);
            view->setDropboxOptionOn(true);
            view->setICloudBackupDate(core::Date(1765800000));
            // Turning the options on changes what the page shows, so the layout is brought up to
            // date before the picture.
            view->layoutIfNeeded();
        });
    unsetenv("TZ");
}

TEST(SettingsPictures, TheSyncPageWithABackupRunning) {
    expectScreens(
        "settings-sync-progress", [] { return SyncSettingsViewController::create(); },
        [](ui::ViewController& screen) {
            auto& sync = static_cast<SyncSettingsViewController&>(screen);
            sync.syncView()->setICloudOptionOn(true);
            // The progress display is put up first and then given its value, 0.4 of the way. No
            // backup runs behind it.
            sync.showProgressHUDWithText(
                LocalizedStringForKey("screens.settings.sync.create.progress.icloud.title"));
            sync.setProgressHUDProgress(0.4);
        });
}

// The application's package manager over the harness's empty data directory: nothing installed.
std::shared_ptr<templates::DocumentPackageManager> providePackageManager() {
    auto manager = templates::DocumentPackageManager::create();
    DorvellaServices::shared().packageManager = [manager] { return manager; };
    return manager;
}

TEST(SettingsPictures, ThePackagePageWithNothingInstalled) {
    expectScreens("settings-packages-none", [] {
        providePackageManager();
        return PackageSettingsViewController::create();
    });
}

TEST(SettingsPictures, TheFirstRunPackageListWithItsTwoPopups) {
    expectScreens("packagelist", [] {
        providePackageManager();
        return FirstRunPackageListViewController::create();
    });
    expectScreens(
        "packagelist-confirm",
        [] {
            providePackageManager();
            return FirstRunPackageListViewController::create();
        },
        [](ui::ViewController& screen) {
            auto& list = static_cast<FirstRunPackageListViewController&>(screen);
            // The list's tap handler is called directly with the package's type, which brings up
            // the confirmation without a touch on the row.
            list.firstRunPackageListViewDidTapPackageOption(*list.listView(),
                                                            templates::DocumentPackage::kRussian);
        });
    expectScreens(
        "packagelist-progress",
        [] {
            providePackageManager();
            return FirstRunPackageListViewController::create();
        },
        [](ui::ViewController& screen) {
            auto& list = static_cast<FirstRunPackageListViewController&>(screen);
            // This is the manager that the make step registered a moment ago, so the screen hears
            // from the one it was created with.
            const auto manager = DorvellaServices::shared().packageManager();
            // The progress popup is raised by reporting an installation to the screen's delegate.
            // The future has an empty block, so there is no work behind the report.
            list.packageManagerDelegate()->documentPackageManagerIsInstallingPackage(
                *manager, manager->packageWithType(templates::DocumentPackage::kRussian), 12.5f, 5.0f,
                model::DFuture::initWithBock([] {}));
        });
}

TEST(SettingsPictures, TheDropboxLinkPage) {
    expectScreens("settings-dropbox-link", [] {
        // The path and the two addresses are fixed sample values, which keeps the page's text the
        // same in every run.
        return DropboxLinkViewController::create("/home/user/Dropbox/Apps/Dorvella",
                                                 "db-x://1/connect?state=a", "db-x://1/cancel?state=a");
    });
}

TEST(SettingsPictures, ThePackagePageWithBothInstalled) {
    expectScreens("settings-packages-both", [] {
        const auto manager = providePackageManager();
        // Each template of both packages gets its "1" directory before the screen is created, so
        // the page finds both installed when it first reads the manager.
        for (const long type : {templates::DocumentPackage::kRussian, templates::DocumentPackage::kUkrainian})
            for (const auto& documentTemplate : manager->packageWithType(type)->documentTemplates())
                std::filesystem::create_directories(documentTemplate->templateDirectory() / "1");
        return PackageSettingsViewController::create();
    });
}

// The first run's restore pages, each pushed by the start sequence over the stack's root.
void expectRestorePage(const std::string& name,
                       const std::function<void(AppStartSequence&, StackHarness&)>& push) {
    for (const Look look : kLooks) {
        StackHarness stack(look.idiom, look.language);
        // The start sequence gets its first-run screen from this factory, so it is pointed at the
        // real controller before the sequence is created.
        FirstRunScreen::factory() = [] {
            return std::static_pointer_cast<FirstRunScreen>(FirstRunViewController::create());
        };
        // The sequence is held to the end of the pass, so it is still alive while its page is
        // drawn.
        const auto sequence = AppStartSequence::create();
        push(*sequence, stack);
        dvtest::expectWindowPicture(*stack.window(), name + look.suffix());
    }
}

TEST(SettingsPictures, TheRestoreChoiceAndTheInstallStep) {
    expectRestorePage("restore-choice", [](AppStartSequence& sequence, StackHarness& stack) {
        sequence.syncInWithInitiator(stack.stackRoot(), stack.domain());
    });
    expectRestorePage("restore-install-step", [](AppStartSequence& sequence, StackHarness& stack) {
        const auto manager = templates::DocumentPackageManager::create();
        // The step is entered directly with the templates of one package and an empty
        // continuation, since the picture is of the step and not of what follows it.
        sequence.performSyncInInstallTemplatesStepWithInitiator(
            stack.stackRoot(),
            manager->packageWithType(templates::DocumentPackage::kRussian)->documentTemplates(), [] {});
    });
}

} // namespace settings_picture
} // namespace
