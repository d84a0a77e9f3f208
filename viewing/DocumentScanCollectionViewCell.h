#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "viewing/DocumentScanCollectionViewCellModel.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One tile of a scan grid: a scan's thumbnail (filling the tile, or inset inside a faint frame
// with the border on), or the "add" tile. In edit mode a scan tile carries a selection mark in
// its top right corner; the mark follows the flag given here, not the grid's own selection.
class DocumentScanCollectionViewCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<DocumentScanCollectionViewCell> create(const gfx::Rect& frame = {}) {
        return ui::make<DocumentScanCollectionViewCell>(frame);
    }
    void init() override;

    const DocumentScanCollectionViewCellModel::Pointer& model() const { return m_model; }
    // A model makes the tile a scan tile.
    void setModel(DocumentScanCollectionViewCellModel::Pointer model);
    bool addTypeCell() const { return m_addTypeCell; }
    // Yes also drops the model and leaves edit mode.
    void setAddTypeCell(bool addTypeCell);
    bool editMode() const { return m_editMode; }
    bool isSelectedInEditMode() const { return m_selectedInEditMode; }
    // Edit mode on also makes the tile a scan tile.
    void setEditMode(bool editMode, bool selected);
    bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool showBorder);

    const std::shared_ptr<ui::ImageView>& scanImageView() const { return m_scanImageView; }
    // Present only while shown.
    const std::shared_ptr<ui::ImageView>& selectionImageView() const { return m_selectionImageView; }
    const std::shared_ptr<ui::Label>& addTitleLabel() const { return m_addTitleLabel; }

    void prepareForReuse() override;
    void layoutSubviews() override;

    static constexpr double kBorderInset = 6;
    static constexpr double kSelectionIconSize = 20;

protected:
    using CollectionViewCell::CollectionViewCell;

private:
    void update();

    DocumentScanCollectionViewCellModel::Pointer m_model;
    std::shared_ptr<ui::ImageView> m_scanImageView;
    std::shared_ptr<ui::ImageView> m_selectionImageView;
    std::shared_ptr<ui::Label> m_addTitleLabel;
    bool m_addTypeCell{false};
    bool m_showBorder{false};
    bool m_editMode{false};
    bool m_selectedInEditMode{false};
};
