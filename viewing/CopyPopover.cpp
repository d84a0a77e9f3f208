/*
 * Shows a bubble over one table row, keeps it in place when the row changes, and takes it away
 * with or without a closing animation. Position and side are both worked out from the row's
 * rectangle and the picture's size, then handed to showInPoint, which attaches the view and plays
 * the entrance. m_view doubles as the life sign: once remove() clears it, the methods that show,
 * move or dismiss the bubble leave it alone. Animation blocks hold the view itself and compare it
 * with m_view before acting late.
 */
#include "viewing/CopyPopover.h"

#include "foundation/core/Dispatch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TableView.h"

namespace {
constexpr double kAppearDuration = 0.2;
constexpr double kSettleDuration = 0.08;
constexpr double kStartScale = 0.1;
} // namespace

std::shared_ptr<CopyPopover> CopyPopover::initWithTableView(const std::shared_ptr<ui::TableView>& tableView,
                                                            ui::IndexPath indexPath,
                                                            std::weak_ptr<CopyPopoverDelegate> delegate) {
    // Shared ownership is a precondition: moving and dismissing call shared_from_this, which
    // throws on an object no shared_ptr owns.
    auto popover = std::make_shared<CopyPopover>(tableView, indexPath, std::move(delegate));
    popover->m_view = CopyPopoverView::create();
    // The popover owns the view, which owns the button and this action. A strong pointer here
    // would close that ring and none of them would be freed.
    const std::weak_ptr<CopyPopover> weak = popover;
    popover->m_view->addTarget([weak] {
        if (const auto self = weak.lock())
            self->didTap();
    });
    return popover;
}

std::shared_ptr<CopyPopover> CopyPopover::showInTableView(const std::shared_ptr<ui::TableView>& tableView,
                                                          ui::IndexPath indexPath,
                                                          std::weak_ptr<CopyPopoverDelegate> delegate) {
    auto popover = initWithTableView(tableView, indexPath, std::move(delegate));
    popover->show();
    return popover;
}

// The result is the bubble's top left corner in the table's content coordinates. With a table 320
// wide, a 100 by 50 picture and a row at y 200 that is 44 high, x is 160 - 50 = 110; y is 200 - 50
// = 150 above the row, or 244 when turned over.
gfx::Point CopyPopover::popoverPointWithIndexPath(ui::IndexPath indexPath) const {
    const auto table = m_tableView.lock();
    if (!table || !m_view)
        return {};
    const auto size = m_view->sizeThatFits({});
    const auto row = table->rectForRow(indexPath).value_or(gfx::Rect{});
    const double x = table->bounds().size.width / 2 - size.width / 2;
    if (!isPopoverRotatedWithIndexPath(indexPath))
        return {x, row.origin.y - size.height};
    return {x, row.origin.y + row.size.height};
}

bool CopyPopover::isPopoverRotatedWithIndexPath(ui::IndexPath indexPath) const {
    const auto table = m_tableView.lock();
    if (!table || !m_view)
        return false;
    const double height = m_view->sizeThatFits({}).height;
    const auto row = table->rectForRow(indexPath).value_or(gfx::Rect{});
    // Content scrolled under the top inset does not count as room. With offset 100 and inset 20
    // the visible top is 120, so a row at 160 leaves 40 and a bubble 50 high goes below; a gap of
    // exactly 50 still fits above.
    const double visibleTop = table->contentOffset().y + table->contentInset().top;
    return height > row.origin.y - visibleTop;
}

void CopyPopover::show() {
    if (!m_view)
        return;
    m_view->setBounds({{0, 0}, m_view->sizeThatFits({})});
    showInPoint(popoverPointWithIndexPath(m_indexPath), isPopoverRotatedWithIndexPath(m_indexPath));
}

void CopyPopover::showInPoint(gfx::Point point, bool rotated) {
    const auto table = m_tableView.lock();
    if (!table || !m_view)
        return;
    table->addSubview(m_view);
    const auto size = m_view->sizeThatFits({});
    // The frame is given under the identity transform so that point and size are taken unscaled.
    // The small starting scale goes on afterwards and shrinks the view about its centre.
    m_view->setTransform({});
    m_view->setFrame({point, size});
    m_view->setRotated(rotated);
    m_view->setTransform(gfx::AffineTransform::scale(kStartScale, kStartScale));
    m_view->setAlpha(0);
    const auto view = m_view;
    ui::View::animate(
        kAppearDuration,
        [view] {
            // The bubble grows past its size to 1.2, then the completion brings it back to 1.
            view->setTransform(gfx::AffineTransform::scale(1.2, 1.2));
            view->setAlpha(1);
        },
        [view](bool) { ui::View::animate(kSettleDuration, [view] { view->setTransform({}); }); });
}

void CopyPopover::moveAtIndexPath(ui::IndexPath indexPath) {
    if (indexPath == m_indexPath || !m_view)
        return;
    m_indexPath = indexPath;
    const auto point = popoverPointWithIndexPath(indexPath);
    const bool rotated = isPopoverRotatedWithIndexPath(indexPath);
    const auto view = m_view;
    if (rotated != view->rotated()) {
        const std::weak_ptr<CopyPopover> weak = shared_from_this();
        ui::View::animate(
            kSettleDuration, [view] { view->setAlpha(0); },
            [weak, view, point, rotated](bool) {
                const auto self = weak.lock();
                // The popover may have been removed during the fade. Its m_view is then null, and
                // the old view must not be put back on the table.
                if (!self || self->m_view != view)
                    return;
                view->removeFromSuperview();
                self->showInPoint(point, rotated);
            });
    }
    ui::View::animate(kAppearDuration, [view, point] {
        const auto size = view->bounds().size;
        // Moving the centre leaves a running scale animation undisturbed, while bounds give the
        // unscaled size. A 100 by 50 bubble bound for (110, 150) gets the centre (160, 175).
        view->setCenter({point.x + size.width / 2, point.y + size.height / 2});
    });
}

void CopyPopover::remove() {
    if (!m_view)
        return;
    m_view->removeFromSuperview();
    m_view.reset();
}

void CopyPopover::dismissAnimated(bool animated) {
    // The row is deselected before the view is checked, so this happens even when the bubble has
    // already gone.
    if (const auto table = m_tableView.lock())
        table->deselectRow(m_indexPath, animated);
    if (!m_view)
        return;
    if (!animated) {
        remove();
        return;
    }
    const auto view = m_view;
    // The strong pointer keeps the popover alive until the fade ends, even if its owner lets go at
    // once.
    const auto self = shared_from_this();
    ui::View::animate(
        0.3, 0.02, 0, [view] { view->setAlpha(0); },
        [self, view](bool) {
            if (self->m_view == view)
                self->remove();
        });
}

void CopyPopover::dismissCompleted() {
    if (!m_view)
        return;
    m_view->setCompletedAppearance(true);
    const auto view = m_view;
    const auto self = shared_from_this();
    ui::View::animate(
        kSettleDuration, 0.15, 0, [view] { view->setTransform(gfx::AffineTransform::scale(1.1, 1.1)); },
        [self, view](bool) {
            // Every selected row is cleared here, not just the popover's own, and only after the
            // bubble has swelled to 1.1 in its finished look.
            if (const auto table = self->m_tableView.lock())
                for (const auto& path : table->indexPathsForSelectedRows())
                    table->deselectRow(path, true);
            ui::View::animate(
                0.25, 0.15, 0,
                [view] {
                    view->setTransform(gfx::AffineTransform::scale(kStartScale, kStartScale));
                    view->setAlpha(0);
                },
                [self, view](bool) {
                    if (self->m_view == view)
                        self->remove();
                });
        });
}

void CopyPopover::didTap() {
    // A tap counts only while both table and delegate live. The bubble stays up afterwards;
    // closing it is left to a dismiss call.
    const auto table = m_tableView.lock();
    const auto delegate = m_delegate.lock();
    if (table && delegate)
        delegate->popoverDidTap(*this, *table, m_indexPath);
}
