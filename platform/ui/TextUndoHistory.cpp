/*
 * Keeps user edits as two stacks of snapshots, one to undo and one to redo. recordEdit pushes the
 * state before an edit; undo and redo pop one stack and push the current state on the other, so a
 * step can go back and forth. They change no text themselves: restore puts a snapshot into the
 * state.
 */
#include "platform/ui/TextUndoHistory.h"

#include <utility>

namespace ui {

void TextUndoHistory::restore(TextEditingState& state, const Snapshot& snapshot) {
    state.setText(snapshot.text);
    state.setSelectedRange(snapshot.selection);
}

void TextUndoHistory::recordEdit(Snapshot before, const TextEditingState& after, bool typing) {
    if (before.text == after.text())
        return;
    // After "ab" is typed the run holds "ab" and caret 2, so "c" typed there joins it; a moved
    // caret, a selection or text changed in between starts a new step.
    const bool joinsRun = typing && m_typing && m_typing->text == before.text &&
                          before.selection.length == 0 && before.selection.location == m_typing->caret;
    if (!joinsRun) {
        m_undo.push_back(std::move(before));
        if (m_undo.size() > kMaxSteps)
            m_undo.erase(m_undo.begin());
    }
    // Redo steps lead on from the replaced text, so they go even when the edit joins a run.
    m_redo.clear();
    if (typing)
        m_typing = TypingRun{after.text(), after.caret()};
    else
        m_typing.reset();
}

void TextUndoHistory::clear() {
    m_undo.clear();
    m_redo.clear();
    m_typing.reset();
}

std::optional<TextUndoHistory::Snapshot> TextUndoHistory::undo(const TextEditingState& current) {
    return takeStep(m_undo, m_redo, current);
}

std::optional<TextUndoHistory::Snapshot> TextUndoHistory::redo(const TextEditingState& current) {
    return takeStep(m_redo, m_undo, current);
}

std::optional<TextUndoHistory::Snapshot> TextUndoHistory::takeStep(std::vector<Snapshot>& from,
                                                                   std::vector<Snapshot>& to,
                                                                   const TextEditingState& current) {
    if (from.empty())
        return std::nullopt;
    Snapshot shown = std::move(from.back());
    from.pop_back();
    to.push_back(snapshotOf(current));
    m_typing.reset();
    return shown;
}

} // namespace ui
