#pragma once

#include "editing/EditorLayout.h"
#include "foundation/ui/DorvellaBackgroundView.h"
#include "foundation/ui/ZFKeyboardObserver.h"

#include <memory>

namespace ui {
class Button;
class ScrollView;
class TextView;
} // namespace ui

class EditDocumentView;

// The editor screen behind its form view (besides being its background's delegate): control
// heights, which controls previous / next stop on, and the delete button.
class EditDocumentViewDelegate {
public:
    virtual ~EditDocumentViewDelegate() = default;
    virtual double editDocumentViewPrefferedHeightForEditControl(const EditDocumentView& view,
                                                                 const EditorBlock& block,
                                                                 const std::shared_ptr<ui::View>& control,
                                                                 double atY) = 0;
    virtual bool editDocumentViewEditControlShouldBecomeFirstResponder(
        const EditDocumentView& view, const EditorBlock& block, const std::shared_ptr<ui::View>& control) = 0;
    virtual void editDocumentViewDidTapDeleteOption(EditDocumentView& view) = 0;
};

// The form of a document editor: the blocks in one vertical scroll view with the red delete
// button under the last block; it keeps the edited control above the keyboard band.
class EditDocumentView : public DorvellaBackgroundView,
                         public EditorLayoutDelegate,
                         public ZFKeyboardObserverDelegate {
public:
    void init() override;
    double whiteLayerAlpha() const override { return 0.42; }
    void buildLayout() override;

    void setEditDelegate(std::weak_ptr<EditDocumentViewDelegate> delegate) {
        m_editDelegate = std::move(delegate);
    }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return m_deleteButton; }
    const std::shared_ptr<EditorLayout>& layout() const { return m_layout; }
    double keyboardHeightInViewCoordinates() const { return m_keyboardHeight; }

    // Builds the form into the scroll view; the delete button is added when asked and takes the
    // enabled state either way.
    void setEditorBlocks(EditorLayout::Blocks blocks, bool addDeleteButton, bool deleteButtonEnabled);
    // Places the blocks and puts the delete button under the last control.
    void updateLayout();
    void layoutSubviews() override;

    // Scrolls, with the keyboard's timing, so the edited control shows above the keyboard.
    void adjustLayoutContentOffset();
    // Brings the control's bottom to the bottom of the visible area when it is not visible.
    void adjustLayoutContentOffsetForBottomEditControl(const std::shared_ptr<ui::View>& control);
    // Scrolls the least, at once, so the caret of the edited text view shows between the bars and
    // the keyboard: a text taller than the screen keeps its caret in sight when keys move it.
    void keepCaretInSight(const ui::TextView& text);

    // -- the layout's walks, with this view as the layout's delegate
    EditorLayout::View nextResponderAfter(const ui::View* control);
    EditorLayout::View previousResponderBefore(const ui::View* control);
    EditorLayout::View nextResponderWithDelegate();
    EditorLayout::View previousResponderWithDelegate();
    std::shared_ptr<EditorBlock> editorBlockForEditControl(const ui::View* control) const;
    void updateKeyboardAccessoryInputView(KeyboardAccessoryInputView& view, const ui::View* forEditControl);
    EditorLayout::View firstResponder() const;
    EditorLayout::View bottomResponderWithDelegate();
    EditorLayout::View topResponderWithDelegate();
    std::optional<std::size_t> indexOfEditorBlock(const EditorBlock& block) const;
    EditorLayout::View lastEditControl() const;

    // -- EditorLayoutDelegate: asks the screen
    double editorLayout(const EditorLayout& layout, const EditorBlock& block,
                        const std::shared_ptr<ui::View>& control, double atY) override;
    bool editorLayoutEditControlShouldBecomeFirstResponder(const EditorLayout& layout,
                                                           const EditorBlock& block,
                                                           const std::shared_ptr<ui::View>& control) override;

    // -- keyboard
    void keyboardWillShow(ZFKeyboardObserver& observer, const ZFKeyboardProperties& properties,
                          bool interfaceOrientationWillChange) override;
    void keyboardWillHide(ZFKeyboardObserver& observer, const ZFKeyboardProperties& properties) override;

    static constexpr double kContentBottomMargin = 25;
    static constexpr double kContentWidth = 320;
    static constexpr gfx::Size kDeleteButtonSize{182, 44};
    static constexpr double kBottomControlScrollDuration = 0.25;

protected:
    using DorvellaBackgroundView::DorvellaBackgroundView;

private:
    std::shared_ptr<EditDocumentViewDelegate> editDelegate() const;
    void deleteButtonTap();

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::Button> m_deleteButton;
    std::shared_ptr<EditorLayout> m_layout;
    double m_keyboardHeight{0};
    std::weak_ptr<EditDocumentViewDelegate> m_editDelegate;
};
