/*
 * Turns editing commands, keys and clicks into changes of one text state. Text changes are not
 * made here: perform() hands them to the caller's edit callback, which may refuse them, while
 * selection and caret moves are applied to m_state directly. Undo and redo take a snapshot from
 * m_history and send it through the same callback, and recordUserEdit() fills that history from
 * edits made elsewhere. perform() does not repeat the checks of canPerform().
 */
#include "platform/ui/TextEditCommands.h"

#include "platform/services/Pasteboard.h"

namespace ui {

namespace text = core::text;

bool TextEditCommands::canPerform(EditAction action, Rights rights) const {
    const TextRange selection = m_state.selectedRange();
    switch (action) {
    case EditAction::Copy:
        return selection.length > 0 && rights.copyable;
    case EditAction::Cut:
        return selection.length > 0 && rights.copyable && rights.editable;
    case EditAction::Delete:
        return selection.length > 0 && rights.editable;
    case EditAction::Paste:
        return rights.editable && rights.editing && services::Pasteboard::general().hasString();
    case EditAction::Select:
        return selection.length == 0 && !m_state.text().empty();
    case EditAction::SelectAll:
        // Offered until the whole text is selected: in a text of length 5, a selection of 3 allows
        // it and one of 5 does not.
        return !m_state.text().empty() && selection.length < m_state.length();
    case EditAction::Undo:
        return rights.editable && rights.editing && m_history.canUndo();
    case EditAction::Redo:
        return rights.editable && rights.editing && m_history.canRedo();
    }
    return false;
}

TextEditCommands::Outcome TextEditCommands::perform(EditAction action, const UserEdit& edit) {
    const TextRange selection = m_state.selectedRange();
    switch (action) {
    case EditAction::Copy:
        services::Pasteboard::general().setString(text::substring(m_state.text(), selection));
        return Outcome::Copied;
    case EditAction::Cut: {
        // Both strings are taken before the edit, because the callback may change the text. With
        // "abcd" and "bc" selected, cut is "bc" and rest is "ad".
        const std::string cut = text::substring(m_state.text(), selection);
        const std::string rest = text::replaceRange(m_state.text(), selection, {});
        // A control may refuse the edit and have its owner set the same text in its stead: what
        // left the text goes to the pasteboard whoever took it out.
        const bool made = edit({selection, {}});
        if (!cut.empty() && (made || m_state.text() == rest))
            services::Pasteboard::general().setString(cut);
        return Outcome::Edited;
    }
    case EditAction::Delete:
        edit({selection, {}});
        return Outcome::Edited;
    case EditAction::Paste:
        if (auto pasted = services::Pasteboard::general().string())
            edit(m_state.replacingSelection(*pasted));
        return Outcome::Edited;
    case EditAction::Select:
        // At the end of the text the word is the one before the caret.
        m_state.selectWord(m_state.caret() == m_state.length() && m_state.caret() > 0 ? m_state.caret() - 1
                                                                                      : m_state.caret());
        break;
    case EditAction::SelectAll:
        m_state.selectAll();
        break;
    case EditAction::Undo:
        return putBack(m_history.undo(m_state), edit);
    case EditAction::Redo:
        return putBack(m_history.redo(m_state), edit);
    }
    return Outcome::SelectionMoved;
}

TextEditCommands::Outcome TextEditCommands::putBack(std::optional<TextUndoHistory::Snapshot> step,
                                                    const UserEdit& edit) {
    if (!step)
        return Outcome::SelectionMoved;
    // The callback may lead back to recordUserEdit(); the flag keeps an undo or redo from being
    // recorded as a new edit.
    m_puttingBack = true;
    const bool made = edit({{0, m_state.length()}, step->text});
    m_puttingBack = false;
    // The snapshot's selection fits only its own text, so it is restored only if that text is now
    // in place, whether through the callback or set by the owner.
    if (made || m_state.text() == step->text)
        m_state.setSelectedRange(step->selection);
    return Outcome::Edited;
}

void TextEditCommands::recordUserEdit(TextUndoHistory::Snapshot before, bool typing) {
    if (!m_puttingBack)
        m_history.recordEdit(std::move(before), m_state, typing);
}

std::optional<CaretMove> TextEditCommands::caretMove(const KeyPress& press) {
    // Control or Alt, alone or together, widens left and right to whole words; Home and End ignore
    // both.
    const bool word = press.control || press.alt;
    switch (press.key) {
    case Key::Left:
        return word ? CaretMove::WordLeft : CaretMove::CharacterLeft;
    case Key::Right:
        return word ? CaretMove::WordRight : CaretMove::CharacterRight;
    case Key::Home:
        return CaretMove::LineStart;
    case Key::End:
        return CaretMove::LineEnd;
    default:
        return std::nullopt;
    }
}

// Tells whether the click placed a plain caret; a double click selects the word and three or more
// select the whole text, so both answer false.
bool TextEditCommands::click(int count, std::size_t index) {
    if (count >= 3) {
        m_state.selectAll();
        return false;
    }
    if (count == 2) {
        m_state.selectWord(index);
        return false;
    }
    m_state.placeCaret(index, false);
    return true;
}

} // namespace ui
