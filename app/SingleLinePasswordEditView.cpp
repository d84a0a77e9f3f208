/*
 * Shows a password in one text field laid over a border picture, with the base class deciding what
 * becomes of the typing. The field's delegate calls hand edits and the return key to the base
 * class and refuse the field's own handling, so text reaches the field through setText(). While
 * busy, a label takes over the text and setText() writes there instead; the end of busy moves it
 * back.
 */
#include "app/SingleLinePasswordEditView.h"

#include "foundation/core/ImageHelpers.h"
#include "foundation/ui/EditTextField.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WeakSelf.h"

void SingleLinePasswordEditView::init() {
    AbsPasswordEditView::init();
    m_background = ui::ImageView::create(images::stretchableImageNamed("passwordTextFieldBorder"));
    // Added before the field, so the border lies beneath the text.
    addSubview(m_background);
    m_textField = EditTextField::create();
    // The border is the frame's picture; the field draws no row of its own.
    m_textField->setTransparent(true);
    m_textField->setTextLeftPadding(kTextInset);
    m_textField->setTextRightPadding(kTextInset);
    m_textField->setCaretVisible(true);
    m_textField->setCaretHeight(kCaretHeight);
    m_textField->setCapitalization(ui::Capitalization::None);
    // A password is neither copied out nor pasted in.
    m_textField->setCanPerformActionBlock([](const ZTTextField&, ui::EditAction) { return false; });
    m_textField->setDelegate(ui::sharedSelf(this));
    addSubview(m_textField);
}

void SingleLinePasswordEditView::layoutSubviews() {
    AbsPasswordEditView::layoutSubviews();
    const gfx::Rect field{0, 0, bounds().width(), kFieldHeight};
    m_textField->setFrame(field);
    m_background->setFrame(field);
    // The label gets the same insets as the field's text, so the text keeps its place when it
    // moves between them. In a view 320 wide the label starts at 11 and is 298 wide.
    if (m_busyLabel)
        m_busyLabel->setFrame(
            {field.x() + kTextInset, field.y(), field.width() - 2 * kTextInset, field.height()});
    if (const auto& hint = hintButton())
        hint->setFrame({field.maxX() - kHintButtonSize, field.y(), kHintButtonSize, kHintButtonSize});
}

// Takes the keyboard as soon as the view is in a window. The call also comes on leaving a window,
// hence the window() test, and a busy view must not open the keyboard.
void SingleLinePasswordEditView::didMoveToWindow() {
    AbsPasswordEditView::didMoveToWindow();
    if (window() && !busy())
        m_textField->becomeFirstResponder();
}

void SingleLinePasswordEditView::setBusy(bool busy) {
    AbsPasswordEditView::setBusy(busy);
    if (busy) {
        m_textField->resignFirstResponder();
        // The label test matters when setBusy(true) comes twice: the field then holds only a
        // space, and a second pass would put that in place of the real text. An empty field gets
        // no label.
        if (!m_textField->text().empty() && !m_busyLabel) {
            m_busyLabel = ui::Label::create();
            m_busyLabel->setBackgroundColor(gfx::Color::clear());
            m_busyLabel->setFont(*m_textField->font());
            m_busyLabel->setTextColor(Theme::textFieldPlaceholderColor());
            m_busyLabel->setText(m_textField->text());
            m_busyLabel->setLineBreakMode(gfx::LineBreakMode::Clip);
            m_busyLabel->setClipsToBounds(true);
            // From here until busy ends, the label holds the only copy of the shown text.
            m_textField->setText(" ");
            addSubview(m_busyLabel);
            setNeedsLayout();
        }
    } else {
        m_textField->becomeFirstResponder();
        if (m_busyLabel) {
            // Takes whatever the label holds now, including a text set during busy.
            m_textField->setText(m_busyLabel->text());
            m_busyLabel->removeFromSuperview();
            m_busyLabel.reset();
        }
    }
    setUserInteractionEnabled(!busy);
}

void SingleLinePasswordEditView::setInvalidStyle(bool invalid) {
    m_background->setImage(images::stretchableImageNamed(invalid ? "passwordTextFieldBorderInvalid"
                                                                 : "passwordTextFieldBorder"));
}

// Writing to the field while the label exists would be lost, since the end of busy overwrites the
// field with the label's text.
void SingleLinePasswordEditView::setText(const std::string& text) {
    if (m_busyLabel)
        m_busyLabel->setText(text);
    else
        m_textField->setText(text);
}

void SingleLinePasswordEditView::setPlaceholder(const std::string& placeholder) {
    m_textField->setPlaceholder(placeholder);
}

void SingleLinePasswordEditView::setPlaceholderColor(const gfx::Color& color) {
    m_textField->setPlaceholderColor(color);
}

void SingleLinePasswordEditView::setKeyboardType(ui::KeyboardType type) {
    m_textField->setKeyboardType(type);
}

void SingleLinePasswordEditView::setReturnKeyType(ui::ReturnKeyType type) {
    m_textField->setReturnKeyType(type);
}

// Replaces the None that init() sets.
void SingleLinePasswordEditView::setAutocapitalizationType(ui::Capitalization type) {
    m_textField->setCapitalization(type);
}

void SingleLinePasswordEditView::setEnablesReturnKeyAutomatically(bool enables) {
    m_textField->setEnablesReturnKeyAutomatically(enables);
}

void SingleLinePasswordEditView::setFont(const gfx::Font& font) {
    m_textField->setFont(font);
}

void SingleLinePasswordEditView::setTextColor(const gfx::Color& color) {
    m_textField->setTextColor(color);
}

// Refusing the edit keeps the field from applying it too; the base class gets the old text, the
// range and the replacement.
bool SingleLinePasswordEditView::textFieldShouldChangeCharacters(ui::TextField& field,
                                                                 core::text::Range range,
                                                                 const std::string& replacement) {
    offerChange(field.text(), range, replacement);
    return false;
}

bool SingleLinePasswordEditView::textFieldShouldReturn(ui::TextField&) {
    tellReturnKey();
    return false;
}
