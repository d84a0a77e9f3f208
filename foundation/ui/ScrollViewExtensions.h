#pragma once

#include "platform/ui/ScrollView.h"

#include <memory>
#include <optional>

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

// The content and indicator insets get this top (0 elsewhere), as under the top bars; a view
// resting at the start of its content moves with the new top, so the content starts below it.
void setTopInsetKeepingContentBelowIt(ui::ScrollView& view, double top);

bool isBouncingLeft(const ui::ScrollView& view);
bool isBouncingRight(const ui::ScrollView& view);
bool isBouncingX(const ui::ScrollView& view);

// The part of the content the keyboard leaves visible, offset by the scroll view's frame.
gfx::Rect getVisibleContentFrameWithKeyboardHeight(const ui::ScrollView& view, double keyboardHeight);
// (frame x, frame y + the view's y + its height): the subview's bottom, offset the same way.
gfx::Point getBottomLeftPointOfView(const ui::ScrollView& scroll, const ui::View& view);
// The content offset that puts the bottom of `view` (a direct subview) just above the keyboard,
// never above the content's start; the current one when `onlyIfNotVisible` and it shows already.
// A text field or text view taller than the visible part follows its caret (the end of its
// selection): a caret in its first visible screenful puts its top at the top, any other caret
// (or the view's bottom, whichever is higher) just above the keyboard.
gfx::Point scrollContentOffsetForViewAtBottomPosition(const ui::ScrollView& scroll, const ui::View& view,
                                                      double keyboardHeight, bool onlyIfNotVisible);
// The caret at the end of the selection of a text field or text view, in its coordinates; none
// for other views.
std::optional<gfx::Rect> caretRectAtSelectionEnd(const ui::View& view);

// The content offset that brings a rectangle of the content (a caret) into the part the insets
// leave visible (the bars above, the keyboard below), moving the least; the current offset while
// the rectangle is in sight.
gfx::Point contentOffsetRevealingRect(const ui::ScrollView& view, const gfx::Rect& rect);

// The first direct subview, in subview order, that is first responder; deeper views are not
// searched.
std::shared_ptr<ui::View> firstResponder(const ui::ScrollView& view);
// When a direct subview is first responder, moves the content (without animation) so that it
// shows above a keyboard of the height.
void adjustScrollContentOffsetForFirstResponderWithKeyboardHeight(ui::ScrollView& view,
                                                                  double keyboardHeight);

} // namespace scrolls
