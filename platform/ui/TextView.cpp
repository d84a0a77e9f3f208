/*
 * Shows and edits wrapped text of several lines that scrolls vertically. Keys, touches and edit
 * commands become changes to m_state, and user edits meet in applyUserChange, which asks the
 * delegate, applies the change, records it for undo and then tells the observers. Drawing, hit
 * testing and caret placement share one cached layout and one origin, which carries the scroll
 * offset. Whatever alters the shown text, its font or its width must therefore drop the layout
 * before anything is measured again.
 */
#include "platform/ui/TextView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

void TextView::init() {
    View::init();
    if (const auto tint = appearanceTintColor())
        setTintColor(tint);
}

namespace {
// Built on the first call, so it can be set from other static initializers whatever their order.
std::optional<gfx::Color>& appearanceTintTextView() {
    static std::optional<gfx::Color> tint;
    return tint;
}
} // namespace

void TextView::setAppearanceTintColor(std::optional<gfx::Color> color) {
    appearanceTintTextView() = color;
}

std::optional<gfx::Color> TextView::appearanceTintColor() {
    return appearanceTintTextView();
}

TextView::TextView(const gfx::Rect& frame) : View(frame) {
    // Scrolled lines are drawn from an origin that may lie above the view, so without clipping
    // they would paint over its neighbours.
    setClipsToBounds(true);
}

void TextView::setText(const std::string& value) {
    // During a composition the shown text differs from the stored one, so an equal value must
    // still go through to replace it.
    if (value == m_state.text() && !m_state.hasMarkedText())
        return;
    m_state.setText(value);
    textDidChange();
}

void TextView::setFont(const gfx::Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    textDidChange();
}

void TextView::setTextColor(const gfx::Color& color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    // The colour is built into the layout, so a redraw alone would show the old one. Sizes stay
    // the same, so the offset needs no new clamping.
    m_layoutValid = false;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    if (inset == m_inset)
        return;
    m_inset = inset;
    textDidChange();
}

void TextView::setEditable(bool editable) {
    if (editable == m_editable)
        return;
    m_editable = editable;
    if (isFirstResponder())
        reloadInputViews(); // a read-only view shows no band
}

void TextView::setSelectable(bool selectable) {
    m_selectable = selectable;
    // An editable view keeps its focus, as it still needs it for typing.
    if (!m_editable && !selectable && isFirstResponder())
        resignFirstResponder();
}

double TextView::textWidth() const {
    // A view narrower than its insets would give a negative width: 10 wide with insets of 8 on
    // both sides leaves -6 before the padding, and the layout gets 1.
    return std::max(1.0, bounds().width() - m_inset.left - m_inset.right - 2 * kLineFragmentPadding);
}

gfx::Point TextView::textOrigin() const {
    return {m_inset.left + kLineFragmentPadding, m_inset.top - m_offsetY};
}

// Builds the layout on demand from the text with any composition in place, underlined. Empty text
// gives null, which callers must handle; the valid flag is set then too, so emptiness is not
// worked out again. The pointer holds only until the next rebuild.
const gfx::TextLayout* TextView::layout() const {
    if (!m_layoutValid) {
        m_layout.reset();
        const std::string shown = m_state.displayText();
        if (!shown.empty()) {
            gfx::TextLayoutOptions options;
            options.width = textWidth();
            options.lineBreakMode = gfx::LineBreakMode::WordWrap;
            options.defaultFont = m_font;
            options.defaultColor = m_textColor;
            gfx::AttributedString attributed(shown, {m_font, m_textColor});
            if (m_state.hasMarkedText())
                attributed.addUnderline(m_state.displayMarkedRange());
            m_layout.emplace(attributed, options);
        }
        m_layoutValid = true;
    }
    return m_layout ? &*m_layout : nullptr;
}

double TextView::contentHeight() const {
    const gfx::TextLayout* l = layout();
    // Empty text counts as one line, so the content has a height for the caret before anything is
    // typed.
    const double textHeight = l ? l->size().height : std::ceil(m_font.lineHeight());
    return m_inset.top + textHeight + m_inset.bottom;
}

void TextView::setContentOffsetY(double offset) {
    // Content 300 high in a view of 200 can scroll by 100 at most, so an offset of 150 becomes
    // 100. Content that fits gives a limit of 0.
    const double limit = std::max(0.0, contentHeight() - bounds().height());
    offset = std::clamp(offset, 0.0, limit);
    if (offset == m_offsetY)
        return;
    m_offsetY = offset;
    setNeedsDisplay();
}

gfx::Rect TextView::caretRectForPosition(std::size_t index) const {
    const gfx::Point origin = textOrigin();
    const double height = std::ceil(m_font.lineHeight());
    const gfx::TextLayout* l = layout();
    // The index counts in the stored text, but the layout holds the composition as well, so the
    // caret's own index is swapped for its place in the shown text.
    const std::size_t shown =
        m_state.hasMarkedText() && index == m_state.caret() ? m_state.displayCaret() : index;
    const auto caret = l ? l->caretRect(shown) : std::nullopt;
    if (!caret)
        return {origin.x, origin.y, 2, height};
    // Past the start of the text the caret stands one unit to the right of the position the layout
    // gives; at index 0 it keeps to the edge.
    return {origin.x + caret->x() + (shown > 0 ? 1 : 0), origin.y + caret->y(), 2, caret->height()};
}

std::vector<gfx::Rect> TextView::selectionRectsForRange(TextRange range) const {
    std::vector<gfx::Rect> rects;
    const gfx::TextLayout* l = layout();
    if (!l)
        return rects;
    const gfx::Point origin = textOrigin();
    for (const auto& r : l->selectionRects(range))
        rects.emplace_back(origin.x + r.x(), origin.y + r.y(), r.width(), r.height());
    return rects;
}

std::size_t TextView::indexAt(gfx::Point point) const {
    const gfx::TextLayout* l = layout();
    if (!l)
        return 0;
    const gfx::Point origin = textOrigin();
    return l->indexAtPoint({point.x - origin.x, point.y - origin.y});
}

// Aims at the middle of the line wanted and asks the layout which index lies there. A caret at y
// 20 and 20 high, moved one line down, aims at 20 + 10 + 20 = 50, the middle of the line from 40
// to 60. Above the first line it answers the start of the text, below the last one its end.
std::size_t TextView::verticalMove(int lines) const {
    const gfx::Rect caret = caretRectForPosition(m_state.caret());
    const double x = m_goalX.value_or(caret.x());
    const double y = caret.y() + caret.height() / 2 + lines * caret.height();
    if (y < textOrigin().y)
        return 0;
    if (const gfx::TextLayout* l = layout(); !l || y > textOrigin().y + l->size().height)
        return m_state.length();
    return indexAt({x, y});
}

void TextView::scrollRangeToVisible(TextRange range) {
    const auto rects = selectionRectsForRange(range);
    const gfx::Rect target = rects.empty() ? caretRectForPosition(range.location) : rects.front();
    // The target is in view coordinates, so adding the offset turns it into content coordinates.
    // The insets are included so that the first and last lines scroll fully to the ends. A line
    // ending at 320 with a bottom inset of 8 gives 328, and a view 200 high then scrolls to 128.
    const double top = target.y() + m_offsetY - m_inset.top;
    const double bottom = target.y() + target.height() + m_offsetY + m_inset.bottom;
    if (top < m_offsetY)
        setContentOffsetY(top);
    else if (bottom > m_offsetY + bounds().height())
        setContentOffsetY(bottom - bounds().height());
}

void TextView::textDidChange() {
    // Must come first: clamping the offset measures the content, and a layout still marked valid
    // would give the old height.
    m_layoutValid = false;
    setContentOffsetY(m_offsetY); // keeps the offset inside the new content
    setNeedsDisplay();
}

void TextView::selectionChanged() {
    // An empty range has no selection rectangles, so the caret itself is brought into sight.
    scrollRangeToVisible({m_state.caret(), 0});
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChangeSelection(*this);
}

// Unlike selectionChanged, this neither scrolls nor tells the delegate; callers that want the
// range in sight call scrollRangeToVisible.
void TextView::setSelectedRange(TextRange range) {
    m_state.setSelectedRange(range);
    setNeedsDisplay();
}

void TextView::selectAll() {
    m_state.selectAll();
    setNeedsDisplay();
}

std::optional<gfx::Rect> TextView::textInputRect() const {
    return convertRectToView(caretRectForPosition(m_state.caret()), nullptr);
}

std::optional<gfx::Rect> TextView::editMenuTargetRect() const {
    const auto rects = selectionRectsForRange(m_state.selectedRange());
    return convertRectToView(rects.empty() ? caretRectForPosition(m_state.caret()) : rects.front(), nullptr);
}

void TextView::hideEditMenu() {
    if (Window* w = window(); w && isFirstResponder())
        w->editMenu().hide();
}

// Answers whether this very change was applied, so it is false even when the delegate put in a
// text of its own. The snapshot is taken before the delegate is asked, because the delegate may
// alter the state while answering.
bool TextView::applyUserChange(const TextChange& change, bool typing) {
    if (!m_editable)
        return false;
    // A delegate that refuses the edit may set its own text in its stead: that is the step.
    const auto before = m_commands.snapshot();
    if (auto delegate = m_delegate.lock();
        delegate && !delegate->textViewShouldChangeText(*this, change.range, change.text)) {
        m_commands.recordUserEdit(before, typing);
        // Text set in the edit's stead is still what the user typed: its caret stays in sight.
        if (m_state.text() != before.text)
            scrollRangeToVisible({m_state.caret(), 0});
        return false;
    }
    m_state.apply(change);
    m_commands.recordUserEdit(before, typing);
    hideEditMenu();
    m_goalX.reset();
    // Drops the layout before the scroll below measures the caret. The delegate and the
    // notification come last, so observers find the text, the undo step and the offset already up
    // to date.
    textDidChange();
    scrollRangeToVisible({m_state.caret(), 0});
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChange(*this);
    core::NotificationCenter::defaultCenter().post({kTextDidChangeNotification, this, {}});
    return true;
}

bool TextView::insertText(const std::string& value) {
    if (!m_editable)
        return View::insertText(value);
    // The composition ends before the replacement is worked out, so the change is made against the
    // stored text. The layout is dropped here, and a redraw asked for below, because a refused
    // change returns before textDidChange and the composition would stay on screen. The answer is
    // true even then: the input has been dealt with.
    m_state.unmarkText();
    m_layoutValid = false;
    applyUserChange(m_state.replacingSelection(value), true);
    setNeedsDisplay();
    return true;
}

bool TextView::deleteBackward() {
    const auto change = m_state.deletingBackward();
    return change && applyUserChange(*change);
}

// A composition is only shown: the delegate is not asked and no undo step is recorded until
// insertText brings the final text.
bool TextView::setMarkedText(const std::string& value, std::size_t cursor) {
    if (!m_editable || !m_editing)
        return false;
    m_state.setMarkedText(value, cursor);
    textDidChange();
    return true;
}

bool TextView::keyDown(const KeyPress& press) {
    // Handled before the editable checks, so a read-only view can move its caret and extend its
    // selection too.
    if (const auto move = TextEditCommands::caretMove(press)) {
        m_state.moveCaret(*move, press.shift);
        m_goalX.reset();
        selectionChanged();
        return true;
    }
    switch (press.key) {
    case Key::Up:
    case Key::Down: {
        // The first Up or Down fixes the column and later ones keep it. From x 120 through a line
        // only 40 wide, the caret returns to about 120 on the next long line. Other caret moves,
        // clicks and applied edits clear it.
        if (!m_goalX)
            m_goalX = caretRectForPosition(m_state.caret()).x();
        m_state.placeCaret(verticalMove(press.key == Key::Up ? -1 : 1), press.shift);
        selectionChanged();
        return true;
    }
    case Key::Backspace:
        if (!m_editable)
            return View::keyDown(press);
        deleteBackward();
        return true;
    case Key::Delete:
        if (!m_editable)
            return View::keyDown(press);
        if (const auto change = m_state.deletingForward())
            applyUserChange(*change);
        return true;
    case Key::Return:
        if (!m_editable)
            return View::keyDown(press);
        // Passed without the typing flag, unlike the text in insertText, so a line break is not
        // treated as part of a run of typing.
        applyUserChange(m_state.replacingSelection("\n"));
        return true;
    default:
        return View::keyDown(press);
    }
}

bool TextView::canPerformAction(EditAction action) const {
    return m_commands.canPerform(action, {.editable = m_editable, .editing = m_editing, .copyable = true});
}

void TextView::performAction(EditAction action) {
    const auto outcome =
        m_commands.perform(action, [this](const TextChange& change) { return applyUserChange(change); });
    if (outcome == TextEditCommands::Outcome::SelectionMoved)
        selectionChanged();
}

bool TextView::shouldBecomeFirstResponder() {
    auto delegate = m_delegate.lock();
    // A read-only view takes focus without asking, since no editing begins.
    return !m_editable || !delegate || delegate->textViewShouldBeginEditing(*this);
}

bool TextView::shouldResignFirstResponder() {
    auto delegate = m_delegate.lock();
    return !m_editing || !delegate || delegate->textViewShouldEndEditing(*this);
}

void TextView::didBecomeFirstResponder() {
    m_editing = m_editable;
    m_commands.forgetSteps();
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock(); delegate && m_editing)
        delegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder() {
    // Remembered because the flag is cleared first: the delegate hears of the end only if editing
    // had begun, and finds the view already out of editing.
    const bool wasEditing = m_editing;
    m_editing = false;
    m_state.unmarkText();
    // A read-only view gives up its selection with the focus.
    if (!m_editable)
        m_state.placeCaret(m_state.caret(), false);
    textDidChange();
    if (auto delegate = m_delegate.lock(); delegate && wasEditing)
        delegate->textViewDidEndEditing(*this);
}

void TextView::boundsSizeDidChange() {
    // The width decides where lines wrap and the height how far the text can scroll, so a new size
    // needs a fresh layout and a clamped offset.
    View::boundsSizeDidChange();
    textDidChange();
}

void TextView::drawRect(gfx::Context& context, const gfx::Rect& /*rect*/) {
    const gfx::TextLayout* l = layout();
    const gfx::Point origin = textOrigin();
    const bool focused = isFirstResponder();
    const TextRange selection = m_state.selectedRange();
    // Painted before the text so the glyphs stay on top. During a composition the selection is
    // left out and the caret drawn instead; a read-only view shows its selection but no caret.
    if (focused && selection.length && !m_state.hasMarkedText())
        for (const auto& r : selectionRectsForRange(selection))
            context.fillRect(r, tintColor().withAlpha(0.25));
    if (l)
        context.drawText(*l, origin);
    if (m_editing && (selection.length == 0 || m_state.hasMarkedText()))
        context.fillRect(caretRectForPosition(m_state.caret()), tintColor());
}

void TextView::touchesBegan(const Touch& touch) {
    if (!m_editable && !m_selectable)
        return View::touchesBegan(touch);
    // A first touch only notes that focus may follow. The caret is not placed until touchesEnded,
    // so a cancelled touch leaves focus and selection as they were.
    m_focusOnRelease = !isFirstResponder();
    if (m_focusOnRelease)
        return;
    const std::size_t index = indexAt(touch.locationIn(this));
    // Must be read before the click below moves the caret, or every single tap would seem to be on
    // it.
    m_pressOnCaret = m_state.selectedRange().length == 0 && index == m_state.caret();
    if (m_commands.click(touch.tapCount, index))
        m_dragging = true;
    m_goalX.reset();
    selectionChanged();
}

void TextView::touchesMoved(const Touch& touch) {
    if (!m_dragging)
        return;
    m_state.placeCaret(indexAt(touch.locationIn(this)), true);
    selectionChanged();
}

void TextView::touchesEnded(const Touch& touch) {
    // Reads and clears the flag in one go, so no early return below can leave it set for the next
    // touch.
    if (std::exchange(m_focusOnRelease, false)) {
        const gfx::Point point = touch.locationIn(this);
        // A lift outside the view, focus gained in the meantime or a refusal ends the touch
        // without moving the caret. The tap that brings focus also returns before the edit menu
        // code.
        if (!bounds().contains(point) || isFirstResponder() || !becomeFirstResponder())
            return;
        m_commands.click(touch.tapCount, indexAt(point));
        m_goalX.reset();
        selectionChanged();
        return;
    }
    // Takes the lift point as the last drag position; without a drag it does nothing.
    touchesMoved(touch);
    m_dragging = false;
    // A double click, or a click on the caret, offers the edit menu.
    Window* w = window();
    const bool onCaret = touch.tapCount == 1 && m_pressOnCaret && m_state.selectedRange().length == 0;
    if (w && isFirstResponder() && (touch.tapCount == 2 || onCaret)) {
        w->editMenu().setTargetRect(*editMenuTargetRect(), *w);
        w->editMenu().show();
    }
}

void TextView::touchesCancelled(const Touch& /*touch*/) {
    m_dragging = false;
    m_focusOnRelease = false;
}

void TextView::scrollWheel(const ScrollEvent& event) {
    // The offset is clamped, so comparing it before and after tells whether the view could scroll
    // at all.
    const double before = m_offsetY;
    setContentOffsetY(m_offsetY + event.dy);
    if (m_offsetY == before)
        View::scrollWheel(event); // at an end: the view around scrolls on
    else
        hideEditMenu(); // it would point where the text no longer is
}

} // namespace ui
