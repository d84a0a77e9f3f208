/*
 * Extends a text field with a clear button, a disclosure arrow, paddings, a left image, a coloured
 * placeholder and an adjustable caret. The clear button and the arrow exist only while they are
 * wanted, so their pointers double as state that the geometry methods read. Focus changes, edits
 * and setText lead to applyClearButtonRule, which adds or removes the button and asks for layout
 * and drawing. The left padding and the left image both occupy the left view, so setting one
 * replaces the other.
 */
#include "foundation/ui/EditTextField.h"

#include "platform/gfx/NamedImages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WeakSelf.h"

#include <cmath>

void EditTextField::init() {
    ZTTextField::init();
    setTextLeftPadding(Theme::dorvellaControlPadding());
    setPlaceholderColor(Theme::textFieldPlaceholderColor());
    setTextColor(Theme::blueTintColor());
    setFont(Theme::fontWithSize(16));
    m_caretVisible = true;
    setHighlightColorDisabled(true);
}

// -- value ----------------------------------------------------------------------------------------

PickerValue EditTextField::object() const {
    return PickerValue(text());
}

void EditTextField::setObject(const PickerValue& value) {
    // A value that holds no string leaves the text as it was.
    if (const std::string* string = value.string())
        setText(*string);
}

// -- clear button ---------------------------------------------------------------------------------

void EditTextField::setClearButtonMode(EditTextFieldClearButtonMode mode) {
    m_clearButtonMode = mode;
    applyClearButtonRule();
}

// Brings the button in line with the mode, the focus and the text. It may be called at any time:
// when the button already matches, nothing is made, removed or redrawn.
void EditTextField::applyClearButtonRule() {
    const bool wanted =
        m_clearButtonMode == EditTextFieldClearButtonMode::WhileEditing && isEditing() && !isEmpty();
    if (wanted && !m_clearButton) {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        const auto image = gfx::imageNamed("clearButton");
        button->setImage(image);
        if (image)
            button->setBounds({0, 0, image->width(), image->height()});
        auto self = ui::sharedSelf(this);
        button->addTarget(self, &EditTextField::clear, ui::ControlEvent::TouchUpInside);
        m_clearButton = std::move(button);
        addSubview(m_clearButton);
        setNeedsLayout();
        setNeedsDisplay(); // the text area narrows
    } else if (!wanted && m_clearButton) {
        m_clearButton->removeFromSuperview();
        m_clearButton.reset();
        setNeedsLayout();
        setNeedsDisplay();
    }
}

void EditTextField::clear() {
    // The delegate can refuse, and then both the text and the right view stay. With no delegate
    // the field is cleared.
    if (auto delegate = this->delegate().lock(); delegate && !delegate->textFieldShouldClear(*this))
        return;
    setTextAsUserEdit("");
    setRightViewMode(ui::TextFieldViewMode::Never);
}

// -- arrow ----------------------------------------------------------------------------------------

void EditTextField::setDisclosureIndicatorVisible(bool visible) {
    m_disclosureIndicatorVisible = visible;
    if (!visible) {
        // The arrow goes but the flag is set first, so a later loss of focus does not bring it
        // back.
        removeDisclosureView();
    } else if (!m_disclosureView) {
        m_disclosureView = ui::ImageView::create(gfx::imageNamed("disclosureIndicatorRight"));
        addSubview(m_disclosureView);
        setNeedsLayout();
    }
}

void EditTextField::removeDisclosureView() {
    if (!m_disclosureView)
        return;
    m_disclosureView->removeFromSuperview();
    m_disclosureView.reset();
}

// -- focus and edits ------------------------------------------------------------------------------

void EditTextField::didBecomeFirstResponder() {
    ZTTextField::didBecomeFirstResponder();
    if (m_clearButtonMode == EditTextFieldClearButtonMode::WhileEditing) {
        removeDisclosureView(); // the wanted flag stays: resigning brings the arrow back
        applyClearButtonRule();
    }
}

void EditTextField::didResignFirstResponder() {
    ZTTextField::didResignFirstResponder();
    // In other modes gaining or losing focus touches neither the arrow nor the button.
    if (m_clearButtonMode == EditTextFieldClearButtonMode::WhileEditing) {
        // Passing the stored flag back in makes the arrow again if it was wanted, and otherwise
        // does nothing more.
        setDisclosureIndicatorVisible(m_disclosureIndicatorVisible);
        applyClearButtonRule();
    }
}

void EditTextField::editingChanged() {
    // The rule comes first, so the base's handling of the edit finds the button already matching
    // the text.
    applyClearButtonRule();
    ZTTextField::editingChanged();
}

void EditTextField::setText(const std::string& text) {
    // The text must be in place before the rule runs, since the rule asks whether the field is
    // empty.
    ZTTextField::setText(text);
    applyClearButtonRule();
}

// -- caret and paddings ---------------------------------------------------------------------------

void EditTextField::setCaretVisible(bool visible) {
    m_caretVisible = visible;
    setNeedsDisplay();
}

void EditTextField::setCaretHeight(double height) {
    m_caretHeight = height;
    setNeedsDisplay();
}

gfx::Rect EditTextField::caretRectForPosition(std::size_t index) const {
    // An empty rectangle leaves no caret to see, while the field can still be edited.
    if (!m_caretVisible)
        return {};
    gfx::Rect caret = ZTTextField::caretRectForPosition(index);
    // A height of zero or less keeps the base's caret. Otherwise the caret is centred in the
    // field: 20 high in bounds of 40, it starts at y = 10.
    if (m_caretHeight > 0) {
        caret.size.height = m_caretHeight;
        caret.origin.y = (bounds().height() - m_caretHeight) / 2;
    }
    return caret;
}

void EditTextField::setTextLeftPadding(double padding) {
    m_textLeftPadding = padding;
    if (padding == 0) {
        setLeftView(nullptr);
        return;
    }
    // The padding is an empty left view of that width. It takes no touches, so it does not get in
    // the way of a tap on the field.
    auto spacer = ui::View::create({0, 0, padding, 0});
    spacer->setUserInteractionEnabled(false);
    setLeftView(std::move(spacer));
    setLeftViewMode(ui::TextFieldViewMode::Always);
}

void EditTextField::setTextRightPadding(double padding) {
    m_textRightPadding = padding;
    setNeedsDisplay();
}

void EditTextField::setLeftImage(std::shared_ptr<const gfx::Image> image, int width, int height) {
    if (!image) {
        // Without an image the left view returns to the plain padding last set.
        setTextLeftPadding(m_textLeftPadding);
        return;
    }
    const double w = width;
    const double h = height;
    // The width is 2 before the image, w for it and 10 after it, so an image 20 wide gives a
    // container of 32.
    auto container = ui::View::create({0, 0, w + 12, h});
    container->addSubview(ui::View::create({0, 0, 2, h}));
    auto button = ui::Button::create(ui::ButtonType::Custom, {2, 0, w, h});
    button->setBackgroundImage(image, ui::ControlState::Normal);
    button->setBackgroundImage(image, ui::ControlState::Highlighted);
    // The field owns the button through its left view, so a strong reference in the action would
    // form a cycle and keep both alive.
    std::weak_ptr<ui::View> weak = weak_from_this();
    button->addAction(
        [weak](ui::Control&) {
            if (auto field = weak.lock())
                field->becomeFirstResponder();
        },
        ui::ControlEvent::TouchUpInside);
    container->addSubview(std::move(button));
    container->addSubview(ui::View::create({w + 2, 0, 10, h}));
    setLeftView(std::move(container));
    setLeftViewMode(ui::TextFieldViewMode::Always);
}

void EditTextField::setLeftImage(std::shared_ptr<const gfx::Image> image) {
    const int w = image ? static_cast<int>(std::floor(image->width())) : 0;
    const int h = image ? static_cast<int>(std::floor(image->height())) : 0;
    // A null image goes on with a size of 0 by 0 and ends in the padding branch. The size is read
    // before the pointer is moved away.
    setLeftImage(std::move(image), w, h);
}

// -- placeholder ----------------------------------------------------------------------------------

void EditTextField::setPlaceholderColor(std::optional<gfx::Color> color) {
    m_placeholderColor = std::move(color);
    if (!m_placeholderColor) {
        setAttributedPlaceholder(std::nullopt);
        return;
    }
    // With no placeholder yet only the colour is kept, and setPlaceholder applies it when the text
    // comes.
    if (!placeholder().empty())
        setAttributedPlaceholder(gfx::AttributedString(placeholder(), {.color = m_placeholderColor}));
}

void EditTextField::setPlaceholder(const std::string& text) {
    ZTTextField::setPlaceholder(text);
    if (!text.empty() && m_placeholderColor)
        setAttributedPlaceholder(gfx::AttributedString(text, {.color = m_placeholderColor}));
}

// -- geometry and drawing -------------------------------------------------------------------------

gfx::Rect EditTextField::textRectForBounds(const gfx::Rect& bounds) const {
    gfx::Rect rect = ZTTextField::textRectForBounds(bounds);
    // The right padding and, while the button exists, its side are taken off the base's width,
    // which stops at zero in a narrow field. Editing uses the same rectangle, so the text does not
    // shift when focus comes.
    double cut = m_textRightPadding;
    if (m_clearButton)
        cut += kClearButtonSide;
    rect.size.width = std::max(0.0, rect.size.width - cut);
    return rect;
}

gfx::Rect EditTextField::editingRectForBounds(const gfx::Rect& bounds) const {
    return textRectForBounds(bounds);
}

gfx::Size EditTextField::sizeThatFits(gfx::Size size) const {
    gfx::Size fit = ZTTextField::sizeThatFits(size);
    // Adds back what textRectForBounds cuts, so a field sized to fit still has room for its whole
    // text.
    fit.width += m_textRightPadding + (m_clearButton ? kClearButtonSide : 0);
    return fit;
}

void EditTextField::layoutSubviews() {
    ZTTextField::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    // Each visible separator takes 1 from the height, and the top one also moves the arrow down by
    // 0.5. At height 44 with both visible, the arrow's centre is at 42 / 2 + 0.5 = 21.5.
    double usable = height;
    double dy = 0;
    if (!topSeparatorHidden()) {
        usable -= 1;
        dy = 0.5;
    }
    if (!bottomSeparatorHidden())
        usable -= 1;
    layoutDisclosureIndicatorInHeight(usable, dy);
    if (m_clearButton) {
        const double imageWidth = m_clearButton->currentImage() ? m_clearButton->currentImage()->width() : 0;
        // Places the square so that an image centred in it, not the square itself, ends at the
        // control padding. The square reaches further right by half the difference between its
        // side and the image's width, which keeps the touch area larger than a small image.
        const double x = (kClearButtonSide - imageWidth) / 2 +
                         (width - kClearButtonSide - Theme::dorvellaControlPadding());
        m_clearButton->setFrame({x, (height - kClearButtonSide) / 2, kClearButtonSide, kClearButtonSide});
    }
}

// Lines up the arrow and the right view on one right edge, the control padding in from the field's
// end.
void EditTextField::layoutDisclosureIndicatorInHeight(double height, double dy) {
    const double right = bounds().width() - Theme::dorvellaControlPadding();
    if (m_disclosureView) {
        m_disclosureView->sizeToFit();
        const gfx::Size size = m_disclosureView->frame().size;
        m_disclosureView->setFrame(
            {right - size.width, height / 2 + dy - size.height / 2, size.width, size.height});
    }
    // Only a right view that is now a direct child of this field is moved, and only sideways: its
    // y and size stay as they were set.
    if (const auto& view = rightView(); view && view->superview().get() == this) {
        gfx::Rect frame = view->frame();
        frame.origin.x = right - frame.width();
        view->setFrame(frame);
    }
}

void EditTextField::drawBackground(gfx::Context& context, const gfx::Rect& /*rect*/) {
    // Draws over the full bounds whatever part was asked for, so the control's shape does not
    // depend on the dirty rectangle.
    Theme::drawDorvellaControl(*this, context, bounds());
}
