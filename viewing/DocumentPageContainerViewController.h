#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "platform/ui/system/MailComposeViewController.h"
#include "platform/ui/system/MessageComposeViewController.h"
#include "templates/pages/DocumentPageViewControllerDelegate.h"
#include "viewing/DocumentPageContainerView.h"
#include "viewing/DocumentPageContainerViewControllerDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DocumentScanGalleryDataSource;
class PageControlTitleView;
class ZTSegmentedImageControl;
namespace model {
class DDocument;
}
class ScanThumbnailCache;
namespace templates {
class DocumentPageViewController;
}
namespace ui {
class ActionSheet;
class AlertView;
} // namespace ui

// One open document: its scans page first, then the pages its
// template draws or its text page, side by side in a pager, over the blurred documents list whose
// child it is; its title and bar items go to the list's bar meanwhile. From here the document is
// paged through, edited, sent by e-mail (text, or text and scans) or SMS, shown as text (phone in
// landscape, tablet switch) and closed by a tap outside its pages.
class DocumentPageContainerViewController : public DorvellaViewController,
                                            public DocumentPageContainerViewDelegate,
                                            public templates::DocumentPageViewControllerDelegate,
                                            public services::MailComposeDelegate,
                                            public services::MessageComposeDelegate {
public:
    using Page = std::shared_ptr<templates::DocumentPageViewController>;
    using Block = std::function<void()>;

    // The scans page, then the given pages.
    static std::shared_ptr<DocumentPageContainerViewController> initWithPages(std::vector<Page> pages);

    const std::vector<Page>& pages() const { return m_pages; }
    bool hasScansPage() const { return m_hasScansPage; }
    const std::shared_ptr<model::DDocument>& document() const { return m_document; }
    void setDocument(std::shared_ptr<model::DDocument> document) { m_document = std::move(document); }
    // Where the scans page keeps the thumbnails it reads and finds those read before; before the
    // view loads. None: every open reads them all.
    void setScanThumbnailCache(std::shared_ptr<ScanThumbnailCache> cache) {
        m_scanThumbnails = std::move(cache);
    }
    void setDelegate(std::weak_ptr<DocumentPageContainerViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    double page2EmergingWidth() const { return m_page2EmergingWidth; }
    void setPage2EmergingWidth(double width) { m_page2EmergingWidth = width; }
    std::shared_ptr<DocumentPageContainerView> containerView() const;
    const std::shared_ptr<DocumentScanGalleryDataSource>& scanGalleryDataSource() const { return m_scans; }
    const std::shared_ptr<PageControlTitleView>& titleView() const { return m_titleView; }

    void fillWithDocument(const std::shared_ptr<model::DDocument>& document);
    // The title view and bar items go to the list's bar from here until the close begins; from
    // then on the list's own are back, and the updates below leave them.
    void animateSetUpNavigationItem();
    void updateNavigationItem();
    void updateNavigationBarButtonItemsAnimated(bool animated);
    // The open's zoom, once the page shown has the pictures it asked for (or kPictureWaitAtOpen
    // has passed without them).
    void animateInWithAnimation(Block animation, Block completion);
    // How long an open waits at most for the pictures of the page it shows, in seconds: a stored
    // photo's decryption takes about 10 ms of a processor.
    static constexpr double kPictureWaitAtOpen = 0.04;
    // The close: from its start, a request to close asks nothing more of the list.
    void animateOutWithAnimation(Block animation, Block completion);
    void requestDismiss();
    // Takes away the text's copy bubble and its lit row, else folds the opened send panel; false
    // when neither was up.
    bool foldCopyBubbleOrSendPanel();
    bool isClosing() const { return m_closing; }
    Page currentPage() const;
    int navigationItemNumberOfPages() const { return static_cast<int>(m_pages.size()); }

    void showTextDescriptionViewForDocument(bool animated, double duration);
    void hideTextDescriptionViewForDocument(bool animated, double duration);
    // The tablet's switch between the pages and the text.
    void documentPresentationModeSegmentedControlChanged();

    // -- sending
    void sendByEmailOnlyText();
    void sendByEmailTextAndScans();
    std::shared_ptr<services::MailComposeViewController> prepareMailComposerForText();
    const std::shared_ptr<ui::ActionSheet>& sendByEmailActionSheet() const {
        return m_sendByEmailActionSheet;
    }
    const std::shared_ptr<ui::AlertView>& alertView() const { return m_alertView; }

    void mailComposeControllerDidFinish(services::MailComposeViewController& controller,
                                        services::MailComposeResult result,
                                        const std::optional<core::Error>& error) override;
    void messageComposeViewControllerDidFinish(services::MessageComposeViewController& controller,
                                               services::MessageComposeResult result) override;

    // -- what the document's editor reports
    void editorDidUpdateDocument(const std::shared_ptr<ui::ViewController>& editor,
                                 const std::shared_ptr<model::DDocument>& document);
    void editorDidDeleteDocument(const std::shared_ptr<ui::ViewController>& editor);
    void editorDidFinish(const std::shared_ptr<ui::ViewController>& editor);

    // -- base overrides
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForAskPassword() override;
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    void willAnimateRotationToInterfaceOrientationIphone(ui::InterfaceOrientation orientation,
                                                         double duration) override;

    // -- view and pages
    void documentPageContainerViewCurrentPageChanged(DocumentPageContainerView& view, int pageIndex,
                                                     int previousPageIndex) override;
    double documentPageContainerViewPageAlpha(DocumentPageContainerView& view, int pageIndex, double offset,
                                              double maxOffset) override;
    void documentPageContainerViewSendBySmsAction(DocumentPageContainerView& view) override;
    void documentPageContainerViewSendByEmailAction(DocumentPageContainerView& view) override;
    void documentPageContainerViewDidTapOutside(DocumentPageContainerView& view) override;
    void documentPageDidTapEdit(templates::DocumentPageViewController& page) override;
    void documentPageRequestUpdateNavigationItem(templates::DocumentPageViewController& page) override;

protected:
    explicit DocumentPageContainerViewController(std::vector<Page> pages);

private:
    std::shared_ptr<DocumentPageContainerViewControllerDelegate> delegate() const {
        return m_delegate.lock();
    }
    void addTapGestureRecognizerToPage(const Page& page);
    void showAlert(const std::string& message);
    // Dismisses the composer, then says what became of the message: sent, failed, or only saved
    // (the text that says where).
    void composerFinished(bool sent, bool failed, std::optional<std::string> saved = std::nullopt);
    void presentComposer(const std::shared_ptr<services::MailComposeViewController>& composer);

    std::vector<Page> m_pages;
    bool m_hasScansPage{true};
    std::shared_ptr<model::DDocument> m_document;
    std::weak_ptr<DocumentPageContainerViewControllerDelegate> m_delegate;
    double m_page2EmergingWidth{0};
    std::shared_ptr<DocumentScanGalleryDataSource> m_scans;
    std::shared_ptr<ScanThumbnailCache> m_scanThumbnails;
    std::shared_ptr<PageControlTitleView> m_titleView;
    std::shared_ptr<ui::ActionSheet> m_sendByEmailActionSheet;
    std::shared_ptr<ui::AlertView> m_alertView;
    std::shared_ptr<ZTSegmentedImageControl> m_presentationSwitch;
    bool m_closing{false};
};
