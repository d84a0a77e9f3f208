#pragma once

#include "editing/CreateDocumentEmptyView.h"
#include "editing/CreateDocumentView.h"
#include "editing/EditDocumentViewControllerDelegate.h"
#include "foundation/ui/DorvellaViewController.h"
#include "viewing/DocumentsCollectionView.h"

#include <memory>
#include <optional>

namespace templates {
class DocumentThumbnailBundle;
}

// The list of the document types of one installed template package; a type opens its editor for
// a new document. With both packages installed a drop-down switches between them; with none, an
// empty view offers to install one. After an add, a new documents list scrolled to its end
// replaces the screen. The new-format driving licence and the new paper medical policy open a band
// of their variations over the blurred grid first; Close takes it away.
class CreateDocumentViewController : public DorvellaViewController,
                                     public CreateDocumentViewDelegate,
                                     public CreateDocumentEmptyViewDelegate,
                                     public DocumentsCollectionViewDelegate,
                                     public DocumentsCollectionViewVariationsDelegate,
                                     public EditDocumentViewControllerDelegate {
public:
    static std::shared_ptr<CreateDocumentViewController>
    create(std::shared_ptr<templates::DocumentThumbnailBundle> thumbnailBundle = nullptr) {
        return ui::make<CreateDocumentViewController>(std::move(thumbnailBundle));
    }

    std::shared_ptr<CreateDocumentView> createView() const;
    std::shared_ptr<DocumentsCollectionView> collectionView() const;
    // The package whose types show now.
    std::optional<long> shownPackage() const { return m_shownPackage; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void prepareForAskPassword() override;
    // The band and the unfolded package list hold the keys while they are up; when they let them
    // go the screen takes them back, so that Escape is Cancel again.
    void takeKeysBack();

    // Reads the installed packages, chooses the one to show and shows it.
    void updateViewComponents();
    void setCollectionViewDocumentItems(std::optional<long> packageType, bool animated);

    void createDocumentViewDidSelectDocumentPackage(CreateDocumentView& view, long packageType) override;
    void createDocumentEmptyViewDidTapInstallOption(CreateDocumentEmptyView& view) override;
    void settingsViewControllerDidComplete(const std::shared_ptr<DorvellaViewController>& settings) override;
    void documentsCollectionViewDidSelectDocumentItem(DocumentsCollectionView& view,
                                                      const std::any& item) override;
    void documentsCollectionViewDidMoveItem(DocumentsCollectionView&, int, int) override {}
    bool documentsCollectionViewShouldPresentVariationsGallery(DocumentsCollectionView& view,
                                                               const std::any& item) override;
    void documentsCollectionViewVariations(
        DocumentsCollectionView& view, const std::any& item, std::string& galleryTitle,
        std::vector<std::any>& items, std::vector<std::string>& titles,
        std::vector<DocumentThumbnailGalleryView::ImagePointer>& images) override;
    void documentsCollectionViewWillPresentVariationsGallery(DocumentsCollectionView& view,
                                                             const std::any& item) override;
    void documentsCollectionViewWillAnimateVariationsGalleryAppear(DocumentsCollectionView& view,
                                                                   const std::any& item) override;
    void documentsCollectionViewWillDismissVariationsGallery(DocumentsCollectionView& view) override;
    void documentsCollectionViewWillAnimateVariationsGalleryDisappear(DocumentsCollectionView& view) override;
    void documentsCollectionViewDidDismissVariationsGallery(DocumentsCollectionView& view) override;
    void editDocumentViewControllerDidCancelEditDocument(
        EditDocumentViewController& editor, const std::shared_ptr<model::DDocument>& document) override;
    void editDocumentViewControllerDidAddDocument(EditDocumentViewController& editor,
                                                  const std::shared_ptr<model::DDocument>& document) override;

protected:
    explicit CreateDocumentViewController(std::shared_ptr<templates::DocumentThumbnailBundle> thumbnailBundle)
        : m_thumbnailBundle(std::move(thumbnailBundle)) {}

private:
    std::shared_ptr<templates::DocumentThumbnailBundle> m_thumbnailBundle;
    std::shared_ptr<CreateDocumentEmptyView> m_emptyView;
    std::optional<long> m_shownPackage;

    void setCancelBarItem(bool animated);
};
