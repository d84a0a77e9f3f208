// The restore branch of the first run: the restore choice, the restore from either service, and
// the install step for the templates the restored documents lack.
#include "app/AppDelegate.h"
#include "app/AppStartSequence.h"
#include "app/DorvellaAlerts.h"
#include "app/FirstRunScreen.h"
#include "app/FirstRunViewControllerOld.h"
#include "app/SyncInSequence.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/DropboxAccountLinker.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gfx/NamedImages.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateInstaller.h"
#include "templates/core/DocumentTemplateManager.h"

#include <set>

namespace {

using Screen = std::shared_ptr<FirstRunScreen>;

// The documents list once it exists in the program; until then the empty documents screen.
void pushDocumentsList(const std::shared_ptr<ui::ViewController>& over) {
    // The stack is looked up at the moment of the push. Callers hand over what they locked from a
    // weak reference, so a screen that has gone arrives as null and nothing is pushed.
    const auto navigation = over ? over->navigationController() : nullptr;
    if (!navigation)
        return;
    const auto& make = DorvellaScreens::shared().makeDocumentsList;
    // A maker that is not set and a maker that returns nothing end the same way, with the empty
    // documents screen.
    std::shared_ptr<ui::ViewController> list = make ? make() : nullptr;
    if (!list)
        list = FirstRunViewControllerOld::create();
    navigation->pushViewController(std::move(list), true);
}

// The templates the signed-in account's documents lack, each once: two documents of one type, and
// the two bank cards, share one template directory.
std::vector<templates::DocumentTemplate::Pointer> missingTemplates(const model::Domain& domain) {
    const auto account = domain.signedInAccount();
    const auto user = account ? account->user() : nullptr;
    // Without a user there are no documents to look through; the empty list tells afterRestore
    // that there is nothing to install.
    if (!user)
        return {};
    std::vector<templates::DocumentTemplateManager::Subject> documents;
    // The folders are flattened into one list, so templates shared between documents of different
    // folders are also found as duplicates below.
    for (const auto& folder : user->folders())
        for (const auto& document : folder->documents())
            documents.emplace_back(std::shared_ptr<const model::DDocument>(document));
    std::vector<templates::DocumentTemplate::Pointer> unique;
    std::set<long> seen;
    // The insertion reports whether the identifier is new. With identifiers 7, 7 and 9 the second
    // 7 is refused and the result is 7, 9, in the order in which they first came up.
    for (auto& missing : templates::DocumentTemplateManager::templatesFor(documents, false, true))
        if (seen.insert(missing->identifier()).second)
            unique.push_back(std::move(missing));
    return unique;
}

} // namespace

std::shared_ptr<SyncInSequence> AppStartSequence::syncInSequence() const {
    // A sequence given through the setter wins over the delegate's. The result is null when there
    // is neither, so callers test it before use.
    if (m_syncInSequence)
        return m_syncInSequence;
    const auto app = AppDelegate::shared();
    return app ? app->syncInSequence() : nullptr;
}

void AppStartSequence::syncInWithInitiator(const std::shared_ptr<ui::ViewController>& welcome,
                                           std::shared_ptr<model::Domain> domain) {
    const auto navigation = welcome ? welcome->navigationController() : nullptr;
    auto page = FirstRunScreen::make();
    // Both are needed before anything is set up: the page to fill and a stack to push it on.
    // Otherwise the welcome screen simply stays.
    if (!navigation || !page)
        return;
    const auto choice = page->viewController();
    choice->setTitle(LocalizedStringForKey("screens.syncin.title"));
    page->setProperties([](FirstRunScreen::Properties& properties) {
        properties[FirstRunScreen::kWelcomeLogoImage] = gfx::imageNamed("bigLogoSync");
        properties[FirstRunScreen::kWelcomeAnnotationString] =
            LocalizedStringForKey("screens.syncin.annotation");
        properties[FirstRunScreen::kWelcomeTopButtonIconImage] = gfx::imageNamed("firstRunSyncInICloudIcon");
        properties[FirstRunScreen::kWelcomeTopButtonTitleString] =
            LocalizedStringForKey("screens.syncin.button.title.1");
        properties[FirstRunScreen::kWelcomeTopButtonFont] =
            Theme::lightFontWithSize(FirstRunScreen::kButtonFontSize);
        properties[FirstRunScreen::kWelcomeBottomButtonIconImage] =
            gfx::imageNamed("firstRunSyncInDropboxIcon");
        properties[FirstRunScreen::kWelcomeBottomTitleButtonString] =
            LocalizedStringForKey("screens.syncin.button.title.2");
        properties[FirstRunScreen::kWelcomeBottomButtonFont] =
            Theme::lightFontWithSize(FirstRunScreen::kButtonFontSize);
    });
    // The handlers hold this sequence strongly. The start screen creates one for a single call and
    // keeps no reference, so with weak ones the taps would find nothing to call.
    const auto self = shared_from_this();
    // The page comes in as the handler's argument and is not captured, so it does not hold itself
    // alive through its own handler.
    page->setTopButtonTap(
        [self, domain](const Screen& screen) { self->syncInICloudWithInitiator(screen, domain); });
    page->setBottomButtonTap(
        [self, domain](const Screen& screen) { self->syncInDropboxWithInitiator(screen, domain); });
    // The progress row goes first, so the buttons answer the tap even when no sequence is found.
    // The sequence is fetched at the tap, not when the page is made.
    page->setProgressCancelButtonTap([self](const Screen& screen) {
        screen->setProgressRunning(false);
        if (const auto sequence = self->syncInSequence())
            sequence->cancelAnimated(false);
    });
    navigation->pushViewController(choice, true);
}

// Both services share this path: the flag picks the row's title and the call at the end, and
// everything between is the same. The service's own conditions (iCloud available, Dropbox linked)
// are checked by the two callers before they come here.
void AppStartSequence::restoreFrom(bool iCloud, const Screen& choice, std::shared_ptr<model::Domain> domain) {
    const auto sequence = syncInSequence();
    if (!sequence || !choice)
        return;
    // The callbacks live as long as the restore runs; a weak reference lets the page go if the
    // user leaves it meanwhile.
    const std::weak_ptr<FirstRunScreen> weak = choice;
    // The progress row names the button that started it.
    const std::string title =
        LocalizedStringForKey(iCloud ? "screens.syncin.button.title.1" : "screens.syncin.button.title.2");
    SyncInSequence::Callbacks callbacks;
    // The row appears only when the download really starts, not at the tap, so whatever the
    // sequence does before that leaves the buttons as they are. The title is copied into the
    // callback because this method has returned by then.
    callbacks.sequenceDidStartDownloadBackup = [weak, title] {
        if (const auto screen = weak.lock())
            screen->setProperties([&title](FirstRunScreen::Properties& properties) {
                properties[FirstRunScreen::kWelcomeProgressTitleString] = title;
                properties[FirstRunScreen::kWelcomeProgressRunningBool] = true;
            });
    };
    // The row shows only that work is going on, so the fraction is taken and dropped.
    callbacks.downloadProgress = [](float) {};
    // Stopping the row gives the buttons back, and the user can choose either service again.
    callbacks.cancellation = [weak] {
        if (const auto screen = weak.lock())
            screen->setProgressRunning(false);
    };
    // This has to be taken before the domain is moved into the sequence further down; after the
    // move the local pointer is empty.
    const std::weak_ptr<model::Domain> weakDomain = domain;
    // The next step needs both the page, whose stack it pushes on, and the domain, whose signed-in
    // account it reads. If either has gone by the end of the restore, nothing more is shown.
    callbacks.completion = [self = shared_from_this(), weak, weakDomain] {
        const auto screen = weak.lock();
        const auto domain = weakDomain.lock();
        if (screen && domain)
            self->afterRestore(screen->viewController(), domain);
    };
    const auto initiator = choice->viewController();
    if (iCloud)
        sequence->performICloudSyncInWithInitiator(initiator, std::move(domain), std::move(callbacks), true);
    else
        sequence->performDropboxSyncInWithInitiator(initiator, std::move(domain), std::move(callbacks), true);
}

void AppStartSequence::syncInICloudWithInitiator(const Screen& choice,
                                                 std::shared_ptr<model::Domain> domain) {
    // Restoring from iCloud turns it on: an enabled container gets its folder, so a new
    // installation reads the backups found there (or says none was found).
    if (auto made = services::CloudContainer::shared().makeFolderIfEnabled(); !made)
        core::logLine("iCloud container not made: " + made.error().describe());
    // This token, and not the folder made above, decides whether to go on: a folder that could not
    // be made is only logged, while no token means that iCloud is not available to the program,
    // and the user is told so.
    if (!services::CloudContainer::shared().ubiquityIdentityToken()) {
        alerts::showICloudUnavailableAlertView();
        return;
    }
    restoreFrom(true, choice, std::move(domain));
}

void AppStartSequence::syncInDropboxWithInitiator(const Screen& choice,
                                                  std::shared_ptr<model::Domain> domain) {
    const auto manager = services::dropbox::DropboxAccountManager::shared();
    // An account linked earlier is used as it is. The retry from the alert comes through here too,
    // so a link made in the meantime is not asked for again.
    if (manager && manager->linkedAccount()) {
        restoreFrom(false, choice, std::move(domain));
        return;
    }
    // Linking takes the user away from the page for a while. The page is held weakly, but the
    // sequence and the domain strongly, since the restore that follows the answer needs both.
    const std::weak_ptr<FirstRunScreen> weak = choice;
    model::DropboxAccountLinker::sharedLinker().linkFromController(
        [self = shared_from_this(), weak, domain](std::shared_ptr<services::dropbox::DropboxAccount> account,
                                                  std::optional<core::Error> error) {
            // With the page gone there is nowhere to restore from or to show an error over, so the
            // answer is dropped, a successful one too.
            const auto screen = weak.lock();
            if (!screen)
                return;
            // An account counts as success whatever the error says; the error is read only when no
            // account came.
            if (account) {
                self->restoreFrom(false, screen, domain);
                return;
            }
            // A link the user declined needs no word; one that could not be made is said, with
            // another try.
            if (!error || error->isUserCancelled())
                return;
            core::logLine("Dropbox not linked: " + error->describe());
            // The retry runs this whole method again, and only while the page still exists: the
            // weak reference is locked a second time because the alert may outlive it.
            alerts::showSyncErrorAlertView(
                LocalizedFormatForKey("Fail to restore from backup in cloud service named", {"Dropbox"}),
                [self, weak, domain] {
                    if (const auto screen = weak.lock())
                        self->syncInDropboxWithInitiator(screen, domain);
                });
        });
}

void AppStartSequence::afterRestore(const std::shared_ptr<ui::ViewController>& choice,
                                    const std::shared_ptr<model::Domain>& domain) {
    // The templates are looked up after the restore, since the list is drawn from the documents of
    // the account that is signed in now.
    auto missing = missingTemplates(*domain);
    if (missing.empty()) {
        pushDocumentsList(choice);
        return;
    }
    // The install step may stay up for long, so its completion keeps only a weak reference to the
    // restore choice; pushDocumentsList copes with null.
    const std::weak_ptr<ui::ViewController> weakChoice = choice;
    performSyncInInstallTemplatesStepWithInitiator(choice, std::move(missing),
                                                   [weakChoice] { pushDocumentsList(weakChoice.lock()); });
}

void AppStartSequence::performSyncInInstallTemplatesStepWithInitiator(
    const std::shared_ptr<ui::ViewController>& initiator,
    std::vector<templates::DocumentTemplate::Pointer> templates, std::function<void()> completion) {
    const auto navigation = initiator ? initiator->navigationController() : nullptr;
    auto page = FirstRunScreen::make();
    if (!navigation || !page)
        return;
    const auto step = page->viewController();
    // The restore is already done at this point, so the step offers no way back to the choice.
    step->navigationItem()->setHidesBackButton(true);
    step->navigationItem()->setBackBarButtonItem(Theme::backButton());
    step->setTitle(LocalizedStringForKey("screens.update.1.title"));
    // The two flags are the same as in missingTemplates, so the size shown is worked out under the
    // same terms as the list itself.
    const float bytes = templates::DocumentTemplateManager::templatesSizeInBytes(templates, false, true);
    // Divided by 1024 twice: 5242880 bytes become 5120 and then 5.0, the number put into the
    // annotation.
    const float megabytes = bytes * (1.0f / 1024) * (1.0f / 1024);
    page->setProperties([megabytes](FirstRunScreen::Properties& properties) {
        properties[FirstRunScreen::kWelcomeAnnotationString] = LocalizedFormatForKey(
            "screens.update.1.annotation", {core::FormatArgument(static_cast<double>(megabytes))});
        properties[FirstRunScreen::kWelcomeTopButtonIconImage] =
            gfx::imageNamed("appUpdateSequenceInstallIcon");
        properties[FirstRunScreen::kWelcomeTopButtonTitleString] =
            LocalizedStringForKey("screens.update.1.button.title.1");
        properties[FirstRunScreen::kWelcomeBottomButtonIconImage] =
            gfx::imageNamed("appUpdateSequenceSkipIcon");
        properties[FirstRunScreen::kWelcomeBottomTitleButtonString] =
            LocalizedStringForKey("screens.update.2.button.title.2");
    });
    const auto self = shared_from_this();
    const std::weak_ptr<ui::ViewController> weakInitiator = initiator;
    // The handler keeps its own copy of the list and does not use it up, so another tap after a
    // failure starts again with all the templates.
    page->setTopButtonTap([self, templates, completion](const Screen& screen) {
        const std::weak_ptr<FirstRunScreen> weak = screen;
        UIUtility::tryNetworkAction([self, weak, templates, completion] {
            // The action gets a weak reference and looks the page up when it runs, which need not
            // be at the tap; if the page has gone, no install is started.
            const auto screen = weak.lock();
            if (!screen)
                return;
            screen->setProperties([](FirstRunScreen::Properties& properties) {
                properties[FirstRunScreen::kWelcomeProgressTitleString] =
                    LocalizedStringForKey("screens.update.1.activity.message");
                properties[FirstRunScreen::kWelcomeProgressRunningBool] = true;
            });
            // Kept in a member for two reasons: the cancel button has to reach the running
            // installer, and the local scope ends before the install does. Another try replaces
            // the earlier one.
            self->m_templateInstaller = templates::DocumentTemplateInstaller::create(templates);
            self->m_templateInstaller->startWithCompletion(
                [weak, completion](int, const std::optional<core::Error>& error) {
                    const auto screen = weak.lock();
                    if (!screen)
                        return;
                    // No error means that all is in place. The progress row is left running,
                    // because the completion leads on to the next screen and the buttons are not
                    // needed again.
                    if (!error) {
                        if (completion)
                            completion();
                        return;
                    }
                    // A failed install is said, and the buttons come back for another try or a skip.
                    screen->setProgressRunning(false);
                    // Cancelling is the user's own act: the buttons are back by now, and there is
                    // nothing to log or say.
                    if (error->isUserCancelled())
                        return;
                    core::logLine("templates not installed: " + error->describe());
                    alerts::showErrorAlertView(templates::DocumentTemplateInstaller::failureMessage(*error));
                });
        });
    });
    page->setBottomButtonTap([weakInitiator](const Screen&) { pushDocumentsList(weakInitiator.lock()); });
    page->setProgressCancelButtonTap([self](const Screen& screen) {
        screen->setProgressRunning(false);
        // There is no installer until the first install has been started, hence the test.
        if (self->m_templateInstaller)
            self->m_templateInstaller->cancelAndUninstall(true);
    });
    navigation->pushViewController(step, true);
}
