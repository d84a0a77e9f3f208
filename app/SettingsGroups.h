#pragma once

#include "foundation/ui/SettingsButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

// What the settings pages share: a scroll view over the whole page, option rows stacked in groups
// and gray footnotes.
namespace settingsgroups {

// A group's first row is a point higher than the rows under it.
constexpr double kFirstRowHeight = 46;
constexpr double kRowHeight = 45;

// The page's scroll view: clear, always bouncing vertically.
std::shared_ptr<ui::ScrollView> makeScrollView();
// An option row titled in the settings title font.
std::shared_ptr<SettingsButton> makeRow(const std::string& title);
// A gray, centred, clear footnote of at most `lines` lines (0: any number).
std::shared_ptr<ui::Label> makeFootnote(const std::string& text, double size, int lines);

// The page's measures once its scroll view covers it with the content below the top guide.
struct Page {
    double top;           // the top guide
    double padding;       // between groups, and above the first
    double width;         // of the rows
    double visibleHeight; // below the top guide
};
Page layOutScrollView(ui::ScrollView& scrollView, const gfx::Rect& bounds, double topGuide);

// Stacks one group's rows from y: the first kFirstRowHeight high under its top separator, the
// others kRowHeight high without one. Answers the group's bottom.
double placeGroup(const std::vector<SettingsButton*>& rows, double y, double width);

} // namespace settingsgroups
