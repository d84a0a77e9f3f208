/*
 * Runs the screen of one open document: it owns the pages, keeps the bar in step with the one
 * shown, and handles closing, editing, the text view and sending. The order of m_pages is also the
 * pager's order, so an index from the view picks the page here. Requests to close meet in
 * requestDismiss, which only asks the delegate; m_closing is set when the closing animation
 * starts, and then the bar and further requests are left alone. An edited document goes into
 * m_document first and from there to the pages, the text and the bar. Sending opens a composer,
 * whose outcome comes back through composerFinished as an alert shown once the composer is gone.
 */
#include "viewing/DocumentPageContainerViewController.h"

#include "foundation/core/Dispatch.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/PageControlTitleView.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "foundation/ui/ZTSegmentedImageControl.h"
#include "model/documents/DDocument.h"
#include "model/documents/DScan.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/DocumentPageViewController.h"
#include "viewing/DocumentAttributeGroupDataSource.h"
#include "viewing/DocumentAttributeGroupTextFormatter.h"
#include "viewing/DocumentLandscapeView.h"
#include "viewing/DocumentScanGalleryDataSource.h"
#include "viewing/ScansPageViewController.h"

#include <algorithm>

namespace {

constexpr int kJpegQuality = 60;
constexpr const char* kAttachmentName = "DocumentCopy.jpg";
constexpr const char* kSentMessage = "Сообщение отправлено";
constexpr const char* kFailedMessage = "Не удалось отправить сообщение";
// Used for the tablet's switch; on the phone the text fades over the time the rotation itself
// takes.
constexpr double kSwitchDuration = 0.25;

// For blocks kept by recognizers, buttons and sheets that this screen holds itself, where a strong
// pointer would keep it alive for good.
std::weak_ptr<DocumentPageContainerViewController> weakOf(DocumentPageContainerViewController& screen) {
    return std::static_pointer_cast<DocumentPageContainerViewController>(screen.shared_from_this());
}

// The groups for outgoing messages. The template is asked with true here, while the text shown on
// the screen is asked for with false.
std::vector<templates::GroupPointer> secureGroups(const model::DDocument& document) {
    const auto documentTemplate = templates::DocumentTemplateManager::templateFor(document);
    return documentTemplate ? documentTemplate->textDescriptionAttributeGroups(document, true)
                            : std::vector<templates::GroupPointer>{};
}

} // namespace

// Null pages are dropped before the scans page goes in at the front, so the indices have no gaps:
// {A, null, B} becomes {scans, A, B}, with A at index 1, where the pager starts.
std::shared_ptr<DocumentPageContainerViewController>
DocumentPageContainerViewController::initWithPages(std::vector<Page> pages) {
    pages.erase(std::remove(pages.begin(), pages.end(), nullptr), pages.end());
    pages.insert(pages.begin(), ScansPageViewController::create());
    return ui::make<DocumentPageContainerViewController>(std::move(pages));
}

DocumentPageContainerViewController::DocumentPageContainerViewController(std::vector<Page> pages)
    : m_pages(std::move(pages)) {}

// Doesn't load the view: before loading, the result is null. Code that can run that early must
// test it.
std::shared_ptr<DocumentPageContainerView> DocumentPageContainerViewController::containerView() const {
    return std::dynamic_pointer_cast<DocumentPageContainerView>(viewIfLoaded());
}

// -- loading

void DocumentPageContainerViewController::loadView() {
    setView(DocumentPageContainerView::create(
        std::static_pointer_cast<DorvellaViewController>(shared_from_this()), m_hasScansPage));
}

void DocumentPageContainerViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    const auto self = std::static_pointer_cast<DocumentPageContainerViewController>(shared_from_this());
    // One scan source is made for the document and shared by all the pages, so they work from the
    // same scans and thumbnails.
    m_scans =
        DocumentScanGalleryDataSource::create(m_document, Theme::viewScanThumbnailSize(), m_scanThumbnails);
    std::vector<std::shared_ptr<ui::View>> views;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const auto& page = m_pages[i];
        // Document, delegate and scan source are set before page->view() is first asked for below,
        // since that call loads the page's view, which may already use them.
        page->setDocument(m_document);
        page->setDelegate(self);
        page->setScanGalleryDataSource(m_scans);
        // The scans page gets neither the send panel's insets nor the tap that closes from
        // anywhere on a page; it closes only from its empty space, set up at the end.
        const bool scansPage = m_hasScansPage && i == 0;
        if (!scansPage) {
            page->setPageContentInsetsMin(DocumentPageContainerView::pageContentInsetsMin());
            page->setPageContentInsetsMax(DocumentPageContainerView::pageContentInsetsMax());
            addTapGestureRecognizerToPage(page);
        }
        addChildViewController(page);
        page->didMoveToParentViewController(this);
        // The views are gathered in the order of m_pages, so pager index i is m_pages[i].
        // currentPage, the page alpha and the page change callback rely on this.
        views.push_back(page->view());
    }
    containerView()->setPages(std::move(views), m_page2EmergingWidth);
    // Escape closes the document as the bar's close button does; a copy bubble or lit row of the
    // text, or the opened send panel, folds first, as a tap beside it does. The phone turned to the
    // text shows no bar, and Escape closes nothing there.
    setEscapeAction([weak = weakOf(*this)] {
        const auto self = weak.lock();
        // Folding uses up the key press: the first Escape folds what is open, and a second one
        // closes the document.
        if (!self || self->foldCopyBubbleOrSendPanel())
            return;
        if (IsIpad() || !ui::isLandscape(self->interfaceOrientation()))
            self->requestDismiss();
    });
    // The front page is a scans page only if the cast succeeds; otherwise no recognizer for empty
    // space is added.
    if (const auto scansPage = std::dynamic_pointer_cast<ScansPageViewController>(m_pages.front())) {
        const auto weak = weakOf(*this);
        scansPage->addTapOnEmptySpaceRecognizer(
            ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
                if (recognizer.state() != ui::GestureRecognizer::State::Ended)
                    return;
                if (const auto self = weak.lock())
                    self->requestDismiss();
            }));
    }
}

// The tap is put on the page's own view, because the pager's recognizer ignores touches that land
// on a page.
void DocumentPageContainerViewController::addTapGestureRecognizerToPage(const Page& page) {
    const auto weak = weakOf(*this);
    page->view()->addGestureRecognizer(
        ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() != ui::GestureRecognizer::State::Ended)
                return;
            if (const auto self = weak.lock())
                self->requestDismiss();
        }));
}

void DocumentPageContainerViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    // The pages are filled only the first time. Later changes come through
    // editorDidUpdateDocument, so coming back from another screen doesn't fill them again.
    if (willAppearFirstTime() && m_document)
        fillWithDocument(m_document);
    if (IsIpad())
        return;
    // Back from a screen pushed over the list (the scan viewer, turned and with its bars shown)
    // the phone may be turned: the text stands alone then, no bar over it.
    if (ui::isLandscape(interfaceOrientation()))
        showTextDescriptionViewForDocument(false, 0);
    else
        hideTextDescriptionViewForDocument(false, 0);
}

// The pages get the document even when it is null, while the text view is reloaded only with a
// real one.
void DocumentPageContainerViewController::fillWithDocument(
    const std::shared_ptr<model::DDocument>& document) {
    for (const auto& page : m_pages)
        page->fillWithDocument(document);
    if (const auto view = containerView(); view && document)
        view->reloadTextDescriptionViewForDocument(*document);
}

DocumentPageContainerViewController::Page DocumentPageContainerViewController::currentPage() const {
    const auto view = containerView();
    // Before the view is loaded, the index is the one the pager will start with, so title and
    // buttons can already be asked for. If the scans page is the only page, index 1 is out of
    // range and the result is null; the callers then use an empty title and no page buttons.
    const int index = view ? view->currentPageIndex() : (m_hasScansPage ? 1 : 0);
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

// -- navigation items

void DocumentPageContainerViewController::animateSetUpNavigationItem() {
    const auto page = currentPage();
    m_titleView = Theme::navigationBarPageControlTitleViewWithTitle(
        page ? page->preferredNavigationTitle() : "", gfx::Color::white());
    m_titleView->setNumberOfPages(navigationItemNumberOfPages());
    // The start index is set directly here; later updates read it from the view.
    m_titleView->setCurrentPage(m_hasScansPage ? 1 : 0);
    setTitleView(m_titleView, true);
    if (IsIpad()) {
        const auto weak = weakOf(*this);
        m_presentationSwitch = Theme::documentPageContainerSegmentedControl([weak](ui::Control&) {
            if (const auto self = weak.lock())
                self->documentPresentationModeSegmentedControlChanged();
        });
        // Segment 1 stands for the pages and segment 0 for the text, as
        // documentPresentationModeSegmentedControlChanged reads them. A document opens on its
        // pages.
        m_presentationSwitch->setSelectedSegmentIndex(1);
        setRightBarButtonItems({ui::BarButtonItem::withCustomView(m_presentationSwitch)}, true);
    }
    updateNavigationBarButtonItemsAnimated(true);
}

void DocumentPageContainerViewController::updateNavigationItem() {
    // Once the close has begun the bar is no longer this screen's to change, and late page
    // callbacks must not put its items back.
    if (m_closing)
        return;
    if (m_titleView) {
        const auto page = currentPage();
        m_titleView->setTitle(page ? page->preferredNavigationTitle() : "");
        m_titleView->setNumberOfPages(navigationItemNumberOfPages());
        if (const auto view = containerView())
            m_titleView->setCurrentPage(view->currentPageIndex());
    }
    updateNavigationBarButtonItemsAnimated(false);
}

void DocumentPageContainerViewController::updateNavigationBarButtonItemsAnimated(bool animated) {
    if (m_closing)
        return;
    const auto weak = weakOf(*this);
    // The close button is made anew at each update, as the item lists are handed over whole.
    auto close = Theme::barCloseButton([weak] {
        if (const auto self = weak.lock())
            self->requestDismiss();
    });
    const auto page = currentPage();
    auto pageItems = page ? page->preferredNavigationButtonItems() : Theme::Items{};
    // On the tablet the right side holds the presentation switch, so the page's buttons follow the
    // close button on the left. On the phone they have the right side to themselves.
    if (IsIpad()) {
        for (auto& item : pageItems)
            close.push_back(std::move(item));
        setLeftBarButtonItems(std::move(close), animated);
        return;
    }
    setLeftBarButtonItems(std::move(close), animated);
    setRightBarButtonItems(std::move(pageItems), animated);
}

void DocumentPageContainerViewController::documentPageContainerViewCurrentPageChanged(
    DocumentPageContainerView&, int pageIndex, int previousPageIndex) {
    // The old page is told first and the new one second. After the opening zoom both indices are
    // the same, and this order leaves that page as appeared. The bar comes last, so it reads the
    // page that is now current.
    const auto count = static_cast<int>(m_pages.size());
    if (previousPageIndex >= 0 && previousPageIndex < count)
        m_pages[static_cast<std::size_t>(previousPageIndex)]->pageDidDisappear();
    if (pageIndex >= 0 && pageIndex < count)
        m_pages[static_cast<std::size_t>(pageIndex)]->pageDidAppear();
    updateNavigationItem();
}

void DocumentPageContainerViewController::documentPageRequestUpdateNavigationItem(
    templates::DocumentPageViewController& page) {
    // A page out of view must not change the bar of the one shown. Its request can be dropped,
    // since the next page change reads title and buttons afresh.
    if (page.pageVisible())
        updateNavigationItem();
}

double DocumentPageContainerViewController::documentPageContainerViewPageAlpha(DocumentPageContainerView&,
                                                                               int pageIndex, double offset,
                                                                               double maxOffset) {
    // The check of maxOffset also guards the division below.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(m_pages.size()) || maxOffset <= 0)
        return 1;
    const double minimum = m_pages[static_cast<std::size_t>(pageIndex)]->minNonVisibleStateAlpha();
    // Runs in a straight line from the page's minimum up to 1: with a minimum of 0.4, an offset of
    // 20 and a maxOffset of 80 the alpha is 0.4 + 0.25 * 0.6 = 0.55.
    return minimum + offset / maxOffset * (1 - minimum);
}

// -- appearing and closing

void DocumentPageContainerViewController::animateInWithAnimation(Block animation, Block completion) {
    // The page shown is drawn whole before its zoom, and every frame of the zoom scales that one
    // picture: the pictures it asked for as it was filled (the holder's photo, decrypting on the
    // account queue) are waited for a moment so that they are in it. One that came later would
    // change the page, which the zoom's first frame would then draw anew.
    if (const auto page = currentPage())
        page->placePicturesArrivingBy(core::RunLoop::main().now() + kPictureWaitAtOpen);
    // The view has to be loaded by now. The call comes after the wait for the pictures, because
    // the view takes its still picture of the page as soon as the animation is set up.
    containerView()->animateInWithAnimation(std::move(animation), std::move(completion));
}

void DocumentPageContainerViewController::animateOutWithAnimation(Block animation, Block completion) {
    // Set before the animation, so that taps, Escape and bar updates arriving while it runs are
    // ignored.
    m_closing = true;
    containerView()->animateOutWithAnimation(std::move(animation), std::move(completion));
}

// The close button, Escape and the taps outside, on a page or on empty space all end here. It
// starts no animation itself: the delegate decides, and m_closing changes only in
// animateOutWithAnimation.
void DocumentPageContainerViewController::requestDismiss() {
    if (m_closing)
        return;
    if (const auto delegate = this->delegate())
        delegate->documentPageContainerViewControllerDidRequestDismiss(*this);
}

// Folds at most one thing per call and returns whether it did. The text's bubble or lit row comes
// before the send panel, so with both open two calls are needed.
bool DocumentPageContainerViewController::foldCopyBubbleOrSendPanel() {
    const auto view = containerView();
    if (!view)
        return false;
    const auto& text = view->documentTextDescriptionView();
    if (const auto source = text ? text->dataSource() : nullptr;
        source && (source->popover() || source->copyResponderIndexPath())) {
        source->resignCopyResponderAnimated(true);
        return true;
    }
    if (const auto& panel = view->sendPanel(); panel && panel->opened()) {
        panel->toggle();
        return true;
    }
    return false;
}

void DocumentPageContainerViewController::documentPageContainerViewDidTapOutside(DocumentPageContainerView&) {
    requestDismiss();
}

// -- editing

void DocumentPageContainerViewController::documentPageDidTapEdit(
    templates::DocumentPageViewController& page) {
    // The scans page edits its scans directly; any other page opens the editor of the document's
    // template.
    if (m_hasScansPage && !m_pages.empty() && m_pages.front().get() == &page) {
        if (auto* scansPage = dynamic_cast<ScansPageViewController*>(&page))
            scansPage->editScans();
        return;
    }
    if (!m_document)
        return;
    // The page's own scan source is handed on, so the editor starts from the scans this screen
    // already has. Without a template nothing opens.
    if (const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*m_document))
        documentTemplate->presentEditDocumentEditor(m_document, shared_from_this(),
                                                    page.scanGalleryDataSource());
}

void DocumentPageContainerViewController::editorDidUpdateDocument(
    const std::shared_ptr<ui::ViewController>& editor, const std::shared_ptr<model::DDocument>& document) {
    // A null document keeps the one held. The member is replaced before anything else because the
    // pages, the bar and the delegate's own questions all go by it; the editor is dismissed last,
    // over a screen that is already up to date.
    if (document)
        m_document = document;
    fillWithDocument(m_document);
    updateNavigationItem();
    if (const auto delegate = this->delegate())
        delegate->documentPageContainerViewControllerDidUpdateDocument(*this);
    templates::DocumentTemplate::dismissEditor(editor);
}

void DocumentPageContainerViewController::editorDidDeleteDocument(
    const std::shared_ptr<ui::ViewController>& editor) {
    // The delegate hears of the deletion before the editor goes, so it can act while the editor
    // still covers this screen.
    if (const auto delegate = this->delegate())
        delegate->documentPageContainerViewControllerDidDeleteDocument(*this);
    templates::DocumentTemplate::dismissEditor(editor);
}

void DocumentPageContainerViewController::editorDidFinish(const std::shared_ptr<ui::ViewController>& editor) {
    templates::DocumentTemplate::dismissEditor(editor);
}

// -- the text view

void DocumentPageContainerViewController::showTextDescriptionViewForDocument(bool animated, double duration) {
    // The bars are hidden even when there is no document to show. This path is the phone's; the
    // tablet's switch calls the view directly and keeps its bars.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    ui::Application::shared().setStatusBarHidden(true, animated);
    if (const auto view = containerView(); view && m_document)
        view->showTextDescriptionViewForDocument(*m_document, animated, duration);
}

void DocumentPageContainerViewController::hideTextDescriptionViewForDocument(bool animated, double duration) {
    // The bars come back whether or not any text was shown, so an upright phone can call this at
    // each appearance.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    ui::Application::shared().setStatusBarHidden(false, animated);
    if (const auto view = containerView(); view && m_document)
        view->hideTextDescriptionViewForDocument(*m_document, animated, duration);
}

void DocumentPageContainerViewController::willAnimateRotationToInterfaceOrientationIphone(
    ui::InterfaceOrientation orientation, double duration) {
    // Taken without loading, so a rotation that comes early doesn't build the view.
    const auto view = viewIfLoaded();
    // Under a screen pushed over the list (the scan viewer) the bar is that screen's: the text
    // and the bar are set for the orientation when the document shows again.
    if (view && view->window()) {
        if (ui::isLandscape(orientation)) {
            showTextDescriptionViewForDocument(true, duration);
            if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
                analytics->trackButtonTapEventWithLabel("Rotate to landscape some document");
        } else {
            hideTextDescriptionViewForDocument(true, duration);
        }
    }
    // Outside the window test on purpose: a document covered by another screen must take the new
    // size too, or it would come back with the old one.
    if (view && view->superview())
        view->setFrame(view->superview()->bounds());
}

void DocumentPageContainerViewController::documentPresentationModeSegmentedControlChanged() {
    const auto view = containerView();
    if (!view || !m_document || !m_presentationSwitch)
        return;
    // The view handles a switch back before a fade has ended, so the segment can be changed at any
    // moment without waiting.
    if (m_presentationSwitch->selectedSegmentIndex() == 0)
        view->showTextDescriptionViewForDocument(*m_document, true, kSwitchDuration);
    else
        view->hideTextDescriptionViewForDocument(*m_document, true, kSwitchDuration);
}

unsigned DocumentPageContainerViewController::supportedInterfaceOrientations() const {
    return ui::OrientationMask::AllButUpsideDown;
}

ui::InterfaceOrientation
DocumentPageContainerViewController::preferredInterfaceOrientationForPresentation() const {
    // Presenting the document keeps the orientation of the moment and doesn't turn the screen.
    return interfaceOrientation();
}

// -- sending

void DocumentPageContainerViewController::showAlert(const std::string& message) {
    // The alert is kept in a member so that prepareForAskPassword can take it down.
    m_alertView = ui::AlertView::create("", message, std::string("OK"));
    m_alertView->show();
}

void DocumentPageContainerViewController::documentPageContainerViewSendBySmsAction(
    DocumentPageContainerView&) {
    // Asked before a composer is made: on a device that can't send texts the user gets an alert
    // instead.
    if (!services::MessageComposeViewController::canSendText()) {
        m_alertView = UIUtility::alertViewForSmsServiceNotAvailable();
        m_alertView->show();
        return;
    }
    auto composer = services::MessageComposeViewController::create();
    // The message body is plain text with the groups joined by line breaks, whereas the mail uses
    // HTML. Without a document it is empty.
    composer->setBody(m_document
                          ? DocumentAttributeGroupTextFormatter::formatGroups(secureGroups(*m_document), "\n")
                          : std::string());
    composer->setMessageComposeDelegate(
        std::static_pointer_cast<DocumentPageContainerViewController>(shared_from_this()));
    presentViewController(std::move(composer), true);
}

void DocumentPageContainerViewController::documentPageContainerViewSendByEmailAction(
    DocumentPageContainerView&) {
    if (!services::MailComposeViewController::canSendMail()) {
        m_alertView = UIUtility::alertViewForEmailServiceNotAvailable();
        m_alertView->show();
        return;
    }
    m_sendByEmailActionSheet = ui::ActionSheet::create(
        LocalizedStringForKey("option.to.send"), LocalizedStringForKey("option.to.cancel"), std::nullopt,
        {LocalizedStringForKey("option.to.send.text"),
         LocalizedStringForKey("option.to.send.text.and.scan")});
    m_sendByEmailActionSheet->setStyle(ui::ActionSheetStyle::BlackTranslucent);
    const auto weak = weakOf(*this);
    // Button positions are counted from the first one that isn't cancel. If that is 1, index 1
    // sends the text and index 2 the text with scans; any other index, cancel included, sends
    // nothing.
    const int first = m_sendByEmailActionSheet->firstOtherButtonIndex();
    m_sendByEmailActionSheet->onDidDismiss = [weak, first](int index) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Cleared before acting on the choice, so a password request that comes later doesn't
        // dismiss a sheet already gone.
        self->m_sendByEmailActionSheet.reset();
        if (index == first)
            self->sendByEmailOnlyText();
        else if (index == first + 1)
            self->sendByEmailTextAndScans();
    };
    m_sendByEmailActionSheet->showInView(view());
}

std::shared_ptr<services::MailComposeViewController>
DocumentPageContainerViewController::prepareMailComposerForText() {
    auto composer = services::MailComposeViewController::create();
    composer->setMailComposeDelegate(
        std::static_pointer_cast<DocumentPageContainerViewController>(shared_from_this()));
    const auto environment = Environment::sharedEnvironment();
    const std::string appName = environment ? environment->appName() : std::string();
    const std::string name = m_document ? m_document->name().value_or("") : std::string();
    // App name and document name are joined by a full stop, as in "App. Card". A missing name
    // leaves its side empty.
    composer->setSubject(appName + ". " + name);
    const auto body = m_document
                          ? DocumentAttributeGroupTextFormatter::formatGroupsAsHTML(secureGroups(*m_document))
                          : std::string();
    // The footer goes after the groups, and true marks the whole body as HTML.
    composer->setMessageBody(body + UIUtility::sendMessageFooter(), true);
    return composer;
}

void DocumentPageContainerViewController::presentComposer(
    const std::shared_ptr<services::MailComposeViewController>& composer) {
    presentViewController(composer, true);
}

void DocumentPageContainerViewController::sendByEmailOnlyText() {
    presentComposer(prepareMailComposerForText());
}

void DocumentPageContainerViewController::sendByEmailTextAndScans() {
    auto composer = prepareMailComposerForText();
    const auto navigation = navigationController();
    const auto bar = navigation ? navigation->navigationBar() : nullptr;
    // The bar is blocked while the scans are prepared, so the document can't be closed from it
    // meanwhile. Both ways out of this method turn it on again.
    if (bar)
        bar->setUserInteractionEnabled(false);
    const auto scans = m_document ? m_document->scans() : std::vector<std::shared_ptr<model::DScan>>{};
    // With nothing to attach, the composer opens at once, without the progress display or a trip
    // to the background.
    if (scans.empty()) {
        presentComposer(composer);
        if (bar)
            bar->setUserInteractionEnabled(true);
        return;
    }
    showProgressHUD();
    const auto weak = weakOf(*this);
    const std::weak_ptr<ui::View> weakBar = bar;
    // Reading and encoding full scans is slow, so it is done off the UI thread. The block holds
    // its own list of scans and doesn't touch the composer; that is filled only back on the UI
    // thread.
    dispatch::doInBackground([weak, weakBar, composer, scans] {
        std::vector<core::Bytes> encoded;
        for (const auto& scan : scans) {
            // A scan that cannot be read or encoded is left out; the others still go.
            auto image =
                scan ? scan->fullImageWithError() : core::Result<model::DScan::Picture>(core::Error{});
            // Two cases are told apart: an error result, and a successful one that holds no
            // picture. A null scan was turned into an error above, so it ends here too.
            if (!image || !*image) {
                core::logLine("scan left out of the mail: " +
                              (image ? std::string("no picture") : image.error().describe()));
                continue;
            }
            auto jpeg = (*image)->encodeJpeg(kJpegQuality);
            if (!jpeg) {
                core::logLine("scan left out of the mail: " + jpeg.error().describe());
                continue;
            }
            encoded.push_back(std::move(*jpeg));
        }
        // The block is mutable so that the encoded bytes can be moved into the composer instead of
        // copied.
        dispatch::doOnUi([weak, weakBar, composer, encoded = std::move(encoded)]() mutable {
            for (auto& data : encoded)
                composer->addAttachmentData(std::move(data), "image/jpeg", kAttachmentName);
            const auto self = weak.lock();
            // If the screen has gone meanwhile, the composer is simply let go and nothing is
            // presented.
            if (self) {
                self->hideProgressHUD();
                self->presentComposer(composer);
            }
            // The bar is held apart from the screen because it belongs to the navigation
            // controller and can outlive it; left disabled, it would block the screens that
            // remain.
            if (const auto bar = weakBar.lock())
                bar->setUserInteractionEnabled(true);
        });
    });
}

void DocumentPageContainerViewController::composerFinished(bool sent, bool failed,
                                                           std::optional<std::string> saved) {
    // The saved text is only the starting value: sent and failed replace it. When none of the
    // three applies, as after a cancel, there is no alert.
    std::optional<std::string> alert = std::move(saved);
    if (sent)
        alert = kSentMessage;
    else if (failed)
        alert = kFailedMessage;
    const auto weak = weakOf(*this);
    // The alert waits for the end of the dismissal, so it appears over the document and not over a
    // composer that is leaving.
    dismissViewController(true, [weak, alert = std::move(alert)] {
        const auto self = weak.lock();
        if (self && alert)
            self->showAlert(*alert);
    });
}

void DocumentPageContainerViewController::mailComposeControllerDidFinish(
    services::MailComposeViewController& composer, services::MailComposeResult result,
    const std::optional<core::Error>& error) {
    // The details of the error go to the log only; the user sees the general message chosen from
    // the result.
    if (error)
        core::logLine("mail not sent: " + error->describe());
    const bool saved = result == services::MailComposeResult::Saved;
    composerFinished(result == services::MailComposeResult::Sent,
                     result == services::MailComposeResult::Failed,
                     saved ? std::optional(UIUtility::savedMailMessage(composer)) : std::nullopt);
}

void DocumentPageContainerViewController::messageComposeViewControllerDidFinish(
    services::MessageComposeViewController&, services::MessageComposeResult result) {
    // A text message has no saved outcome, so only sent and failed are passed on.
    composerFinished(result == services::MessageComposeResult::Sent,
                     result == services::MessageComposeResult::Failed);
}

void DocumentPageContainerViewController::prepareForAskPassword() {
    if (m_sendByEmailActionSheet) {
        // The sheet is moved out of the member first: its dismissal can run the block that resets
        // that member, and the local pointer keeps the sheet alive through it. The cancel index
        // makes sure that neither kind of sending starts.
        const auto sheet = std::move(m_sendByEmailActionSheet);
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    }
    if (m_alertView) {
        // Handled like the sheet: out of the member first, then dismissed as cancelled and without
        // animation, so it is gone at once.
        const auto alert = std::move(m_alertView);
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    }
    // The text's copy bubble (or edit menu) and its lit row go too: they lie inside the text, where
    // the window's hold does not reach, and stood over the text again after the password.
    if (const auto view = containerView())
        if (const auto& text = view->documentTextDescriptionView(); text && text->dataSource())
            text->dataSource()->resignCopyResponderAnimated(false);
    // The base class runs last, when the sheet, the alert and the bubble have been told to go.
    DorvellaViewController::prepareForAskPassword();
}
