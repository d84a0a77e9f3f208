#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/TextWarmup.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateInstallerDelegate.h"
#include "viewing/DocumentPageContainerViewControllerDelegate.h"
#include "viewing/DocumentsCollectionView.h"
#include "viewing/MyDocumentsView.h"

#include <memory>
#include <vector>

class ScanThumbnailCache;
class ZDPopupView;
namespace ui {
class AlertView;
}
namespace model {
class DDocument;
class DFolder;
} // namespace model
namespace templates {
class DocumentThumbnailBundle;
class DocumentTemplateInstaller;
} // namespace templates

// The signed-in user's documents: the default folder as a grid of cards, read afresh at each
// reload. A tap opens the document over a blurred list; a drag saves the folder's new order (a
// failed save is told and the folder goes back to its saved order); a footer offers the missing
// templates, one download per template however many documents use it, with a progress popup; the
// backup reminder comes once, at the first list that holds a document. On the phone it turns to
// landscape only while a document is open. The thumbnails of the scans of the documents opened
// are kept here from one open to the next (ScanThumbnailCache), and go with the list.
class MyDocumentsViewController : public DorvellaViewController,
                                  public MyDocumentsViewDelegate,
                                  public DocumentsCollectionViewDelegate,
                                  public DocumentPageContainerViewControllerDelegate,
                                  public templates::DocumentTemplateInstallerDelegate {
public:
    static std::shared_ptr<MyDocumentsViewController> create() {
        return ui::make<MyDocumentsViewController>();
    }

    std::shared_ptr<MyDocumentsView> myDocumentsView() const;
    std::shared_ptr<DocumentsCollectionView> collectionView() const;
    const std::shared_ptr<templates::DocumentThumbnailBundle>& thumbnailBundle() const {
        return m_thumbnailBundle;
    }
    const std::shared_ptr<templates::DocumentTemplateInstaller>& installer() const { return m_installer; }
    const std::shared_ptr<ZDPopupView>& installPopupView() const { return m_installPopupView; }
    bool documentPresented() const { return m_documentPresented; }
    // The open document's container, or none.
    std::shared_ptr<DorvellaViewController> presentedContainer() const;
    // The scans' thumbnails kept for every document the list opens.
    const std::shared_ptr<ScanThumbnailCache>& scanThumbnailCache() const { return m_scanThumbnails; }

    void reloadDocuments();
    bool scrollToBottomOnFirstAppear() const { return m_scrollToBottomOnFirstAppear; }
    void setScrollToBottomOnFirstAppear(bool scroll) { m_scrollToBottomOnFirstAppear = scroll; }

    // The templates the documents lack, each once (documents of one type share one download).
    static std::vector<templates::DocumentTemplate::Pointer>
    missingTemplates(const std::vector<std::shared_ptr<model::DDocument>>& documents);

    // -- base overrides
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void didReceiveMemoryWarning() override;
    void prepareForAskPassword() override;
    void settingsViewControllerDidComplete(const std::shared_ptr<DorvellaViewController>& settings) override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    // -- delegates
    void myDocumentsViewDidTapBottomOption(MyDocumentsView& view) override;
    void documentsCollectionViewDidSelectDocumentItem(DocumentsCollectionView& view,
                                                      const std::any& item) override;
    void documentsCollectionViewDidMoveItem(DocumentsCollectionView& view, int from, int to) override;
    void documentPageContainerViewControllerDidRequestDismiss(
        DocumentPageContainerViewController& container) override;
    void documentPageContainerViewControllerDidUpdateDocument(
        DocumentPageContainerViewController& container) override;
    void documentPageContainerViewControllerDidDeleteDocument(
        DocumentPageContainerViewController& container) override;
    void documentTemplateInstallerIsInstallingTemplates(templates::DocumentTemplateInstaller& installer,
                                                        float installationSizeInMB,
                                                        float installedSizeInMB) override;
    void documentTemplateInstallerDidInstallTemplate(templates::DocumentTemplateInstaller&,
                                                     const templates::DocumentTemplate::Pointer&,
                                                     const std::optional<core::Error>&) override {}
    void documentTemplateInstallerDidComplete(templates::DocumentTemplateInstaller& installer,
                                              const std::optional<core::Error>& error) override;

    void updateFooter();
    void setUpBarButtonItemsAnimated(bool animated);
    void addDocumentButtonTap();

protected:
    MyDocumentsViewController() = default;

private:
    void configureViewDataSource();
    // The grid asks its items again.
    void reloadCollection();
    Theme::Items addDocumentButton();
    void openDocument(const std::shared_ptr<model::DDocument>& document);
    void
    animateInDocumentViewController(const std::shared_ptr<DocumentPageContainerViewController>& container);
    void
    animateOutDocumentViewController(const std::shared_ptr<DocumentPageContainerViewController>& container);
    void removeContainer(const std::shared_ptr<DocumentPageContainerViewController>& container);
    void scheduleBackupReminder();

    std::shared_ptr<templates::DocumentThumbnailBundle> m_thumbnailBundle;
    std::shared_ptr<templates::DocumentTemplateInstaller> m_installer;
    std::shared_ptr<ZDPopupView> m_installPopupView;
    // The backup reminder while it may still be on screen.
    std::weak_ptr<ui::AlertView> m_backupReminder;
    bool m_documentPresented{false};
    std::shared_ptr<ScanThumbnailCache> m_scanThumbnails;
    bool m_scrollToBottomOnFirstAppear{false};
    // The fonts of the documents' opens, warmed while the list is quiet; given up at the lock.
    gfx::TextWarmup::Request m_fontWarmup;
};
