#pragma once

#include "platform/ui/Control.h"

#include <memory>

// One row of a drop-down's list: a content view over a thin separator line.
class ZFDropDownRowView : public ui::Control {
public:
    static constexpr double kSeparatorHeight = 0.5;

    static std::shared_ptr<ZFDropDownRowView> create() { return ui::make<ZFDropDownRowView>(); }
    void init() override;

    const std::shared_ptr<ui::View>& dropDownContentView() const { return m_content; }
    void setDropDownContentView(std::shared_ptr<ui::View> view);
    const std::shared_ptr<ui::View>& separatorView() const { return m_separator; }
    bool separatorLineHidden() const { return m_separatorHidden; }
    void setSeparatorLineHidden(bool hidden);
    void setSeparatorLineColor(const gfx::Color& color);

    void layoutSubviews() override;
    // The list's tap chooses the row, so the row lets it through.
    bool keepsTouchFromAncestorGesture(const ui::GestureRecognizer&) const override { return false; }

protected:
    using Control::Control;

private:
    std::shared_ptr<ui::View> m_content;
    std::shared_ptr<ui::View> m_separator;
    bool m_separatorHidden{false};
};
