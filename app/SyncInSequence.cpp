/*
 * Restores an account from a cloud backup: downloads it, asks for its password on a pushed screen,
 * then has the domain restore it. The public entries pack their arguments into a Run, whose
 * start(), downloaded() and restore() follow one another, each begun by the completion or button
 * of the one before. The sequence keeps the current run, the futures and the cancellation
 * callback, so cancelAnimated() can stop whichever step is under way and return to the initiator.
 * Failures either offer a repeat from the step that failed or, when the backup itself is refused,
 * only the way back.
 */
#include "app/SyncInSequence.h"

#include "app/BackupLossesText.h"
#include "app/BackupRefusalText.h"
#include "app/DorvellaAlerts.h"
#include "app/PasswordViewController.h"
#include "foundation/core/Environment.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/DAccount.h"
#include "model/backup/BackupContents.h"
#include "model/backup/BackupLosses.h"
#include "model/store/DFuture.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Matched in downloaded(), where it ends the run with its own alert and no offer to repeat.
constexpr int kNoBackupFoundCode = 2;
// Matched in restore(), where it marks the password screen invalid and shows no alert.
constexpr int kWrongPasswordCode = 3;

// The service's failure, and under it what is wrong with the backup (which entry, and why) when
// the backup itself was refused, or that the disk is full.
std::string failMessage(const std::string& serviceName, const std::optional<core::Error>& error) {
    const std::string text =
        LocalizedFormatForKey("Fail to restore from backup in cloud service named", {serviceName});
    // A refusal puts its sentence on a second line under the service's message. Other errors, and
    // a missing one, go through the general failure text.
    if (const auto sentence = error ? backupRefusalSentence(*error) : std::nullopt)
        return text + "\n" + *sentence;
    return errors::failureMessageWithText(text, error);
}

// A refusal comes from the backup's own files: a repeat would meet it again.
bool isRefusal(const std::optional<core::Error>& error) {
    return error && model::BackupContents::refusalOf(*error).has_value();
}

} // namespace

// The arguments of one run, kept so that a repeat runs it again as it was.
struct SyncInSequence::Run : std::enable_shared_from_this<SyncInSequence::Run> {
    // Weak because the sequence owns the run through m_run; a strong pointer here would keep both
    // alive for good.
    std::weak_ptr<SyncInSequence> sequence;
    std::weak_ptr<ui::ViewController> initiator;
    std::shared_ptr<model::Domain> domain;
    DownloadBackupBlock download;
    std::string serviceName;
    // Kept whole for the length of the run, since a repeated start() calls them again.
    Callbacks callbacks;
    Block successAdditionalBlock;
    bool animated{true};
    // Where the entry keeps the download's handle.
    std::function<void(std::shared_ptr<model::DFuture>)> keep;

    std::shared_ptr<model::DFuture> start();
    void downloaded(const std::optional<model::PAccount>& header, const std::optional<core::Error>& error);
    // `withoutPictures`: the lost pictures the person agreed to restore without.
    void restore(const std::shared_ptr<PasswordViewController>& screen,
                 std::set<std::string> withoutPictures = {});
    void askWithoutPictures(const std::shared_ptr<PasswordViewController>& screen,
                            const core::Error& question);
};

// Begins the run, and begins it again when the person chooses to repeat a failed download. It
// returns null when the sequence is gone; the download block may also return null.
std::shared_ptr<model::DFuture> SyncInSequence::Run::start() {
    const auto owner = sequence.lock();
    if (!owner)
        return nullptr;
    // This is what keeps the run alive while the password screen is up, as that screen's blocks
    // hold it weakly. A newer run takes its place here.
    owner->m_run = shared_from_this();
    owner->m_initiatorVC = initiator;
    owner->m_active = true;
    // Copied, not moved: runCancellationOnce() empties the sequence's copy, and a repeat has to
    // set it again.
    owner->m_cancellation = callbacks.cancellation;
    if (callbacks.sequenceDidStartDownloadBackup)
        callbacks.sequenceDidStartDownloadBackup();
    // A missing progress callback becomes a block that does nothing, so the download gets one it
    // can call without a test. The completion holds the run strongly, so the run lasts until the
    // answer comes even if the sequence has moved on.
    auto future = download(
        callbacks.downloadProgress ? callbacks.downloadProgress : [](float) {},
        [self = shared_from_this()](std::optional<model::PAccount> header, std::optional<core::Error> error) {
            self->downloaded(header, error);
        });
    // Set only for the iCloud and Dropbox entries; performSyncInWithInitiator() leaves it empty
    // and its caller gets the future as the return value.
    if (keep)
        keep(future);
    if (const auto owner = sequence.lock())
        owner->m_downloadFuture = future;
    return future;
}

// Sorts the answer in order: cancelled, no backup, no header, then a header to ask the password
// for. Each earlier case returns, so the password screen is built only when there is a header.
void SyncInSequence::Run::downloaded(const std::optional<model::PAccount>& header,
                                     const std::optional<core::Error>& error) {
    const auto owner = sequence.lock();
    if (!owner)
        return;
    // No alert and no pop here: cancelAnimated() cancels the future and does its own unwinding.
    if (error && error->isUserCancelled())
        return;
    if (error && error->code == kNoBackupFoundCode) {
        alerts::showBackupNoFoundAlertView(serviceName);
        // The callback runs without a pop, because this run pushes its password screen only after
        // a header has arrived.
        owner->runCancellationOnce();
        // Nothing more happens in this run: a later background must not pop a stale stack.
        owner->m_active = false;
        return;
    }
    // The header decides: an answer with neither header nor error is also a failure, logged as "no
    // header".
    if (!header) {
        core::logLine("backup download failed: " + (error ? error->describe() : std::string("no header")));
        const auto cancel = [weakOwner = sequence] {
            if (const auto owner = weakOwner.lock())
                owner->cancelAnimated(true);
        };
        // A refused backup gets an alert with only the way back. For other failures the repeat
        // calls start(), which downloads afresh and reports the start of the download again.
        if (isRefusal(error))
            alerts::showSyncRefusalAlertView(failMessage(serviceName, error), cancel);
        else
            alerts::showSyncErrorAlertView(
                failMessage(serviceName, error), [self = shared_from_this()] { self->start(); }, cancel);
        return;
    }
    if (callbacks.sequenceDidFinishDownloadBackup)
        callbacks.sequenceDidFinishDownloadBackup();
    // The header says which kind of password the backup has, and so which screen can take it.
    auto screen = PasswordViewController::passwordViewControllerWithPasswordType(header->passwordType());
    if (!screen)
        return;
    screen->setAnnotation(LocalizedStringForKey("screens.password.annotation.6"));
    screen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.1"));
    // The hint travels in the header, so it is known before the backup is unlocked; a backup
    // without one gives an empty text.
    screen->setInvalidHint(header->passwordHint().value_or(std::string()));
    const std::weak_ptr<Run> weak = weak_from_this();
    // Pressing the button again after a wrong password comes back here, and restore() reads the
    // new input from the same screen.
    screen->setPositive([weak](const std::shared_ptr<PasswordViewController>& s) {
        if (const auto self = weak.lock())
            self->restore(s);
    });
    screen->setNegative([weakOwner = sequence](const std::shared_ptr<PasswordViewController>&) {
        if (const auto owner = weakOwner.lock())
            owner->cancelAnimated(true);
    });
    const auto from = initiator.lock();
    if (const auto navigation = from ? from->navigationController() : nullptr)
        navigation->pushViewController(std::move(screen), true);
}

// Runs one attempt with the screen's present input. The completion tests its cases from the most
// specific to the general: cancelled, wrong password, pictures missing, restored, and last any
// other failure. The order matters, because a case that slipped past its own test would end in the
// general alert.
void SyncInSequence::Run::restore(const std::shared_ptr<PasswordViewController>& screen,
                                  std::set<std::string> withoutPictures) {
    const auto owner = sequence.lock();
    if (!owner || !domain)
        return;
    screen->setBusy(true);
    const std::weak_ptr<PasswordViewController> weakScreen = screen;
    // Kept in the sequence so that cancelAnimated() can stop the restore as well as the download.
    owner->m_syncInFuture = domain->syncInWithPassword(
        screen->input(), std::move(withoutPictures),
        [self = shared_from_this(), weakScreen](bool restored, std::optional<core::Error> error) {
            // The screen or the sequence may be gone by the time the answer comes, so each is
            // tested where it is used. A finished restore still runs its callbacks without them.
            const auto screen = weakScreen.lock();
            const auto owner = self->sequence.lock();
            if (error && error->isUserCancelled()) {
                if (screen)
                    screen->setBusy(false);
                return;
            }
            // The screen stays where it is, usable again and marked invalid, so the person can
            // type another password.
            if (error && error->code == kWrongPasswordCode) {
                if (screen) {
                    screen->setBusy(false);
                    screen->setInvalid(true);
                }
                return;
            }
            // This one is a question, not a failure: the restore waits for consent to go on
            // without the named pictures. Without a screen there is no input to go on with, so
            // nothing is asked.
            if (error && error->is(model::Domain::kErrorDomain, model::Domain::kBackupLacksPictures)) {
                if (screen) {
                    screen->setBusy(false);
                    self->askWithoutPictures(screen, *error);
                }
                return;
            }
            // A backup that had left scans out, or lost some, restores without them, and says which.
            const bool leftOut = error && error->is(model::DAccount::kErrorDomain,
                                                    model::DAccount::kPicturesLeftOutBeforeRestore);
            // An error doesn't always mean failure. Restored with no error is a success, and so is
            // restored with the left-out error, which adds an alert below. Restored with another
            // error, or not restored at all, goes on to the failure branch.
            if (restored && (!error || leftOut)) {
                // Cleared before the callbacks run, so they already find the sequence inactive.
                if (owner)
                    owner->m_active = false;
                // The documents just came from a backup: a reminder to make one would be noise.
                if (const auto environment = Environment::sharedEnvironment())
                    environment->setBackupReminderActionCompleted(true);
                // The service's own follow-up, such as turning iCloud backups on, comes before
                // completion, so the caller's code sees its effect.
                if (self->successAdditionalBlock)
                    self->successAdditionalBlock();
                if (self->callbacks.completion)
                    self->callbacks.completion();
                // The restore stands; this only tells what is missing. With no list of losses a
                // general text is shown with the error, otherwise the list takes the place of "%@"
                // in the message.
                if (leftOut) {
                    const auto losses = model::BackupLosses::of(*error);
                    if (losses.empty())
                        alerts::showPicturesLeftAlertView(
                            LocalizedStringForKey("screens.settings.sync.restore.damaged.scans"), *error);
                    else
                        alerts::showErrorAlertView(core::text::replaceAll(
                            LocalizedStringForKey("screens.settings.sync.restore.lost.done"), "%@",
                            backupLossesText(losses)));
                }
                return;
            }
            // Reached with an error not handled above or with no error at all, which is logged as
            // "no answer".
            core::logLine("restore failed: " + (error ? error->describe() : std::string("no answer")));
            if (screen)
                screen->setBusy(false);
            if (isRefusal(error)) {
                // Nothing was restored and the same backup would be refused again: back to where
                // the restore was asked for.
                alerts::showSyncRefusalAlertView(failMessage(self->serviceName, error),
                                                 [weakOwner = self->sequence] {
                                                     if (const auto owner = weakOwner.lock())
                                                         owner->cancelAnimated(true);
                                                 });
                return;
            }
            // The backup is already downloaded, so the repeat starts at the restore, not at the
            // download. It needs the password screen, whose input is read again, and does nothing
            // once that screen is gone.
            alerts::showSyncErrorAlertView(failMessage(self->serviceName, error), [self, weakScreen] {
                if (const auto screen = weakScreen.lock())
                    self->restore(screen);
            });
        });
}

// Nothing has changed yet: yes restores again without exactly the pictures named; no goes back to
// where the restore was asked for.
void SyncInSequence::Run::askWithoutPictures(const std::shared_ptr<PasswordViewController>& screen,
                                             const core::Error& question) {
    const std::weak_ptr<PasswordViewController> weakScreen = screen;
    alerts::showRestoreWithoutPicturesAlertView(
        core::text::replaceAll(LocalizedStringForKey("screens.settings.sync.restore.lost.message"), "%@",
                               backupLossesText(model::BackupLosses::of(question))),
        [weak = weak_from_this(), weakScreen, pictures = model::BackupLosses::picturesOf(question)] {
            const auto self = weak.lock();
            const auto screen = weakScreen.lock();
            if (self && screen)
                self->restore(screen, pictures);
        },
        [weakOwner = sequence] {
            if (const auto owner = weakOwner.lock())
                owner->cancelAnimated(true);
        });
}

void SyncInSequence::performICloudSyncInWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                                      std::shared_ptr<model::Domain> domain,
                                                      Callbacks callbacks, bool animated) {
    performServiceSyncIn(Service::ICloud, initiator, std::move(domain), std::move(callbacks), animated);
}

void SyncInSequence::performDropboxSyncInWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                                       std::shared_ptr<model::Domain> domain,
                                                       Callbacks callbacks, bool animated) {
    performServiceSyncIn(Service::Dropbox, initiator, std::move(domain), std::move(callbacks), animated);
}

// Turns a service into the download block, display name and follow-up that a run needs; the steps
// after that are the same for both. With no domain it returns at once, without calling any of the
// callbacks.
void SyncInSequence::performServiceSyncIn(Service service,
                                          const std::shared_ptr<ui::ViewController>& initiator,
                                          std::shared_ptr<model::Domain> domain, Callbacks callbacks,
                                          bool animated) {
    if (!domain)
        return;
    const bool iCloud = service == Service::ICloud;
    // Holds the domain weakly, as the run already owns it. If the domain is gone, the block
    // returns null and the completion is not called.
    auto download = [weakDomain = std::weak_ptr<model::Domain>(domain), iCloud](
                        model::Domain::BackupProgress progress,
                        model::Domain::BackupHeaderCompletion completion) -> std::shared_ptr<model::DFuture> {
        const auto domain = weakDomain.lock();
        if (!domain)
            return nullptr;
        return iCloud ? domain->downloadICloudBackupWithProgress(std::move(progress), std::move(completion))
                      : domain->downloadDropboxBackupWithProgress(std::move(progress), std::move(completion));
    };
    // A restore from iCloud also turns its backups on; Dropbox is on once linked.
    Block successAdditionalBlock;
    if (iCloud)
        successAdditionalBlock = [] {
            if (const auto environment = Environment::sharedEnvironment())
                environment->setICloudSyncOn(true);
        };
    const auto run = makeRun(initiator, std::move(domain), std::move(download), iCloud ? "iCloud" : "Dropbox",
                             std::move(callbacks), std::move(successAdditionalBlock), animated);
    // Has to be set before start(), which calls it as soon as the download has returned its
    // future. The sequence is weak here because it owns the run that holds this block.
    run->keep = [weak = weak_from_this(), service](std::shared_ptr<model::DFuture> future) {
        if (const auto self = weak.lock())
            self->keepDownload(service, std::move(future));
    };
    run->start();
}

// For a download supplied by the caller. The run is the same as for the built-in services, but the
// future is also returned, and it is null when the run could not start.
std::shared_ptr<model::DFuture> SyncInSequence::performSyncInWithInitiator(
    const std::shared_ptr<ui::ViewController>& initiator, std::shared_ptr<model::Domain> domain,
    DownloadBackupBlock downloadBackupBlock, const std::string& cloudServiceName, Callbacks callbacks,
    Block successAdditionalBlock, bool animated) {
    return makeRun(initiator, std::move(domain), std::move(downloadBackupBlock), cloudServiceName,
                   std::move(callbacks), std::move(successAdditionalBlock), animated)
        ->start();
}

std::shared_ptr<SyncInSequence::Run>
SyncInSequence::makeRun(const std::shared_ptr<ui::ViewController>& initiator,
                        std::shared_ptr<model::Domain> domain, DownloadBackupBlock download,
                        const std::string& serviceName, Callbacks callbacks, Block successAdditionalBlock,
                        bool animated) {
    auto run = std::make_shared<Run>();
    // Needs the sequence to be owned by a shared_ptr. Otherwise this stays empty and start()
    // returns null without downloading.
    run->sequence = weak_from_this();
    run->initiator = initiator;
    run->domain = std::move(domain);
    run->download = std::move(download);
    run->serviceName = serviceName;
    run->callbacks = std::move(callbacks);
    run->successAdditionalBlock = std::move(successAdditionalBlock);
    run->animated = animated;
    return run;
}

// The conditional picks one of the two members and the assignment goes into it; a service other
// than ICloud lands in the Dropbox one.
void SyncInSequence::keepDownload(Service service, std::shared_ptr<model::DFuture> future) {
    (service == Service::ICloud ? m_iCloudBackupDownloadFuture : m_dropboxBackupDownloadFuture) =
        std::move(future);
}

// The callback is taken out before it is called, so a second cancel, or one made from inside the
// callback, finds nothing to run. Only start() sets it again.
void SyncInSequence::runCancellationOnce() {
    if (auto cancellation = std::exchange(m_cancellation, nullptr))
        cancellation();
}

// Undoes a run at whatever step it has reached. The work is stopped first, then the downloaded
// backup is dropped, the caller is told, and the stack goes back to the initiator. Steps that were
// never reached have left null futures, which are skipped.
void SyncInSequence::cancelAnimated(bool animated) {
    for (const auto& future :
         {m_iCloudBackupDownloadFuture, m_dropboxBackupDownloadFuture, m_downloadFuture, m_syncInFuture})
        if (future)
            future->cancel();
    // What the run downloaded goes now, as after a failure, not at the next start: a backup of
    // camera pictures is tens of megabytes.
    if (m_run && m_run->domain)
        m_run->domain->discardDownloadedBackup();
    runCancellationOnce();
    const auto initiator = m_initiatorVC.lock();
    // Pops to the initiator itself, so the password screen and anything above it go together. With
    // the initiator gone or out of its stack there is no pop, but the sequence still becomes
    // inactive.
    if (const auto navigation = initiator ? initiator->navigationController() : nullptr)
        navigation->popToViewController(initiator, animated);
    m_active = false;
}
