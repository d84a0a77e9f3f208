#pragma once

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "templates/core/DocumentAttributeFunctions.h"
#include "viewing/CopyPopover.h"
#include "viewing/DocumentAttributeCell.h"
#include "viewing/DocumentAttributeItemBlockVisitor.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {
class TableView;
}

// Shows a document's text in a table: a section per group that shows anything (a grey band with
// its title), a row per item that has a value, each drawn by the cell the item's kind calls for.
// A tap or long press on a row shows the "Copy" bubble over it (a second tap hides it, another row
// moves it), or, on a row that can be selected, selects its value and shows the edit menu. Any
// scroll ends both.
class DocumentAttributeGroupDataSource
    : public ui::TableViewDataSource,
      public ui::TableViewDelegate,
      public DocumentAttributeCellDelegate,
      public CopyPopoverDelegate,
      public std::enable_shared_from_this<DocumentAttributeGroupDataSource> {
public:
    static constexpr double kLongPressDuration = 0.6;
    template <typename Item>
    using CellBlock = std::function<std::shared_ptr<ui::TableViewCell>(Item& item, ui::TableView& table)>;
    template <typename Item> using HeightBlock = std::function<double(Item& item, ui::TableView& table)>;
    using HeaderBlock = std::function<std::shared_ptr<ui::View>(templates::DocumentAttributeGroup& group,
                                                                ui::TableView& table)>;
    using HeaderHeightBlock =
        std::function<double(templates::DocumentAttributeGroup& group, ui::TableView& table)>;

    static std::shared_ptr<DocumentAttributeGroupDataSource>
    initWithGroups(std::vector<templates::GroupPointer> groups);

    // -- blocks (an empty one leaves the earlier registration)
    void setCellForItem05(CellBlock<templates::DocumentAttributeItem05> block);
    void setCellForItem1(CellBlock<templates::DocumentAttributeItem1> block);
    void setCellForItem2(CellBlock<templates::DocumentAttributeItem2> block);
    void setCellForItem3(CellBlock<templates::DocumentAttributeItem3> block);
    void setCellHeightForItem05(HeightBlock<templates::DocumentAttributeItem05> block);
    void setCellHeightForItem1(HeightBlock<templates::DocumentAttributeItem1> block);
    void setCellHeightForItem2(HeightBlock<templates::DocumentAttributeItem2> block);
    void setCellHeightForItem3(HeightBlock<templates::DocumentAttributeItem3> block);
    void setHeaderForGroup(HeaderBlock block) { m_headerForGroup = std::move(block); }
    void setHeaderHeightForGroup(HeaderHeightBlock block) { m_headerHeightForGroup = std::move(block); }

    // -- the table
    void handleTableViewLongPress(const std::shared_ptr<ui::TableView>& tableView);
    void detachLongPressTrackingFromTableView(ui::TableView& tableView);
    void resignCopyResponderAnimated(bool animated);
    const std::vector<templates::GroupPointer>& groups() const { return m_groups; }
    const std::vector<templates::GroupPointer>& notEmptyGroups() const;
    templates::ItemPointer itemAtIndexPath(ui::IndexPath path) const;

    // -- state, for the hosts
    const std::shared_ptr<CopyPopover>& popover() const { return m_popover; }
    const std::optional<ui::IndexPath>& copyResponderIndexPath() const { return m_copyResponderIndexPath; }

    // -- table data source and delegate
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath path) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath path) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

    void documentAttributeCellDidBecomeCopyResponder(DocumentAttributeCell& cell) override;
    void documentAttributeCellDidResignCopyResponder(DocumentAttributeCell& cell) override;
    void popoverDidTap(CopyPopover& popover, ui::TableView& tableView, ui::IndexPath indexPath) override;

    void showOrMovePopoverWithTableView(const std::shared_ptr<ui::TableView>& table, ui::IndexPath path);
    void dismissPopoverAnimated(bool animated);
    void cellMakeCopyResponder(DocumentAttributeCell& cell, ui::IndexPath path);
    void resignCopyResponderCellAnimated(bool animated);
    void handleLongPress(ui::GestureRecognizer& recognizer);

    explicit DocumentAttributeGroupDataSource(std::vector<templates::GroupPointer> groups)
        : m_groups(std::move(groups)) {}

private:
    // Steps 4 to 6 of a tap; a long press skips the "same row hides the bubble" step.
    void actOnRow(const std::shared_ptr<ui::TableView>& table, ui::IndexPath path, bool hideOnSameRow);
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }

    DocumentAttributeItemBlockVisitor m_cellVisitor;
    DocumentAttributeItemBlockVisitor m_cellHeightVisitor;
    std::vector<templates::GroupPointer> m_groups;
    std::weak_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::LongPressGestureRecognizer> m_longPressGestureRecognizer;
    std::shared_ptr<CopyPopover> m_popover;
    std::optional<ui::IndexPath> m_copyResponderIndexPath;
    mutable std::optional<std::vector<templates::GroupPointer>> m_notEmptyGroups;
    HeaderBlock m_headerForGroup;
    HeaderHeightBlock m_headerHeightForGroup;
};

// A grey band holding the group's title at the left padding; none for an empty title.
std::shared_ptr<ui::View> DocumentAttributeGroupHeaderView(const std::string& title, double leftPadding);
// Title beside value (the landscape text view); every item kind has its cell.
std::shared_ptr<DocumentAttributeGroupDataSource>
HorizontalAttributeGroupDataSource(std::vector<templates::GroupPointer> groups);
// Title above value (the text page), for groups split into single items.
std::shared_ptr<DocumentAttributeGroupDataSource>
VerticalAttributeGroupDataSource(std::vector<templates::GroupPointer> groups);
