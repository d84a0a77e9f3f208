#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/ZTCollectionViewArrayDataSource.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SubtreePicture.h"
#include "viewing/DocumentThumbnailGalleryView.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocumentsCollectionView;
class MyDocumentsPlaceholderView;

// The screen behind a documents grid: hears the chosen item and the user's moves.
// What the grid's screen (also the view's DorvellaMainViewDelegate) hears of its grid.
class DocumentsCollectionViewDelegate {
public:
    virtual ~DocumentsCollectionViewDelegate() = default;
    virtual void documentsCollectionViewDidSelectDocumentItem(DocumentsCollectionView& view,
                                                              const std::any& item) = 0;
    // The item at `from` was dropped at `to`: the owner changes its items to match.
    virtual void documentsCollectionViewDidMoveItem(DocumentsCollectionView& view, int from, int to) = 0;
};

// The screen that offers variations of some items: a chosen item may open a band of cards of its
// variations first, and a card of the band is then reported as the chosen item. Told in this
// order around the band's fade in and out; the owner dismisses the band.
class DocumentsCollectionViewVariationsDelegate {
public:
    virtual ~DocumentsCollectionViewVariationsDelegate() = default;
    virtual bool documentsCollectionViewShouldPresentVariationsGallery(DocumentsCollectionView& view,
                                                                       const std::any& item) = 0;
    // Fills the band's title and, one entry per variation in the same order, the items, their
    // titles and their images.
    virtual void
    documentsCollectionViewVariations(DocumentsCollectionView& view, const std::any& item,
                                      std::string& galleryTitle, std::vector<std::any>& items,
                                      std::vector<std::string>& titles,
                                      std::vector<DocumentThumbnailGalleryView::ImagePointer>& images) = 0;
    virtual void documentsCollectionViewWillPresentVariationsGallery(DocumentsCollectionView&,
                                                                     const std::any&) {}
    // Inside the fade-in animation.
    virtual void documentsCollectionViewWillAnimateVariationsGalleryAppear(DocumentsCollectionView&,
                                                                           const std::any&) {}
    virtual void documentsCollectionViewDidPresentVariationsGallery(DocumentsCollectionView&,
                                                                    const std::any&) {}
    virtual void documentsCollectionViewWillDismissVariationsGallery(DocumentsCollectionView&) {}
    // Inside the fade-out animation.
    virtual void documentsCollectionViewWillAnimateVariationsGalleryDisappear(DocumentsCollectionView&) {}
    virtual void documentsCollectionViewDidDismissVariationsGallery(DocumentsCollectionView&) {}
};

// The grid of document cards of the documents list and the create-document screen: sized and
// spaced per idiom, a placeholder while it has no items, its top inset kept under the bar, a
// pending scroll to the bottom done once it has a size, and a vertical offset kept across a
// rotation. With drag and drop on, a long press lifts a card (scaled 1.1) and a drop reports one
// move. With a variations delegate, an item it names opens a band of its variations across the
// grid's middle (in the grid's superview), which stays until dismissed.
//
// The grid with its background is kept as one picture, drawn when its screen asks (as a document
// begins to close over it): a close or an open of a document, with the list showing through the
// fading blur, composes that picture at every frame instead of the background, its veil and every
// card. A grid that differs from its picture (a scroll, a card pressed or changed) is drawn view
// by view, never drawn anew into a picture in the middle of a frame. The picture goes when the
// grid leaves its window or memory runs low.
class DocumentsCollectionView : public DorvellaBackgroundView,
                                public ui::KeepsSubtreePicture,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public DocumentThumbnailGalleryViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "ReuseIdentifier";

    static std::shared_ptr<DocumentsCollectionView>
    create(const std::shared_ptr<DorvellaMainViewDelegate>& delegate) {
        return initAndBuildLayoutWithDelegate<DocumentsCollectionView>(delegate, 0);
    }

    double whiteLayerAlpha() const override { return 0.42; }
    bool keepsPictureWhenStill() const override { return false; }
    void buildLayout() override;
    void layoutSubviews() override;

    // -- items (neither reloads)
    using ConfigureCellBlock = ZTCollectionViewArrayDataSource::ConfigureCellBlock;
    void setDocumentItems(ZTCollectionViewArrayDataSource::Items items, ConfigureCellBlock configure);
    void setDocumentItemsBlock(ZTCollectionViewArrayDataSource::ItemsBlock items,
                               ConfigureCellBlock configure);
    const std::shared_ptr<ZTCollectionViewArrayDataSource>& dataSource() const { return m_dataSource; }
    void reloadData() { reloadDataAnimated(false); }
    void reloadDataAnimated(bool animated);

    bool dragAndDrop() const { return m_collectionView->isReorderingEnabled(); }
    void setDragAndDrop(bool enabled) { m_collectionView->setReorderingEnabled(enabled); }

    // -- insets and offsets
    const gfx::EdgeInsets& contentInsets() const { return m_contentInsets; }
    void setContentInsets(const gfx::EdgeInsets& insets);
    double fixedTopContentInset() const { return m_fixedTopContentInset; }
    void setFixedTopContentInset(double inset);
    void invalidateLayout() { m_collectionView->invalidateLayout(); }
    void scrollToTop();
    void scrollToBottom();
    void saveContentOffset();
    void restoreContentOffset();
    const std::optional<double>& savedContentOffset() const { return m_savedContentOffset; }

    void showOrHidePlaceholder();
    const std::shared_ptr<MyDocumentsPlaceholderView>& placeholderView() const { return m_placeholderView; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_collectionView; }

    // -- variations
    static constexpr double kVariationsFadeDuration = 0.25;
    void setVariationsDelegate(const std::shared_ptr<DocumentsCollectionViewVariationsDelegate>& delegate) {
        m_variationsDelegate = delegate;
    }
    const std::shared_ptr<DocumentThumbnailGalleryView>& variationsGallery() const {
        return m_variationsGallery;
    }
    void dismissVariationsGallery() { dismissVariationsGalleryAnimated(true); }
    void dismissVariationsGalleryAnimated(bool animated);
    void documentThumbnailGalleryViewDidTapItemAtIndex(DocumentThumbnailGalleryView& gallery,
                                                       int index) override;
    void documentThumbnailGalleryViewDidCancel(DocumentThumbnailGalleryView& gallery) override;

    // -- collection view data source and delegate
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override;
    bool canMoveItem(ui::CollectionView&, ui::IndexPath) override { return true; }
    void moveItem(ui::CollectionView& view, ui::IndexPath from, ui::IndexPath to) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, ui::IndexPath) override;
    std::optional<gfx::EdgeInsets> insetForSection(ui::CollectionView& view, int section) override;
    std::optional<double> minimumInteritemSpacing(ui::CollectionView&, int) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView&, int) override;
    gfx::AffineTransform liftedItemTransform(ui::CollectionView&) override {
        return gfx::AffineTransform::scale(1.1, 1.1);
    }
    double liftDuration(ui::CollectionView&) override { return 0.2; }

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;
    void didMoveToWindow() override;

private:
    std::shared_ptr<DocumentsCollectionViewDelegate> collectionDelegate() const;
    void scrollToBottomNow();
    void presentVariationsGallery(const std::any& item);
    void removeVariationsGallery();

    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<ZTCollectionViewArrayDataSource> m_dataSource;
    std::shared_ptr<MyDocumentsPlaceholderView> m_placeholderView;
    gfx::EdgeInsets m_contentInsets;
    double m_fixedTopContentInset{0};
    bool m_scrollToBottom{false};
    std::optional<double> m_savedContentOffset;
    std::weak_ptr<DocumentsCollectionViewVariationsDelegate> m_variationsDelegate;
    std::shared_ptr<DocumentThumbnailGalleryView> m_variationsGallery;
    std::vector<std::any> m_documentItemsVariations;
    // Where the band sits in the grid's superview.
    ui::ConstraintSet m_galleryConstraints;
};
