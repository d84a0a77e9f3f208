/*
 * Runs the documents list: fills the grid from the default folder, offers and follows the
 * installation of missing templates, saves a new order after a drag, and opens a document as a
 * child screen over the blurred list. The folder is read anew at each use rather than copied into
 * the screen. While m_installer is set, a second installation cannot start and appearing does not
 * reload the list. While m_documentPresented is set, taps on cards are ignored; openDocument sets
 * it and removeContainer clears it. The delayed, animated and saving steps hold the screen weakly,
 * so they do not keep it alive.
 */
#include "viewing/MyDocumentsViewController.h"

#include "app/DorvellaAlerts.h"
#include "foundation/core/Dispatch.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "foundation/ui/ZDPopupView.h"
#include "model/documents/DDocument.h"
#include "model/documents/DFolder.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Renderer.h"
#include "templates/core/DocumentTemplateInstaller.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/DocumentThumbnail.h"
#include "templates/pages/DocumentThumbnailBundle.h"
#include "templates/pages/DocumentThumbnailCell.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/OpeningFonts.h"
#include "viewing/ScanThumbnailCache.h"

#include <set>
#include <utility>

namespace {

constexpr double kReminderDelay = 0.01;

std::weak_ptr<MyDocumentsViewController> weakOf(MyDocumentsViewController& screen) {
    return std::static_pointer_cast<MyDocumentsViewController>(screen.shared_from_this());
}

std::vector<templates::DocumentTemplateManager::Subject>
subjectsOf(const std::vector<std::shared_ptr<model::DDocument>>& documents) {
    std::vector<templates::DocumentTemplateManager::Subject> subjects;
    subjects.reserve(documents.size());
    for (const auto& document : documents)
        subjects.emplace_back(std::shared_ptr<const model::DDocument>(document));
    return subjects;
}

// A missing folder reads as an empty list, so callers can loop or test for emptiness without a
// check of their own.
std::vector<std::shared_ptr<model::DDocument>> documentsOf(const std::shared_ptr<model::DFolder>& folder) {
    return folder ? folder->documents() : std::vector<std::shared_ptr<model::DDocument>>{};
}

} // namespace

std::vector<templates::DocumentTemplate::Pointer>
MyDocumentsViewController::missingTemplates(const std::vector<std::shared_ptr<model::DDocument>>& documents) {
    auto all = templates::DocumentTemplateManager::templatesFor(subjectsOf(documents), false, true);
    std::vector<templates::DocumentTemplate::Pointer> unique;
    std::set<long> seen;
    for (auto& documentTemplate : all) {
        // Several documents can need the same template. The first of each identifier is kept in
        // its order and null entries are dropped: identifiers 7, 3, 7 give 7, 3. The footer's size
        // and the installer therefore count each template once.
        if (documentTemplate && seen.insert(documentTemplate->identifier()).second)
            unique.push_back(std::move(documentTemplate));
    }
    return unique;
}

std::shared_ptr<MyDocumentsView> MyDocumentsViewController::myDocumentsView() const {
    // Asking through viewIfLoaded never makes the view load, so callers get null before loadView
    // has run and must check for it.
    return std::dynamic_pointer_cast<MyDocumentsView>(viewIfLoaded());
}

std::shared_ptr<DocumentsCollectionView> MyDocumentsViewController::collectionView() const {
    const auto view = myDocumentsView();
    return view ? view->collectionView() : nullptr;
}

std::shared_ptr<DorvellaViewController> MyDocumentsViewController::presentedContainer() const {
    // Goes by the child list, not by m_documentPresented, and gives null when no child is a
    // document container.
    for (const auto& child : childViewControllers())
        if (auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(child))
            return container;
    return nullptr;
}

// -- building

void MyDocumentsViewController::loadView() {
    const auto self = std::static_pointer_cast<DorvellaViewController>(shared_from_this());
    auto view = MyDocumentsView::create(self);
    view->setCollectionView(DocumentsCollectionView::create(self));
    // The view must be set before configureViewDataSource, which reaches the grid through the
    // loaded view and would otherwise find none and return.
    setView(view);
    configureViewDataSource();
}

void MyDocumentsViewController::configureViewDataSource() {
    const auto collection = collectionView();
    if (!collection)
        return;
    // Each call makes a new bundle. The cell block below holds its own reference to it, so it can
    // fill cells without the screen, and an earlier bundle lives on for as long as an earlier
    // block does.
    m_thumbnailBundle = templates::DocumentThumbnailBundle::create();
    const auto weak = weakOf(*this);
    const auto bundle = m_thumbnailBundle;
    // The folder is asked at every question, so the grid always shows its present order.
    collection->setDocumentItemsBlock(
        [weak] {
            ZTCollectionViewArrayDataSource::Items items;
            if (const auto self = weak.lock())
                for (const auto& document : documentsOf(self->defaultFolder()))
                    items.emplace_back(document);
            return items;
        },
        [bundle](ui::CollectionViewCell& cell, const std::any& item) {
            auto* thumbnailCell = dynamic_cast<templates::DocumentThumbnailCell*>(&cell);
            // The pointer form of any_cast gives null on another type instead of throwing. The
            // type has to match exactly what the items block stores, a shared pointer to a
            // non-const document; a const one would leave the cells unfilled.
            const auto* document = std::any_cast<std::shared_ptr<model::DDocument>>(&item);
            if (!thumbnailCell || !document || !*document)
                return;
            auto& view = *thumbnailCell->thumbnailView();
            view.setTitle((*document)->name().value_or(""));
            if (const auto thumbnail = bundle->thumbnailForDocument(**document))
                thumbnail->updateThumbnailViewForDisplayExistingDocumentAction(view, document->get());
        });
}

void MyDocumentsViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    navigationItem()->setBackBarButtonItem(Theme::backButton());
    setTitle(LocalizedStringForKey("screens.documentlist.title"));
    setUpBarButtonItemsAnimated(false);
    if (const auto collection = collectionView())
        collection->setDragAndDrop(true);
}

Theme::Items MyDocumentsViewController::addDocumentButton() {
    const auto weak = weakOf(*this);
    return Theme::barCreateButton([weak] {
        if (const auto self = weak.lock())
            self->addDocumentButtonTap();
    });
}

void MyDocumentsViewController::setUpBarButtonItemsAnimated(bool animated) {
    auto settings = settingsButton();
    // The tablet puts settings and create together on the left and empties the right side; the
    // phone has settings on the left and create on the right.
    if (IsIpad()) {
        for (auto& item : addDocumentButton())
            settings.push_back(std::move(item));
        setLeftBarButtonItems(std::move(settings), animated);
        setRightBarButtonItems({}, animated);
        return;
    }
    setLeftBarButtonItems(std::move(settings), animated);
    setRightBarButtonItems(addDocumentButton(), animated);
}

void MyDocumentsViewController::addDocumentButtonTap() {
    // The create screen comes from a shared factory that may be unset or may return nothing; in
    // either case, or outside a navigation controller, the tap does nothing.
    const auto& make = DorvellaScreens::shared().makeCreateDocument;
    const auto navigation = navigationController();
    if (!make || !navigation)
        return;
    if (auto create = make())
        navigation->pushViewController(std::move(create), true);
}

// Renews the thumbnail bundle along with the data source, where reloadCollection keeps both and
// only asks the grid to read its items again. It is used after an installation and when an order
// was refused or could not be saved.
void MyDocumentsViewController::reloadDocuments() {
    configureViewDataSource();
    reloadCollection();
}

void MyDocumentsViewController::reloadCollection() {
    const auto collection = collectionView();
    if (!collection)
        return;
    collection->reloadData();
    // The blur behind an open document shows the cards as they stand after this reload.
    if (isContainBlurView())
        setBlurNeedsRedraw();
}

// -- appearing

void MyDocumentsViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    // During an installation the reload is left to documentTemplateInstallerDidComplete, which
    // reloads with a new bundle once the outcome is known.
    if (!m_installer)
        reloadCollection();
}

void MyDocumentsViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    popPrecedingViewControllers(*this);
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackViewDidAppear("DocumentsList");
    if (m_installer) {
        // prepareForAskPassword takes the delegate away from a running installer. Here the screen
        // registers again and asks for the present status, so the progress need not wait for the
        // next report. The footer is left alone until the installation ends.
        m_installer->setDelegate(std::static_pointer_cast<MyDocumentsViewController>(shared_from_this()));
        m_installer->notifyStatus();
    } else {
        updateFooter();
    }
    // On the phone the top inset is fixed once, at the first appearance, from the layout guide's
    // length at that moment.
    if (didAppearFirstTime() && !IsIpad())
        if (const auto collection = collectionView())
            collection->setFixedTopContentInset(topLayoutGuideLength());
    scheduleBackupReminder();
    // The first open after the sign-in would lay its pages' text out in faces and sizes never
    // used before; they are warmed while the list is quiet.
    m_fontWarmup = gfx::TextWarmup::shared().warm(openingFonts(documentsOf(defaultFolder())));
    // It would decode its pages' pictures too, while the tap waits: the pool decodes and keeps them.
    gfx::keepPicturesDecodedIn(openingPictureFolders(documentsOf(defaultFolder())));
}

void MyDocumentsViewController::scheduleBackupReminder() {
    const auto environment = Environment::sharedEnvironment();
    // No reminder is due once it has been given, or while there is no document to back up. An
    // empty list leaves the flag unset, so a later appearance can still bring the reminder.
    if (!environment || environment->isBackupReminderActionCompleted() ||
        documentsOf(defaultFolder()).empty())
        return;
    const auto weak = weakOf(*this);
    dispatch::afterDelay(kReminderDelay, [weak, environment] {
        const auto self = weak.lock();
        // A second appearance within the delay finds the reminder given already.
        if (!self || environment->isBackupReminderActionCompleted())
            return;
        environment->setBackupReminderActionCompleted(true);
        // The screen keeps only a weak handle to the alert, for prepareForAskPassword to close it
        // if it is still there.
        self->m_backupReminder =
            alerts::showBackupReminderAlertView(std::static_pointer_cast<DorvellaViewController>(self));
    });
}

void MyDocumentsViewController::viewDidLayoutSubviews() {
    DorvellaViewController::viewDidLayoutSubviews();
    if (!m_scrollToBottomOnFirstAppear)
        return;
    // The flag is cleared before scrolling, so a layout pass that follows from the scroll does not
    // scroll again and the user's own position is kept from then on.
    m_scrollToBottomOnFirstAppear = false;
    if (const auto collection = collectionView())
        collection->scrollToBottom();
}

void MyDocumentsViewController::didReceiveMemoryWarning() {
    DorvellaViewController::didReceiveMemoryWarning();
    if (const auto collection = collectionView())
        collection->subtreePicture().clear();
}

// -- the footer and the installation

void MyDocumentsViewController::updateFooter() {
    const auto view = myDocumentsView();
    if (!view)
        return;
    // Worked out from the folder each time, so the band follows documents and templates as they
    // come and go.
    const auto missing = missingTemplates(documentsOf(defaultFolder()));
    if (missing.empty()) {
        view->hideBottomOptionAnimated(true);
        return;
    }
    // The size goes from bytes to units of 1024 x 1024: 5,242,880 bytes show as 5. The message
    // takes care of the number's format.
    const double bytes = templates::DocumentTemplateManager::templatesSizeInBytes(missing, false, true);
    const auto megabytes = static_cast<float>(bytes / 1024.0 / 1024.0);
    view->showBottomOptionWithText(
        LocalizedFormatForKey("screens.documentlist.footer.message",
                              {core::FormatArgument(static_cast<double>(megabytes))}),
        true);
}

void MyDocumentsViewController::myDocumentsViewDidTapBottomOption(MyDocumentsView&) {
    if (Environment::isNotReachable()) {
        UIUtility::showNetworkNotAvailablePopupWithTitle(std::nullopt);
        return;
    }
    // A running installation makes further taps do nothing; replacing m_installer here would lose
    // the one at work.
    if (m_installer)
        return;
    // The list is worked out again at the tap, as it may have changed since the band was shown;
    // with nothing missing, no installer is made.
    auto missing = missingTemplates(documentsOf(defaultFolder()));
    if (missing.empty())
        return;
    m_installer = templates::DocumentTemplateInstaller::create(std::move(missing));
    // The delegate is set before the start so that the first report already reaches the screen.
    // The completion argument stays empty because the outcome arrives through
    // documentTemplateInstallerDidComplete.
    m_installer->setDelegate(std::static_pointer_cast<MyDocumentsViewController>(shared_from_this()));
    m_installer->startWithCompletion({});
}

void MyDocumentsViewController::documentTemplateInstallerIsInstallingTemplates(
    templates::DocumentTemplateInstaller&, float installationSizeInMB, float installedSizeInMB) {
    // The first progress report builds and shows the popup, and later ones only change its
    // message. Whenever m_installPopupView has been dropped, the next report builds a new one.
    if (!m_installPopupView) {
        m_installPopupView = ZDPopupView::create();
        m_installPopupView->setActivityIndicator(true);
        const auto weak = weakOf(*this);
        m_installPopupView->setCancelButtonWithTitle(
            LocalizedStringForKey("option.to.cancel"), [weak](const std::shared_ptr<ZDPopupView>&) {
                // The button only asks the installer to stop. The popup and m_installer are let go
                // in documentTemplateInstallerDidComplete, not here.
                if (const auto self = weak.lock(); self && self->m_installer)
                    self->m_installer->cancelAndUninstall(true);
            });
        ShowModalPopup(m_installPopupView);
    }
    m_installPopupView->setAttributedMessage(
        UIUtility::installPopupMessage(installationSizeInMB, installedSizeInMB));
}

void MyDocumentsViewController::documentTemplateInstallerDidComplete(
    templates::DocumentTemplateInstaller&, const std::optional<core::Error>& error) {
    // Success, failure and cancel share this path. The popup and the installer go first, so that
    // the band can start another installation; then the cards are filled through a new bundle, and
    // the band is hidden or shows the size still missing.
    HideModalPopup(true);
    m_installer.reset();
    m_installPopupView.reset();
    reloadDocuments();
    updateFooter();
    // A cancel is the user's own doing; any other failure is told.
    if (error && !error->isUserCancelled()) {
        core::logLine("template installation failed: " + error->describe());
        UIUtility::showMessagePopup(templates::DocumentTemplateInstaller::failureMessage(*error));
    }
}

void MyDocumentsViewController::prepareForAskPassword() {
    // Nothing is done for the account behind the password screen.
    m_fontWarmup = {};
    // Only the reports stop here: m_installer is kept, and viewDidAppear takes up the delegate
    // role again.
    if (m_installer)
        m_installer->setDelegate({});
    // The reminder belongs to the list: it goes under the cover with it, unanswered (it was given).
    if (const auto reminder = std::exchange(m_backupReminder, {}).lock())
        reminder->dismissWithClickedButtonIndex(reminder->cancelButtonIndex(), false);
    DorvellaViewController::prepareForAskPassword();
    // With the pointer dropped, the next progress report after the return builds and shows a popup
    // again instead of writing into the old one.
    m_installPopupView.reset();
}

void MyDocumentsViewController::settingsViewControllerDidComplete(
    const std::shared_ptr<DorvellaViewController>& settings) {
    // The cards and the band are brought up to date before the base class carries on with the end
    // of the settings screen.
    reloadCollection();
    updateFooter();
    DorvellaViewController::settingsViewControllerDidComplete(settings);
}

// -- reordering

void MyDocumentsViewController::documentsCollectionViewDidMoveItem(DocumentsCollectionView&, int from,
                                                                   int to) {
    const auto folder = defaultFolder();
    // Negative indexes are turned away before the casts below: -1 as a std::size_t would become
    // the largest value it can hold.
    if (!folder || from < 0 || to < 0)
        return;
    // The folder's order in memory changes first and is saved afterwards. If the folder refuses,
    // the reload brings the grid back to the folder's order, since the grid has already moved the
    // card.
    if (auto moved =
            folder->reorderDocumentWithIndexes(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
        !moved) {
        core::logLine("reorder refused: " + moved.error().describe());
        reloadDocuments();
        return;
    }
    const auto weak = weakOf(*this);
    // The block holds the folder strongly and the screen weakly: a failed save can be undone in
    // the folder even when the screen has gone by then.
    folder->saveWithCompletion([weak, folder, from, to](bool saved, std::optional<core::Error> error) {
        if (saved || !error)
            return;
        // The folder goes back to the order that is on disk, and the user hears why.
        core::logLine("saving the new order failed: " + error->describe());
        // The same call with the indexes swapped takes the move back: one from 0 to 2 is undone by
        // one from 2 to 0. If that is refused too, it is only logged.
        if (auto undone = folder->reorderDocumentWithIndexes(static_cast<std::size_t>(to),
                                                             static_cast<std::size_t>(from));
            !undone)
            core::logLine("order not restored: " + undone.error().describe());
        if (const auto self = weak.lock())
            self->reloadDocuments();
        // The user is told whether or not the list screen still exists.
        alerts::showErrorAlertView(
            errors::failureMessage("screens.documentlist.reorder.error.message", error));
    });
}

// -- opening and closing a document

void MyDocumentsViewController::documentsCollectionViewDidSelectDocumentItem(DocumentsCollectionView&,
                                                                             const std::any& item) {
    const auto* document = std::any_cast<std::shared_ptr<model::DDocument>>(&item);
    // The flag stops a second tap, on the same card or another, from opening a second container
    // while the first is zooming in or still open.
    if (!document || !*document || m_documentPresented)
        return;
    openDocument(*document);
}

void MyDocumentsViewController::openDocument(const std::shared_ptr<model::DDocument>& document) {
    auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
        templates::DocumentTemplateManager::documentPageContainerViewControllerForDocument(*document));
    // Leaving before m_documentPresented is set keeps the cards open to taps; set any earlier, it
    // would stay set with no container whose removal clears it.
    if (!container) {
        core::logLine("no page container for the document");
        return;
    }
    m_documentPresented = true;
    container->setDocument(document);
    // The cache is made at the first open and handed to each later container too, so it outlasts
    // the single document.
    if (!m_scanThumbnails)
        m_scanThumbnails = std::make_shared<ScanThumbnailCache>();
    container->setScanThumbnailCache(m_scanThumbnails);
    container->setDelegate(std::static_pointer_cast<MyDocumentsViewController>(shared_from_this()));
    animateInDocumentViewController(container);
}

void MyDocumentsViewController::animateInDocumentViewController(
    const std::shared_ptr<DocumentPageContainerViewController>& container) {
    setContainBlurView(true);
    // The blur is in place but invisible from the start; the animation block below brings its
    // alpha to 1, and the close takes it back to 0.
    setBlurViewAlpha(0);
    // The container is added as a child first, then told that it will appear, and only then is its
    // view put in. The completion below ends the appearance and reports the move to the parent;
    // each begun transition needs its matching end.
    addChildViewController(container);
    const auto containerView = container->view();
    containerView->setFrame(view()->bounds());
    // The flexible sides keep the document filling the screen when the bounds change after the
    // opening, as in a rotation.
    containerView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    container->beginAppearanceTransition(true, true);
    view()->addSubview(containerView);
    // The list shows under the blur as it fades in: its picture is drawn now, where the open's
    // frames would draw it view by view (the pressed card changed it), and the blur is made from it.
    // A list still gliding from the wheel, springing back from its edge or showing its scroll bar
    // stops as it shows: moving under the blur, it would be drawn view by view at every frame.
    if (const auto collection = collectionView()) {
        collection->collectionView()->comeToRest();
        ui::Renderer::keepPicturesAtRest(*collection, gfx::Screen::main().scale());
    }
    // The list under the blur is drawn now rather than after the layout pass: the pictures the
    // page asked for as it was filled (the holder's photo, decrypting on the account queue) come
    // meanwhile, and the page's picture, drawn next for the zoom, need not wait for them. The blur
    // itself fades in from nothing: it is made after the zoom's first frame, which the tap waits
    // for.
    redrawBlurBeforeFadeIn();
    container->animateSetUpNavigationItem();
    const auto weak = weakOf(*this);
    const std::weak_ptr<DocumentPageContainerViewController> weakContainer = container;
    // Both blocks look the objects up when they run, so a screen or container that has gone by
    // then is skipped.
    container->animateInWithAnimation(
        [weak] {
            if (const auto self = weak.lock())
                self->setBlurViewAlpha(1);
        },
        [weak, weakContainer] {
            const auto self = weak.lock();
            // A close that began during the open ends the container's appearance itself.
            if (const auto container = weakContainer.lock(); self && container && !container->isClosing()) {
                container->endAppearanceTransition();
                container->didMoveToParentViewController(self.get());
            }
        });
}

void MyDocumentsViewController::documentPageContainerViewControllerDidRequestDismiss(
    DocumentPageContainerViewController& container) {
    animateOutDocumentViewController(
        std::static_pointer_cast<DocumentPageContainerViewController>(container.shared_from_this()));
}

void MyDocumentsViewController::animateOutDocumentViewController(
    const std::shared_ptr<DocumentPageContainerViewController>& container) {
    // An open document sets up the navigation bar for itself, so the list's title and buttons are
    // put back along with the closing animation.
    setTitle(LocalizedStringForKey("screens.documentlist.title"), Theme::navigationBarDefaultFontSize(),
             true);
    setUpBarButtonItemsAnimated(true);
    // The list shows under the blur as it fades out: its picture is drawn now, where the close's
    // frames would draw the list view by view, and serves the next open too while the list stays
    // as it is.
    if (const auto collection = collectionView())
        ui::Renderer::keepPicturesAtRest(*collection, gfx::Screen::main().scale());
    const auto weak = weakOf(*this);
    const std::weak_ptr<DocumentPageContainerViewController> weakContainer = container;
    // Only the start of the disappearance is told here; removeContainer, called when the animation
    // completes, ends it.
    container->beginAppearanceTransition(false, true);
    container->animateOutWithAnimation(
        [weak] {
            if (const auto self = weak.lock())
                self->setBlurViewAlpha(0);
        },
        [weak, weakContainer] {
            const auto self = weak.lock();
            if (const auto container = weakContainer.lock(); self && container)
                self->removeContainer(container);
        });
}

void MyDocumentsViewController::removeContainer(
    const std::shared_ptr<DocumentPageContainerViewController>& container) {
    // Takes the container out for both an animated close and a deletion. The parent change is
    // announced first, the view goes while the container is disappearing, and the child link is
    // cut last.
    container->willMoveToParentViewController(nullptr);
    // After a deletion the container is still fully shown, so its disappearance begins here,
    // without animation. After an animated close it is already disappearing and needs only the end
    // below; beginning again would announce it twice.
    if (container->appearance() == ui::Appearance::Appeared)
        container->beginAppearanceTransition(false, false);
    if (const auto containerView = container->viewIfLoaded())
        containerView->removeFromSuperview();
    if (container->appearance() == ui::Appearance::Disappearing)
        container->endAppearanceTransition();
    container->removeFromParentViewController();
    // Only now, with the container detached, may a card open the next document; the blur is
    // dropped in the same step.
    m_documentPresented = false;
    setContainBlurView(false);
}

void MyDocumentsViewController::documentPageContainerViewControllerDidUpdateDocument(
    DocumentPageContainerViewController&) {
    reloadCollection();
}

void MyDocumentsViewController::documentPageContainerViewControllerDidDeleteDocument(
    DocumentPageContainerViewController& container) {
    setTitle(LocalizedStringForKey("screens.documentlist.title"));
    // A deleted document leaves without a zoom back to its card, so the bar changes at once and
    // the container is removed directly.
    setUpBarButtonItemsAnimated(false);
    removeContainer(
        std::static_pointer_cast<DocumentPageContainerViewController>(container.shared_from_this()));
    // The reload comes after the removal: the blur has been dropped by then, so reloadCollection
    // has none to redraw.
    reloadCollection();
}

// -- rotation

bool MyDocumentsViewController::shouldAutorotate() const {
    // The child added last decides, so an open document sets its own rotation rule; the list's own
    // applies only while it has no children.
    const auto& children = childViewControllers();
    return children.empty() ? DorvellaViewController::shouldAutorotate()
                            : children.back()->shouldAutorotate();
}

unsigned MyDocumentsViewController::supportedInterfaceOrientations() const {
    const auto& children = childViewControllers();
    return children.empty() ? DorvellaViewController::supportedInterfaceOrientations()
                            : children.back()->supportedInterfaceOrientations();
}

ui::InterfaceOrientation MyDocumentsViewController::preferredInterfaceOrientationForPresentation() const {
    // Answers with the orientation the screen has at the moment, so presenting it asks for no
    // turn.
    return interfaceOrientation();
}

void MyDocumentsViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                                 double duration) {
    DorvellaViewController::willRotateToInterfaceOrientation(orientation, duration);
    const auto collection = collectionView();
    if (!collection)
        return;
    // On the phone the portrait position is saved before the layout is invalidated, while the
    // offset still belongs to the old layout; didRotateFromInterfaceOrientation puts it back on
    // the return to portrait. The tablet does neither.
    if (!IsIpad() && ui::isLandscape(orientation))
        collection->saveContentOffset();
    collection->invalidateLayout();
}

void MyDocumentsViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    DorvellaViewController::didRotateFromInterfaceOrientation(from);
    // A turn that ended in landscape needs nothing more: the saved offset waits for portrait.
    if (ui::isLandscape(interfaceOrientation()))
        return;
    // The grid reloads first and the phone's offset is restored after it, so the restored position
    // is the last word on where the list stands.
    reloadCollection();
    if (const auto collection = collectionView(); collection && !IsIpad())
        collection->restoreContentOffset();
}
