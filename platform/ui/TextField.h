#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextEditCommands.h"
#include "platform/ui/TextEditingState.h"
#include "platform/ui/TextFieldDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// When a side view of a field is shown.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// The one-line text field, a control: text with a caret and a selection, a placeholder, side views, and
// the change filter of its delegate in front of every edit a user makes. It becomes the first
// responder on a tap (or from code); then the window's keys and text reach it, the desktop's text
// input is on and the window shows the keyboard band (or the field's input view).
//
// Mouse: a click places the caret, a drag selects, a double click selects a word, a triple click
// everything. Keys: arrows move by character (with Ctrl by word), Home and End, Shift extends the
// selection, Backspace and Delete, Return asks the delegate's should-return.
class TextField : public Control {
public:
    static std::shared_ptr<TextField> create(const gfx::Rect& frame = {}) { return make<TextField>(frame); }
    void init() override;
    // The tint every text field made from now on takes (caret and selection), as set once at
    // launch; none leaves it to inherit its superview's.
    static void setAppearanceTintColor(std::optional<gfx::Color> color);
    static std::optional<gfx::Color> appearanceTintColor();

    // -- text; setting it from code moves the caret to the end and sends no editing-changed
    const std::string& text() const { return m_state.text(); }
    virtual void setText(const std::string& text);
    bool isEmpty() const { return m_state.text().empty(); }
    const std::string& placeholder() const { return m_placeholder; }
    virtual void setPlaceholder(const std::string& placeholder);
    // Takes the place of the plain placeholder while set.
    const std::optional<gfx::AttributedString>& attributedPlaceholder() const {
        return m_attributedPlaceholder;
    }
    void setAttributedPlaceholder(std::optional<gfx::AttributedString> placeholder);

    // -- look
    std::optional<gfx::Font> font() const override { return m_font; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return m_textColor; }
    void setTextColor(const gfx::Color& color);
    gfx::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(gfx::TextAlignment alignment);

    // -- side views, laid out at the field's left and right edges, vertically centred
    const std::shared_ptr<View>& leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return m_leftViewMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return m_rightView; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return m_rightViewMode; }
    void setRightViewMode(TextFieldViewMode mode);

    // -- rectangles, in the field's coordinates; subclasses may override
    virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect editingRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect placeholderRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect leftViewRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect rightViewRectForBounds(const gfx::Rect& bounds) const;
    // The caret before a UTF-16 index of the text; a zero rectangle hides the caret, and any
    // other is drawn as given.
    virtual gfx::Rect caretRectForPosition(std::size_t index) const;

    // -- editing
    bool isEditing() const { return m_editing; }
    TextRange selectedRange() const { return m_state.selectedRange(); }
    void setSelectedRange(TextRange range);
    // The shown text with the input method's composition, and where the composition stands.
    std::string markedText() const { return m_state.markedText(); }
    // Selection rectangles of a range, in the field's coordinates (empty for an empty range).
    std::vector<gfx::Rect> selectionRectsForRange(TextRange range) const;
    // Edits as a user's: through the delegate's change filter, then editing-changed. Custom
    // input pads call these. Each answers whether the edit was made. A field with a number or
    // phone pad takes only what its pad could type (digits; and "+*#" on the phone pad): other
    // characters of typed or pasted text are left out, and text with none of its characters is
    // refused.
    bool insertText(const std::string& text) override;
    bool deleteBackward();
    bool replaceRange(TextRange range, const std::string& text);

    const std::weak_ptr<TextFieldDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    // -- keyboard, band and input views
    const TextInputTraits& traits() const { return m_traits; }
    void setKeyboardType(KeyboardType type);
    void setReturnKeyType(ReturnKeyType type);
    void setCapitalization(Capitalization capitalization);
    void setEnablesReturnKeyAutomatically(bool enables);
    bool isSecureTextEntry() const { return m_traits.secureTextEntry; }
    // Shows a bullet for every character and offers no copy or cut.
    void setSecureTextEntry(bool secure);
    // No band while first (a hidden field typed by an on-screen pad).
    void setShowsInputBand(bool shows) { m_showsBand = shows; }
    void setInputView(std::shared_ptr<View> view);
    void setInputAccessoryView(std::shared_ptr<View> view);

    // Control events: EditingDidBegin, EditingChanged after every accepted user edit (setText
    // sends none), EditingDidEnd, and EditingDidEndOnExit when Return was pressed and the delegate
    // agreed.

    // -- responder
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool isTextInputResponder() const override { return true; }
    bool showsInputBand() const override { return m_showsBand; }
    TextInputTraits textInputTraits() const override { return m_traits; }
    std::shared_ptr<View> inputView() const override { return m_inputView; }
    std::shared_ptr<View> inputAccessoryView() const override { return m_inputAccessoryView; }
    std::optional<gfx::Rect> textInputRect() const override;
    // The first line of the selection, or the caret.
    std::optional<gfx::Rect> editMenuTargetRect() const override;
    bool keyDown(const KeyPress& press) override;
    bool setMarkedText(const std::string& text, std::size_t cursor) override;
    bool canPerformAction(EditAction action) const override;
    void performAction(EditAction action) override;

    // -- view
    // The side views shown now, the text (or the placeholder) on one line and room for the caret.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

    static constexpr double kCaretWidth = 2;

protected:
    explicit TextField(const gfx::Rect& frame = {});
    void stateDidChange() override;
    // Paints behind the placeholder, the text and the selection (a row look).
    virtual void drawBackground(gfx::Context& /*context*/, const gfx::Rect& /*rect*/) {}
    bool shouldBecomeFirstResponder() override;
    bool shouldResignFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void boundsSizeDidChange() override;
    // A user's edit went through: redraw, keep the caret in sight, tell editing-changed.
    virtual void editingChanged();
    // Sets the text as setText does, as a step Undo takes back (a clear button's).
    void setTextAsUserEdit(const std::string& text);
    // The field's text area for the current state (editing or not).
    gfx::Rect currentTextRect() const;

private:
    // `typing` when the change is typed text (a run of it is one step to undo).
    bool applyUserChange(const TextChange& change, bool typing = false);
    void recordUndoStep(TextUndoHistory::Snapshot before, bool typing);
    bool isSideViewShown(TextFieldViewMode mode) const;
    void updateSideViews();
    // The text as drawn: the composition in place, bullets for secure entry.
    std::string shownText() const;
    const gfx::TextLayout* shownLayout() const;
    // The shown text at rest, ended with an ellipsis in the width.
    const gfx::TextLayout& cutLayout(double width) const;
    // The caret before a shown index in the shown layout, kept with it: Pango finds it by walking
    // the whole line (a big paste: some 2 ms), and every frame and every key ask for it again.
    std::optional<gfx::Rect> caretInShownLayout(const gfx::TextLayout& layout, std::size_t shownIndex) const;
    // The text, its font or its colour changed: the kept layouts are stale.
    void forgetLayouts();
    double lineX(const gfx::TextLayout* layout, const gfx::Rect& area) const;
    double caretXInShown(std::size_t shownIndex) const;
    std::size_t indexAt(gfx::Point point) const;
    void scrollToCaret();
    void textDidChange();

    TextEditingState m_state;
    TextEditCommands m_commands{m_state};
    std::string m_placeholder;
    std::optional<gfx::AttributedString> m_attributedPlaceholder;
    gfx::Font m_font{gfx::Font::systemFont(17)};
    gfx::Color m_textColor{gfx::Color::black()};
    gfx::TextAlignment m_alignment{gfx::TextAlignment::Left};
    bool m_editing{false};
    bool m_showsBand{true};
    TextInputTraits m_traits;
    std::shared_ptr<View> m_leftView, m_rightView;
    TextFieldViewMode m_leftViewMode{TextFieldViewMode::Never};
    TextFieldViewMode m_rightViewMode{TextFieldViewMode::Never};
    std::shared_ptr<View> m_inputView, m_inputAccessoryView;
    std::weak_ptr<TextFieldDelegate> m_delegate;

    // Horizontal scroll of a text longer than the field, so the caret stays in sight.
    double m_scrollX{0};
    mutable std::optional<gfx::TextLayout> m_layout;
    mutable bool m_layoutValid{false};
    // Kept between frames with the width it was cut to, as laying out a long text is dear.
    mutable std::optional<gfx::TextLayout> m_cutLayout;
    mutable double m_cutWidth{-1};
    struct KeptCaret {
        std::size_t index{0};
        std::optional<gfx::Rect> rect;
    };
    mutable std::optional<KeptCaret> m_keptCaret;
    bool m_dragging{false};
    bool m_pressOnCaret{false};
    // A touch began on the field while it was not editing: it takes focus if the touch lifts inside
    // it, so a drag that turns into a scroll (which cancels the touch) leaves the field alone.
    bool m_focusOnRelease{false};
};

} // namespace ui
