/*
 * Places a form's blocks from top to bottom and finds which control the previous and next actions
 * should reach. The blocks walk their own controls; the layout picks the block to start in and
 * goes on to its neighbours when a walk finds nothing. The delegate gives the heights and decides
 * where a walk may stop, and it is asked afresh each time, as no answer is kept. The bottom
 * responder is worked out with the same walks, both when the form is built and when it is placed.
 */
#include "editing/EditorLayout.h"

#include "foundation/ui/EditTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "platform/ui/View.h"

EditorBlock::ResponderPredicate EditorLayout::predicateFor(const EditorBlock& block,
                                                           EditorLayoutDelegate& delegate) const {
    // Holds `this`, the block and the delegate without owning them, so the predicate is only for
    // use within the walk it is made for.
    return [this, &block, &delegate](const std::shared_ptr<ui::View>& control) {
        return delegate.editorLayoutEditControlShouldBecomeFirstResponder(*this, block, control);
    };
}

void EditorLayout::markBottomResponderDone(EditorLayoutDelegate& delegate) const {
    // The cast gives null both when there is no bottom responder and when it is another kind of
    // view; either way nothing is changed.
    if (auto* field = dynamic_cast<EditTextField*>(bottomResponderWithDelegate(delegate).get())) {
        field->setReturnKeyType(ui::ReturnKeyType::Done);
        // Comes after the new return key is set, so that the reload already finds Done.
        field->reloadInputViews();
    }
}

void EditorLayout::buildLayoutWithView(ui::View& view, EditorLayoutDelegate& delegate) {
    for (const auto& block : m_editorBlocks)
        block->addToSuperView(view);
    markBottomResponderDone(delegate);
}

double EditorLayout::updateLayoutWithDelegate(EditorLayoutDelegate& delegate) {
    double y = 0;
    for (const auto& block : m_editorBlocks) {
        const EditorBlock& placed = *block;
        // Each block's answer is the title y of the next, so the blocks have to be placed in
        // order.
        y = block->updateAtY(y,
                             [this, &placed, &delegate](const std::shared_ptr<ui::View>& control, double at) {
                                 return delegate.editorLayout(*this, placed, control, at);
                             });
    }
    markBottomResponderDone(delegate);
    const auto last = lastEditControl();
    // `y` by now points at the title of a block that would follow, so the bottom is taken from the
    // last control's frame: placed at 100 with height 44, it gives 144.
    return last ? last->frame().maxY() : 0;
}

std::optional<std::size_t> EditorLayout::editBlockIndexWithEditControl(const ui::View* control) const {
    if (!control)
        return std::nullopt;
    for (std::size_t i = 0; i < m_editorBlocks.size(); ++i)
        if (m_editorBlocks[i]->holds(control))
            return i;
    return std::nullopt;
}

std::shared_ptr<EditorBlock> EditorLayout::editorBlockForEditControl(const ui::View* control) const {
    const auto index = editBlockIndexWithEditControl(control);
    return index ? m_editorBlocks[*index] : nullptr;
}

std::optional<std::size_t> EditorLayout::indexOfEditorBlock(const EditorBlock& block) const {
    for (std::size_t i = 0; i < m_editorBlocks.size(); ++i)
        if (m_editorBlocks[i].get() == &block)
            return i;
    return std::nullopt;
}

// Later blocks get the same `control`, which they don't hold, and so start from their first one.
// With blocks [a, b] and [c, d], the walk after b finds nothing in the first block and goes on to
// c. A null control, or one in no block, gives null.
EditorLayout::View EditorLayout::nextResponderAfter(const ui::View* control,
                                                    EditorLayoutDelegate& delegate) const {
    const auto start = editBlockIndexWithEditControl(control);
    if (!start)
        return nullptr;
    for (std::size_t i = *start; i < m_editorBlocks.size(); ++i) {
        const auto& block = *m_editorBlocks[i];
        if (auto found = block.findNextResponderAfterResponder(control, predicateFor(block, delegate)))
            return found;
    }
    return nullptr;
}

EditorLayout::View EditorLayout::previousResponderBefore(const ui::View* control,
                                                         EditorLayoutDelegate& delegate) const {
    const auto start = editBlockIndexWithEditControl(control);
    if (!start)
        return nullptr;
    // The index is tested before it is lowered, so the unsigned count ends after block 0 without
    // wrapping: from block 1 it starts at 2 and visits 1, then 0.
    for (std::size_t i = *start + 1; i-- > 0;) {
        const auto& block = *m_editorBlocks[i];
        if (auto found = block.findPrevioiusResponderBeforeResponder(control, predicateFor(block, delegate)))
            return found;
    }
    return nullptr;
}

EditorLayout::View EditorLayout::nextResponderWithDelegate(EditorLayoutDelegate& delegate) const {
    // Without a first responder this passes null, and the answer is null, not the top control;
    // topResponderWithDelegate is the one that starts from nothing.
    return nextResponderAfter(firstResponder().get(), delegate);
}

EditorLayout::View EditorLayout::previousResponderWithDelegate(EditorLayoutDelegate& delegate) const {
    return previousResponderBefore(firstResponder().get(), delegate);
}

EditorLayout::View EditorLayout::lastEditControl() const {
    // Looks at the last block alone: when that has no controls the answer is null, even if earlier
    // blocks have some.
    if (m_editorBlocks.empty() || m_editorBlocks.back()->editControls().empty())
        return nullptr;
    return m_editorBlocks.back()->editControls().back();
}

EditorLayout::View EditorLayout::firstResponder() const {
    for (const auto& block : m_editorBlocks)
        for (const auto& control : block->editControls())
            if (control->isFirstResponder())
                return control;
    return nullptr;
}

EditorLayout::View EditorLayout::bottomResponderWithDelegate(EditorLayoutDelegate& delegate) const {
    auto last = lastEditControl();
    if (!last)
        return nullptr;
    // The last control is asked about first because the walk backwards starts before it and would
    // pass it over.
    if (delegate.editorLayoutEditControlShouldBecomeFirstResponder(*this, *m_editorBlocks.back(), last))
        return last;
    return previousResponderBefore(last.get(), delegate);
}

EditorLayout::View EditorLayout::topResponderWithDelegate(EditorLayoutDelegate& delegate) const {
    // Null is held by no block, so each walk starts at the block's first control.
    for (const auto& block : m_editorBlocks)
        if (auto found = block->findNextResponderAfterResponder(nullptr, predicateFor(*block, delegate)))
            return found;
    return nullptr;
}

void EditorLayout::updateKeyboardAccessoryInputView(KeyboardAccessoryInputView& view,
                                                    const ui::View* forEditControl,
                                                    EditorLayoutDelegate& delegate) const {
    // Each arrow costs a full walk with questions to the delegate, and the result holds for this
    // moment only: call again when the control or the delegate's answers change.
    view.setPreviousActionEnabled(previousResponderBefore(forEditControl, delegate) != nullptr);
    view.setNextActionEnabled(nextResponderAfter(forEditControl, delegate) != nullptr);
}
