/*
 * Starts the whole application, walks through its first run to the sync settings page and tries
 * the page there: the two service switches, the Dropbox link, restores, and the messages after a
 * backup. OnSyncPage makes the walk and leaves the page in `sync`, which stays null if the walk
 * went astray, so each test asserts it first. Taps and keys go through the host, and results are
 * read from alerts, the top controller, the environment and the files on disk. The cloud container
 * and the Dropbox manager are shared by the process, so the fixture resets the one and the tests
 * that link unlink the other.
 */
#include "AppTestSupport.h"
#include "app/AppWiring.h"
#include "app/DropboxLinkViewController.h"
#include "app/FirstRunPackageListViewController.h"
#include "app/FirstRunViewControllerOld.h"
#include "app/SettingsViewController.h"
#include "app/SyncInSequence.h"
#include "app/SyncSettingsViewController.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/DAccount.h"
#include "model/backup/BackupContents.h"
#include "model/backup/BackupLosses.h"
#include "model/documents/DFolder.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Switch.h"
#include "support/FileTestSupport.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <map>

namespace {
namespace sync_settings_flow {

using apptest::AppHarness;
using apptest::FakeFirstRunScreen;

void tapCentre(AppHarness& app, const ui::View& view) {
    app.host().tap(view.convertPointToView(view.bounds().center(), nullptr));
    AppHarness::settle();
}

// Null when no alert is up or when it is of another kind, so the tests assert it before they read
// a message or press a button.
std::shared_ptr<ui::AlertView> visibleAlert() {
    return std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
}

// A new user on the sync page, from the gear of the empty documents screen.
struct OnSyncPage {
    // A fresh installation: no container folder yet. `iCloudEnabled` false: "CloudContainerEnabled"
    // NO, a machine without iCloud.
    explicit OnSyncPage(bool iCloudEnabled) {
        // The harness is a member and so exists already, but the application is not wired yet. The
        // container's state is chosen here, before installAppWiring(), so that the application
        // finds it from its start.
        auto& container = services::CloudContainer::shared();
        container.resetForTesting();
        container.setEnabled(iCloudEnabled);
        installAppWiring();
        // A failed ASSERT returns from the function, which GoogleTest cannot do in a constructor,
        // so the steps here use EXPECT and the tests assert `sync` afterwards.
        EXPECT_TRUE(app.waitForTop<FakeFirstRunScreen>());
        app.topAs<FakeFirstRunScreen>()->tapTop();
        AppHarness::settle();
        // The new PIN is entered twice and a hint follows. The same 1234 later opens the account
        // after a restart and the backup copied from it.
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
        // Null if another controller is on top, for instance because the settings never opened and
        // the sync row was not tapped.
        sync = app.topAs<SyncSettingsViewController>();
        AppHarness::settle();
    }
    // Undoes setEnabled() and the chosen folder, which would otherwise carry over to the next test
    // in the process.
    ~OnSyncPage() { services::CloudContainer::shared().resetForTesting(); }

    AppHarness app;
    std::shared_ptr<SyncSettingsViewController> sync;
};

TEST(SyncSettingsFlow, ICloudSwitchedOffBySettingCannotBeTurnedOn) {
    OnSyncPage page(false);
    ASSERT_TRUE(page.sync);
    const auto view = page.sync->syncView();
    tapCentre(page.app, *view->iCloudSwitchButton()->switchControl());
    const auto alert = visibleAlert();
    ASSERT_TRUE(alert) << "the not-available alert";
    EXPECT_EQ(alert->message(), LocalizedStringForKey("iCloud not available"));
    // Looked at while the alert is still up: the refusal has to come before any folder is made,
    // not be followed by a clean-up.
    EXPECT_FALSE(core::files::exists(services::CloudContainer::shared().folder())) << "nothing is made";
    alert->pressButton(alert->cancelButtonIndex());
    AppHarness::settle();
    EXPECT_FALSE(view->isICloudOptionOn()) << "the switch goes back off";
    // A section is shown and hidden through its alpha, 1 when open and 0 when closed, so its
    // buttons can be asked for in either state.
    EXPECT_EQ(view->iCloudArchiveButton()->alpha(), 0);
    EXPECT_FALSE(page.app.environment()->iCloudSyncOn());
}

TEST(SyncSettingsFlow, DropboxAsShippedLinksThroughTheLinkPageIntoTheHomeFolder) {
    OnSyncPage page(false);
    ASSERT_TRUE(page.sync);
    ASSERT_TRUE(services::dropbox::DropboxAccountManager::shared()) << "the shipped keys make the manager";
    const auto view = page.sync->syncView();
    tapCentre(page.app, *view->dropboxSwitchButton()->switchControl());
    ASSERT_TRUE(page.app.waitForTop<DropboxLinkViewController>()) << "the switch starts the link";
    const auto link = page.app.topAs<DropboxLinkViewController>();
    const auto folder = core::paths::homeDirectory() / "Dropbox" / "Apps" / "Dorvella";
    EXPECT_EQ(link->folderLabel()->text(), folder.string()) << "the link page shows where backups go";
    link->confirm();
    // The link is completed some time after confirm(), so the switch is waited for, and the folder
    // and the section are checked only once it is on.
    ASSERT_TRUE(AppHarness::waitFor([&] { return view->isDropboxOptionOn(); }));
    EXPECT_TRUE(core::files::isDirectory(folder)) << "made at link time";
    EXPECT_EQ(view->dropboxArchiveButton()->alpha(), 1) << "the section opened";
    // The link is held by the shared manager and not by the page, so it is undone here. That the
    // switch then goes off without a tap shows that the page follows the manager.
    services::dropbox::DropboxAccountManager::shared()->unlink();
    AppHarness::settle();
    EXPECT_FALSE(view->isDropboxOptionOn());
}

// The link page has no field, so the keyboard answers it: Return as the blue Allow, Escape as
// Cancel; either closes the page, and only Return links.
TEST(SyncSettingsFlow, TheLinkPageAnswersReturnAndEscape) {
    struct Case {
        const char* name;
        host::Key key;
        bool links;
    };
    // Each key gets an application of its own, so a link made by Return cannot be seen in the
    // Escape case.
    for (const Case& c : {Case{"Return", host::Key::Return, true}, Case{"Escape", host::Key::Escape, false}}) {
        SCOPED_TRACE(c.name);
        OnSyncPage page(false);
        ASSERT_TRUE(page.sync);
        const auto view = page.sync->syncView();
        tapCentre(page.app, *view->dropboxSwitchButton()->switchControl());
        ASSERT_TRUE(page.app.waitForTop<DropboxLinkViewController>());
        page.app.host().pressKey(c.key);
        ASSERT_TRUE(AppHarness::waitFor([&] { return page.app.top() == page.sync; })) << "the page closes";
        // Waits a little longer after the page has closed. For Escape this gives a link that came
        // late the chance to show up and fail the two checks below.
        AppHarness::settle(0.5);
        EXPECT_EQ(view->isDropboxOptionOn(), c.links);
        // Asked of the manager besides the switch, so that a switch showing something other than
        // the real link would be noticed.
        EXPECT_EQ(services::dropbox::DropboxAccountManager::shared()->linkedAccount() != nullptr, c.links);
        services::dropbox::DropboxAccountManager::shared()->unlink();
        AppHarness::settle();
    }
}

TEST(SyncSettingsFlow, ARestoreAsksFirstAndEndsWhenNoBackupIsFound) {
    OnSyncPage page(true);
    ASSERT_TRUE(page.sync);
    const auto view = page.sync->syncView();
    // Nothing is on disk even though iCloud is enabled, so the folder found after the tap must
    // have been made by turning the switch on.
    EXPECT_FALSE(core::files::exists(services::CloudContainer::shared().folder()));
    tapCentre(page.app, *view->iCloudSwitchButton()->switchControl());
    EXPECT_TRUE(view->isICloudOptionOn()) << "a fresh installation turns iCloud on";
    EXPECT_EQ(services::CloudContainer::shared().folder(),
              core::paths::homeDirectory() / services::CloudContainer::kDefaultFolderName);
    EXPECT_TRUE(core::files::isDirectory(services::CloudContainer::shared().folder()))
        << "made when turned on";
    EXPECT_TRUE(page.app.environment()->iCloudSyncOn());
    EXPECT_EQ(view->iCloudArchiveButton()->alpha(), 1) << "the section opened";
    EXPECT_FALSE(view->iCloudBackupInOptionEnabled()) << "nothing to back up without documents";
    // The opened section lies between the two switches: the Dropbox row begins 125 below the lower
    // edge of the iCloud row.
    EXPECT_EQ(view->dropboxSwitchButton()->frame().y(), view->iCloudSwitchButton()->frame().maxY() + 125);

    // The sequence belongs to the application's delegate, and the same object is asked after both
    // the declined and the accepted restore.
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
    // The question may stay visible for a moment after its button is pressed, so the wait is for a
    // different alert. As `question` still holds the old one, a new alert cannot turn up at the
    // same address.
    ASSERT_TRUE(AppHarness::waitFor([&] { return visibleAlert() && visibleAlert() != question; }));
    EXPECT_FALSE(sequence->active()) << "no backup found ends the run";
    EXPECT_NE(visibleAlert()->message().find("iCloud"), std::string::npos);
    visibleAlert()->pressButton(0);
    // Waits longer than a plain settle, to give the progress overlay time to go before it is
    // looked for.
    AppHarness::settle(1.5);
    EXPECT_FALSE(page.sync->hasProgressHUD()) << "the overlay went with the run";
    EXPECT_TRUE(page.app.signedInAccount()) << "the signed-in account is untouched";
}

// What a finished backup says: a plain "done" only when it took everything; the scans it left out
// (damaged before) are counted as the PIN change counts them, those it kept from its earlier copies
// named; a full disk is named.
TEST(SyncSettingsFlow, ABackupSaysWhatItLeftOutAndThatTheDiskIsFull) {
    OnSyncPage page(true);
    ASSERT_TRUE(page.sync);
    const auto account = page.app.signedInAccount();
    ASSERT_TRUE(account);
    // The error carries the names of the scans concerned. There is one here, which is why the
    // message has to say "1 скан".
    const auto leftOut = model::DAccount::picturesLeftError(model::DAccount::kPicturesLeftOutOfBackup,
                                                            {"AAAAAAAA-0000-4000-8000-000000000001"});
    // The report is made directly to the page, so no backup runs. A value in the second place
    // together with an error means a backup that was made but has gaps; where std::nullopt is
    // passed further down, the page says that the backup failed.
    page.sync->accountDidCompleteDropboxBackup(*account, 1'760'000'000.0, leftOut);
    AppHarness::settle();
    ASSERT_TRUE(visibleAlert()) << "not a passing \"done\"";
    EXPECT_EQ(visibleAlert()->message(),
              core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.create.damaged.scans"),
                                     "%@", "1 скан"));
    // Closed before the next report, or visibleAlert() could return this alert when the next one
    // is meant.
    visibleAlert()->pressButton(visibleAlert()->cancelButtonIndex());
    AppHarness::settle();

    // Scans damaged here whose earlier copies the backup kept are named, by document and place,
    // with what the backup did; one it had no copy of is counted besides.
    auto kept = model::DAccount::picturesLeftError(model::DAccount::kPicturesKeptInBackup,
                                                   {"AAAAAAAA-0000-4000-8000-000000000001"});
    // The number of scans with no earlier copy travels as text beside the list of kept ones, and
    // "1" becomes "1 скан" on the second line of the message.
    kept.userInfo[model::DAccount::kPicturesAlsoLeftOutKey] = "1";
    // Adds what the message needs besides the scan's file name: the document's name, that the lost
    // thing is a scan, and its place, 2.
    model::BackupLosses::attach(
        kept, {{"AAAAAAAA-0000-4000-8000-000000000001", "Паспорт мамы", model::BackupLosses::Role::Scan, 2}});
    page.sync->accountDidCompleteICloudBackup(*account, 1'760'000'000.0, kept);
    AppHarness::settle();
    ASSERT_TRUE(visibleAlert());
    const std::string scan =
        core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.restore.lost.scan"), "%@", "2");
    // Built from the inside out: the place 2 goes into the text for a scan, that text follows the
    // document's name, and both go into the text about kept scans. The count of those left out
    // comes on a line of its own.
    EXPECT_EQ(visibleAlert()->message(),
              core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.create.kept.scans"), "%@",
                                     "Паспорт мамы: " + scan) +
                  "\n" +
                  core::text::replaceAll(
                      LocalizedStringForKey("screens.settings.sync.create.kept.scans.also.left.out"), "%@",
                      "1 скан"));
    EXPECT_EQ(visibleAlert()->message().find("AAAAAAAA"), std::string::npos) << "no file names";
    visibleAlert()->pressButton(visibleAlert()->cancelButtonIndex());
    AppHarness::settle();

    // With no value in the second place the backup as a whole has failed, so the message begins
    // with the service's failure and lists no scans.
    page.sync->accountDidCompleteICloudBackup(*account, std::nullopt, core::Error::posix(ENOSPC, "write ob"));
    AppHarness::settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message(),
              LocalizedFormatForKey("Fail to create backup in cloud service named", {std::string("iCloud")}) +
                  " " + LocalizedStringForKey("errors.disk.full"));
    visibleAlert()->pressButton(visibleAlert()->cancelButtonIndex());
    AppHarness::settle();
    // An entry of the backup folder the backup could not clear: named, with what it is, and no
    // repeat that would meet it again.
    const std::string entry = "AccountBackup/im/AAAAAAAA-0000-4000-8000-000000000001";
    // The kind of refusal and the entry decide the words. The EACCES underneath does not appear in
    // the message, which is compared as a whole.
    page.sync->accountDidCompleteDropboxBackup(
        *account, std::nullopt,
        model::BackupContents::refusal(model::BackupContents::Refusal::Link, entry,
                                       core::Error::posix(EACCES, "remove")));
    AppHarness::settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(
        visibleAlert()->message(),
        LocalizedFormatForKey("Fail to create backup in cloud service named", {std::string("Dropbox")}) +
            "\n" +
            core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.restore.error.cause.link"),
                                   "%@", entry));
    EXPECT_EQ(visibleAlert()->firstOtherButtonIndex(), -1) << "no repeat";
    visibleAlert()->pressButton(visibleAlert()->cancelButtonIndex());
    AppHarness::settle();
}

// Every file of a folder by name, with its bytes.
std::map<std::string, core::Bytes> contentsOf(const std::filesystem::path& folder) {
    // A folder that cannot be listed gives an empty map and an unreadable file gives empty bytes,
    // so two failures would compare as equal. The count of two files asserted by the test below
    // rules out the empty map for the first reading.
    std::map<std::string, core::Bytes> contents;
    for (const auto& name : core::files::listNames(folder).valueOr({}))
        contents[name] = testing_support::readBytes(folder / name).valueOr({});
    return contents;
}

// From the sync page, over the signed-in account: a backup that lost a scan the account still
// holds (opening with the backup's password) restores with no question, the account's copy kept;
// once the account's copy is damaged too, the restore names the document and the scan's place and
// asks, and cancel leaves every file of the account as it was.
TEST(SyncSettingsFlow, ARestoreOverTheAccountKeepsItsOwnCopyOfALostScanOrAsks) {
    OnSyncPage page(true);
    ASSERT_TRUE(page.sync);
    const auto account = page.app.signedInAccount();
    ASSERT_TRUE(account);
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setName(std::string("Паспорт мамы"));
    // The two scans differ in their red part, so that one cannot pass for the other.
    const auto scan = [](double red) {
        return model::DScan::initWithImage(
            gfx::Image::solid(gfx::Color{red, 0.5, 0.25, 1.0}, gfx::Size{8, 6}));
    };
    passport->setScans({scan(0.2), scan(0.9)});
    const auto folder = account->user()->folders().front();
    folder->addDocuments({passport});
    bool saved = false;
    // The flag tells only that the save has ended, not how. That it worked is shown by the two
    // image files counted below, and the wait has to come before they are read.
    folder->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
    ASSERT_TRUE(AppHarness::waitFor([&] { return saved; }));
    // The second scan, at index 1, which the messages call place 2. Its uid is also the name of
    // its file in "im".
    const std::string lost = passport->scans()[1]->image()->ref()->uid();
    const auto images = account->accountURL() / "im";
    const auto original = contentsOf(images);
    ASSERT_EQ(original.size(), 2u);

    auto view = page.sync->syncView();
    // Turned on before the backup's path is worked out, since the container's folder is made by
    // the switch.
    tapCentre(page.app, *view->iCloudSwitchButton()->switchControl());
    // A backup holds what the account's folder holds ("ob" and "im"): copied into the container's
    // folder directly, as the container's uploads are not what this test is about.
    const auto backup = services::CloudContainer::shared().folder() / "Dorvella";
    ASSERT_TRUE(core::files::createDirectories(backup / "im").ok());
    // Copied byte for byte from the account, so the backup opens with the account's own PIN.
    ASSERT_TRUE(core::files::writeFileAtomically(
                    backup / "ob", testing_support::readBytes(account->accountURL() / "ob").valueOr({}))
                    .ok());
    for (const auto& [name, bytes] : original)
        ASSERT_TRUE(core::files::writeFileAtomically(backup / "im" / name, bytes).ok());
    ASSERT_TRUE(core::files::isFile(backup / "im" / lost));
    services::CloudContainer::shared().startTransfers(1e9, 50.0); // the download goes through
    // Only the image file goes. The copied "ob" still refers to the scan, which makes it a lost
    // scan and not one the document never had.
    ASSERT_TRUE(core::files::removeAll(backup / "im" / lost).ok());

    auto sequence = page.app.delegate->syncInSequence();
    // The captures are references, and that matters: `view` and `sequence` get new values after
    // the restart, and the second call has to work with those.
    const auto restoreUntilPassword = [&] {
        tapCentre(page.app, *view->iCloudUnarchiveButton());
        ASSERT_TRUE(visibleAlert()) << "a restore replaces the account's documents: it asks first";
        ASSERT_TRUE(page.app.tapAlertButton(visibleAlert()->firstOtherButtonIndex()));
        ASSERT_TRUE(page.app.waitForTop<PasswordViewController>())
            << (visibleAlert() ? visibleAlert()->message() : std::string("no alert either"));
        // Typed and submitted here rather than through enter(): a restore that succeeds leaves its
        // password screen busy under the list, which this harness does not make.
        page.app.host().typeText("1234");
        // A PIN screen may submit by itself at the last digit. Return is pressed only where it
        // does not, as a second submission would meet a restore already under way.
        if (!page.app.topAs<PasswordViewController>()->automaticPositiveActionWhenMaximumInput())
            page.app.host().pressKey(host::Key::Return);
        // A restore ends either with an inactive sequence or with an alert that asks, and waiting
        // for whichever comes lets this block serve both restores below.
        ASSERT_TRUE(AppHarness::waitFor([&] { return !sequence->active() || visibleAlert(); }));
        AppHarness::settle(0.2);
    };

    restoreUntilPassword();
    // A failed ASSERT inside the lambda returns from the lambda alone, so the test has to stop
    // here by itself. The same holds after the second call.
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(sequence->active()) << "restored with no question";
    EXPECT_EQ(visibleAlert(), nullptr);
    EXPECT_EQ(contentsOf(images), original) << "the account's copy of the lost scan is kept, never emptied";

    // The account's copy no longer opens: nothing can stand in, so the restore asks.
    auto flipped = original.at(lost);
    // Inverts 16 bytes from the middle on: in a file of 200 bytes, those from 100 to 115. Name and
    // length stay the same, so the file is still found but no longer opens. The file must have at
    // least 31 bytes for the range to fit.
    for (std::size_t i = flipped.size() / 2; i < flipped.size() / 2 + 16; ++i)
        flipped[i] = static_cast<std::uint8_t>(~flipped[i]);
    ASSERT_TRUE(core::files::writeFileAtomically(images / lost, flipped).ok());
    // Read after the damage, so the last check demands that a cancelled restore leaves even the
    // damaged file exactly as it is.
    const auto before = contentsOf(images);
    // Back to the sync page, through a new start of the program.
    page.app.restart();
    // The wiring is installed again, as at a new start. An account exists this time, so the
    // password screen comes first and not the first run.
    installAppWiring();
    ASSERT_TRUE(page.app.waitForTop<PasswordViewController>());
    page.app.enter("1234");
    // The condition also acts: whenever a first-run step is on top it is answered, so the wait
    // gets through however many steps come up before the documents screen.
    ASSERT_TRUE(AppHarness::waitFor([&] {
        if (const auto step = page.app.topAs<FakeFirstRunScreen>())
            step->tapBottom(); // no templates now
        return page.app.topAs<FirstRunViewControllerOld>() != nullptr;
    }));
    page.app.topAs<FirstRunViewControllerOld>()->toSettings();
    AppHarness::settle();
    if (const auto settings = page.app.topAs<SettingsViewController>())
        tapCentre(page.app, *settings->settingsView()->syncButton());
    AppHarness::settle();
    page.sync = page.app.topAs<SyncSettingsViewController>();
    ASSERT_TRUE(page.sync);
    view = page.sync->syncView();
    // Fetched again like the page and its view, since the earlier objects belong to the run before
    // the restart.
    sequence = page.app.delegate->syncInSequence();
    // Kept to show that after the cancel the very same account object is still signed in, not one
    // opened anew.
    const auto restored = page.app.signedInAccount();
    restoreUntilPassword();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title(), LocalizedStringForKey("screens.settings.sync.restore.lost.title"));
    // The damaged scan is the one the backup lost, index 1, so the message has to name the
    // document with place 2.
    EXPECT_NE(visibleAlert()->message().find(
                  "Паспорт мамы: " +
                  core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.restore.lost.scan"),
                                         "%@", "2")),
              std::string::npos)
        << visibleAlert()->message();
    ASSERT_TRUE(page.app.tapAlertButton(visibleAlert()->cancelButtonIndex()));
    // Cancelling in the alert is enough to end the run; the test does not cancel the sequence
    // itself.
    EXPECT_FALSE(sequence->active());
    EXPECT_EQ(visibleAlert(), nullptr);
    EXPECT_EQ(page.app.signedInAccount(), restored);
    EXPECT_EQ(contentsOf(images), before) << "no changes";
}

} // namespace sync_settings_flow
} // namespace
