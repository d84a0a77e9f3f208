#pragma once

#include "foundation/ui/ZFDropDownViewDataSource.h"
#include "foundation/ui/ZFDropDownViewDelegate.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ui {
class ScrollView;
}
class ZFDropDownButton;
class ZFDropDownRowView;

// An expandable list under a header row: the header shows the current choice; a tap on it
// unfolds the rows below it, over whatever lies under it; a tap on a row chooses it. A data source
// gives the rows' and the header's content views, a delegate hears every step.
//
// The list and the header's separator are not subviews: they stand in the drop-down's superview,
// next to it, so the list can cover the views below the header. They go with the drop-down: they
// leave the superview when it does and follow it into a new one.
//
// While unfolded it holds the keyboard, so Escape folds it as a tap on its header does.
class ZFDropDownView : public ui::View {
public:
    static std::shared_ptr<ZFDropDownView> create(const gfx::Rect& frame = {}) {
        return ui::make<ZFDropDownView>(frame);
    }
    ~ZFDropDownView() override;

    static constexpr double kSeparatorHeight = 0.5;
    static constexpr double kExpandDuration = 0.2;
    static constexpr double kCollapseDelay = 0.1;
    static constexpr double kCollapseDuration = 0.15;

    void setDataSource(std::weak_ptr<ZFDropDownViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<ZFDropDownViewDelegate> delegate);
    // Rebuilds the rows and announces the chosen one again; nothing without a data source.
    void reloadData();
    // Chooses a row (an index outside the rows chooses none) and refreshes the header.
    void selectRowAtIndex(std::int32_t index, bool animated = false);
    std::int32_t selectedRow() const { return m_selectedIndex; }
    void expandAnimated(bool animated) { setExpanded(true, animated); }
    void collapseAnimated(bool animated) { setExpanded(false, animated); }
    void setExpanded(bool expanded, bool animated);
    bool isExpanded() const { return m_expanded; }
    bool isCollapsed() const { return !m_expanded; }

    // -- parts, made when the drop-down first enters a superview
    const std::shared_ptr<ZFDropDownButton>& headerButton() const { return m_header; }
    // The header's current content view.
    std::shared_ptr<ui::View> headerView() const;
    const std::shared_ptr<ui::View>& headerSeparatorView() const { return m_headerSeparator; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_list; }
    const std::vector<std::shared_ptr<ZFDropDownRowView>>& rowViews() const { return m_rows; }

    // -- behaviour and look
    bool headerTapDisabled() const { return m_headerTapDisabled; }
    void setHeaderTapDisabled(bool disabled) { m_headerTapDisabled = disabled; }
    bool rowTapDisabled() const { return m_rowTapDisabled; }
    void setRowTapDisabled(bool disabled) { m_rowTapDisabled = disabled; }
    bool collapseOnSelect() const { return m_collapseOnSelect; }
    void setCollapseOnSelect(bool collapse) { m_collapseOnSelect = collapse; }
    bool collapseOnEmptySpaceTap() const { return m_collapseOnEmptySpaceTap; }
    void setCollapseOnEmptySpaceTap(bool collapse) { m_collapseOnEmptySpaceTap = collapse; }
    bool separatorLineHidden() const { return m_separatorLineHidden; }
    void setSeparatorLineHidden(bool hidden);
    // Black unless set before the drop-down enters a superview.
    const std::optional<gfx::Color>& separatorLineColor() const { return m_separatorLineColor; }
    void setSeparatorLineColor(const gfx::Color& color);
    bool headerSeparatorAlwaysVisible() const { return m_headerSeparatorAlwaysVisible; }
    void setHeaderSeparatorAlwaysVisible(bool visible) { m_headerSeparatorAlwaysVisible = visible; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces);
    bool alwaysBounce() const { return m_alwaysBounce; }
    void setAlwaysBounce(bool bounce);
    // 0 or less: the list reaches the superview's bottom.
    double maxExpandedHeight() const { return m_maxExpandedHeight; }
    void setMaxExpandedHeight(double height) { m_maxExpandedHeight = height; }

    void layoutSubviews() override;

    bool canBecomeFirstResponder() const override { return m_expanded; }
    bool keyDown(const ui::KeyPress& press) override;

protected:
    using View::View;
    void willMoveToSuperview(ui::View* newSuperview) override;

private:
    void makeParts();
    void headerTapped();
    void listTapped(gfx::Point location);
    void layoutExpanded();
    void layoutCollapsed();
    void layoutHeaderSeparatorExpanded();
    double rowHeight(int index) const;
    int numberOfRows() const;

    std::weak_ptr<ZFDropDownViewDataSource> m_dataSource;
    std::weak_ptr<ZFDropDownViewDelegate> m_delegate;
    std::shared_ptr<ZFDropDownButton> m_header;
    std::shared_ptr<ui::View> m_headerSeparator;
    std::shared_ptr<ui::ScrollView> m_list;
    std::vector<std::shared_ptr<ZFDropDownRowView>> m_rows;
    std::int32_t m_selectedIndex{0};
    bool m_expanded{false};
    bool m_headerTapDisabled{false};
    bool m_rowTapDisabled{false};
    bool m_collapseOnSelect{false};
    bool m_collapseOnEmptySpaceTap{false};
    bool m_separatorLineHidden{false};
    std::optional<gfx::Color> m_separatorLineColor;
    bool m_headerSeparatorAlwaysVisible{false};
    bool m_bounces{false};
    bool m_alwaysBounce{false};
    double m_maxExpandedHeight{0};
};
