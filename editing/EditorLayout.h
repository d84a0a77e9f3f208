#pragma once

#include "editing/EditorBlock.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class EditorLayout;
class KeyboardAccessoryInputView;

// What the layout asks about the controls it places and walks.
class EditorLayoutDelegate {
public:
    virtual ~EditorLayoutDelegate() = default;
    virtual double editorLayout(const EditorLayout& layout, const EditorBlock& block,
                                const std::shared_ptr<ui::View>& prefferedHeightForEditControl,
                                double atY) = 0;
    // Whether previous / next may stop on the control.
    virtual bool
    editorLayoutEditControlShouldBecomeFirstResponder(const EditorLayout& layout, const EditorBlock& block,
                                                      const std::shared_ptr<ui::View>& control) = 0;
};

// The ordered blocks of a form: places them one under the other and walks their controls for
// the previous / next / bottom responder.
class EditorLayout final {
public:
    using Blocks = std::vector<std::shared_ptr<EditorBlock>>;
    using View = std::shared_ptr<ui::View>;

    const Blocks& editorBlocks() const { return m_editorBlocks; }
    void setEditorBlocks(Blocks blocks) { m_editorBlocks = std::move(blocks); }

    // Adds every block to the view in order; the bottom responder, when it is a one-line field,
    // gets the Done return key.
    void buildLayoutWithView(ui::View& view, EditorLayoutDelegate& delegate);
    // Places the blocks and answers the bottom of the last control (0 without controls).
    double updateLayoutWithDelegate(EditorLayoutDelegate& delegate);

    View nextResponderAfter(const ui::View* control, EditorLayoutDelegate& delegate) const;
    View previousResponderBefore(const ui::View* control, EditorLayoutDelegate& delegate) const;
    View nextResponderWithDelegate(EditorLayoutDelegate& delegate) const;
    View previousResponderWithDelegate(EditorLayoutDelegate& delegate) const;

    // The index of the first block holding the control; none when no block does.
    std::optional<std::size_t> editBlockIndexWithEditControl(const ui::View* control) const;
    std::shared_ptr<EditorBlock> editorBlockForEditControl(const ui::View* control) const;
    std::optional<std::size_t> indexOfEditorBlock(const EditorBlock& block) const;
    // The last control of the last block.
    View lastEditControl() const;
    // The first control, block by block, that is first responder.
    View firstResponder() const;
    // The last control when the delegate lets it become first responder, else the previous
    // responder before it.
    View bottomResponderWithDelegate(EditorLayoutDelegate& delegate) const;
    // The first control, block by block, that the delegate lets become first responder.
    View topResponderWithDelegate(EditorLayoutDelegate& delegate) const;
    // Enables the bar's previous arrow exactly when there is a previous responder, the next arrow
    // exactly when there is a next one.
    void updateKeyboardAccessoryInputView(KeyboardAccessoryInputView& view, const ui::View* forEditControl,
                                          EditorLayoutDelegate& delegate) const;

private:
    void markBottomResponderDone(EditorLayoutDelegate& delegate) const;
    EditorBlock::ResponderPredicate predicateFor(const EditorBlock& block,
                                                 EditorLayoutDelegate& delegate) const;

    Blocks m_editorBlocks;
};
