#pragma once

#include "platform/ui/IndexPath.h"
#include "viewing/CopyPopoverView.h"

#include <memory>

namespace ui {
class TableView;
}
class CopyPopover;

class CopyPopoverDelegate {
public:
    virtual ~CopyPopoverDelegate() = default;
    virtual void popoverDidTap(CopyPopover& popover, ui::TableView& tableView, ui::IndexPath indexPath) = 0;
};

// Places the "Copy" bubble over a row of a table (under it, turned over, when there is no room
// above), centred across the table; moves it to another row, and takes it away. A popover once
// removed is never shown again.
class CopyPopover : public std::enable_shared_from_this<CopyPopover> {
public:
    static std::shared_ptr<CopyPopover> showInTableView(const std::shared_ptr<ui::TableView>& tableView,
                                                        ui::IndexPath indexPath,
                                                        std::weak_ptr<CopyPopoverDelegate> delegate);
    static std::shared_ptr<CopyPopover> initWithTableView(const std::shared_ptr<ui::TableView>& tableView,
                                                          ui::IndexPath indexPath,
                                                          std::weak_ptr<CopyPopoverDelegate> delegate);

    void show();
    void showInPoint(gfx::Point point, bool rotated);
    void moveAtIndexPath(ui::IndexPath indexPath);
    void dismissAnimated(bool animated);
    void dismissCompleted();
    void didTap();

    gfx::Point popoverPointWithIndexPath(ui::IndexPath indexPath) const;
    bool isPopoverRotatedWithIndexPath(ui::IndexPath indexPath) const;
    ui::IndexPath indexPath() const { return m_indexPath; }
    const std::shared_ptr<CopyPopoverView>& view() const { return m_view; }

    CopyPopover(std::weak_ptr<ui::TableView> tableView, ui::IndexPath indexPath,
                std::weak_ptr<CopyPopoverDelegate> delegate)
        : m_tableView(std::move(tableView)), m_indexPath(indexPath), m_delegate(std::move(delegate)) {}

private:
    void remove();

    std::shared_ptr<CopyPopoverView> m_view;
    std::weak_ptr<ui::TableView> m_tableView;
    ui::IndexPath m_indexPath;
    std::weak_ptr<CopyPopoverDelegate> m_delegate;
};
