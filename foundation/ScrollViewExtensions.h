#pragma once

#include "platform/ui/ScrollView.h"

// One-coordinate accessors of a scroll view, the bounce tests of the page gallery and the keyboard
// rule of the editors: which content offset brings a view's bottom just above the keyboard. The
// setters keep the other coordinate and never animate.
namespace scrolls {

double contentWidth(const ui::ScrollView& view);
void setContentWidth(ui::ScrollView& view, double width);
double contentHeight(const ui::ScrollView& view);
void setContentHeight(ui::ScrollView& view, double height);
double contentOffsetX(const ui::ScrollView& view);
void setContentOffsetX(ui::ScrollView& view, double x);
double contentOffsetY(const ui::ScrollView& view);
void setContentOffsetY(ui::ScrollView& view, double y);
double bottomInset(const ui::ScrollView& view);
// The content inset gets the new bottom; the indicator insets become the same four values.
void setBottomInset(ui::ScrollView& view, double bottom);

bool isBouncingLeft(const ui::ScrollView& view);
bool isBouncingRight(const ui::ScrollView& view);
bool isBouncingX(const ui::ScrollView& view);

// The part of the content the keyboard leaves visible, offset by the scroll view's frame.
gfx::Rect getVisibleContentFrameWithKeyboardHeight(const ui::ScrollView& view, double keyboardHeight);
// (frame x, frame y + the view's y + its height): the subview's bottom, offset the same way.
gfx::Point getBottomLeftPointOfView(const ui::ScrollView& scroll, const ui::View& view);
// The content offset that puts the bottom of `view` (a direct subview) just above the keyboard,
// never above the content's start; the current one when `onlyIfNotVisible` and it shows already.
gfx::Point scrollContentOffsetForViewAtBottomPosition(const ui::ScrollView& scroll, const ui::View& view,
                                                      double keyboardHeight, bool onlyIfNotVisible);

} // namespace scrolls
