/*
 * Runs the sync settings screen: it turns iCloud backups on or off, links or unlinks Dropbox,
 * starts backups and restores, and shows their progress and outcome. Switch turns and taps arrive
 * from the view; the account reports backups through the backup delegate methods, which end in
 * showBackupProgress and backupCompleted. Dropbox link changes come back through an observer that
 * sets the switch and the date. Restores pass a confirming alert and then go to the
 * SyncInSequence. Blocks handed out hold the controller weakly, so late answers are dropped once
 * it is gone.
 */
#include "app/SyncSettingsViewController.h"

#include "app/AppDelegate.h"
#include "app/BackupLossesText.h"
#include "app/BackupRefusalText.h"
#include "app/DorvellaAlerts.h"
#include "app/SyncInSequence.h"
#include "foundation/core/Dispatch.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/UIUtility.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/DropboxAccountLinker.h"
#include "model/documents/DFolder.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Uuid.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WeakSelf.h"

namespace {

// Both numbers are compared with the bare error code, and each test also rules out a cancellation
// by the user.
constexpr int kICloudUnavailableCode = 0;
constexpr int kNetworkNotReachableCode = 4;

// May be null, so each use checks it first.
std::shared_ptr<services::dropbox::DropboxAccountManager> dropboxManager() {
    return services::dropbox::DropboxAccountManager::shared();
}

bool dropboxLinked() {
    const auto manager = dropboxManager();
    return manager && manager->linkedAccount();
}

// The system gives no identity token while iCloud is not available to the program, for example
// when nobody is signed in to it.
bool hasICloudIdentity() {
    return services::CloudContainer::shared().ubiquityIdentityToken().has_value();
}

// A fresh installation has no container folder until the user turns iCloud on.
void makeICloudContainer() {
    // A failure is only logged; whether iCloud can be used is decided by the identity token, not
    // by this result.
    if (auto made = services::CloudContainer::shared().makeFolderIfEnabled(); !made)
        core::logLine("iCloud container not made: " + made.error().describe());
}

// No seconds gives no date, which the view takes as an empty date line.
std::optional<core::Date> toDate(std::optional<double> seconds) {
    return seconds ? std::optional<core::Date>(core::Date(*seconds)) : std::nullopt;
}

} // namespace

// Covers a controller that goes away without didClose. The id is empty when the view was never
// loaded or didClose has already removed the observer, and then nothing is left to do.
SyncSettingsViewController::~SyncSettingsViewController() {
    if (const auto manager = dropboxManager(); manager && !m_dropboxObserver.empty())
        manager->removeObserver(m_dropboxObserver);
}

std::shared_ptr<SyncSettingsViewController> SyncSettingsViewController::self() {
    return ui::sharedSelf(this);
}

// Asked from the registry at each use and not kept, since the signed-in account may change or be
// missing while the screen lives.
std::shared_ptr<model::DAccount> SyncSettingsViewController::account() const {
    const auto registry = domain();
    return registry ? registry->signedInAccount() : nullptr;
}

// A sequence set on this controller comes before the one shared through the app delegate; null
// when neither exists.
std::shared_ptr<SyncInSequence> SyncSettingsViewController::syncInSequence() const {
    if (m_syncInSequence)
        return m_syncInSequence;
    const auto app = AppDelegate::shared();
    return app ? app->syncInSequence() : nullptr;
}

void SyncSettingsViewController::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<SyncSettingsView>(
        std::static_pointer_cast<SyncSettingsViewDelegate>(self()), IsIpad() ? 1 : 0));
}

// Null until the view is loaded. Callers use the result without a check, so they must not run
// before viewDidLoad.
std::shared_ptr<SyncSettingsView> SyncSettingsViewController::syncView() const {
    return std::dynamic_pointer_cast<SyncSettingsView>(viewIfLoaded());
}

void SyncSettingsViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    setTitle(LocalizedStringForKey("screens.settings.option.sync"));
    // The id is the key under which the observer is later removed, so it is kept until didClose or
    // the destructor.
    m_dropboxObserver = core::makeUuidString();
    if (const auto manager = dropboxManager()) {
        const std::weak_ptr<SyncSettingsViewController> weak = self();
        manager->addObserver(m_dropboxObserver,
                             [weak](std::shared_ptr<services::dropbox::DropboxAccount> linked) {
                                 // The manager may outlive this screen, hence the weak reference.
                                 const auto self = weak.lock();
                                 if (!self)
                                     return;
                                 // A null account means nothing is linked: the switch goes off and
                                 // the old date is cleared. A linked one turns the switch on,
                                 // which opens the rows, and then asks for the date of its last
                                 // backup.
                                 self->syncView()->setDropboxOptionOn(linked != nullptr);
                                 if (!linked) {
                                     self->syncView()->setDropboxBackupDate(std::nullopt);
                                     return;
                                 }
                                 self->fetchDropboxDate();
                                 if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
                                     analytics->trackButtonTapEventWithLabel("DropboxSyncActivated");
                             });
    }
    const auto folder = defaultFolder();
    // With no default folder or an empty one there is nothing to back up, so both create rows are
    // disabled. This is worked out once, at loading; the restore rows are not touched.
    const bool hasDocuments = folder && !folder->documents().empty();
    syncView()->setICloudBackupInOptionEnabled(hasDocuments);
    syncView()->setDropboxBackupInOptionEnabled(hasDocuments);
}

void SyncSettingsViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    const auto environment = Environment::sharedEnvironment();
    // The switch can be on only when there is an iCloud identity and the stored flag is on.
    // Without an identity the flag itself is cleared too, so that viewDidAppear, which reads the
    // flag, does not ask for an iCloud date.
    if (hasICloudIdentity()) {
        syncView()->setICloudOptionOn(environment && environment->iCloudSyncOn());
    } else {
        if (environment)
            environment->setICloudSyncOn(false);
        syncView()->setICloudOptionOn(false);
    }
    syncView()->setDropboxOptionOn(dropboxLinked());
}

void SyncSettingsViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackViewDidAppear("SyncSettings");
    // Dates are asked for only from services in use. Passing true lets an answer that iCloud is
    // unavailable turn the flag and the switch off again.
    const auto environment = Environment::sharedEnvironment();
    if (environment && environment->iCloudSyncOn())
        fetchICloudDate(true);
    if (dropboxLinked())
        fetchDropboxDate();
    else
        syncView()->setDropboxBackupDate(std::nullopt);
    becomeBackupDelegate();
}

// Sends the account's backup reports to this controller. It is repeated on each appearance and on
// return from the background, because it applies only to the account signed in at that moment.
void SyncSettingsViewController::becomeBackupDelegate() {
    if (const auto signedIn = account())
        signedIn->setBackupDelegate(std::static_pointer_cast<model::DAccountBackupDelegate>(self()));
}

void SyncSettingsViewController::didReturnFromBackground() {
    DorvellaViewController::didReturnFromBackground();
    becomeBackupDelegate();
}

void SyncSettingsViewController::prepareForAskPassword() {
    // Dismissed with the cancel index, so the alert's dismissal block cannot take it for a consent
    // and start a restore while the password is being asked.
    if (m_restoreAlert) {
        m_restoreAlert->dismissWithClickedButtonIndex(m_restoreAlert->cancelButtonIndex(), false);
        m_restoreAlert.reset();
    }
    DorvellaViewController::prepareForAskPassword();
}

void SyncSettingsViewController::didClose() {
    DorvellaViewController::didClose();
    // The sequence may be the app's shared one and would go on without this screen, so a running
    // restore is cancelled here, without animation as the screen is closing.
    if (const auto sequence = syncInSequence(); sequence && sequence->active())
        sequence->cancelAnimated(false);
    if (const auto manager = dropboxManager(); manager && !m_dropboxObserver.empty())
        manager->removeObserver(m_dropboxObserver);
    // An empty id tells the destructor that the observer has been removed.
    m_dropboxObserver.clear();
}

// The parameter decides what an "unavailable" answer does. With true, an error of code 0 that is
// no cancellation clears the stored flag and turns the switch off; with false, only the date line
// changes.
void SyncSettingsViewController::fetchICloudDate(bool clearFlagWhenUnavailable) {
    const auto signedIn = account();
    if (!signedIn)
        return;
    const std::weak_ptr<SyncSettingsViewController> weak = self();
    signedIn->getLastICloudBackupDateWithCompletion(
        [weak, clearFlagWhenUnavailable](std::optional<double> date, std::optional<core::Error> error) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (clearFlagWhenUnavailable && error && error->code == kICloudUnavailableCode &&
                !error->isUserCancelled()) {
                if (const auto environment = Environment::sharedEnvironment())
                    environment->setICloudSyncOn(false);
                self->syncView()->setICloudOptionOn(false);
            }
            // Runs on errors too: an answer without a date empties the line, so no date from an
            // earlier backup stays.
            self->syncView()->setICloudBackupDate(toDate(date));
        });
}

void SyncSettingsViewController::fetchDropboxDate() {
    const auto signedIn = account();
    if (!signedIn)
        return;
    const std::weak_ptr<SyncSettingsViewController> weak = self();
    // The error is ignored; an answer without a date simply empties the line.
    signedIn->getLastDropboxBackupDateWithCompletion(
        [weak](std::optional<double> date, std::optional<core::Error>) {
            if (const auto self = weak.lock())
                self->syncView()->setDropboxBackupDate(toDate(date));
        });
}

// -- switches

void SyncSettingsViewController::syncSettingsViewDidChangeICloudOption(SyncSettingsView&, bool on,
                                                                       Answer completion) {
    // Comes before the identity check and only when turning on; the outcome does not stop the
    // steps below.
    if (on)
        makeICloudContainer();
    // No identity, no iCloud backups: the answer is false, so the rows do not open, the flag stays
    // as it was, and the switch goes back once the alert is closed.
    if (on && !hasICloudIdentity()) {
        const std::weak_ptr<SyncSettingsViewController> weak = self();
        alerts::showICloudUnavailableAlertView([weak](ui::AlertView&, int) {
            if (const auto self = weak.lock())
                self->syncView()->setICloudOptionOn(false);
        });
        completion(false);
        return;
    }
    // Stores the choice in both directions, on and off.
    if (const auto environment = Environment::sharedEnvironment())
        environment->setICloudSyncOn(on);
    // Passes false so that an "unavailable" answer does not undo the turn the user has just made.
    fetchICloudDate(false);
    completion(true);
}

void SyncSettingsViewController::syncSettingsViewDidChangeDropboxOption(SyncSettingsView&, bool on,
                                                                        Answer completion) {
    const auto manager = dropboxManager();
    const bool linked = manager && manager->linkedAccount();
    // Already linked: no request is needed and the rows may open at once.
    if (on && linked) {
        fetchDropboxDate();
        completion(true);
        return;
    }
    if (on && !manager) {
        // Without the program's Dropbox keys nothing could link: say so, and the switch goes back.
        completion(false);
        syncView()->setDropboxOptionOn(false);
        alerts::showErrorAlertView(LocalizedStringForKey("screens.settings.sync.dropbox.unavailable"));
        return;
    }
    // Turning on without a link only asks for one. The first turn sets m_ignoreUIEvent and starts
    // the delay; a second turn within kLinkDelay finds it set and adds no request.
    if (on) {
        // One link request for quick turns; the rows come with the account observer.
        if (!m_ignoreUIEvent) {
            m_ignoreUIEvent = true;
            const std::weak_ptr<SyncSettingsViewController> weak = self();
            dispatch::afterDelay(kLinkDelay, [weak] {
                const auto self = weak.lock();
                if (!self)
                    return;
                // Cleared before the linker is called, so a later turn can ask again, whatever
                // comes of this request.
                self->m_ignoreUIEvent = false;
                model::DropboxAccountLinker::sharedLinker().linkFromController({});
            });
        }
        // Answers false because there is no account yet; when one is linked, the observer turns
        // the switch on and opens the rows.
        completion(false);
        return;
    }
    if (linked) {
        // Answered before unlinking, so the rows close with the animation; the observer's
        // setDropboxOptionOn would update them without one.
        completion(true);
        manager->unlink();
    }
}

// -- rows

void SyncSettingsViewController::backUp(Service service) {
    if (const auto signedIn = account())
        (void)(service == Service::ICloud ? signedIn->backupIntoICloud() : signedIn->backupIntoDropbox());
}

void SyncSettingsViewController::syncSettingsViewDidTapICloudBackupInOption(SyncSettingsView&) {
    backUp(Service::ICloud);
}

void SyncSettingsViewController::syncSettingsViewDidTapDropboxBackupInOption(SyncSettingsView&) {
    backUp(Service::Dropbox);
}

void SyncSettingsViewController::syncSettingsViewDidTapICloudBackupOutOption(SyncSettingsView&) {
    restoreFromICloudBackup();
}

void SyncSettingsViewController::syncSettingsViewDidTapDropboxBackupOutOption(SyncSettingsView&) {
    restoreFromDropboxBackup();
}

void SyncSettingsViewController::restoreFromICloudBackup() {
    confirmRestore(Service::ICloud);
}

void SyncSettingsViewController::restoreFromDropboxBackup() {
    confirmRestore(Service::Dropbox);
}

// Nothing is restored before the user agrees. The alert is kept in a member so that
// prepareForAskPassword can take it down.
void SyncSettingsViewController::confirmRestore(Service service) {
    m_restoreAlert =
        ui::AlertView::create(LocalizedStringForKey("screens.settings.sync.restore.alert.title"),
                              LocalizedStringForKey("screens.settings.sync.restore.alert.message"),
                              LocalizedStringForKey("option.to.cancel"),
                              {LocalizedStringForKey("screens.settings.sync.restore.alert.ok")});
    const int restoreIndex = m_restoreAlert->firstOtherButtonIndex();
    // Cancel is the preferred button, so the default choice leaves the account as it is.
    m_restoreAlert->setPreferredButtonIndex(m_restoreAlert->cancelButtonIndex());
    const std::weak_ptr<SyncSettingsViewController> weak = self();
    // Takes the index and the service by value and the controller weakly, so the alert does not
    // keep its owner alive. The member is released first; then only the restore button's index
    // goes on to the restore, any other dismissal ends here.
    m_restoreAlert->onDidDismiss = [weak, restoreIndex, service](int index) {
        const auto self = weak.lock();
        if (!self)
            return;
        self->m_restoreAlert.reset();
        if (index == restoreIndex)
            self->restore(service);
    };
    m_restoreAlert->show();
}

void SyncSettingsViewController::restore(Service service) {
    const auto sequence = syncInSequence();
    if (!sequence)
        return;
    // The sequence keeps these blocks for the length of the run and may outlive the screen, so
    // each looks for the controller anew.
    const std::weak_ptr<SyncSettingsViewController> weak = self();
    SyncInSequence::Callbacks callbacks;
    callbacks.sequenceDidStartDownloadBackup = [weak] {
        if (const auto self = weak.lock())
            self->showProgressHUDWithText(
                LocalizedStringForKey("screens.settings.sync.restore.progress.title"));
    };
    callbacks.downloadProgress = [weak](float progress) {
        if (const auto self = weak.lock())
            self->setProgressHUDProgress(progress);
    };
    callbacks.sequenceDidFinishDownloadBackup = [weak] {
        if (const auto self = weak.lock())
            self->hideProgressHUD();
    };
    // The same block as for the end of the download: a run cancelled in the middle of a download
    // must take the progress display down as well.
    callbacks.cancellation = callbacks.sequenceDidFinishDownloadBackup;
    callbacks.completion = [weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        // The delegate is told only about a completed restore; a cancelled one just hides the
        // progress display.
        if (const auto delegate = self->m_delegate.lock())
            delegate->settingsViewControllerDidRestorefromBackup(self);
    };
    // Callbacks are moved into the run, so they must be complete by this point.
    if (service == Service::ICloud)
        sequence->performICloudSyncInWithInitiator(self(), domain(), std::move(callbacks), true);
    else
        sequence->performDropboxSyncInWithInitiator(self(), domain(), std::move(callbacks), true);
}

// -- backups of the account

void SyncSettingsViewController::showBackupProgress(Service service, std::optional<float> progress) {
    const auto title = LocalizedStringForKey(service == Service::ICloud
                                                 ? "screens.settings.sync.create.progress.icloud.title"
                                                 : "screens.settings.sync.create.progress.dropbox.title");
    // Reuses a display that is already up and changes only its text. Creating one when there is
    // none also serves a screen opened in the middle of a backup, where a progress report may be
    // the first thing to arrive.
    if (!hasProgressHUD())
        showProgressHUDWithText(title);
    else
        progressHUD()->setDetailsLabelText(title);
    // Without a value the bar is left alone: the start of a backup shows only the title, and a
    // later report of 0.4 sets the bar on the same display.
    if (progress)
        setProgressHUDProgress(*progress);
}

// A result, the date of the new backup, means success even when an error comes with it; the error
// then tells only about damaged scans. Without a result the error picks the message, in this
// order: no network, cancelled by the user, an entry that could not be cleared, and last the
// general failure with an offer to repeat.
void SyncSettingsViewController::backupCompleted(Service service, std::optional<double> result,
                                                 const std::optional<core::Error>& error) {
    if (result) {
        if (service == Service::ICloud)
            syncView()->setICloudBackupDate(toDate(result));
        else
            syncView()->setDropboxBackupDate(toDate(result));
        // A backup that met damaged scans says which and what it did with them instead of a plain "done".
        if (error && error->is(model::DAccount::kErrorDomain, model::DAccount::kPicturesKeptInBackup)) {
            hideProgressHUD();
            alerts::showErrorAlertView(keptInBackupText(*error));
            return;
        }
        if (error && error->is(model::DAccount::kErrorDomain, model::DAccount::kPicturesLeftOutOfBackup)) {
            hideProgressHUD();
            alerts::showPicturesLeftAlertView(
                LocalizedStringForKey("screens.settings.sync.create.damaged.scans"), *error);
            return;
        }
        // Success with no error, or with one of another kind, ends in the plain "done".
        showCompleteProgressHUDWithMessage(LocalizedStringForKey("option.done"));
        return;
    }
    // Taken down before any failure message, and also when a cancellation shows none.
    hideProgressHUD();
    // Code 4 without a result, for example, gives the network popup and stops here, with no repeat
    // offered.
    if (error && error->code == kNetworkNotReachableCode && !error->isUserCancelled()) {
        UIUtility::showNetworkNotAvailablePopupWithTitle(LocalizedStringForKey("Sync error"));
        return;
    }
    // The user ended the backup and needs no message about it.
    if (error && error->isUserCancelled())
        return;
    const std::string name = service == Service::ICloud ? "iCloud" : "Dropbox";
    // An entry of the backup folder the backup could not clear: said by name, and a repeat would
    // meet it again.
    if (const auto sentence = error ? backupRefusalSentence(*error) : std::nullopt) {
        alerts::showSyncRefusalAlertView(
            LocalizedFormatForKey("Fail to create backup in cloud service named", {name}) + "\n" + *sentence);
        return;
    }
    const std::weak_ptr<SyncSettingsViewController> weak = self();
    // The repeat starts the same service's backup through backUp, so its outcome comes back to
    // this method and may offer another repeat.
    alerts::showSyncErrorAlertView(
        errors::failureMessageWithText(
            LocalizedFormatForKey("Fail to create backup in cloud service named", {name}), error),
        [weak, service] {
            if (const auto self = weak.lock())
                self->backUp(service);
        });
}

// The start shows the title without a value; the end only hides the display, and the outcome is
// told by the completion methods.
void SyncSettingsViewController::accountDoingICloudBackup(model::DAccount&, bool doing) {
    if (doing)
        showBackupProgress(Service::ICloud, std::nullopt);
    else
        hideProgressHUD();
}

void SyncSettingsViewController::accountDoingDropboxBackup(model::DAccount&, bool doing) {
    if (doing)
        showBackupProgress(Service::Dropbox, std::nullopt);
    else
        hideProgressHUD();
}

// Goes through the same path as the start, so the title is set again with each report and always
// names the service that is reporting.
void SyncSettingsViewController::accountDidReceiveICloudBackupProgress(model::DAccount&, float progress) {
    showBackupProgress(Service::ICloud, progress);
}

void SyncSettingsViewController::accountDidReceiveDropboxBackupProgress(model::DAccount&, float progress) {
    showBackupProgress(Service::Dropbox, progress);
}

// Both completion methods hand over to backupCompleted, so the services differ only in the date
// line, the name in the messages and the backup a repeat starts.
void SyncSettingsViewController::accountDidCompleteICloudBackup(model::DAccount&,
                                                                std::optional<double> result,
                                                                std::optional<core::Error> error) {
    backupCompleted(Service::ICloud, result, error);
}

void SyncSettingsViewController::accountDidCompleteDropboxBackup(model::DAccount&,
                                                                 std::optional<double> result,
                                                                 std::optional<core::Error> error) {
    backupCompleted(Service::Dropbox, result, error);
}
