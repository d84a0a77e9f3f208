/*
 * Builds the parts the settings pages have in common and computes their places: a page calls
 * layOutScrollView first, then starts each group at the bottom placeGroup answered for the one
 * before, plus the padding.
 */
#include "app/SettingsGroups.h"

#include "foundation/ui/ScrollViewExtensions.h"
#include "foundation/ui/Theme.h"

namespace settingsgroups {

std::shared_ptr<ui::ScrollView> makeScrollView() {
    auto scrollView = ui::ScrollView::create();
    scrollView->setAlwaysBounceVertical(true);
    scrollView->setBackgroundColor(gfx::Color::clear());
    return scrollView;
}

std::shared_ptr<SettingsButton> makeRow(const std::string& title) {
    auto row = SettingsButton::create();
    row->setTitle(title);
    row->setTitleFont(Theme::settingsControlsTitleFont());
    return row;
}

std::shared_ptr<ui::Label> makeFootnote(const std::string& text, double size, int lines) {
    auto label = ui::Label::create();
    label->setText(text);
    label->setFont(Theme::fontWithSize(size));
    label->setTextColor(Theme::grayTextColor());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clear());
    label->setNumberOfLines(lines);
    return label;
}

// The frame must be set first, as the size is read back from the scroll view's bounds. With bounds
// 600 high and a guide of 64 the visible height is 536.
Page layOutScrollView(ui::ScrollView& scrollView, const gfx::Rect& bounds, double topGuide) {
    scrollView.setFrame(bounds);
    scrolls::setTopInsetKeepingContentBelowIt(scrollView, topGuide);
    const auto visible = scrollView.bounds();
    return {topGuide, Theme::settingsControlsVerticalPadding(), visible.width(), visible.height() - topGuide};
}

// Three rows from y 20 take 46 + 45 + 45, so the answer is 156. An empty list answers y unchanged.
// The pointers are used unchecked and must not be null.
double placeGroup(const std::vector<SettingsButton*>& rows, double y, double width) {
    bool first = true;
    for (auto* row : rows) {
        const double height = first ? kFirstRowHeight : kRowHeight;
        row->setTopSeparatorHidden(!first);
        row->setFrame({0, y, width, height});
        y += height;
        first = false;
    }
    return y;
}

} // namespace settingsgroups
