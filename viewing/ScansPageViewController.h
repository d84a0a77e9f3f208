#pragma once

#include "platform/gfx/Font.h"
#include "platform/ui/CollectionView.h"
#include "templates/pages/DocumentPageViewController.h"
#include "viewing/DocumentScanGalleryDataSource.h"
#include "viewing/EditScanGalleryViewControllerDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZDPopupView;
namespace ui {
class GestureRecognizer;
}

// The first page of every open document: a grid of the document's scan thumbnails in place of a
// drawn page. A thumbnail opens the full-screen viewer at that scan; a document without scans shows
// a card whose button opens the scan gallery editor. Edits made in that editor are written into the
// document and saved at once; a save that fails is shown, and the document and the scan list go
// back to the scans last saved.
//
// The page container makes it with create(), sets document, delegate and the shared scan list,
// hands it its dismiss gesture (addTapOnEmptySpaceRecognizer) and fills it.
class ScansPageViewController : public templates::DocumentPageViewController,
                                public DocumentScanGalleryDataSourceDelegate,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public EditScanGalleryViewControllerDelegate {
public:
    static constexpr const char* kCellReuseIdentifier = "ScanCellReuseIdentifier";

    static std::shared_ptr<ScansPageViewController> create() { return ui::make<ScansPageViewController>(); }
    // The fonts of the placeholder a page without scans shows.
    static std::vector<gfx::Font> placeholderFonts();

    // -- page
    void fillWithDocument(const std::shared_ptr<model::DDocument>& document) override;
    std::string preferredNavigationTitle() const override;
    // The edit button with scans, the create button without; both open the document's editor.
    Theme::Items preferredNavigationButtonItems() override;
    void viewWillLayoutSubviews() override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

    // The recognizer receives only touches that fall on no thumbnail.
    void addTapOnEmptySpaceRecognizer(const std::shared_ptr<ui::GestureRecognizer>& recognizer);
    // Opens the scan gallery editor over the page's scan list, with the page as its delegate.
    void editScans();

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_collectionView; }
    // Present exactly while the last list received was empty.
    const std::shared_ptr<ZDPopupView>& newPlaceholderView() const { return m_newPlaceholderView; }
    const std::optional<CellModels>& cellModelList() const { return m_cellModels; }

    // -- scan list
    void startPreparingData() override;
    void stopPreparingData() override;
    void cellModels(const CellModels& models, const IndexPaths& indexPaths) override;

    // -- grid
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    // Opens the full-screen viewer at that scan, over the document's scans of this moment.
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, ui::IndexPath) override;
    std::optional<gfx::EdgeInsets> insetForSection(ui::CollectionView&, int) override;
    std::optional<double> minimumInteritemSpacing(ui::CollectionView&, int) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView&, int) override;

    // -- scan gallery editor
    bool respondsToDidRequestSaveScans() const override { return true; }
    void editScanGalleryViewControllerDidRequestSaveScans(EditScanGalleryViewController& editor,
                                                          const Scans& scans, Completion completion) override;

protected:
    ScansPageViewController() = default;
    void loadPageView() override;

private:
    std::shared_ptr<ScansPageViewController> self();
    void showPlaceholder();

    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::optional<CellModels> m_cellModels;
    std::shared_ptr<ZDPopupView> m_newPlaceholderView;
};
