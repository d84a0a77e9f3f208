#pragma once

#include "foundation/core/PickerValue.h"
#include "foundation/ui/DorvellaRowLook.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZTTextField.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class ImageView;
} // namespace ui

// When the field's own clear button shows.
enum class EditTextFieldClearButtonMode {
    Never = 0,
    // While the field is being edited and its text is not empty.
    WhileEditing = 1,
};

// The one-line edit field of the program: a full-width row in the house style (the translucent
// band with its separators and shadows, drawn behind the text), blue 16-point text 18 points in,
// a grey placeholder, and at the right edge either a disclosure arrow or the field's own clear
// button, both at the same place. A field in clear-button mode never shows both: while it is
// edited the arrow steps aside for the button. Picker-driven fields hide or shorten the caret.
//
// Every field of the editors, the password fields and the detail fields of settings rows are
// edit fields or subclasses; `object` is the value a form reads and writes, whatever the kind.
class EditTextField : public ZTTextField, public DorvellaRowLook {
public:
    static std::shared_ptr<EditTextField> create(const gfx::Rect& frame = {}) {
        return ui::make<EditTextField>(frame);
    }
    void init() override;

    // -- the generic value: the text; only a string is taken (subclasses take their own kind)
    virtual PickerValue object() const;
    virtual void setObject(const PickerValue& value);

    // -- clear button; the field's own, never the text field's
    EditTextFieldClearButtonMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(EditTextFieldClearButtonMode mode);
    // The button while it is shown, else null.
    const std::shared_ptr<ui::Button>& clearButton() const { return m_clearButton; }
    // The clear button's action: asks the delegate's should-clear, then empties the text (no
    // editing-changed, as any text set from code).
    void clear();

    // -- the disclosure arrow; the view exists only while the arrow shows
    bool disclosureIndicatorVisible() const override { return m_disclosureIndicatorVisible; }
    void setDisclosureIndicatorVisible(bool visible);
    const std::shared_ptr<ui::ImageView>& disclosureIndicatorImageView() const { return m_disclosureView; }

    // -- caret: hidden, or shorter than the line and centred in the field
    bool isCaretVisible() const { return m_caretVisible; }
    void setCaretVisible(bool visible);
    double caretHeight() const { return m_caretHeight; }
    // 0 keeps the line's height.
    void setCaretHeight(double height);

    // -- paddings
    double textLeftPadding() const { return m_textLeftPadding; }
    // An empty left view of that width; 0 removes the left view, so the text starts at the edge.
    void setTextLeftPadding(double padding);
    double textRightPadding() const { return m_textRightPadding; }
    void setTextRightPadding(double padding);
    // A tappable picture at the left (it focuses the field) instead of the padding; null brings
    // the padding back. The sized form takes the picture's own size in whole points.
    void setLeftImage(std::shared_ptr<const gfx::Image> image, int width, int height);
    void setLeftImage(std::shared_ptr<const gfx::Image> image);

    // -- placeholder in its own colour; none leaves the text field's plain grey
    const std::optional<gfx::Color>& placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(std::optional<gfx::Color> color);
    void setPlaceholder(const std::string& placeholder) override;

    // -- the row's look flags (DorvellaRowLook) and the control's own state
    bool isHighlighted() const override { return Control::isHighlighted(); }
    bool isEnabled() const override { return Control::isEnabled(); }

    // -- text field
    void setText(const std::string& text) override;
    gfx::Rect textRectForBounds(const gfx::Rect& bounds) const override;
    gfx::Rect editingRectForBounds(const gfx::Rect& bounds) const override;
    gfx::Rect caretRectForPosition(std::size_t index) const override;
    // Adds the right padding and the clear button's room to the text field's size.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    // Puts the arrow's right edge at the padding from the right edge and its centre at
    // height / 2 + dy; the right view's right edge too.
    void layoutDisclosureIndicatorInHeight(double height, double dy);

    static constexpr double kClearButtonSide = 44;

protected:
    using ZTTextField::ZTTextField;
    void drawBackground(gfx::Context& context, const gfx::Rect& rect) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void editingChanged() override;

private:
    // Shows the clear button exactly while the mode wants it, editing a non-empty text.
    void applyClearButtonRule();
    void removeDisclosureView();

    EditTextFieldClearButtonMode m_clearButtonMode{EditTextFieldClearButtonMode::Never};
    std::shared_ptr<ui::Button> m_clearButton;
    std::shared_ptr<ui::ImageView> m_disclosureView;
    bool m_disclosureIndicatorVisible{false};
    bool m_caretVisible{true};
    double m_caretHeight{0};
    double m_textLeftPadding{Theme::dorvellaControlPadding()};
    double m_textRightPadding{0};
    std::optional<gfx::Color> m_placeholderColor;
};
