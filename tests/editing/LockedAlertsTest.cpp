#include "../app/AppTestSupport.h"
#include "EditingTestSupport.h"
#include "app/AppResumeViewController.h"
#include "app/AppWiring.h"
#include "app/DropboxLinkViewController.h"
#include "app/FirstRunPackageListViewController.h"
#include "app/FirstRunViewControllerOld.h"
#include "app/SettingsView.h"
#include "app/SettingsViewController.h"
#include "app/SyncSettingsView.h"
#include "app/SyncSettingsViewController.h"
#include "editing/CreateDocumentViewController.h"
#include "editing/EditNotesViewController.h"
#include "editing/EditingWiring.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/account/DAccount.h"
#include "model/account/DSettings.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DNotes.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "platform/core/Queues.h"
#include "platform/gfx/Image.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/services/MailOutbox.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/system/MailComposeViewController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "support/FakeClipboard.h"
#include "support/FileTestSupport.h"
#include "support/ui/HeardAlert.h"
#include "support/ui/ViewFinder.h"
#include "templates/core/DocumentTemplateManager.h"
#include "viewing/DocumentScanGalleryDataSource.h"
#include "viewing/EditScanGalleryView.h"
#include "viewing/EditScanGalleryViewController.h"
#include "viewing/ScanWiring.h"
#include "viewing/ScansPageViewController.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Locked means locked: a failure alert up when the program goes to the background (F2, through
// the application delegate) goes through its cancel, whoever showed it; nothing stands over the
// PIN screen, whose keys are its own; no button of the gone alert acts; and an alert that comes
// while the PIN is asked waits for the right PIN and shows over its screen then.
namespace {
namespace locked_alerts {

using apptest::AppHarness;

using dvtest::listen;

std::shared_ptr<ui::AlertView> shownAlert() {
    return std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
}

// A new PIN account ("1234") signed up through the welcome page, the screens of the first run and
// the editors wired: the first run's package list that then shows (null if it does not).
std::shared_ptr<FirstRunPackageListViewController> signUpToThePackageList(AppHarness& app) {
    installAppWiring();
    editing::wireScreens();
    if (!app.waitForTop<apptest::FakeFirstRunScreen>())
        return nullptr;
    app.topAs<apptest::FakeFirstRunScreen>()->tapTop();
    AppHarness::settle();
    app.enter("1234");
    app.enter("1234");
    app.enter("hint");
    return app.waitForTop<FirstRunPackageListViewController>()
               ? app.topAs<FirstRunPackageListViewController>()
               : nullptr;
}

// A new PIN account ("1234") signed up through the welcome page, every layer's screens wired as
// the program wires them, holding a note and a passport of two scans, on the empty documents
// screen; iCloud available.
struct SignedIn {
    explicit SignedIn(gfx::Idiom idiom) : app(idiom) {
        auto& container = services::CloudContainer::shared();
        container.resetForTesting();
        container.setEnabled(true);
        viewing::wireScanScreens();
        const auto packages = signUpToThePackageList(app);
        EXPECT_TRUE(packages);
        if (packages)
            packages->skipButtonTap();
        EXPECT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
        home = app.topAs<FirstRunViewControllerOld>();
        account = app.signedInAccount();
        EXPECT_TRUE(account);

        note = std::make_shared<model::DNotes>();
        note->setName(std::string("Покупки"));
        note->setNotes(std::string("хлеб"));
        passport = std::make_shared<model::DRuPassport>();
        passport->setName(std::string("Паспорт"));
        passport->setScans({model::DScan::initWithImage(gfx::Image::solid(gfx::Color::white(), {60, 80})),
                            model::DScan::initWithImage(gfx::Image::solid(gfx::Color::black(), {60, 80}))});
        EXPECT_TRUE(addAndSave({note, passport}));
    }
    ~SignedIn() {
        allowWrites();
        services::CloudContainer::shared().resetForTesting();
    }

    // The documents added to the account's folder and saved: whether the save answered.
    static bool addAndSave(const std::vector<std::shared_ptr<model::DDocument>>& documents) {
        const auto folder = DorvellaServices::shared().defaultFolder();
        folder->addDocuments(documents);
        bool saved = false;
        folder->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
        return AppHarness::waitFor([&] { return saved; });
    }

    // The account's folder refuses every write, as a folder made immutable does (it is moved
    // aside: a test need not be root), and takes them again.
    void refuseWrites() {
        std::filesystem::rename(account->accountURL(), aside());
        refused = true;
    }
    void allowWrites() {
        if (refused)
            std::filesystem::rename(aside(), account->accountURL());
        refused = false;
    }
    std::filesystem::path aside() const { return app.dataDirectory() / "aside"; }

    std::shared_ptr<ui::NavigationController> navigation() const { return home->navigationController(); }
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation()->pushViewController(screen, false);
        AppHarness::settle();
    }
    void tapBarItem(ui::ViewController& screen, const std::string& title) {
        for (const auto* items : {&screen.navigationItem()->leftBarButtonItems(),
                                  &screen.navigationItem()->rightBarButtonItems()})
            for (const auto& item : *items)
                if (item->title() == title) {
                    dvtest::Driver(app.host()).tap(*item);
                    AppHarness::settle();
                    return;
                }
        ADD_FAILURE() << "no bar item " << title;
    }
    // The sync page, from the gear of the documents screen.
    std::shared_ptr<SyncSettingsViewController> openSyncPage() {
        home->toSettings();
        AppHarness::settle();
        const auto settings = app.topAs<SettingsViewController>();
        if (!settings)
            return nullptr;
        app.user().tap(settings->settingsView()->syncButton());
        AppHarness::settle();
        const auto sync = app.topAs<SyncSettingsViewController>();
        if (sync) {
            // Turned on by the page's answer, after the tap: the iCloud section opens.
            app.host().tap(
                dvtest::Driver::centreInWindow(*sync->syncView()->iCloudSwitchButton()->switchControl()));
            AppHarness::settle();
            EXPECT_TRUE(sync->syncView()->isICloudOptionOn());
        }
        return sync;
    }
    // A wrong PIN, the first keys the PIN screen gets: it is judged and counted.
    void typeWrongPin() {
        const auto pin = app.topAs<PasswordViewController>();
        ASSERT_TRUE(pin);
        app.enter("0000");
        EXPECT_TRUE(AppHarness::waitFor([&] { return pin->invalid(); }))
            << "the PIN typed reached the PIN screen";
        EXPECT_EQ(account->failedPasswordAttempts(), 1) << "and counted";
    }
    // A backup of the account as it is: its folder's "ob" and "im", copied into the container's
    // folder (how a backup gets there is not what this is about); its download goes through.
    void placeBackupOfTheAccount() {
        const auto backup = services::CloudContainer::shared().folder() / "Dorvella";
        ASSERT_TRUE(core::files::createDirectories(backup / "im").ok());
        const auto copy = [&](const std::filesystem::path& relative) {
            ASSERT_TRUE(core::files::writeFileAtomically(
                            backup / relative,
                            testing_support::readBytes(account->accountURL() / relative).valueOr({}))
                            .ok());
        };
        copy("ob");
        for (const auto& name : core::files::listNames(account->accountURL() / "im").valueOr({}))
            copy(std::filesystem::path("im") / name);
        services::CloudContainer::shared().startTransfers(1e9, 50.0);
    }
    // From the sync page: the iCloud restore asked for and confirmed, up to the backup's PIN screen.
    void askForTheRestore(SyncSettingsViewController& sync) {
        app.user().tap(sync.syncView()->iCloudUnarchiveButton());
        AppHarness::settle();
        ASSERT_TRUE(shownAlert()) << "a restore asks first";
        ASSERT_TRUE(app.tapAlertButton(shownAlert()->firstOtherButtonIndex()));
        ASSERT_TRUE(app.waitForTop<PasswordViewController>());
        AppHarness::settle(1);
    }
    // The backup's PIN, given on its screen: the restore is put on the registry's queue.
    void typeTheBackupPin() {
        app.host().typeText("1234");
        if (!app.topAs<PasswordViewController>()->automaticPositiveActionWhenMaximumInput())
            app.host().pressKey(host::Key::Return);
        AppHarness::settle();
    }
    // Back from the background: the PIN asked over the cover, and given.
    void returnWithThePin() {
        pressF2();
        ASSERT_TRUE(app.waitForTop<PasswordViewController>()) << "the PIN is asked";
        AppHarness::settle(1);
        EXPECT_TRUE(app.topAs<PasswordViewController>()) << "and stays asked";
        app.enter("1234");
        ASSERT_TRUE(app.waitFor([&] {
            return !app.topAs<PasswordViewController>() && !app.topAs<AppResumeViewController>();
        })) << "past the PIN, the restored account's screens";
        AppHarness::settle(1);
    }
    // F2, as the desktop sends it.
    void pressF2() {
        app.host().key({host::Key::F2, 0, false, false, false});
        AppHarness::settle();
    }

    AppHarness app;
    std::shared_ptr<FirstRunViewControllerOld> home;
    std::shared_ptr<model::DAccount> account;
    std::shared_ptr<model::DNotes> note;
    std::shared_ptr<model::DRuPassport> passport;
    bool refused{false};
};

// A way to a failure alert: its screen reached, the account's folder refusing writes, the step
// that fails taken; answers the screen that shows the alert.
struct Path {
    const char* name;
    std::function<std::shared_ptr<ui::ViewController>(SignedIn&)> fail;
};

const Path kPaths[] = {
    {"the editor's save",
     [](SignedIn& in) -> std::shared_ptr<ui::ViewController> {
         const auto editor = EditNotesViewController::create();
         editor->setEditDocument(in.note);
         in.push(editor);
         in.app.user().type(edittest::findPlaceholder(in.app.window(), "Заметки"), ", молоко");
         in.refuseWrites();
         in.tapBarItem(*editor, LocalizedStringForKey("option.to.save"));
         return editor;
     }},
    {"the scans page's save",
     [](SignedIn& in) -> std::shared_ptr<ui::ViewController> {
         const auto page = ScansPageViewController::create();
         page->setDocument(in.passport);
         page->setScanGalleryDataSource(
             DocumentScanGalleryDataSource::create(in.passport, Theme::viewScanThumbnailSize()));
         in.push(page);
         page->fillWithDocument(in.passport);
         page->editScans();
         AppHarness::settle(1);
         std::shared_ptr<EditScanGalleryViewController> editor;
         for (auto top = in.app.top(); top && !editor; top = top->presentedViewController())
             editor = std::dynamic_pointer_cast<EditScanGalleryViewController>(top);
         // Its tiles come from the account's queue.
         if (!editor || !AppHarness::waitFor([&] { return editor->galleryView()->cellCount() == 2; }))
             return nullptr;
         AppHarness::settle();
         in.tapBarItem(*editor, LocalizedStringForKey("option.to.select"));
         auto& grid = *editor->galleryView()->collectionView();
         const auto cell = grid.frameForItem({0, 0});
         if (!cell)
             return nullptr;
         in.app.host().tap(grid.convertRectToView(*cell, nullptr).center());
         AppHarness::settle();
         in.refuseWrites();
         in.tapBarItem(*editor, LocalizedStringForKey("option.to.remove"));
         return editor;
     }},
    {"the sync page's backup",
     [](SignedIn& in) -> std::shared_ptr<ui::ViewController> {
         const auto sync = in.openSyncPage();
         if (!sync)
             return nullptr;
         in.refuseWrites();
         in.app.user().tap(sync->syncView()->iCloudArchiveButton());
         return sync;
     }},
};

TEST(LockedAlerts, AFailureAlertUpAtTheBackgroundGoesThroughItsCancelAndThePinIsTypedOnThePinScreen) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const auto& path : kPaths) {
            SCOPED_TRACE(std::string(path.name) + (idiom == gfx::Idiom::Pad ? ", tablet" : ", phone"));
            SignedIn in(idiom);
            const auto screen = path.fail(in);
            ASSERT_TRUE(screen);
            ASSERT_TRUE(AppHarness::waitFor([] { return shownAlert() != nullptr; })) << "the failure is said";
            const auto alert = shownAlert();
            const auto heard = listen(*alert);
            const int repeat = alert->indexOfButtonWithTitle(LocalizedStringForKey("to Repeat"));

            in.pressF2();
            EXPECT_FALSE(alert->isVisible());
            EXPECT_TRUE(heard->clicked.empty()) << "nothing chosen";
            EXPECT_EQ(heard->dismissed, std::vector<int>{alert->cancelButtonIndex()});
            in.allowWrites();
            in.pressF2();
            ASSERT_TRUE(in.app.waitForTop<PasswordViewController>());
            EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "nothing stands over the PIN screen";
            if (repeat >= 0) {
                // A tap that would have met the repeat button over the PIN screen meets nothing.
                alert->pressButton(repeat);
                AppHarness::settle();
                EXPECT_TRUE(heard->clicked.empty());
            }

            in.typeWrongPin();
            in.app.enter("1234");
            ASSERT_TRUE(in.app.waitFor([&] { return in.app.top() == screen; })) << "back where it was";
            AppHarness::settle(1);
            EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "the cancelled alert does not come back";
            EXPECT_FALSE(core::files::exists(services::CloudContainer::shared().folder() / "Dorvella" / "ob"))
                << "no backup was made";
        }
    }
}

// The backup fails after F2, behind the cover: its alert waits while the PIN is asked (the PIN
// typed goes to the PIN screen), and shows over the sync page once the right PIN is in; its
// repeat works then.
TEST(LockedAlerts, ABackupThatFailsWhileLockedWaitsForThePinAndShowsOverItsPage) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SignedIn in(idiom);
        const auto sync = in.openSyncPage();
        ASSERT_TRUE(sync);
        in.refuseWrites();
        const auto& button = *sync->syncView()->iCloudArchiveButton();
        // The tap and F2 at once: the backup runs on and fails behind the cover.
        in.app.host().tap(button.convertPointToView(button.bounds().center(), nullptr));
        in.pressF2();
        in.app.domain()->queue()->drain();
        AppHarness::settle(1);
        EXPECT_FALSE(ui::AlertBase::visibleAlert());
        in.allowWrites();
        in.pressF2();
        ASSERT_TRUE(in.app.waitForTop<PasswordViewController>());
        AppHarness::settle(1);
        EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "not over the PIN screen";
        in.typeWrongPin();
        in.app.enter("1234");
        ASSERT_TRUE(in.app.waitFor([&] { return in.app.top() == sync; }));
        ASSERT_TRUE(AppHarness::waitFor([] { return shownAlert() != nullptr; })) << "said now";
        const auto alert = shownAlert();
        EXPECT_EQ(alert->title(), LocalizedStringForKey("Sync error"));
        const auto backup = services::CloudContainer::shared().folder() / "Dorvella" / "ob";
        EXPECT_FALSE(core::files::exists(backup));
        ASSERT_TRUE(in.app.tapAlertButton(alert->indexOfButtonWithTitle(LocalizedStringForKey("to Repeat"))));
        ASSERT_TRUE(AppHarness::waitFor([&] { return core::files::exists(backup); }))
            << "unlocked, the repeat backs up";
    }
}

// The backup ends well behind the cover (its completion, as the account reports it, while the
// cover stands): its "done" is not spent unseen under the cover but said over the sync page once
// the right PIN is in.
TEST(LockedAlerts, ABackupThatEndsWellWhileLockedSaysDoneAfterThePin) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SignedIn in(idiom);
        const auto sync = in.openSyncPage();
        ASSERT_TRUE(sync);
        const auto saysDone = [&] {
            return sync->hasProgressHUD() && sync->progressHUD()->isShown() &&
                   sync->progressHUD()->labelText() == LocalizedStringForKey("option.done");
        };
        in.pressF2();
        sync->accountDoingICloudBackup(*in.account, false);
        sync->accountDidCompleteICloudBackup(*in.account, 1'760'000'000.0, std::nullopt);
        AppHarness::settle(2);
        EXPECT_FALSE(saysDone());
        in.pressF2();
        ASSERT_TRUE(in.app.waitForTop<PasswordViewController>());
        AppHarness::settle(1);
        EXPECT_FALSE(saysDone()) << "not under the PIN screen";
        in.app.enter("1234");
        ASSERT_TRUE(in.app.waitFor([&] { return in.app.top() == sync; }));
        EXPECT_TRUE(AppHarness::waitFor(saysDone, 5)) << "said now";
        EXPECT_FALSE(ui::AlertBase::visibleAlert());
    }
}

// Send, and at once F2: the mail is written behind the cover (its write does not hold the F2 up),
// the composer goes with the background, and where the mail was kept is said once the PIN is in,
// never over the cover or the PIN screen.
TEST(LockedAlerts, AMailSentAsTheWindowGoesAwaySaysWhereItWasKeptAfterThePin) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SignedIn in(idiom);
        auto& outbox = services::MailOutbox::shared();
        const auto folder = in.app.dataDirectory() / "outbox";
        outbox.setFolder(folder);
        // The mail program is slow to say it did not take the mail.
        std::promise<void> gate;
        outbox.setHandOff([opened = gate.get_future().share()](const core::files::Path&) {
            opened.wait_for(std::chrono::seconds(10));
            return false;
        });
        const auto popup = [] {
            return std::dynamic_pointer_cast<ZDPopupView>(ui::PopupPresenter::shared().shownContent());
        };
        in.home->toSettings();
        AppHarness::settle();
        const auto settings = in.app.topAs<SettingsViewController>();
        ASSERT_TRUE(settings);
        in.app.user().tap(settings->settingsView()->contactButton());
        AppHarness::settle();
        const auto composer = in.app.topAs<services::MailComposeViewController>();
        ASSERT_TRUE(composer);
        composer->send();
        in.pressF2();
        EXPECT_TRUE(in.app.topAs<AppResumeViewController>()) << "the cover, while the mail is written";
        gate.set_value();
        core::BackgroundPool::shared().waitUntilIdle();
        AppHarness::settle(2);
        EXPECT_FALSE(popup()) << "nothing over the cover";
        in.pressF2();
        ASSERT_TRUE(in.app.waitForTop<PasswordViewController>());
        AppHarness::settle(1);
        EXPECT_FALSE(popup()) << "nor over the PIN screen";
        in.typeWrongPin();
        in.app.enter("1234");
        ASSERT_TRUE(in.app.waitFor([&] { return in.app.top() == settings; })) << "back where it was";
        ASSERT_TRUE(AppHarness::waitFor([&] { return popup() != nullptr; })) << "said now";
        const auto names = core::files::listNames(folder).valueOr({});
        ASSERT_EQ(names.size(), 1u) << "the mail kept";
        EXPECT_NE(popup()->message().find((folder / names.front()).string()), std::string::npos)
            << popup()->message();
        ui::PopupPresenter::shared().hide(false);
        AppHarness::settle();
        outbox.setHandOff(nullptr);
        outbox.setFolder(std::nullopt);
    }
}

// The backup fails behind the cover and the account destroys itself at the PIN screen (the hint,
// the password screen's own, shows over the cover meanwhile): the welcome page comes, and the
// erased account's alert never shows.
TEST(LockedAlerts, WhatWaitedBehindTheCoverIsNeverSeenWhenTheAccountDestroysItself) {
    SignedIn in(gfx::Idiom::Phone);
    bool written = false;
    in.account->settings()->setSelfDestructionEnabled(
        true, [&](bool ok, std::optional<core::Error>) { written = ok; });
    ASSERT_TRUE(AppHarness::waitFor([&] { return written; }));
    const auto sync = in.openSyncPage();
    ASSERT_TRUE(sync);
    in.refuseWrites();
    const auto& button = *sync->syncView()->iCloudArchiveButton();
    in.app.host().tap(button.convertPointToView(button.bounds().center(), nullptr));
    in.pressF2();
    in.app.domain()->queue()->drain();
    in.allowWrites();
    in.pressF2();
    ASSERT_TRUE(in.app.waitForTop<PasswordViewController>());
    for (int attempt = 1; attempt <= 10; ++attempt) {
        in.app.enter("0000");
        ASSERT_TRUE(AppHarness::waitFor([&] {
            return in.account->failedPasswordAttempts() == attempt ||
                   in.app.topAs<apptest::FakeFirstRunScreen>();
        })) << attempt;
        if (attempt == 3) {
            // The count is on disk before the main loop hears of it and shows the hint.
            AppHarness::waitFor([&] { return static_cast<bool>(shownAlert()); });
            AppHarness::settle();
            const auto hint = shownAlert();
            ASSERT_TRUE(hint) << "the hint shows over the cover";
            EXPECT_EQ(hint->message(), "hint");
            in.app.host().pressKey(host::Key::Escape);
            AppHarness::settle();
            EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "Escape closed it";
        }
    }
    ASSERT_TRUE(in.app.waitForTop<apptest::FakeFirstRunScreen>());
    AppHarness::settle(2);
    EXPECT_TRUE(in.app.domain()->accounts()->empty());
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "the erased account's failure is not said";
    EXPECT_FALSE(in.app.window()->modalHold().isOn()) << "and the welcome page's own alerts show";
}

// A new note's save ends behind the cover: the editor's screen then closes its sheet (tablet) or
// puts the documents list in its place (phone). Neither may take the cover or the PIN screen away:
// the PIN is asked, and only once it is given does the editor close, the note saved.
TEST(LockedAlerts, ASaveThatEndsBehindTheCoverChangesTheScreensOnlyAfterThePin) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SignedIn in(idiom);
        const auto create = CreateDocumentViewController::create();
        in.push(create);
        const auto kind =
            templates::DocumentTemplateManager::templateForDocumentType(model::DDocumentType::notesType());
        ASSERT_TRUE(kind);
        kind->presentCreateDocumentEditor(create);
        ASSERT_TRUE(in.app.waitForTop<EditNotesViewController>());
        const auto editor = in.app.topAs<EditNotesViewController>();
        AppHarness::settle(1);
        in.app.user().type(edittest::findPlaceholder(in.app.window(), "Заметки"), "паспорт продлить");
        const auto folder = DorvellaServices::shared().defaultFolder();
        const auto notes = folder->documents().size();
        // "Add", and at once F2: the save ends behind the cover.
        bool added = false;
        for (const auto& item : editor->navigationItem()->rightBarButtonItems())
            if (item->title() == LocalizedStringForKey("option.to.add")) {
                dvtest::Driver(in.app.host()).tap(*item);
                added = true;
            }
        ASSERT_TRUE(added);
        in.app.host().key({host::Key::F2, 0, false, false, false});
        AppHarness::settle();
        in.app.domain()->queue()->drain();
        AppHarness::settle(1);
        EXPECT_EQ(folder->documents().size(), notes + 1) << "saved";
        ASSERT_TRUE(in.app.topAs<AppResumeViewController>()) << "the cover stays";
        in.pressF2();
        ASSERT_TRUE(in.app.waitForTop<PasswordViewController>()) << "the PIN is asked";
        AppHarness::settle(1);
        EXPECT_TRUE(in.app.topAs<PasswordViewController>()) << "and stays asked";
        EXPECT_TRUE(editor->viewIfLoaded() && !editor->view()->window()) << "the editor is hidden";

        in.typeWrongPin();
        in.app.enter("1234");
        ASSERT_TRUE(in.app.waitFor([&] {
            return in.app.top() != editor && !in.app.topAs<PasswordViewController>();
        })) << "past the PIN, the editor closes";
        AppHarness::settle(1);
        EXPECT_FALSE(editor->view()->window());
        EXPECT_FALSE(in.navigation()->presentedViewController()) << "neither the cover nor the sheet stays";
        EXPECT_EQ(in.app.top(), in.navigation()->topViewController());
        EXPECT_FALSE(ui::AlertBase::visibleAlert());
    }
}

// A restore over the account ends just as the window goes away (its answer already on its way to
// the screens): the restored documents' screens then take the settings' place. They must not take
// the cover's: the PIN is asked first.
TEST(LockedAlerts, ARestoreThatEndsAsTheWindowGoesAwayShowsItsScreensOnlyAfterThePin) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SignedIn in(idiom);
        const auto sync = in.openSyncPage();
        ASSERT_TRUE(sync);
        in.placeBackupOfTheAccount();
        ASSERT_NO_FATAL_FAILURE(in.askForTheRestore(*sync));

        // What the restored account's screens are asked to show (the tablet's documents list
        // reloads itself; the phone's settings stack becomes the root).
        int reloads = 0;
        DorvellaScreens::shared().reloadIfDocumentsList = [&](ui::ViewController&) {
            return ++reloads, true;
        };
        const auto root = in.app.window()->rootViewController();

        // The restore waits behind a gate on the registry's queue until its PIN is in; then it
        // runs whole and its answer is posted, and F2 comes before the screens hear it.
        std::promise<void> gate;
        in.app.domain()->queue()->async([opened = gate.get_future().share()] { opened.wait(); });
        in.typeTheBackupPin();
        gate.set_value();
        in.app.domain()->queue()->drain();
        in.app.host().key({host::Key::F2, 0, false, false, false});
        AppHarness::settle(1);
        ASSERT_TRUE(in.app.topAs<AppResumeViewController>()) << "the cover stays";
        EXPECT_EQ(in.app.window()->rootViewController(), root);
        EXPECT_EQ(reloads, 0);

        ASSERT_NO_FATAL_FAILURE(in.returnWithThePin());
        if (idiom == gfx::Idiom::Pad) {
            EXPECT_EQ(reloads, 1) << "the list reloaded";
            EXPECT_FALSE(sync->view()->window()) << "the settings made way";
        } else {
            EXPECT_NE(in.app.window()->rootViewController(), root) << "the settings stack became the root";
        }
    }
}

// F2 while the restore replaces the account: the restore goes through all the same, and once the
// PIN is given the restored documents show, as after a restore that ended in sight.
class RestoredDocumentsList : public DorvellaViewController {};

TEST(LockedAlerts, ARestoreThatTheWindowLeavesAsItReplacesTheAccountShowsItsDocumentsAfterThePin) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SignedIn in(idiom);
        const auto sync = in.openSyncPage();
        ASSERT_TRUE(sync);
        in.placeBackupOfTheAccount();
        // A document the backup lacks: gone again once the restore went through.
        ASSERT_TRUE(in.addAndSave({std::make_shared<model::DNotes>()}));
        const auto documents = [&] { return in.account->user()->folders().front()->documents().size(); };
        ASSERT_EQ(documents(), 3u);

        ASSERT_NO_FATAL_FAILURE(in.askForTheRestore(*sync));

        int reloads = 0;
        DorvellaScreens::shared().reloadIfDocumentsList = [&](ui::ViewController&) {
            return ++reloads, true;
        };
        DorvellaScreens::shared().makeDocumentsList = [] {
            return std::static_pointer_cast<DorvellaViewController>(std::make_shared<RestoredDocumentsList>());
        };

        // The restore waits behind a gate on the registry's queue until its PIN is in. F2 comes
        // as soon as the backup's store has left the download folder, which it does only as the
        // account's files are being replaced.
        std::promise<void> gate;
        in.app.domain()->queue()->async([opened = gate.get_future().share()] { opened.wait(); });
        in.typeTheBackupPin();
        std::atomic<bool> ran{false};
        in.app.domain()->queue()->async([&ran] { ran = true; });
        const auto store = in.app.domain()->backupURL() / model::DAccount::kStoreFileName;
        ASSERT_TRUE(core::files::isFile(store)) << "downloaded";
        gate.set_value();
        while (!ran.load() && core::files::exists(store))
            std::this_thread::yield();
        in.app.host().key({host::Key::F2, 0, false, false, false});
        in.app.domain()->queue()->drain();
        AppHarness::settle(1);
        ASSERT_TRUE(in.app.topAs<AppResumeViewController>()) << "the cover stays";
        EXPECT_EQ(reloads, 0);

        ASSERT_NO_FATAL_FAILURE(in.returnWithThePin());
        EXPECT_EQ(documents(), 2u) << "restored";
        EXPECT_FALSE(in.app.topAs<SyncSettingsViewController>()) << "not the backup page";
        if (idiom == gfx::Idiom::Pad) {
            EXPECT_EQ(reloads, 1) << "the list reloaded";
            EXPECT_FALSE(sync->view()->window()) << "the settings made way";
        } else {
            EXPECT_TRUE(in.app.topAs<RestoredDocumentsList>()) << "the restored documents";
        }
    }
}

// The Dropbox switch turned just before F2: its link page, asked for a moment later, does not
// stand over the cover or the PIN screen; it shows once the PIN is given.
TEST(LockedAlerts, TheDropboxLinkPageAskedForBehindTheCoverShowsAfterThePin) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SignedIn in(idiom);
        const auto sync = in.openSyncPage();
        ASSERT_TRUE(sync);
        ASSERT_TRUE(services::dropbox::DropboxAccountManager::shared());
        in.app.host().tap(
            dvtest::Driver::centreInWindow(*sync->syncView()->dropboxSwitchButton()->switchControl()));
        in.pressF2();
        AppHarness::settle(1);
        const auto shownLink = [&] {
            std::shared_ptr<ui::ViewController> link;
            for (auto c = in.app.window()->rootViewController(); c && !link; c = c->presentedViewController())
                if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(c))
                    if (std::dynamic_pointer_cast<DropboxLinkViewController>(stack->topViewController()))
                        link = c;
            return link;
        };
        EXPECT_FALSE(shownLink()) << "nothing over the cover";
        in.pressF2();
        ASSERT_TRUE(in.app.waitForTop<PasswordViewController>());
        AppHarness::settle(1);
        EXPECT_FALSE(shownLink()) << "nothing over the PIN screen";
        EXPECT_TRUE(in.app.topAs<PasswordViewController>());
        in.typeWrongPin();
        in.app.enter("1234");
        ASSERT_TRUE(in.app.waitForTop<DropboxLinkViewController>()) << "the page shows after the PIN";
        EXPECT_FALSE(in.app.topAs<AppResumeViewController>());
    }
}

// Locked, the account's copies are taken back, and a copy that ends after the lock (a scan read
// from the store while the window went away) stays out of the clipboard until the PIN is given.
TEST(LockedAlerts, NothingIsCopiedWhileTheAccountIsLocked) {
    SignedIn in(gfx::Idiom::Phone);
    auto& board = services::Pasteboard::general();
    const auto desktop = std::make_shared<testing_support::FakeClipboard>();
    board.setMirror(desktop);
    board.setString("45 06 123456");
    in.pressF2();
    EXPECT_EQ(board.string(), std::nullopt) << "the lock took the copy back";
    const core::Bytes scan{0xFF, 0xD8, 0xFF};
    board.setData("public.jpeg", scan);
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt) << "a copy ending in the background";
    EXPECT_TRUE(desktop->data.second.empty());
    in.pressF2();
    ASSERT_TRUE(in.app.waitForTop<PasswordViewController>());
    board.setData("public.jpeg", scan);
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt) << "a copy ending while the PIN is asked";
    in.app.enter("1234");
    ASSERT_TRUE(in.app.waitFor([&] { return in.app.top() == in.home; }));
    board.setData("public.jpeg", scan);
    EXPECT_EQ(board.data("public.jpeg"), scan) << "past the PIN, copies are made again";
    EXPECT_EQ(desktop->data.second, scan);
    board.setMirror(nullptr);
    board.resetForTesting();
}

// The first run's package list stays uncovered in the background; its install ending there
// moves on to the documents screen, which is never shown unlocked: the return covers it and asks
// for the PIN before anything of the account shows.
TEST(LockedAlerts, AnUncoveredScreenThatMadeWayWhileAwayIsCoveredOnTheReturn) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        AppHarness app(idiom);
        const auto packages = signUpToThePackageList(app);
        ASSERT_TRUE(packages);
        const auto f2 = [&] {
            app.host().key({host::Key::F2, 0, false, false, false});
            AppHarness::settle();
        };
        f2();
        EXPECT_TRUE(app.topAs<FirstRunPackageListViewController>()) << "the package list is not covered";
        packages->skipButtonTap();
        ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>()) << "it made way while away";
        f2();
        ASSERT_TRUE(app.waitForTop<PasswordViewController>()) << "the return asks for the PIN";
        AppHarness::settle(1);
        EXPECT_TRUE(app.topAs<PasswordViewController>()) << "and it stays asked";
        app.enter("1234");
        ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>()) << "the documents screen after the PIN";
        AppHarness::settle(1);
        EXPECT_FALSE(app.topAs<AppResumeViewController>());
        EXPECT_FALSE(app.topAs<PasswordViewController>());

        // Away and back again from a screen that was covered as it went: one cover, one PIN.
        f2();
        ASSERT_TRUE(app.topAs<AppResumeViewController>());
        f2();
        ASSERT_TRUE(app.waitForTop<PasswordViewController>());
        app.enter("1234");
        ASSERT_TRUE(app.waitForTop<FirstRunViewControllerOld>());
        AppHarness::settle(1);
        EXPECT_FALSE(app.window()->rootViewController()->presentedViewController()) << "no cover left behind";
    }
}

// F2 again while the cover waits its moment at the return, then back: one PIN, and nothing of
// either cover left over the documents screen.
TEST(LockedAlerts, AwayAgainWhileTheCoverWaitsAtTheReturnAsksOnePinAndLeavesNoCover) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        SignedIn in(idiom);
        in.pressF2();
        ASSERT_TRUE(in.app.topAs<AppResumeViewController>());
        in.app.host().key({host::Key::F2, 0, false, false, false});
        in.app.host().key({host::Key::F2, 0, false, false, false});
        AppHarness::settle(1);
        in.pressF2();
        ASSERT_TRUE(in.app.waitForTop<PasswordViewController>()) << "the PIN is asked";
        AppHarness::settle(1);
        EXPECT_TRUE(in.app.topAs<PasswordViewController>()) << "and stays asked";
        in.app.enter("1234");
        ASSERT_TRUE(in.app.waitFor([&] { return in.app.top() == in.home; }));
        AppHarness::settle(1);
        EXPECT_EQ(in.app.top(), in.home);
        EXPECT_FALSE(in.navigation()->presentedViewController()) << "no cover left";
    }
}

} // namespace locked_alerts
} // namespace
