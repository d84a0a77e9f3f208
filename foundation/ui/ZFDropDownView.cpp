/*
 * Runs a fold-out list whose header is a subview, while the list and the header's line are placed
 * in the superview and framed in its coordinates. Entering a superview makes these parts once,
 * loads the rows and applies the current fold state without animation. Header taps, list taps and
 * Escape can lead to setExpanded, which switches m_expanded, tells the delegate and lays the list
 * out at once or inside an animation. Because the list's frame is derived from the drop-down's
 * own, layoutSubviews places it again each time.
 */
#include "foundation/ui/ZFDropDownView.h"

#include "foundation/ui/ZFDropDownButton.h"
#include "foundation/ui/ZFDropDownRowView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

ZFDropDownView::~ZFDropDownView() {
    // The parts stand in the superview; none may outlive the drop-down there and catch taps.
    if (m_list)
        m_list->removeFromSuperview();
    if (m_headerSeparator)
        m_headerSeparator->removeFromSuperview();
}

void ZFDropDownView::makeParts() {
    // Both handlers are stored in parts this object owns, so a strong reference in them would form
    // a cycle and keep the drop-down alive.
    std::weak_ptr<View> weak = weak_from_this();
    m_list = ui::ScrollView::create();
    m_list->setBounces(m_bounces);
    m_list->setAlwaysBounceVertical(m_alwaysBounce);
    m_list->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
        if (tap.state() != ui::GestureRecognizer::State::Ended)
            return;
        if (auto self = std::static_pointer_cast<ZFDropDownView>(weak.lock()))
            self->listTapped(tap.locationInView(self->m_list.get()));
    }));

    m_header = ZFDropDownButton::create();
    m_header->setBackgroundColor(gfx::Color::clear());
    m_header->addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<ZFDropDownView>(weak.lock()))
                self->headerTapped();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(m_header);

    if (!m_separatorLineColor)
        m_separatorLineColor = gfx::Color::black();
    m_headerSeparator = ui::View::create();
    m_headerSeparator->setBackgroundColor(*m_separatorLineColor);
}

void ZFDropDownView::willMoveToSuperview(ui::View* newSuperview) {
    View::willMoveToSuperview(newSuperview);
    // The parts leave with the drop-down: a list left behind would swallow the taps below it.
    for (const auto& part : {std::static_pointer_cast<ui::View>(m_list), m_headerSeparator})
        if (part && part->superview().get() != newSuperview)
            part->removeFromSuperview();
    if (!newSuperview)
        return;
    // The parts are made once and then move along, so their settings and handlers survive a change
    // of superview.
    if (!m_header)
        makeParts();
    if (m_list->superview().get() != newSuperview)
        newSuperview->addSubview(m_list);
    if (m_headerSeparator->superview().get() != newSuperview)
        newSuperview->addSubview(m_headerSeparator);
    // A data source set earlier was only stored, so the rows are loaded here. setExpanded then
    // sends the delegate the will and did messages for the current state, even though it has not
    // changed.
    reloadData();
    setExpanded(m_expanded, false);
}

void ZFDropDownView::setDataSource(std::weak_ptr<ZFDropDownViewDataSource> dataSource) {
    m_dataSource = std::move(dataSource);
    if (superview())
        reloadData();
}

void ZFDropDownView::setDelegate(std::weak_ptr<ZFDropDownViewDelegate> delegate) {
    m_delegate = std::move(delegate);
    // Choosing the current index again brings a new delegate up to date: it hears a deselect and
    // then a select for that same row.
    if (!m_dataSource.expired())
        selectRowAtIndex(m_selectedIndex, false);
}

int ZFDropDownView::numberOfRows() const {
    auto source = m_dataSource.lock();
    return source ? source->dropDownViewNumberOfRows(const_cast<ZFDropDownView&>(*this)) : 0;
}

void ZFDropDownView::reloadData() {
    auto source = m_dataSource.lock();
    // When the data source has gone, the rows already built stay.
    if (!source)
        return;
    for (const auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    const auto delegate = m_delegate.lock();
    const int count = source->dropDownViewNumberOfRows(*this);
    for (int i = 0; i < count; ++i) {
        auto row = ZFDropDownRowView::create();
        row->setSeparatorLineColor(m_separatorLineColor.value_or(gfx::Color::black()));
        row->setSeparatorLineHidden(m_separatorLineHidden);
        row->setDropDownContentView(source->dropDownViewViewForRow(*this, i));
        m_rows.push_back(row);
        // Before the first superview there is no list; such rows stand only in m_rows until the
        // reload on entry replaces them.
        if (m_list)
            m_list->addSubview(row);
        // Each new row is announced as deselected before the chosen one is announced below. With 3
        // rows and index 1 the delegate hears deselect 0, 1, 2, then deselect 1 and select 1.
        if (delegate && row->dropDownContentView())
            delegate->dropDownViewDidDeselectView(*this, *row->dropDownContentView(), i);
    }
    selectRowAtIndex(m_selectedIndex, false);
    setNeedsLayout();
}

void ZFDropDownView::selectRowAtIndex(std::int32_t index, bool /*animated*/) {
    const std::int32_t old = m_selectedIndex;
    // Kept even when no row has this index, so a choice made before the rows are loaded takes
    // effect at the next reload. With 3 rows, going from 2 to -1 deselects row 2 and selects none.
    m_selectedIndex = index;
    const auto count = static_cast<std::int32_t>(m_rows.size());
    if (const auto delegate = m_delegate.lock()) {
        if (old >= 0 && old < count && m_rows[old]->dropDownContentView())
            delegate->dropDownViewDidDeselectView(*this, *m_rows[old]->dropDownContentView(), old);
        if (index >= 0 && index < count && m_rows[index]->dropDownContentView())
            delegate->dropDownViewDidSelectView(*this, *m_rows[index]->dropDownContentView(), index);
    }
    // The data source is handed the header's current view and may return the same one, in which
    // case the header changes nothing. This happens without a delegate too.
    if (auto source = m_dataSource.lock(); source && m_header) {
        const bool empty = source->dropDownViewNumberOfRows(*this) == 0;
        m_header->setDropDownContentView(
            source->dropDownViewViewForHeader(*this, m_header->dropDownContentView(), empty));
    }
}

std::shared_ptr<ui::View> ZFDropDownView::headerView() const {
    return m_header ? m_header->dropDownContentView() : nullptr;
}

void ZFDropDownView::setExpanded(bool expanded, bool animated) {
    const bool wasExpanded = m_expanded;
    // Has to change before becomeFirstResponder, since canBecomeFirstResponder answers with this
    // very field.
    m_expanded = expanded;
    if (expanded)
        becomeFirstResponder();
    else if (isFirstResponder())
        resignFirstResponder();
    if (auto delegate = m_delegate.lock()) {
        if (expanded)
            delegate->dropDownViewWillExpand(*this);
        else
            delegate->dropDownViewWillCollapse(*this);
    }
    const auto layoutNow = [this] {
        if (m_expanded)
            layoutExpanded();
        else
            layoutCollapsed();
    };
    const auto tellDid = [this] {
        if (auto delegate = m_delegate.lock()) {
            if (m_expanded)
                delegate->dropDownViewDidExpand(*this);
            else
                delegate->dropDownViewDidCollapse(*this);
        }
    };
    if (!animated) {
        layoutNow();
        tellDid();
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    // The state before the call picks the timing: an unfolded list waits 0.1 s and closes in 0.15
    // s, 0.25 s in all, while a folded one opens without delay in 0.2 s.
    const double delay = wasExpanded ? kCollapseDelay : 0;
    const double duration = wasExpanded ? kCollapseDuration : kExpandDuration;
    View::animate(
        duration, delay, 0,
        [weak] {
            auto self = std::static_pointer_cast<ZFDropDownView>(weak.lock());
            if (!self)
                return;
            // Told from inside the animation block, so view changes the delegate makes here are
            // animated along with the list.
            if (auto delegate = self->m_delegate.lock()) {
                if (self->m_expanded)
                    delegate->dropDownViewWillAnimateExpand(*self);
                else
                    delegate->dropDownViewWillAnimateCollapse(*self);
            }
            if (self->m_expanded)
                self->layoutExpanded();
            else
                self->layoutCollapsed();
        },
        [weak](bool) {
            auto self = std::static_pointer_cast<ZFDropDownView>(weak.lock());
            if (!self)
                return;
            // The state is read when the animation ends, not when it began: if the list was folded
            // again meanwhile, the end of the unfolding also reports a collapse.
            if (auto delegate = self->m_delegate.lock()) {
                if (self->m_expanded)
                    delegate->dropDownViewDidExpand(*self);
                else
                    delegate->dropDownViewDidCollapse(*self);
            }
        });
}

void ZFDropDownView::headerTapped() {
    if (m_headerTapDisabled)
        return;
    setExpanded(!m_expanded, true);
}

bool ZFDropDownView::keyDown(const ui::KeyPress& press) {
    if (press.key != ui::Key::Escape || !m_expanded)
        return View::keyDown(press);
    // With header taps disabled the key is still taken while the list is unfolded, but the list
    // stays open.
    if (!m_headerTapDisabled)
        collapseAnimated(true);
    return true;
}

void ZFDropDownView::listTapped(gfx::Point location) {
    const auto hit = m_list->hitTest(location);
    if (!hit)
        return;
    // The list itself is the hit when no row took the point: with three rows 40 high, a tap at y
    // 200 lies below their end at 120.
    if (hit == m_list) {
        if (auto delegate = m_delegate.lock())
            delegate->dropDownViewDidTapEmptySpace(*this);
        if (m_collapseOnEmptySpaceTap)
            collapseAnimated(true);
        return;
    }
    // Checked after the empty-space case, so disabling row taps leaves that case working.
    if (m_rowTapDisabled)
        return;
    const auto at = std::find(m_rows.begin(), m_rows.end(), hit);
    if (at == m_rows.end())
        return; // a content view that takes touches itself
    const auto index = static_cast<std::int32_t>(at - m_rows.begin());
    // Selection and the header refresh come first, so selectedRow() already gives the new index
    // when the delegate hears of the tap. Tapping the row already chosen runs through the same
    // steps.
    selectRowAtIndex(index, true);
    if (auto delegate = m_delegate.lock())
        delegate->dropDownViewDidSelectRow(*this, index);
    if (m_collapseOnSelect)
        collapseAnimated(true);
}

void ZFDropDownView::setSeparatorLineHidden(bool hidden) {
    m_separatorLineHidden = hidden;
    for (const auto& row : m_rows)
        row->setSeparatorLineHidden(hidden);
    // A visible line adds 0.5 to each row's height, so the rows have to be stacked again.
    setNeedsLayout();
}

void ZFDropDownView::setSeparatorLineColor(const gfx::Color& color) {
    m_separatorLineColor = color;
    if (m_headerSeparator)
        m_headerSeparator->setBackgroundColor(color);
    for (const auto& row : m_rows)
        row->setSeparatorLineColor(color);
}

void ZFDropDownView::setBounces(bool bounces) {
    m_bounces = bounces;
    if (m_list)
        m_list->setBounces(bounces);
}

void ZFDropDownView::setAlwaysBounce(bool bounce) {
    m_alwaysBounce = bounce;
    if (m_list)
        m_list->setAlwaysBounceVertical(bounce);
}

double ZFDropDownView::rowHeight(int index) const {
    double height = 0;
    if (auto delegate = m_delegate.lock())
        height = delegate->dropDownViewHeightForRow(const_cast<ZFDropDownView&>(*this), index);
    // A height of 0, from the delegate or for want of one, means the content view's own fitting
    // height; this needs an index within m_rows.
    if (height == 0) {
        const auto& content = m_rows[static_cast<std::size_t>(index)]->dropDownContentView();
        height = content ? content->sizeThatFits({0, 0}).height : 0;
    }
    // The line's strip comes on top, so the content keeps its full height: 44 becomes 44.5, and
    // the row's layout gives 44 of it to the content.
    if (!m_separatorLineHidden)
        height += ZFDropDownRowView::kSeparatorHeight;
    return height;
}

void ZFDropDownView::layoutSubviews() {
    View::layoutSubviews();
    if (!m_header)
        return;
    m_header->setFrame(bounds());
    // layoutCollapsed leaves an always visible line alone, so it is placed here for the folded
    // state as well.
    if (m_headerSeparatorAlwaysVisible)
        layoutHeaderSeparatorExpanded();
    const double width = bounds().width();
    // Rows are stacked from the top: three of 44.5 start at 0, 44.5 and 89 and make the content
    // 133.5 high.
    double y = 0;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const auto& row = m_rows[static_cast<std::size_t>(i)];
        row->setFrame({0, y, width, rowHeight(i)});
        y += row->frame().height();
    }
    m_list->setContentSize({width, y});
    if (m_expanded)
        layoutExpanded();
    else
        layoutCollapsed();
}

void ZFDropDownView::layoutHeaderSeparatorExpanded() {
    const gfx::Rect f = frame();
    m_headerSeparator->setFrame({f.x(), f.y() + f.height(), f.width(), kSeparatorHeight});
    m_headerSeparator->setAlpha(1);
}

void ZFDropDownView::layoutExpanded() {
    if (!m_list)
        return;
    const gfx::Rect f = frame();
    layoutHeaderSeparatorExpanded();
    const double top = f.y() + f.height() + kSeparatorHeight;
    const auto parent = superview();
    // With the header at y 100, 40 high, in a superview 500 high, the list starts at 140.5 and
    // gets 359.5, or 200 under a maximum of 200. A header at or past the bottom edge would give a
    // negative height, which is cut to 0 below.
    double height = parent ? parent->bounds().height() - top : 0;
    if (m_maxExpandedHeight > 0)
        height = std::min(height, m_maxExpandedHeight);
    m_list->setFrame({f.x(), top, f.width(), std::max(0.0, height)});
    for (const auto& row : m_rows)
        row->setAlpha(1);
}

void ZFDropDownView::layoutCollapsed() {
    if (!m_list)
        return;
    const gfx::Rect f = frame();
    // The hidden line rests just inside the header's bottom edge, so unfolding moves it down by
    // its own 0.5 while it appears.
    if (!m_headerSeparatorAlwaysVisible) {
        m_headerSeparator->setFrame(
            {f.x(), f.y() + f.height() - kSeparatorHeight, f.width(), kSeparatorHeight});
        m_headerSeparator->setAlpha(0);
    }
    // Folded, the list keeps its place at the header's bottom edge with no height, so unfolding
    // grows it downwards from there while the rows fade in.
    m_list->setFrame({f.x(), f.y() + f.height(), f.width(), 0});
    for (const auto& row : m_rows)
        row->setAlpha(0);
}
