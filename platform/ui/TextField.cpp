/*
 * Lets the user edit one line of text and draws it with its caret, selection, placeholder and side
 * views. Caret moves and clicks change m_state directly, while edits pass through
 * applyUserChange(), which filters the text, asks the delegate, applies the change and records an
 * undo step. After a change of text, font or composition, textDidChange() drops the cached layouts
 * before it scrolls, because scrolling measures the new line. m_editing is switched by the two
 * first-responder callbacks and decides the text area, the side views, scrolling and how the line
 * is drawn. Layout indexes are those of the shown text, which differs from the stored text during
 * a composition.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/EditMenu.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace text = core::text;

namespace {

constexpr const char* kBullet = "\u2022";
const gfx::Color kPlaceholderColor = gfx::Color::white(0.7);
// Shown texts longer than this are cut at rest from their start alone, and how many code points
// past the field's edge that start reaches (glyphs near the cut may shape with their neighbours).
constexpr std::size_t kLongShownBytes = 4096;
constexpr int kCodePointsPastTheCut = 64;

// The byte where the UTF-8 sequence after the one at `at` starts.
std::size_t nextCodePoint(const std::string& text, std::size_t at) {
    ++at;
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so from the first byte of a three-byte
    // bullet the loop stops at `at` + 3. In the last sequence it stops at the text's size.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

} // namespace

TextField::TextField(const gfx::Rect& frame) : Control(frame) {}

void TextField::init() {
    Control::init();
    // The shared tint is read once, here; setting it later does not by itself recolour a field
    // that has been initialised.
    if (const auto tint = appearanceTintColor())
        setTintColor(tint);
}

namespace {
std::optional<gfx::Color>& appearanceTintTextField() {
    // A function-local static is built on first use, so the tint can be set before this file's own
    // globals are initialised.
    static std::optional<gfx::Color> tint;
    return tint;
}
} // namespace

void TextField::setAppearanceTintColor(std::optional<gfx::Color> color) {
    appearanceTintTextField() = color;
}

std::optional<gfx::Color> TextField::appearanceTintColor() {
    return appearanceTintTextField();
}

void TextField::setText(const std::string& value) {
    // Equal text is still set while a composition is open, because setting it drops the
    // composition and so changes what is shown. This path asks no delegate, sends no
    // EditingChanged and records no undo step.
    if (value == m_state.text() && !m_state.hasMarkedText())
        return;
    m_state.setText(value);
    textDidChange();
}

void TextField::setPlaceholder(const std::string& placeholder) {
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<gfx::AttributedString> placeholder) {
    m_attributedPlaceholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const gfx::Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    textDidChange();
}

void TextField::setTextColor(const gfx::Color& color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    // The colour is part of the built layouts, so they must be rebuilt; widths stay the same and
    // no scrolling is needed.
    forgetLayouts();
    setNeedsDisplay();
}

void TextField::setTextAlignment(gfx::TextAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    // Alignment is applied in lineX() when the line is placed, so the cached layouts stay valid.
    setNeedsDisplay();
}

void TextField::stateDidChange() {
    Control::stateDidChange();
    if (!isEnabled() && isFirstResponder())
        resignFirstResponder();
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (view == m_leftView)
        return;
    // The old view has to go before the member is overwritten: updateSideViews() looks at the
    // current views and would leave the old one in the field.
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(view);
    updateSideViews();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    m_leftViewMode = mode;
    updateSideViews();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (view == m_rightView)
        return;
    if (m_rightView)
        m_rightView->removeFromSuperview();
    m_rightView = std::move(view);
    updateSideViews();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    m_rightViewMode = mode;
    updateSideViews();
}

bool TextField::isSideViewShown(TextFieldViewMode mode) const {
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return m_editing;
    case TextFieldViewMode::UnlessEditing:
        return !m_editing;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

// Brings the subviews in line with the modes, and can be called again without effect on views
// already in place. It must run whenever a side view, its mode or m_editing changes.
void TextField::updateSideViews() {
    const std::pair<const std::shared_ptr<View>*, TextFieldViewMode> sides[] = {
        {&m_leftView, m_leftViewMode}, {&m_rightView, m_rightViewMode}};
    for (const auto& [view, mode] : sides) {
        if (!*view)
            continue;
        if (isSideViewShown(mode)) {
            // The superview tests avoid adding a view twice, and in the other branch keep this
            // loop from removing a view that has since been put under another parent.
            if ((*view)->superview().get() != this)
                addSubview(*view);
        } else if ((*view)->superview().get() == this) {
            (*view)->removeFromSuperview();
        }
    }
    setNeedsLayout();
    setNeedsDisplay();
}

gfx::Rect TextField::leftViewRectForBounds(const gfx::Rect& bounds) const {
    // A hidden view yields a zero-width rectangle at its edge, so textRectForBounds() needs no
    // special case for it.
    if (!m_leftView || !isSideViewShown(m_leftViewMode))
        return {bounds.x(), bounds.y(), 0, 0};
    const gfx::Size size = m_leftView->frame().size;
    return {bounds.x(), bounds.y() + (bounds.height() - size.height) / 2, size.width, size.height};
}

gfx::Rect TextField::rightViewRectForBounds(const gfx::Rect& bounds) const {
    if (!m_rightView || !isSideViewShown(m_rightViewMode))
        return {bounds.x() + bounds.width(), bounds.y(), 0, 0};
    const gfx::Size size = m_rightView->frame().size;
    return {bounds.x() + bounds.width() - size.width, bounds.y() + (bounds.height() - size.height) / 2,
            size.width, size.height};
}

// The text gets what lies between the side views. In bounds 200 wide starting at 0, a left view of
// 20 and a right view of 40 leave x = 20 and a width of 140; side views that overlap leave a width
// of 0 rather than a negative one.
gfx::Rect TextField::textRectForBounds(const gfx::Rect& bounds) const {
    const gfx::Rect left = leftViewRectForBounds(bounds);
    const gfx::Rect right = rightViewRectForBounds(bounds);
    const double x = left.x() + left.width();
    const double end = right.x();
    return {x, bounds.y(), std::max(0.0, end - x), bounds.height()};
}

gfx::Rect TextField::editingRectForBounds(const gfx::Rect& bounds) const {
    return textRectForBounds(bounds);
}

gfx::Rect TextField::placeholderRectForBounds(const gfx::Rect& bounds) const {
    return m_editing ? editingRectForBounds(bounds) : textRectForBounds(bounds);
}

gfx::Rect TextField::currentTextRect() const {
    return m_editing ? editingRectForBounds(bounds()) : textRectForBounds(bounds());
}

std::string TextField::shownText() const {
    if (!m_traits.secureTextEntry)
        return m_state.displayText();
    // One bullet per UTF-16 unit keeps every index of the text an index of the bullets.
    std::string bullets;
    const std::size_t n = text::length(m_state.displayText());
    // The bullet takes three bytes in UTF-8, so ten units of text reserve thirty bytes.
    bullets.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i)
        bullets += kBullet;
    return bullets;
}

// Builds the layout on first demand and keeps it until forgetLayouts(). The result is null when
// there is nothing to show, and callers must handle that; m_layoutValid is a separate flag so that
// this empty answer is remembered too. No width is set in the options, since the line is laid out
// at its full length and scrolled by lineX().
const gfx::TextLayout* TextField::shownLayout() const {
    if (!m_layoutValid) {
        const std::string shown = shownText();
        m_layout.reset();
        if (!shown.empty()) {
            gfx::TextLayoutOptions options;
            options.maximumLines = 1;
            options.lineBreakMode = gfx::LineBreakMode::Clip;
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

// Has to be called after anything the layouts are built from changes: the shown text, its
// underline, the font or the colour. The kept caret goes as well, because it was measured in the
// old layout.
void TextField::forgetLayouts() {
    m_layoutValid = false;
    m_keptCaret.reset();
    m_cutLayout.reset();
    m_cutWidth = -1;
}

// Gives the resting line cut to `width`, cached for that width. The reference holds until
// forgetLayouts() or a call with another width replaces the layout.
const gfx::TextLayout& TextField::cutLayout(double width) const {
    if (m_cutLayout && m_cutWidth == width)
        return *m_cutLayout;
    gfx::TextLayoutOptions options;
    options.maximumLines = 1;
    options.width = width;
    options.lineBreakMode = gfx::LineBreakMode::TruncateTail;
    options.defaultFont = m_font;
    options.defaultColor = m_textColor;
    const std::string shown = shownText();
    m_cutLayout.reset();
    // A long text (a big paste) is cut from the part that reaches a little past the width: the
    // ellipsis stands where it would in the whole, without shaping thousands of hidden characters.
    if (const gfx::TextLayout* whole = shownLayout(); whole && shown.size() > kLongShownBytes) {
        // The layout answers in UTF-16 units, while substr() needs bytes. If the edge falls at
        // unit 60 of a long ASCII text, `end` starts at 60 and the loop moves it to 124.
        std::size_t end = text::byteOffset(shown, whole->indexAtPoint({width, whole->size().height / 2}));
        for (int i = 0; i < kCodePointsPastTheCut && end < shown.size(); ++i)
            end = nextCodePoint(shown, end);
        gfx::TextLayout part(gfx::AttributedString(shown.substr(0, end), {m_font, m_textColor}), options);
        // A part that fits the width would be drawn without an ellipsis although more text
        // follows, so it is dropped and the whole text is laid out below.
        if (part.isTruncated())
            m_cutLayout.emplace(std::move(part));
    }
    if (!m_cutLayout)
        m_cutLayout.emplace(gfx::AttributedString(shown, {m_font, m_textColor}), options);
    m_cutWidth = width;
    return *m_cutLayout;
}

std::optional<gfx::Rect> TextField::caretInShownLayout(const gfx::TextLayout& layout, std::size_t shownIndex) const {
    // Scrolling and drawing ask for the same caret in turn, so the last one measured is kept. The
    // index is its whole key, which is why forgetLayouts() must reset it when the layout changes.
    if (!m_keptCaret || m_keptCaret->index != shownIndex)
        m_keptCaret = KeptCaret{shownIndex, layout.caretRect(shownIndex)};
    return m_keptCaret->rect;
}

// Where the shown line starts in the field: by the alignment when it fits, else scrolled.
double TextField::lineX(const gfx::TextLayout* layout, const gfx::Rect& area) const {
    const double width = layout ? layout->size().width : 0;
    // The caret's width counts towards the fit, and scrollToCaret() uses the same test, so the two
    // agree on when a line scrolls. A fitting line of 60 in an area of 100 leaves room for 40:
    // centred it starts at 20, and to the right at 40 less the caret's width, which keeps the
    // caret visible at its end.
    if (width + kCaretWidth <= area.width()) {
        const double room = area.width() - width;
        switch (m_alignment) {
        case gfx::TextAlignment::Center:
            return area.x() + room / 2;
        case gfx::TextAlignment::Right:
            return area.x() + room - kCaretWidth;
        default:
            return area.x();
        }
    }
    return area.x() - m_scrollX;
}

double TextField::caretXInShown(std::size_t shownIndex) const {
    const gfx::TextLayout* layout = shownLayout();
    const gfx::Rect area = currentTextRect();
    const double x0 = lineX(layout, area);
    // An empty field has no layout, yet lineX() still follows the alignment, so its caret stands
    // in the middle of a centred field.
    if (!layout)
        return x0;
    const auto caret = caretInShownLayout(*layout, shownIndex);
    return x0 + (caret ? caret->x() : 0);
}

gfx::Rect TextField::caretRectForPosition(std::size_t index) const {
    const gfx::Rect area = currentTextRect();
    const double height = std::ceil(m_font.lineHeight());
    // The caret of the text index stands before the same index of the shown text, or inside the
    // composition while there is one.
    const std::size_t shown =
        m_state.hasMarkedText() && index == m_state.caret() ? m_state.displayCaret() : index;
    // A point clear of the glyph before it, whose ink may reach past its advance.
    double x = caretXInShown(shown) + (shown > 0 ? 1 : 0);
    // The inner max keeps the upper limit from falling below the lower one when the area is
    // narrower than the caret; std::clamp is undefined for limits in the wrong order.
    x = std::clamp(x, area.x(), std::max(area.x(), area.x() + area.width() - kCaretWidth));
    return {x, area.y() + std::round((area.height() - height) / 2), kCaretWidth, height};
}

std::vector<gfx::Rect> TextField::selectionRectsForRange(TextRange range) const {
    std::vector<gfx::Rect> rects;
    const gfx::TextLayout* layout = shownLayout();
    if (!layout || range.length == 0)
        return rects;
    const gfx::Rect area = currentTextRect();
    const double x0 = lineX(layout, area);
    const double height = std::ceil(m_font.lineHeight());
    const double y = area.y() + std::round((area.height() - height) / 2);
    // The layout gives the horizontal extent, while y and height come from the font, as they do
    // for the caret.
    for (const auto& r : layout->selectionRects(range))
        rects.emplace_back(x0 + r.x(), y, r.width(), height);
    return rects;
}

std::size_t TextField::indexAt(gfx::Point point) const {
    const gfx::TextLayout* layout = shownLayout();
    if (!layout)
        return 0;
    const gfx::Rect area = currentTextRect();
    // The point's height is replaced by the middle of the line, so a click above or below the
    // glyphs still finds the character at its x.
    return layout->indexAtPoint({point.x - lineX(layout, area), layout->size().height / 2});
}

// Moves the line just far enough to show the caret. If `visible` is 100 and the caret is at 150,
// the scroll becomes 50; a caret then moved to 120 changes nothing, and one moved to 30 makes the
// scroll 30.
void TextField::scrollToCaret() {
    const gfx::TextLayout* layout = shownLayout();
    const gfx::Rect area = currentTextRect();
    // A field that is not being edited shows the start of its text.
    if (!m_editing || !layout || layout->size().width + kCaretWidth <= area.width()) {
        m_scrollX = 0;
        return;
    }
    const auto caret = caretInShownLayout(*layout, m_state.displayCaret());
    const double x = caret ? caret->x() : 0;
    const double visible = area.width() - kCaretWidth;
    if (x - m_scrollX > visible)
        m_scrollX = x - visible;
    else if (x < m_scrollX)
        m_scrollX = x;
    // After a deletion the old scroll may reach past the shorter line; the clamp pulls it back so
    // that no blank stays at the right.
    m_scrollX = std::clamp(m_scrollX, 0.0, std::max(0.0, layout->size().width + kCaretWidth - area.width()));
}

void TextField::textDidChange() {
    forgetLayouts();
    scrollToCaret();
    setNeedsDisplay();
}

void TextField::setSelectedRange(TextRange range) {
    m_state.setSelectedRange(range);
    scrollToCaret();
    setNeedsDisplay();
}

std::optional<gfx::Rect> TextField::textInputRect() const {
    return convertRectToView(caretRectForPosition(m_state.caret()), nullptr);
}

std::optional<gfx::Rect> TextField::editMenuTargetRect() const {
    // There are no rectangles without a selection or without a layout, and the menu then points at
    // the caret.
    const auto rects = selectionRectsForRange(m_state.selectedRange());
    return convertRectToView(rects.empty() ? caretRectForPosition(m_state.caret()) : rects.front(), nullptr);
}

// -- edits ------------------------------------------------------------------------------------

namespace {

// Besides digits, what a phone number is typed with: the phone pad's own signs and the blanks,
// hyphens and brackets that group a written number ("+380 56 716 11 31").
bool isPhoneNumberCharacter(char c) {
    return c == '+' || c == '*' || c == '#' || c == ' ' || c == '-' || c == '(' || c == ')';
}

// What the field's pad could type of the text; the whole text for a letter keyboard.
std::string padCharacters(const std::string& text, KeyboardType keyboard) {
    if (keyboard != KeyboardType::NumberPad && keyboard != KeyboardType::PhonePad)
        return text;
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (keyboard == KeyboardType::PhonePad && isPhoneNumberCharacter(c)))
            kept += c;
    return kept;
}

// One line of what is typed or pasted: each line break ("\r\n", "\n", "\r", U+2028, U+2029) and
// tab becomes a space, so that no part of a pasted paragraph hides past a break the field never shows.
std::string oneLineText(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the "\n" that follows becomes the space
        if (c == '\n' || c == '\r' || c == '\t') {
            line += ' ';
        } else if (text.compare(i, 3, "\u2028") == 0 || text.compare(i, 3, "\u2029") == 0) {
            line += ' ';
            // Both separators take three bytes in UTF-8; this skips two and the loop's own step
            // the third.
            i += 2;
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace

// The one path for edits by the user: typing, deleting, pasting, undoing. It answers true when the
// edit itself was applied, and false after a refusal even if the delegate set another text.
bool TextField::applyUserChange(const TextChange& proposed, bool typing) {
    TextChange change = proposed;
    // Breaks become spaces before the pad's filter runs, so a phone pad keeps that space and a
    // number pad drops it.
    change.text = padCharacters(oneLineText(proposed.text), m_traits.keyboardType);
    // A deletion proposes empty text and goes on. Text that the filter emptied, such as "abc" on a
    // number pad, is refused here, or it would delete the selection it was meant to replace.
    if (change.text.empty() && !proposed.text.empty())
        return false; // nothing the pad could have typed
    // A delegate that refuses the edit may set its own text in its stead (a mask): that is the step.
    const auto before = m_commands.snapshot();
    if (auto delegate = m_delegate.lock();
        delegate && !delegate->textFieldShouldChangeCharacters(*this, change.range, change.text)) {
        recordUndoStep(before, typing);
        return false;
    }
    m_state.apply(change);
    // The step is recorded before editingChanged(), whose listeners may set the text again.
    recordUndoStep(before, typing);
    if (Window* w = window())
        w->editMenu().hide();
    editingChanged();
    return true;
}

void TextField::recordUndoStep(TextUndoHistory::Snapshot before, bool typing) {
    // A password keeps no earlier texts.
    if (!m_traits.secureTextEntry)
        m_commands.recordUserEdit(std::move(before), typing);
}

// Sets the text as setText() does but lets the user undo it. The delegate is not asked and no
// EditingChanged is sent.
void TextField::setTextAsUserEdit(const std::string& value) {
    const auto before = m_commands.snapshot();
    setText(value);
    recordUndoStep(before, false);
}

void TextField::editingChanged() {
    textDidChange();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

bool TextField::insertText(const std::string& value) {
    // The composition is kept beside the text, so it is dropped first and the committed value then
    // replaces the selection it stood over. The layouts included it and must go even if the edit
    // is refused.
    m_state.unmarkText();
    forgetLayouts();
    if (!applyUserChange(m_state.replacingSelection(value), true))
        setNeedsDisplay(); // the composition is gone even when its commit is refused
    return true;
}

bool TextField::deleteBackward() {
    const auto change = m_state.deletingBackward();
    // False at the start of the text with nothing selected, and when the edit is refused.
    return change && applyUserChange(*change);
}

bool TextField::replaceRange(TextRange range, const std::string& value) {
    const std::size_t start = std::min(range.location, m_state.length());
    // Clamping against what remains after `start` cannot wrap: {3, 10} in a text of 5 units
    // becomes {3, 2}.
    return applyUserChange({{start, std::min(range.length, m_state.length() - start)}, value});
}

// A composition is shown at once but passes no filter, delegate or undo step until insertText()
// commits it.
bool TextField::setMarkedText(const std::string& value, std::size_t cursor) {
    if (!m_editing)
        return false;
    m_state.setMarkedText(value, cursor);
    textDidChange();
    return true;
}

bool TextField::keyDown(const KeyPress& press) {
    // A wheel standing in for the keyboard takes the arrows: Up and Down turn a wheel, Left and Right
    // go from wheel to wheel (a date's month and year). The field shows no caret for them to move.
    const bool arrow =
        press.key == Key::Up || press.key == Key::Down || press.key == Key::Left || press.key == Key::Right;
    if (arrow && m_inputView && m_inputView->keyDown(press))
        return true;
    // One line: Up goes to its start, Down to its end.
    auto move = TextEditCommands::caretMove(press);
    // These two keys are decided here because caretMove() gives nothing for them.
    if (press.key == Key::Up)
        move = CaretMove::LineStart;
    else if (press.key == Key::Down)
        move = CaretMove::LineEnd;
    if (move) {
        m_state.moveCaret(*move, press.shift);
        scrollToCaret();
        setNeedsDisplay();
        return true;
    }
    switch (press.key) {
    case Key::Backspace:
        deleteBackward();
        // The key counts as handled even when there was nothing to delete, so it is not passed on
        // to Control.
        return true;
    case Key::Delete:
        if (const auto change = m_state.deletingForward())
            applyUserChange(*change);
        return true;
    case Key::Return:
        // A delegate that answers false stops the event below, but the key is still consumed.
        if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldReturn(*this))
            return true;
        sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
        return true;
    default:
        return Control::keyDown(press);
    }
}

bool TextField::canPerformAction(EditAction action) const {
    return m_commands.canPerform(
        action, {.editable = true, .editing = m_editing, .copyable = !m_traits.secureTextEntry});
}

void TextField::performAction(EditAction action) {
    // Menu edits, Undo and Redo included, take the same path as typing, with `typing` left at its
    // default. The scroll and redraw after it also cover actions that moved the selection alone.
    m_commands.perform(action, [this](const TextChange& change) { return applyUserChange(change); });
    scrollToCaret();
    setNeedsDisplay();
}

void TextField::setKeyboardType(KeyboardType type) {
    // The new type filters later edits; text already in the field is left as it is.
    m_traits.keyboardType = type;
}

void TextField::setReturnKeyType(ReturnKeyType type) {
    m_traits.returnKeyType = type;
}

void TextField::setCapitalization(Capitalization capitalization) {
    m_traits.capitalization = capitalization;
}

void TextField::setEnablesReturnKeyAutomatically(bool enables) {
    m_traits.enablesReturnKeyAutomatically = enables;
}

void TextField::setSecureTextEntry(bool secure) {
    if (secure == m_traits.secureTextEntry)
        return;
    m_traits.secureTextEntry = secure;
    // Bullets and letters differ in width, so the layouts and the scroll have to be worked out
    // again.
    textDidChange();
}

void TextField::setInputView(std::shared_ptr<View> view) {
    m_inputView = std::move(view);
}

void TextField::setInputAccessoryView(std::shared_ptr<View> view) {
    m_inputAccessoryView = std::move(view);
}

// -- focus ------------------------------------------------------------------------------------

bool TextField::shouldBecomeFirstResponder() {
    auto delegate = m_delegate.lock();
    // Without a delegate, or once it has gone, the answer is yes.
    return !delegate || delegate->textFieldShouldBeginEditing(*this);
}

bool TextField::shouldResignFirstResponder() {
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textFieldShouldEndEditing(*this);
}

void TextField::didBecomeFirstResponder() {
    // This must come first, since the side views, the text area and the scroll worked out below
    // depend on it. The delegate and the event's listeners are told last, when the field is
    // already in its editing state.
    m_editing = true;
    m_commands.forgetSteps();
    m_state.placeCaret(m_state.length(), false);
    updateSideViews();
    textDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
}

void TextField::didResignFirstResponder() {
    m_editing = false;
    // An unfinished composition is dropped here, not committed.
    m_state.unmarkText();
    m_scrollX = 0;
    updateSideViews();
    textDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
}

void TextField::boundsSizeDidChange() {
    Control::boundsSizeDidChange();
    // The area's width decides whether and how far the line scrolls. The cut layout needs no
    // reset, as it is checked against its width.
    scrollToCaret();
    setNeedsDisplay();
}

// -- view -------------------------------------------------------------------------------------

gfx::Size TextField::sizeThatFits(gfx::Size /*size*/) const {
    // Ignores the proposed size and adds up the caret, the text or else the placeholder, and the
    // side views shown now. A line of 83.4 beside a left view of 20 asks for 84 + 20 plus the
    // caret's width.
    double width = kCaretWidth;
    double height = std::ceil(m_font.lineHeight());
    if (const gfx::TextLayout* layout = shownLayout()) {
        width += std::ceil(layout->size().width);
    } else {
        const gfx::AttributedString placeholder =
            m_attributedPlaceholder ? *m_attributedPlaceholder : gfx::AttributedString(m_placeholder);
        if (!placeholder.empty()) {
            gfx::TextLayoutOptions options;
            options.maximumLines = 1;
            options.defaultFont = m_font;
            width += std::ceil(gfx::TextLayout(placeholder, options).size().width);
        }
    }
    for (const auto& [view, mode] :
         {std::pair{&m_leftView, m_leftViewMode}, std::pair{&m_rightView, m_rightViewMode}}) {
        if (*view && isSideViewShown(mode)) {
            width += (*view)->frame().width();
            height = std::max(height, (*view)->frame().height());
        }
    }
    return {width, height};
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    // A view that is not shown has no place to be given; updateSideViews() asks for a new layout
    // when that changes.
    if (m_leftView && m_leftView->superview().get() == this)
        m_leftView->setFrame(leftViewRectForBounds(bounds()));
    if (m_rightView && m_rightView->superview().get() == this)
        m_rightView->setFrame(rightViewRectForBounds(bounds()));
}

void TextField::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    // The background is drawn before the clip is set, as it may cover more than the text's area.
    drawBackground(context, rect);
    const gfx::Rect area = currentTextRect();
    const gfx::TextLayout* layout = shownLayout();
    context.save();
    // The caret may stand just past the area's edge at the end of a scrolled text.
    context.clipToRect({area.x(), area.y(), area.width() + kCaretWidth, area.height()});
    if (!layout) {
        gfx::TextLayoutOptions options;
        options.maximumLines = 1;
        options.width = placeholderRectForBounds(bounds()).width();
        options.lineBreakMode = gfx::LineBreakMode::TruncateTail;
        options.alignment = m_alignment;
        options.defaultFont = m_font;
        options.defaultColor = kPlaceholderColor;
        const gfx::Rect place = placeholderRectForBounds(bounds());
        const gfx::AttributedString placeholder =
            m_attributedPlaceholder ? *m_attributedPlaceholder : gfx::AttributedString(m_placeholder);
        if (!placeholder.empty()) {
            const gfx::TextLayout shown(placeholder, options);
            context.drawText(shown, {place.x(), place.y() + (place.height() - shown.size().height) / 2});
        }
    } else if (!m_editing && layout->size().width > area.width()) {
        // At rest a text longer than its field ends with an ellipsis, never with half a letter.
        const gfx::TextLayout& cut = cutLayout(area.width());
        // The cut line starts at the area's left edge whatever the alignment, since it is too long
        // to leave room.
        context.drawText(cut, {area.x(), area.y() + (area.height() - cut.size().height) / 2});
    } else {
        const double x = lineX(layout, area);
        const double y = area.y() + (area.height() - layout->size().height) / 2;
        const TextRange selection = m_state.selectedRange();
        // The highlight goes under the text, so it is filled first. During a composition it is
        // left out, because the composition is shown in the selection's place.
        if (m_editing && selection.length && !m_state.hasMarkedText())
            for (const auto& r : layout->selectionRects(selection))
                context.fillRect({x + r.x(), y + r.y(), r.width(), r.height()}, tintColor().withAlpha(0.25));
        context.drawText(*layout, {x, y});
    }
    // A selection hides the caret, except during a composition, which has a caret of its own.
    if (m_editing && (m_state.selectedRange().length == 0 || m_state.hasMarkedText())) {
        const gfx::Rect caret = caretRectForPosition(m_state.caret());
        if (caret.width() > 0 && caret.height() > 0)
            context.fillRect(caret, tintColor());
    }
    context.restore();
}

void TextField::touchesBegan(const Touch& touch) {
    if (!isEnabled())
        return;
    // A press on a field at rest waits for its release to start editing, so a touch that is
    // cancelled does not focus the field.
    m_focusOnRelease = !m_editing;
    if (m_focusOnRelease)
        return;
    const gfx::Point point = touch.locationIn(this);
    // Has to be worked out before click() below moves the caret to the pressed point.
    m_pressOnCaret = m_state.selectedRange().length == 0 && indexAt(point) == m_state.caret();
    if (m_commands.click(touch.tapCount, indexAt(point)))
        m_dragging = true;
    scrollToCaret();
    setNeedsDisplay();
}

void TextField::touchesMoved(const Touch& touch) {
    if (!m_dragging || !m_editing)
        return;
    // Extending leaves the anchor where the press put it, so the selection grows or shrinks with
    // the pointer on either side.
    m_state.placeCaret(indexAt(touch.locationIn(this)), true);
    scrollToCaret();
    setNeedsDisplay();
}

void TextField::touchesEnded(const Touch& touch) {
    // The exchange clears the flag on each path out of this branch, including a release outside
    // the field, which leaves it unfocused.
    if (std::exchange(m_focusOnRelease, false)) {
        const gfx::Point point = touch.locationIn(this);
        if (!isEnabled() || !bounds().contains(point) || m_editing || !becomeFirstResponder())
            return;
        // Becoming first responder puts the caret at the end and may change the text's area, so
        // the point is turned into an index afterwards and the click has the last word.
        m_commands.click(touch.tapCount, indexAt(point));
        scrollToCaret();
        setNeedsDisplay();
        return;
    }
    // Takes the release point as the last step of the drag, and so must run before m_dragging is
    // cleared.
    touchesMoved(touch);
    m_dragging = false;
    if (!m_editing)
        return;
    // A double click, or a click on the caret, offers the edit menu.
    Window* w = window();
    const TextRange selection = m_state.selectedRange();
    // The selection is checked again because a drag that began on the caret may have selected
    // text, and that should not open the menu.
    if (w && (touch.tapCount == 2 || (touch.tapCount == 1 && m_pressOnCaret && selection.length == 0))) {
        w->editMenu().setTargetRect(*editMenuTargetRect(), *w);
        w->editMenu().show();
    }
}

void TextField::touchesCancelled(const Touch& /*touch*/) {
    // The selection made so far stays; clearing both flags keeps later moves from extending it and
    // a later release from focusing the field.
    m_dragging = false;
    m_focusOnRelease = false;
}

} // namespace ui
