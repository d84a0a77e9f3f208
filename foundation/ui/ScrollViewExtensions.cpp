/*
 * Reads and adjusts a scroll view's insets and offset, chiefly to bring a view into sight above
 * the keyboard. That path runs from firstResponder() to
 * scrollContentOffsetForViewAtBottomPosition(), which weighs the view's bottom against the visible
 * rectangle and, for a view taller than that rectangle, follows the caret. The functions that
 * return an offset only compute it; the caller has to set it.
 */
#include "foundation/ui/ScrollViewExtensions.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

namespace scrolls {

double contentWidth(const ui::ScrollView& view) {
    return view.contentSize().width;
}

void setContentWidth(ui::ScrollView& view, double width) {
    view.setContentSize({width, view.contentSize().height});
}

double contentHeight(const ui::ScrollView& view) {
    return view.contentSize().height;
}

void setContentHeight(ui::ScrollView& view, double height) {
    view.setContentSize({view.contentSize().width, height});
}

double contentOffsetX(const ui::ScrollView& view) {
    return view.contentOffset().x;
}

void setContentOffsetX(ui::ScrollView& view, double x) {
    view.setContentOffset({x, view.contentOffset().y});
}

double contentOffsetY(const ui::ScrollView& view) {
    return view.contentOffset().y;
}

void setContentOffsetY(ui::ScrollView& view, double y) {
    view.setContentOffset({view.contentOffset().x, y});
}

double bottomInset(const ui::ScrollView& view) {
    return view.contentInset().bottom;
}

// The other three insets are kept, and the scroll indicators take over the whole content inset.
void setBottomInset(ui::ScrollView& view, double bottom) {
    gfx::EdgeInsets inset = view.contentInset();
    inset.bottom = bottom;
    view.setContentInset(inset);
    view.setScrollIndicatorInsets(inset);
}

void setTopInsetKeepingContentBelowIt(ui::ScrollView& view, double top) {
    const double oldTop = view.contentInset().top;
    const gfx::EdgeInsets inset{top, 0, 0, 0};
    if (view.contentInset() == inset)
        return;
    // Must be read before the inset changes. With the top going from 0 to 64, a view at offset 0
    // moves to -64 so its content starts below the inset, while one scrolled to 100 stays there.
    const bool atStart = contentOffsetY(view) <= -oldTop;
    view.setContentInset(inset);
    view.setScrollIndicatorInsets(inset);
    if (atStart)
        setContentOffsetY(view, -top);
}

bool isBouncingLeft(const ui::ScrollView& view) {
    return view.contentOffset().x < 0;
}

bool isBouncingRight(const ui::ScrollView& view) {
    return view.contentOffset().x > view.contentSize().width - view.frame().width();
}

bool isBouncingX(const ui::ScrollView& view) {
    return isBouncingLeft(view) || isBouncingRight(view);
}

gfx::Rect getVisibleContentFrameWithKeyboardHeight(const ui::ScrollView& view, double keyboardHeight) {
    const gfx::Rect frame = view.frame();
    const gfx::EdgeInsets inset = view.contentInset();
    // The height loses both the keyboard and the top inset: a frame 480 high at y 0, with inset
    // 64, offset -64 and a keyboard of 216, gives y 0 and height 200.
    return gfx::Rect(frame.x(), frame.y() + view.contentOffset().y + inset.top, frame.width(),
                     frame.height() - keyboardHeight - std::abs(inset.top));
}

gfx::Point getBottomLeftPointOfView(const ui::ScrollView& scroll, const ui::View& view) {
    const gfx::Rect frame = scroll.frame();
    return {frame.x(), frame.y() + view.frame().y() + view.frame().height()};
}

gfx::Point scrollContentOffsetForViewAtBottomPosition(const ui::ScrollView& scroll, const ui::View& view,
                                                      double keyboardHeight, bool onlyIfNotVisible) {
    const gfx::Rect visible = getVisibleContentFrameWithKeyboardHeight(scroll, keyboardHeight);
    const gfx::Point bottom = getBottomLeftPointOfView(scroll, view);
    // The visible rectangle's edges count as inside, as the phone's containment test does.
    const bool shows = bottom.x >= visible.x() && bottom.x <= visible.maxX() && bottom.y >= visible.y() &&
                       bottom.y <= visible.maxY();
    if (onlyIfNotVisible && shows)
        return scroll.contentOffset();
    const double top = scroll.contentInset().top;
    const gfx::Rect frame = view.frame();
    if (frame.height() > visible.height()) {
        // The view cannot fit whole, so the end of the selection decides which part shows. The
        // caret is in the view's own coordinates, hence the added frame.y().
        if (const auto caret = caretRectAtSelectionEnd(view)) {
            const double caretBottom = frame.y() + caret->y() + caret->height();
            // The caret fits in the view's first stretch, so the view's top is aligned with the
            // top of the visible area.
            if (caretBottom < frame.y() + visible.height())
                return {0, frame.y() - top};
            // Puts the caret's bottom at the visible area's end, but goes no further than the
            // view's own end. With a caret bottom of 400, 200 visible and a top inset of 64, the
            // offset is 136.
            return {0, std::min(caretBottom, frame.maxY()) - visible.height() - top};
        }
    }
    // Aligns the view's bottom with the visible area's end, without scrolling above the content's
    // start. With 200 visible and a top inset of 64, a bottom at 500 gives 236, while one at 100
    // gives -64.
    return {0, std::max(bottom.y - visible.height() - top, -top)};
}

std::optional<gfx::Rect> caretRectAtSelectionEnd(const ui::View& view) {
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view))
        return field->caretRectForPosition(field->selectedRange().end());
    if (const auto* text = dynamic_cast<const ui::TextView*>(&view))
        return text->caretRectForPosition(text->selectedRange().end());
    return std::nullopt;
}

// Scrolls no further than needed, and a rectangle already inside the insets keeps the offset. In a
// view 480 high at offset 0 with a bottom inset of 216, a rectangle ending at 300 gives 36.
gfx::Point contentOffsetRevealingRect(const ui::ScrollView& view, const gfx::Rect& rect) {
    const gfx::EdgeInsets inset = view.contentInset();
    gfx::Point offset = view.contentOffset();
    const double height = view.bounds().height();
    if (rect.y() < offset.y + inset.top)
        offset.y = rect.y() - inset.top;
    else if (rect.maxY() > offset.y + height - inset.bottom)
        offset.y = rect.maxY() - height + inset.bottom;
    return offset;
}

// Looks at direct subviews only; a responder nested deeper gives null.
std::shared_ptr<ui::View> firstResponder(const ui::ScrollView& view) {
    for (const auto& subview : view.subviews())
        if (subview->isFirstResponder())
            return subview;
    return nullptr;
}

void adjustScrollContentOffsetForFirstResponderWithKeyboardHeight(ui::ScrollView& view,
                                                                  double keyboardHeight) {
    const auto responder = firstResponder(view);
    if (!responder)
        return;
    // Passing false moves the responder to the bottom position even when it is already visible.
    view.setContentOffset(
        scrollContentOffsetForViewAtBottomPosition(view, *responder, keyboardHeight, false));
}

} // namespace scrolls
