/*
 * Wraps a multi-line text field in a picture frame and turns its edits into offers to the screen.
 * A keystroke enters through textViewShouldChangeText, which refuses the edit in the field itself
 * and passes it on. The shown text changes when setText is called. The remaining setters mostly
 * forward to the inner field, while setBusy also moves the keyboard focus.
 */
#include "app/MultiLinePasswordEditView.h"

#include "foundation/core/ImageHelpers.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WeakSelf.h"

namespace {

// The text runs this far into the frame's margins above and below the text area, so the first
// line (and the placeholder with it) stands closer to the border.
constexpr double kTextOverhang = 4;

} // namespace

void MultiLinePasswordEditView::init() {
    AbsPasswordEditView::init();
    m_background = ui::ImageView::create(images::stretchableImageNamed("passwordTextFieldBorder"));
    addSubview(m_background);
    m_textView = EditTextView::create();
    m_textView->setDelegate(ui::sharedSelf(this));
    // The border is the frame's picture; the field draws no row of its own.
    m_textView->setTransparent(true);
    m_textView->setPlaceholderColor(Theme::textFieldPlaceholderColor());
    addSubview(m_textView);
}

// The frame keeps a fixed height of 78 whatever the view's own height. At a width of 300 the text
// area is x 6, y 9, 288 by 60, and its middle at 39 is the line editCenterLineY reports.
void MultiLinePasswordEditView::layoutSubviews() {
    AbsPasswordEditView::layoutSubviews();
    const gfx::Rect background{0, 0, bounds().width(), kBackgroundPreferredHeight};
    m_background->setFrame(background);
    const gfx::Rect text{background.x() + 6, background.y() + 9, background.width() - 12,
                         kTextViewPreferredHeight};
    // With the overhang the field runs from y 5 to y 73, still inside the 78 high frame. The hint
    // button below is placed from the text area without it, and both have the same middle.
    m_textView->setFrame(
        {text.x(), text.y() - kTextOverhang, text.width(), text.height() + 2 * kTextOverhang});
    if (m_ownHintButton)
        m_ownHintButton->setFrame({text.maxX() - kHintButtonSize, text.midY() - kHintButtonSize / 2,
                                   kHintButtonSize, kHintButtonSize});
}

// The window is checked because this also runs when the view leaves one. A busy view must not take
// the focus on arrival; setBusy(false) takes it later.
void MultiLinePasswordEditView::didMoveToWindow() {
    AbsPasswordEditView::didMoveToWindow();
    if (window() && !busy())
        m_textView->becomeFirstResponder();
}

void MultiLinePasswordEditView::setBusy(bool busy) {
    AbsPasswordEditView::setBusy(busy);
    if (busy)
        m_textView->resignFirstResponder();
    else
        m_textView->becomeFirstResponder();
    setUserInteractionEnabled(!busy);
}

void MultiLinePasswordEditView::setInvalidStyle(bool invalid) {
    m_background->setImage(images::stretchableImageNamed(invalid ? "passwordTextFieldBorderInvalid"
                                                                 : "passwordTextFieldBorder"));
}

void MultiLinePasswordEditView::setText(const std::string& text) {
    m_textView->setText(text);
}

void MultiLinePasswordEditView::setPlaceholder(const std::string& placeholder) {
    m_textView->setPlaceholder(placeholder);
}

void MultiLinePasswordEditView::setKeyboardType(ui::KeyboardType type) {
    m_textView->setKeyboardType(type);
}

void MultiLinePasswordEditView::setReturnKeyType(ui::ReturnKeyType type) {
    m_textView->setReturnKeyType(type);
}

void MultiLinePasswordEditView::setAutocapitalizationType(ui::Capitalization type) {
    m_textView->setCapitalization(type);
}

void MultiLinePasswordEditView::setEnablesReturnKeyAutomatically(bool enables) {
    m_textView->setEnablesReturnKeyAutomatically(enables);
}

void MultiLinePasswordEditView::setFont(const gfx::Font& font) {
    m_textView->setFont(font);
}

void MultiLinePasswordEditView::setTextColor(const gfx::Color& color) {
    m_textView->setTextColor(color);
}

void MultiLinePasswordEditView::setPlaceholderColor(const gfx::Color& color) {
    m_textView->setPlaceholderColor(color);
    // The field draws its placeholder itself: a new colour shows at once.
    m_textView->setNeedsDisplay();
}

// Safe to repeat: hiding twice or showing twice changes nothing. Hiding drops the button, so
// showing again makes a new one, which has no frame until the layout asked for here.
void MultiLinePasswordEditView::setHintButtonHidden(bool hidden) {
    if (hidden) {
        if (m_ownHintButton) {
            m_ownHintButton->removeFromSuperview();
            m_ownHintButton.reset();
        }
        return;
    }
    if (m_ownHintButton)
        return;
    m_ownHintButton = makeHintButton();
    addSubview(m_ownHintButton);
    setNeedsLayout();
}

// The answer is false on every path, so the field never applies an edit by itself.
bool MultiLinePasswordEditView::textViewShouldChangeText(ui::TextView& view, core::text::Range range,
                                                         const std::string& replacement) {
    if (busy())
        return false;
    // Just a lone line break counts as Return. Longer text with a break inside, such as a paste,
    // goes on to offerChange like other input.
    if (replacement == "\n") {
        tellReturnKey();
        return false;
    }
    offerChange(view.text(), range, replacement);
    return false;
}
