/*
 * Keeps a few flags and a model for one grid tile and derives the tile's subviews from them. The
 * setters and the reuse hook change that state and then call update(), which sets pictures and
 * creates or drops the optional views; layoutSubviews() later gives frames to whichever views
 * exist. init() has to run first, since update() uses the image view without a check.
 */
#include "viewing/DocumentScanCollectionViewCell.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

void DocumentScanCollectionViewCell::init() {
    CollectionViewCell::init();
    setBackgroundColor(gfx::Color::clear());
    m_scanImageView = ui::ImageView::create();
    m_scanImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill can scale a picture past the view's edges; clipping keeps the overflow out of
    // the frame and the neighbouring tiles.
    m_scanImageView->setClipsToBounds(true);
    contentView()->addSubview(m_scanImageView);
}

void DocumentScanCollectionViewCell::setModel(DocumentScanCollectionViewCellModel::Pointer model) {
    m_model = std::move(model);
    // A null model leaves the add flag as it was, so clearing the model does not turn an add tile
    // into a scan tile.
    if (m_model)
        m_addTypeCell = false;
    update();
}

void DocumentScanCollectionViewCell::setAddTypeCell(bool addTypeCell) {
    m_addTypeCell = addTypeCell;
    if (addTypeCell) {
        m_model = nullptr;
        m_editMode = false;
        m_selectedInEditMode = false;
    }
    update();
}

void DocumentScanCollectionViewCell::setEditMode(bool editMode, bool selected) {
    m_editMode = editMode;
    m_selectedInEditMode = selected;
    // Add tile and edit mode exclude each other, and the last one switched on wins. Leaving edit
    // mode does not bring the add tile back.
    if (editMode)
        m_addTypeCell = false;
    update();
}

void DocumentScanCollectionViewCell::setShowBorder(bool showBorder) {
    m_showBorder = showBorder;
    update();
}

// The border flag is not reset here, so a reused tile keeps its frame until setShowBorder()
// changes it.
void DocumentScanCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    m_model = nullptr;
    m_addTypeCell = false;
    m_editMode = false;
    m_selectedInEditMode = false;
    update();
}

void DocumentScanCollectionViewCell::update() {
    if (m_addTypeCell) {
        m_scanImageView->setImage(gfx::imageNamed("scanAddThumbnail"));
        if (!m_addTitleLabel) {
            m_addTitleLabel = ui::Label::create();
            m_addTitleLabel->setBackgroundColor(gfx::Color::clear());
            m_addTitleLabel->setFont(Theme::fontWithSize(20));
            m_addTitleLabel->setTextColor(gfx::Color::white(1.0, 0.7));
            m_addTitleLabel->setText(LocalizedStringForKey("option.to.add"));
            contentView()->addSubview(m_addTitleLabel);
        }
    } else {
        m_scanImageView->setImage(m_model ? m_model->thumbnail() : nullptr);
        // Dropping the pointer as well matters: layoutSubviews() takes a non-null label as one
        // that is shown.
        if (m_addTitleLabel) {
            m_addTitleLabel->removeFromSuperview();
            m_addTitleLabel = nullptr;
        }
    }
    if (m_editMode) {
        if (!m_selectionImageView) {
            m_selectionImageView = ui::ImageView::create();
            contentView()->addSubview(m_selectionImageView);
        }
        m_selectionImageView->setImage(
            gfx::imageNamed(m_selectedInEditMode ? "scanThumbnailSelectionOn" : "scanThumbnailSelectionOff"));
    } else if (m_selectionImageView) {
        m_selectionImageView->removeFromSuperview();
        m_selectionImageView = nullptr;
    }
    contentView()->setBackgroundColor(m_showBorder ? gfx::Color::white(1.0, 0.2) : gfx::Color::clear());
    contentView()->setCornerRadius(m_showBorder ? 2 : 0);
    // Views just created have no frame yet, and the border changes the picture's inset.
    setNeedsLayout();
}

void DocumentScanCollectionViewCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const gfx::Rect box = bounds();
    m_scanImageView->setFrame(m_showBorder
                                  ? gfx::Rect(kBorderInset, kBorderInset, box.width() - 2 * kBorderInset,
                                              box.height() - 2 * kBorderInset)
                                  : gfx::Rect(0, 0, box.width(), box.height()));
    // The 25 is the icon's 20 plus a margin of 5: in a tile 100 wide the mark spans 75 to 95.
    if (m_selectionImageView)
        m_selectionImageView->setFrame(
            gfx::Rect(box.width() - 25, 5, kSelectionIconSize, kSelectionIconSize));
    if (m_addTitleLabel) {
        m_addTitleLabel->sizeToFit();
        const gfx::Size size = m_addTitleLabel->bounds().size;
        m_addTitleLabel->setFrame(gfx::Rect((box.width() - size.width) / 2, box.height() - 16 - size.height,
                                            size.width, size.height));
    }
}
