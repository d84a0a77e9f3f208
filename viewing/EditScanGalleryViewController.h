#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "viewing/DocumentScanGalleryDataSource.h"
#include "viewing/EditScanGalleryView.h"
#include "viewing/EditScanGalleryViewControllerDelegate.h"
#include "viewing/ZFPhotoActionSheet.h"

#include <memory>

// The screen on which scans are added (a photo from the library, added when the screen is back
// after the picker closed) and removed (select mode, then remove). It edits the scan list it is
// given and tells its delegate, which decides what an edit means: the scans page saves the
// document at once, the document editor only counts.
class EditScanGalleryViewController : public DorvellaViewController,
                                      public EditScanGalleryViewDelegate,
                                      public ZFPhotoActionSheetDelegate,
                                      public DocumentScanGalleryDataSourceDelegate {
public:
    // How long after reappearing the picked photo is added.
    static constexpr double kAddDelay = 0.1;

    static std::shared_ptr<EditScanGalleryViewController> create() {
        return ui::make<EditScanGalleryViewController>();
    }

    const std::shared_ptr<DocumentScanGalleryDataSource>& dataSource() const { return m_dataSource; }
    void setDataSource(std::shared_ptr<DocumentScanGalleryDataSource> source) {
        m_dataSource = std::move(source);
    }
    std::shared_ptr<EditScanGalleryViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<EditScanGalleryViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    bool closeButtonEnabled() const { return m_closeButtonEnabled; }
    void setCloseButtonEnabled(bool enabled) { m_closeButtonEnabled = enabled; }

    std::shared_ptr<EditScanGalleryView> galleryView() const;
    const std::shared_ptr<ZFPhotoActionSheet>& photoActionSheet() const { return m_photoActionSheet; }

    // -- screen
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForAskPassword() override;
    void updateBarButtonItemsAnimated(bool animated);

    // -- actions
    void didTapEdit();
    void cancel() override;
    void didTapDelete();
    void didTapClose();
    // Escape does what the bar's way out does: Cancel in select mode, else Close, else back.
    void escape();

    // -- view
    void editScanGalleryViewAddAction(EditScanGalleryView& view) override;
    void editScanGalleryViewDidChangeItemSelection(EditScanGalleryView& view, ui::IndexPath path,
                                                   bool selected) override;

    // -- photo sheet
    void photoActionSheetDidPickPhoto(ZFPhotoActionSheet& sheet,
                                      std::shared_ptr<const gfx::Image> photo) override;

    // -- scan list
    void startPreparingData() override;
    void stopPreparingData() override;
    void cellModels(const CellModels& models, const IndexPaths& indexPaths) override;

protected:
    EditScanGalleryViewController() = default;

private:
    std::shared_ptr<EditScanGalleryViewController> self();
    void addPickedPhoto(std::shared_ptr<const gfx::Image> photo);
    void setInteractionEnabled(bool enabled);
    void tellCount();

    std::shared_ptr<DocumentScanGalleryDataSource> m_dataSource;
    std::weak_ptr<EditScanGalleryViewControllerDelegate> m_delegate;
    bool m_closeButtonEnabled{false};
    std::shared_ptr<ZFPhotoActionSheet> m_photoActionSheet;
    std::shared_ptr<const gfx::Image> m_pickedPhoto;
    bool m_dataPrepared{false};
};
