/*
 * Stacks the create-document screen's collection, an optional empty view and a package drop-down,
 * and serves as the drop-down's data source and delegate. m_packages is the shared state: row
 * numbers are indexes into it, used for titles, the initial selection and the reported choice.
 * Picking a row sends the package type to the view's own delegate. The empty view and the
 * collection are never visible together, whichever is set first.
 */
#include "editing/CreateDocumentView.h"

#include "editing/CreateDocumentViewController.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DropDownRowView.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFDropDownView.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "viewing/DocumentsCollectionView.h"

#include <algorithm>

// Any type other than 1 gets the "ru" name, including types that no package list knows.
std::string CreateDocumentView::packageName(long type) {
    return LocalizedStringForKey(type == 1 ? "package.uk.name" : "package.ru.name");
}

void CreateDocumentView::setCollectionView(std::shared_ptr<ui::View> view) {
    if (m_collectionView)
        m_collectionView->removeFromSuperview();
    m_collectionView = std::move(view);
    if (!m_collectionView)
        return;
    // The collection fills the whole view, so it has to go beneath the drop-down or it would cover
    // it. With no drop-down it goes on top, even over an empty view, but the setHidden call below
    // then hides it.
    if (m_dropDown && m_dropDown->superview().get() == this)
        insertSubviewBelow(m_collectionView, *m_dropDown);
    else
        addSubview(m_collectionView);
    m_collectionView->setHidden(m_emptyView != nullptr);
    setNeedsLayout();
}

void CreateDocumentView::setEmptyView(std::shared_ptr<ui::View> view) {
    // Setting the same view again leaves the order of subviews alone. Passing null removes the
    // empty view and shows the collection again.
    if (m_emptyView == view)
        return;
    if (m_emptyView)
        m_emptyView->removeFromSuperview();
    m_emptyView = std::move(view);
    if (m_emptyView)
        addSubview(m_emptyView);
    if (m_collectionView)
        m_collectionView->setHidden(m_emptyView != nullptr);
    setNeedsLayout();
}

void CreateDocumentView::setDropDownPackages(std::vector<long> packages,
                                             std::optional<long> selectedPackage) {
    // Stored before the drop-down is built, because the data source callbacks read the rows from
    // here.
    m_packages = std::move(packages);
    if (m_packages.empty()) {
        // The header goes together with its drop-down, so showExpandedArrows does not touch arrows
        // of a discarded one. A later non-empty list builds both afresh.
        if (m_dropDown) {
            m_dropDown->removeFromSuperview();
            m_dropDown.reset();
            m_header.reset();
        }
        return;
    }
    // The drop-down is built once and kept until the list becomes empty. While it exists, a call
    // only replaces m_packages and selectedPackage has no effect.
    if (m_dropDown)
        return;
    m_dropDown = ZFDropDownView::create();
    const auto self = std::static_pointer_cast<CreateDocumentView>(shared_from_this());
    m_dropDown->setCollapseOnEmptySpaceTap(true);
    m_dropDown->setCollapseOnSelect(true);
    m_dropDown->setHeaderSeparatorAlwaysVisible(true);
    m_dropDown->setSeparatorLineColor(gfx::Color::rgb(189 / 255.0, 187 / 255.0, 182 / 255.0));
    // The data source is set before reloadData so that the reload has rows to ask for. Both links
    // are weak because this view owns the drop-down; strong ones would keep the two alive
    // together.
    m_dropDown->setDataSource(std::weak_ptr<ZFDropDownViewDataSource>(self));
    m_dropDown->setDelegate(std::weak_ptr<ZFDropDownViewDelegate>(self));
    m_dropDown->reloadData();
    if (selectedPackage) {
        // The selection is given as a package type but the drop-down wants a row: with packages
        // {1, 0}, type 0 is row 1. A type that is not in the list selects nothing.
        const auto found = std::find(m_packages.begin(), m_packages.end(), *selectedPackage);
        if (found != m_packages.end())
            m_dropDown->selectRowAtIndex(static_cast<std::int32_t>(found - m_packages.begin()), false);
    }
    addSubview(m_dropDown);
    setNeedsLayout();
}

void CreateDocumentView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    const auto area = bounds();
    if (m_collectionView)
        m_collectionView->setFrame(area);
    if (m_dropDown)
        m_dropDown->setFrame({0, topLayoutGuideLength(), area.width(), kDropDownHeight});
    if (m_emptyView) {
        // The phone's empty view takes the full area, while the tablet's keeps a fixed size and is
        // centred.
        if (isUserInterfaceIdiomIphone())
            m_emptyView->setFrame(area);
        else
            m_emptyView->setFrame({(area.width() - kIpadEmptySize.width) / 2,
                                   (area.height() - kIpadEmptySize.height) / 2, kIpadEmptySize.width,
                                   kIpadEmptySize.height});
    }
}

int CreateDocumentView::dropDownViewNumberOfRows(ZFDropDownView&) {
    return static_cast<int>(m_packages.size());
}

std::shared_ptr<ui::View> CreateDocumentView::dropDownViewViewForRow(ZFDropDownView&, int index) {
    auto row = DropDownRowView::create();
    // An index outside the list still yields a styled row, only without a title.
    if (index >= 0 && static_cast<std::size_t>(index) < m_packages.size())
        row->setTitle(packageName(m_packages[static_cast<std::size_t>(index)]));
    row->titleLabel()->setFont(Theme::fontWithSize(16));
    row->titleLabel()->setTextColor(Theme::grayTextColor());
    // In a row, accessory image 1 is the selection mark that the select and deselect callbacks
    // show and hide. In the header the same slot holds the collapsed arrow.
    row->setAccessoryImage1(gfx::imageNamed("documentPackageDropDownArrowSelected"));
    row->setBackgroundColor(row->backgroundColor().withAlpha(0.97));
    return row;
}

std::shared_ptr<ui::View> CreateDocumentView::dropDownViewViewForHeader(ZFDropDownView& dropDown,
                                                                        std::shared_ptr<ui::View> current,
                                                                        bool isEmpty) {
    // The header is built only when the drop-down has none to hand back, and is kept in m_header
    // so the arrows can be switched later. m_header must be assigned before showExpandedArrows,
    // which does nothing without it.
    if (!current) {
        m_header = DropDownRowView::create();
        m_header->titleLabel()->setFont(Theme::mediumFontWithSize(16));
        m_header->titleLabel()->setTextColor(Theme::blueTintColor());
        m_header->setAccessoryImage1(gfx::imageNamed("documentPackageDropDownArrowCollapsed"));
        m_header->setAccessoryImage2(gfx::imageNamed("documentPackageDropDownArrowExpanded"));
        m_header->setBackgroundColor(gfx::Color::white(1, 0.99));
        showExpandedArrows(false);
        current = m_header;
    }
    const int selected = dropDown.selectedRow();
    // The title is renewed on every call, for a reused header too, so it follows the selected row.
    // With no valid selection the old title stays.
    if (!isEmpty && selected >= 0 && static_cast<std::size_t>(selected) < m_packages.size())
        if (auto* header = dynamic_cast<DropDownRowView*>(current.get()))
            header->setTitle(packageName(m_packages[static_cast<std::size_t>(selected)]));
    return current;
}

double CreateDocumentView::dropDownViewHeightForRow(ZFDropDownView&, int) {
    return kDropDownHeight;
}

// Both arrows stay in place and only their alphas swap, so exactly one shows. Repeating a call
// changes nothing, which lets the "will" and "did" callbacks both set the same state.
void CreateDocumentView::showExpandedArrows(bool expanded) {
    if (!m_header)
        return;
    if (const auto& collapsedArrow = m_header->accessoryImageView1())
        collapsedArrow->setAlpha(expanded ? 0 : 1);
    if (const auto& expandedArrow = m_header->accessoryImageView2())
        expandedArrow->setAlpha(expanded ? 1 : 0);
}

void CreateDocumentView::dropDownViewWillAnimateExpand(ZFDropDownView&) {
    showExpandedArrows(true);
}
void CreateDocumentView::dropDownViewDidExpand(ZFDropDownView&) {
    showExpandedArrows(true);
}
void CreateDocumentView::dropDownViewWillAnimateCollapse(ZFDropDownView&) {
    showExpandedArrows(false);
}
void CreateDocumentView::dropDownViewDidCollapse(ZFDropDownView&) {
    showExpandedArrows(false);
    // Done only once the collapse has finished, not when it starts. If the owning controller is
    // missing or of another class, the cast gives null and the step is skipped.
    if (const auto screen = std::dynamic_pointer_cast<CreateDocumentViewController>(owningViewController()))
        screen->takeKeysBack();
}

void CreateDocumentView::dropDownViewDidSelectView(ZFDropDownView&, ui::View& view, int) {
    if (auto* row = dynamic_cast<DropDownRowView*>(&view))
        if (const auto& mark = row->accessoryImageView1())
            mark->setHidden(false);
}

void CreateDocumentView::dropDownViewDidDeselectView(ZFDropDownView&, ui::View& view, int) {
    if (auto* row = dynamic_cast<DropDownRowView*>(&view))
        if (const auto& mark = row->accessoryImageView1())
            mark->setHidden(true);
}

// Turns the row back into a package type before reporting it: with packages {1, 0}, row 1 reports
// type 0. A row outside the list, or a delegate that is gone, ends the call silently.
void CreateDocumentView::dropDownViewDidSelectRow(ZFDropDownView&, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_packages.size())
        return;
    if (const auto delegate = m_createDelegate.lock())
        delegate->createDocumentViewDidSelectDocumentPackage(*this,
                                                             m_packages[static_cast<std::size_t>(index)]);
}
