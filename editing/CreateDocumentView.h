#pragma once

#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/ZFDropDownViewDataSource.h"
#include "foundation/ui/ZFDropDownViewDelegate.h"

#include <memory>
#include <optional>
#include <vector>

class CreateDocumentView;
class DropDownRowView;
class ZFDropDownView;

class CreateDocumentViewDelegate {
public:
    virtual ~CreateDocumentViewDelegate() = default;
    virtual void createDocumentViewDidSelectDocumentPackage(CreateDocumentView& view, long packageType) = 0;
};

// The create-document screen's view: the grid of document types, the 40-point package drop-down
// at the top while both packages are installed, and the empty view while none is.
class CreateDocumentView : public DorvellaBackgroundView,
                           public ZFDropDownViewDataSource,
                           public ZFDropDownViewDelegate {
public:
    void setCreateDelegate(std::weak_ptr<CreateDocumentViewDelegate> delegate) {
        m_createDelegate = std::move(delegate);
    }

    const std::shared_ptr<ui::View>& collectionView() const { return m_collectionView; }
    // Replaces the grid; it goes under the drop-down and fills the view.
    void setCollectionView(std::shared_ptr<ui::View> view);
    const std::shared_ptr<ui::View>& emptyView() const { return m_emptyView; }
    // The grid hides exactly while an empty view is set.
    void setEmptyView(std::shared_ptr<ui::View> view);
    const std::shared_ptr<ZFDropDownView>& dropDownView() const { return m_dropDown; }
    const std::vector<long>& dropDownPackages() const { return m_packages; }
    // An empty list takes the drop-down away; a list makes it once, with the selected package's row
    // chosen. An existing drop-down is neither rebuilt nor reselected.
    void setDropDownPackages(std::vector<long> packages, std::optional<long> selectedPackage);

    void layoutSubviews() override;

    // -- drop-down
    int dropDownViewNumberOfRows(ZFDropDownView& dropDown) override;
    std::shared_ptr<ui::View> dropDownViewViewForRow(ZFDropDownView& dropDown, int index) override;
    std::shared_ptr<ui::View> dropDownViewViewForHeader(ZFDropDownView& dropDown,
                                                        std::shared_ptr<ui::View> current,
                                                        bool isEmpty) override;
    double dropDownViewHeightForRow(ZFDropDownView& dropDown, int index) override;
    void dropDownViewWillAnimateExpand(ZFDropDownView& dropDown) override;
    void dropDownViewDidExpand(ZFDropDownView& dropDown) override;
    void dropDownViewWillAnimateCollapse(ZFDropDownView& dropDown) override;
    void dropDownViewDidCollapse(ZFDropDownView& dropDown) override;
    void dropDownViewDidSelectView(ZFDropDownView& dropDown, ui::View& view, int index) override;
    void dropDownViewDidDeselectView(ZFDropDownView& dropDown, ui::View& view, int index) override;
    void dropDownViewDidSelectRow(ZFDropDownView& dropDown, int index) override;

    static constexpr double kDropDownHeight = 40;
    static constexpr gfx::Size kIpadEmptySize{320, 378};

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    static std::string packageName(long type);
    void showExpandedArrows(bool expanded);

    std::shared_ptr<ui::View> m_collectionView;
    std::shared_ptr<ZFDropDownView> m_dropDown;
    std::shared_ptr<DropDownRowView> m_header;
    std::shared_ptr<ui::View> m_emptyView;
    std::vector<long> m_packages;
    std::weak_ptr<CreateDocumentViewDelegate> m_createDelegate;
};
