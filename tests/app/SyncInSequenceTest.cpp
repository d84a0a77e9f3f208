/*
 * Follows a run that brings a backup in, from the download through the password screen to the
 * restore, with the alerts that end it or offer a repeat. Fixture starts a run while it is being
 * built and gives it a FakeDownload, so the run waits until a test answers with a header or an
 * error. Calls counts what the run tells its caller, and active() says whether the run is still
 * going. The last test goes through the iCloud and Dropbox entries instead of the fake. Results
 * are read from the alert, the top controller, the counters and the domain's files.
 */
#include "app/SyncInSequence.h"

#include "AppScreenTestSupport.h"
#include "app/PasswordViewController.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "model/store/DFuture.h"
#include "model/store/PPassword.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/services/CloudContainer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using apptest::StackHarness;

// A download the test answers by hand, counting how often the sequence started one.
struct FakeDownload {
    // The block keeps a pointer to this object, so the object must not be moved or copied once the
    // block is handed out. Each call overwrites the progress, completion and future of the call
    // before, so answer() and `future` belong to the latest download.
    SyncInSequence::DownloadBackupBlock block() {
        return
            [this](model::Domain::BackupProgress progress, model::Domain::BackupHeaderCompletion completion) {
                ++started;
                this->progress = std::move(progress);
                this->completion = std::move(completion);
                future = model::DFuture::initWithBock([this] { ++cancelled; });
                return future;
            };
    }
    // To be called only after the sequence has started a download, as there is no completion
    // before that. It settles after answering, so the alert or the password screen is up when it
    // returns.
    void answer(std::optional<model::PAccount> header, std::optional<core::Error> error) {
        completion(std::move(header), std::move(error));
        StackHarness::settle();
    }
    int started{0};
    int cancelled{0};
    model::Domain::BackupProgress progress;
    model::Domain::BackupHeaderCompletion completion;
    std::shared_ptr<model::DFuture> future;
};

// The callbacks point back at this object, which therefore has to outlive the run. `extra` is not
// raised by any of them: Fixture raises it from the separate block it passes after the callbacks.
struct Calls {
    int started{0};
    int finished{0};
    int cancellations{0};
    int completions{0};
    int extra{0};
    SyncInSequence::Callbacks callbacks() {
        SyncInSequence::Callbacks c;
        c.sequenceDidStartDownloadBackup = [this] { ++started; };
        c.sequenceDidFinishDownloadBackup = [this] { ++finished; };
        c.cancellation = [this] { ++cancellations; };
        c.completion = [this] { ++completions; };
        return c;
    }
};

// The run is started in the constructor's body, when the members it uses have been built. A test
// thus begins with one download started and not yet answered.
struct Fixture {
    Fixture() {
        stack.push(initiator);
        // The name passed here is the one the alerts have to quote, although the download itself
        // is the fake's.
        sequence->performSyncInWithInitiator(
            initiator, domain, download.block(), "Dropbox", calls.callbacks(), [this] { ++calls.extra; },
            true);
        StackHarness::settle();
    }
    // Null when no alert is up and also when the visible one is not an AlertView.
    std::shared_ptr<ui::AlertView> alert() const {
        return std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    }
    StackHarness stack;
    std::shared_ptr<DorvellaViewController> initiator = DorvellaViewController::create();
    std::shared_ptr<model::Domain> domain = model::Domain::create(stack.dataDirectory());
    std::shared_ptr<SyncInSequence> sequence = SyncInSequence::create();
    FakeDownload download;
    Calls calls;
};

TEST(SyncInSequence, DownloadOutcomes) {
    const core::Error cancelled = core::Error::userCancelled();
    // This error and the next share their domain, so it is the code, 2 against 1, that must lead
    // to different ends: one closes the run, the other offers a repeat.
    const core::Error noBackup("DErrorDomain", 2, "no backup");
    const core::Error broken("DErrorDomain", 1, "damaged ob");
    const struct {
        const char* name;
        std::optional<core::Error> error;
        bool alert;
        // True where the answer alone does not end the run: a cancelled download leaves it active
        // with no alert, and a failure leaves it active while the alert offers a repeat.
        bool activeAfter;
        int cancellations;
    } cases[] = {
        {"cancelled download: nothing", cancelled, false, true, 0},
        {"no backup: the not-found alert, the caller's cancellation once, and the run is over", noBackup,
         true, false, 1},
        {"any other failure: the sync error alert with repeat", broken, true, true, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        EXPECT_TRUE(f.sequence->active()) << c.name;
        EXPECT_EQ(f.calls.started, 1) << c.name;
        f.download.answer(std::nullopt, c.error);
        EXPECT_EQ(f.alert() != nullptr, c.alert) << c.name;
        EXPECT_EQ(f.sequence->active(), c.activeAfter) << c.name;
        EXPECT_EQ(f.calls.cancellations, c.cancellations) << c.name;
        // None of these answers brings a header, so the password screen is never reached and the
        // initiator stays on top.
        EXPECT_EQ(f.stack.navigation()->topViewController(), f.initiator) << c.name;
        if (c.error && c.error->code == noBackup.code) {
            // A background after the end pops nothing and runs no second cancellation.
            f.sequence->cancelAnimated(false);
            EXPECT_EQ(f.calls.cancellations, 1) << c.name;
        }
    }
}

TEST(SyncInSequence, RepeatStartsTheDownloadAgainAndCancelStopsTheNewOne) {
    Fixture f;
    f.download.answer(std::nullopt, core::Error("DErrorDomain", 1, "cut off"));
    ASSERT_TRUE(f.alert());
    // The first button besides cancel is the repeat. It goes through the whole download step
    // again, so the caller is told of a second start as well.
    f.alert()->pressButton(f.alert()->firstOtherButtonIndex());
    StackHarness::settle();
    EXPECT_EQ(f.download.started, 2);
    EXPECT_EQ(f.calls.started, 2);
    // Read after the repeat, when the fake already holds the future of the second download. The
    // first one's would say nothing about what the cancel stops.
    const auto second = f.download.future;
    f.sequence->cancelAnimated(false);
    EXPECT_TRUE(second->isCancelled()) << "the repeated download is the one stopped";
    EXPECT_EQ(f.calls.cancellations, 1);
    EXPECT_FALSE(f.sequence->active());
}

// A backup the download refuses for what it holds: the service's failure and, under it, which entry
// and why in words; a repeat would meet the same refusal, so closing ends the run.
TEST(SyncInSequence, ARefusedBackupSaysWhichEntryAndWhyAndEndsTheRun) {
    using model::BackupContents;
    const struct {
        BackupContents::Refusal refusal;
        const char* entry;
        const char* key;
    } cases[] = {
        {BackupContents::Refusal::Link, "AccountBackup/im", "screens.settings.sync.restore.error.cause.link"},
        {BackupContents::Refusal::Damaged, "AccountBackup/ob",
         "screens.settings.sync.restore.error.cause.damaged"},
        {BackupContents::Refusal::ListNotSealed, BackupContents::kLeftOutName,
         "screens.settings.sync.restore.error.cause.list.not.sealed"},
        {BackupContents::Refusal::ListElsewhere, BackupContents::kLeftOutName,
         "screens.settings.sync.restore.error.cause.list.elsewhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Fixture f;
        // The error underneath is the same ELOOP in each case, while the expected words change
        // with the refusal and the entry. A message worded from the cause alone would fail here.
        f.download.answer(std::nullopt,
                          BackupContents::refusal(c.refusal, c.entry, core::Error::posix(ELOOP, "look")));
        const auto alert = f.alert();
        ASSERT_TRUE(alert);
        // Two lines are expected: the failure with the service's name, then the reason with its
        // "%@" replaced by the entry, such as AccountBackup/im in the first case.
        EXPECT_EQ(alert->message(),
                  LocalizedFormatForKey("Fail to restore from backup in cloud service named",
                                        {std::string("Dropbox")}) +
                      "\n" + core::text::replaceAll(LocalizedStringForKey(c.key), "%@", c.entry));
        // An index of -1 means that the alert has no button besides cancel.
        EXPECT_EQ(alert->firstOtherButtonIndex(), -1) << "no repeat of the same refusal";
        alert->pressButton(alert->cancelButtonIndex());
        StackHarness::settle();
        EXPECT_EQ(f.download.started, 1);
        EXPECT_FALSE(f.sequence->active());
        // The test never cancels the sequence itself, so this one cancellation comes from closing
        // the alert.
        EXPECT_EQ(f.calls.cancellations, 1);
    }
}

// A download the disk had no room for says so.
TEST(SyncInSequence, ADownloadOnAFullDiskSaysTheDiskIsFull) {
    Fixture f;
    f.download.answer(std::nullopt, core::Error::posix(ENOSPC, "write ob"));
    ASSERT_TRUE(f.alert());
    // The disk-full text follows on the same line after a space, unlike the reason for a refusal,
    // which gets a line of its own.
    EXPECT_EQ(f.alert()->message(),
              LocalizedFormatForKey("Fail to restore from backup in cloud service named",
                                    {std::string("Dropbox")}) +
                  " " + LocalizedStringForKey("errors.disk.full"));
    f.alert()->pressButton(f.alert()->cancelButtonIndex());
    StackHarness::settle();
}

// The cancel also takes the download away at once, as a failure does: it stayed in the data
// directory until the next start.
TEST(SyncInSequence, AHeaderAsksTheBackupsOwnPasswordAndItsCancelGoesBack) {
    // Type 1 is a backup locked with a PIN and type 0 one with a master password. Both are tried
    // because the screen has to take its way of input from the header.
    for (const int type : {0, 1}) {
        Fixture f;
        const auto password = type == 1 ? model::PPassword::pinPassword("1234", std::string("pin hint"))
                                        : model::PPassword::masterPassword("secret", std::string("hint"));
        const auto header = model::PAccount::accountWithPassword(password);
        ASSERT_TRUE(header.ok());
        // The fake writes no files, so what a finished download would leave is put into the backup
        // folder by hand. Without it the last check would pass on a folder that never existed.
        ASSERT_TRUE(core::files::createDirectories(f.domain->backupURL() / "im").ok());
        ASSERT_TRUE(
            core::files::writeFileAtomically(f.domain->backupURL() / "ob", std::string("downloaded")).ok());
        f.download.answer(*header, std::nullopt);
        EXPECT_EQ(f.calls.finished, 1);
        const auto screen =
            std::dynamic_pointer_cast<PasswordViewController>(f.stack.navigation()->topViewController());
        ASSERT_TRUE(screen);
        // Shows which password the screen was set up for: a PIN is submitted by itself once the
        // input is full, a master password is not.
        EXPECT_EQ(screen->automaticPositiveActionWhenMaximumInput(), type == 1) << "the backup's kind";
        screen->negativeButtonTap();
        StackHarness::settle();
        EXPECT_EQ(f.stack.navigation()->topViewController(), f.initiator);
        EXPECT_FALSE(f.sequence->active());
        EXPECT_EQ(f.calls.cancellations, 1);
        EXPECT_EQ(f.calls.completions, 0);
        // The removal may still be waiting on the domain's queues when the screen has closed, so
        // both are emptied before the folder is looked for.
        f.domain->queue()->drain();
        f.domain->secondaryQueue()->drain();
        EXPECT_FALSE(core::files::exists(f.domain->backupURL())) << "the download went with the cancel";
    }
}

TEST(SyncInSequence, ARestoreThatFailsShowsTheErrorAndTheScreenWaits) {
    Fixture f;
    const auto header = model::PAccount::accountWithPassword(model::PPassword::masterPassword("secret"));
    ASSERT_TRUE(header.ok());
    f.download.answer(*header, std::nullopt);
    const auto screen =
        std::dynamic_pointer_cast<PasswordViewController>(f.stack.navigation()->topViewController());
    ASSERT_TRUE(screen);
    // Nothing was downloaded into the registry's staging folder: the restore cannot succeed.
    f.stack.host().typeText("secret");
    f.stack.host().pressKey(host::Key::Return);
    // The restore takes real time, so each turn settles the screen and then sleeps, for at least
    // 200 * 5 ms = 1 s in all if it stays busy. The limit turns a restore that never ends into a
    // failed check below instead of a hanging test.
    for (int turn = 0; turn < 200 && screen->busy(); ++turn) {
        StackHarness::settle(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(screen->busy());
    ASSERT_TRUE(f.alert()) << "the sync error says so";
    EXPECT_EQ(f.calls.completions, 0);
    EXPECT_EQ(f.calls.extra, 0);
    EXPECT_EQ(f.stack.navigation()->topViewController(), screen) << "the password screen waits";
    EXPECT_TRUE(f.sequence->active());
    // The run is still active, so the test closes the alert, cancels the run and lets the domain's
    // queue finish before the fixture goes.
    f.alert()->pressButton(f.alert()->cancelButtonIndex());
    f.sequence->cancelAnimated(false);
    f.domain->queue()->drain();
}

TEST(SyncInSequence, EachServiceEntryDownloadsFromItsOwnServiceAndNamesIt) {
    // An empty iCloud folder holds no backup; Dropbox is not linked at all: each entry reaches its
    // own service and the alert that ends the run names it.
    const struct {
        bool iCloud;
        const char* name;
    } cases[] = {{true, "iCloud"}, {false, "Dropbox"}};
    for (const auto& c : cases) {
        StackHarness stack;
        // One container serves the whole process, so it is reset before the test's folder is set
        // and again at the end of each turn, when that folder is about to go out of use.
        auto& container = services::CloudContainer::shared();
        container.resetForTesting();
        const auto folder = stack.dataDirectory() / "iCloud";
        std::filesystem::create_directories(folder);
        container.setFolder(folder);
        const auto initiator = DorvellaViewController::create();
        stack.push(initiator);
        const auto domain = model::Domain::create(stack.dataDirectory());
        const auto sequence = SyncInSequence::create();
        Calls calls;
        if (c.iCloud)
            sequence->performICloudSyncInWithInitiator(initiator, domain, calls.callbacks(), false);
        else
            sequence->performDropboxSyncInWithInitiator(initiator, domain, calls.callbacks(), false);
        EXPECT_EQ(calls.started, 1) << c.name;
        // These entries answer in their own time, so the test waits for an alert instead of
        // relying on one settle, as it can with the fake.
        StackHarness::waitFor([] { return ui::AlertBase::visibleAlert() != nullptr; });
        const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
        ASSERT_TRUE(alert) << c.name;
        // The service may be named in the title or in the message, so the two are searched as one
        // text.
        EXPECT_NE((alert->title() + " " + alert->message()).find(c.name), std::string::npos)
            << c.name << ": " << alert->title() << " / " << alert->message();
        EXPECT_EQ(calls.completions, 0) << c.name;
        alert->pressButton(0); // the cancel button, or the only one
        StackHarness::settle();
        EXPECT_EQ(ui::AlertBase::visibleAlert(), nullptr) << c.name;
        // Closing the alert may have ended the run already. A cancel after the end runs no second
        // cancellation, as DownloadOutcomes checks, so both cases can share this call.
        sequence->cancelAnimated(false);
        EXPECT_FALSE(sequence->active()) << c.name;
        domain->queue()->drain();
        container.resetForTesting();
    }
}

} // namespace
