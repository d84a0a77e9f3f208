#pragma once

#include "platform/gfx/TextLayout.h"
#include "platform/ui/TextEditCommands.h"
#include "platform/ui/TextEditingState.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct EdgeInsets {
    double top{0};
    double left{0};
    double bottom{0};
    double right{0};
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// The multi-line text view: wrapped text in its own vertical scroll, editable (with the
// delegate's change filter in front of every user edit, Return arriving as "\n") or read-only
// and selectable (it becomes first responder to select and copy, with no band and no typing).
// After every accepted user change it tells its delegate and posts kTextDidChangeNotification.
// As in a one-line field, a double click (the word it selects) or a click on the caret offers the
// window's edit menu; an edit or a scroll of the text puts it away.
class TextView : public View {
public:
    static constexpr const char* kTextDidChangeNotification = "UITextViewTextDidChangeNotification";
    // The text starts this far inside the container inset, as on the phone.
    static constexpr double kLineFragmentPadding = 5;

    static std::shared_ptr<TextView> create(const gfx::Rect& frame = {}) { return make<TextView>(frame); }
    void init() override;
    // The tint every text view made from now on takes (caret and selection), as set once at
    // launch; none leaves it to inherit its superview's.
    static void setAppearanceTintColor(std::optional<gfx::Color> color);
    static std::optional<gfx::Color> appearanceTintColor();

    // -- text; setting it from code asks nobody and tells nobody
    const std::string& text() const { return m_state.text(); }
    virtual void setText(const std::string& text);
    std::optional<gfx::Font> font() const override { return m_font; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return m_textColor; }
    void setTextColor(const gfx::Color& color);
    // Space between the bounds and the text container (top 8, bottom 8 by default).
    const EdgeInsets& textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);

    // -- selection (UTF-16 units)
    TextRange selectedRange() const { return m_state.selectedRange(); }
    void setSelectedRange(TextRange range);
    void selectAll();
    // One rectangle per line the range covers, in the view's coordinates.
    std::vector<gfx::Rect> selectionRectsForRange(TextRange range) const;
    // The caret before an index, in the view's coordinates.
    gfx::Rect caretRectForPosition(std::size_t index) const;
    bool isEditing() const { return m_editing; }

    // -- scrolling
    double contentOffsetY() const { return m_offsetY; }
    void setContentOffsetY(double offset);
    double contentHeight() const;
    // Scrolls the least so the range's first rectangle (or its caret) is in sight.
    void scrollRangeToVisible(TextRange range);

    const std::weak_ptr<TextViewDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // -- the keyboard the band shows while the view is edited (its return key, capitals)
    const TextInputTraits& traits() const { return m_traits; }
    void setKeyboardType(KeyboardType type) { m_traits.keyboardType = type; }
    void setReturnKeyType(ReturnKeyType type) { m_traits.returnKeyType = type; }
    void setCapitalization(Capitalization capitalization) { m_traits.capitalization = capitalization; }
    void setEnablesReturnKeyAutomatically(bool enables) { m_traits.enablesReturnKeyAutomatically = enables; }

    // Edits as a user's, through the filter; each answers whether the edit was made.
    bool insertText(const std::string& text) override;
    bool deleteBackward();

    // -- responder
    bool canBecomeFirstResponder() const override { return m_editable || m_selectable; }
    bool isTextInputResponder() const override { return m_editable; }
    TextInputTraits textInputTraits() const override { return m_traits; }
    std::optional<gfx::Rect> textInputRect() const override;
    // The first line of the selection, or the caret.
    std::optional<gfx::Rect> editMenuTargetRect() const override;
    // Shown on top of the band while the view is edited (a previous/next/Done bar).
    std::shared_ptr<View> inputAccessoryView() const override { return m_inputAccessoryView; }
    void setInputAccessoryView(std::shared_ptr<View> view) { m_inputAccessoryView = std::move(view); }
    bool keyDown(const KeyPress& press) override;
    bool setMarkedText(const std::string& text, std::size_t cursor) override;
    bool canPerformAction(EditAction action) const override;
    void performAction(EditAction action) override;

    // -- view
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    void scrollWheel(const ScrollEvent& event) override;

protected:
    explicit TextView(const gfx::Rect& frame = {});
    bool shouldBecomeFirstResponder() override;
    bool shouldResignFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void boundsSizeDidChange() override;

private:
    // `typing` when the change is typed text (a run of it is one step to undo).
    bool applyUserChange(const TextChange& change, bool typing = false);
    void selectionChanged();
    void hideEditMenu();
    void textDidChange();
    const gfx::TextLayout* layout() const;
    gfx::Point textOrigin() const;
    double textWidth() const;
    std::size_t indexAt(gfx::Point point) const;
    // The index one line up or down from the caret, keeping its x.
    std::size_t verticalMove(int lines) const;

    TextEditingState m_state;
    TextEditCommands m_commands{m_state};
    gfx::Font m_font{gfx::Font::systemFont(12)};
    gfx::Color m_textColor{gfx::Color::black()};
    EdgeInsets m_inset{8, 0, 8, 0};
    bool m_editable{true};
    bool m_selectable{true};
    bool m_editing{false};
    double m_offsetY{0};
    std::weak_ptr<TextViewDelegate> m_delegate;
    TextInputTraits m_traits;
    std::shared_ptr<View> m_inputAccessoryView;
    mutable std::optional<gfx::TextLayout> m_layout;
    mutable bool m_layoutValid{false};
    bool m_dragging{false};
    bool m_pressOnCaret{false};
    // A touch began while the view was not first: it takes focus if the touch lifts inside the
    // view, so a drag that turns into a scroll (which cancels the touch) leaves it alone.
    bool m_focusOnRelease{false};
    // Where Up and Down aim, kept over a run of vertical moves.
    std::optional<double> m_goalX;
};

} // namespace ui
