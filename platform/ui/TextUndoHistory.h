#pragma once

#include "platform/ui/TextEditingState.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The steps a text control's user edits can be taken back by (Ctrl+Z) and made again (Ctrl+Shift+Z,
// Ctrl+Y), as in desktop editors: each step is the text and selection before an edit, and a run of
// typing at the caret counts as one step. Edits made from code are not steps; the control forgets
// its steps when a new editing begins.
class TextUndoHistory final {
public:
    struct Snapshot {
        std::string text;
        TextRange selection;
    };
    static Snapshot snapshotOf(const TextEditingState& state) {
        return {state.text(), state.selectedRange()};
    }
    // Sets the control's state to a snapshot (the composition dropped).
    static void restore(TextEditingState& state, const Snapshot& snapshot);

    // A user's edit turned `before` into `after`; `typing` when it only put typed text at the
    // caret. An edit that left the text as it was is no step.
    void recordEdit(Snapshot before, const TextEditingState& after, bool typing);
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // The state to show in place of `current`, which becomes the step to redo (or to undo); none
    // when there is no step.
    std::optional<Snapshot> undo(const TextEditingState& current);
    std::optional<Snapshot> redo(const TextEditingState& current);

    // The oldest steps go beyond this many.
    static constexpr std::size_t kMaxSteps = 100;

private:
    // Where the running typing left the text and caret: the next letter typed there joins its step.
    struct TypingRun {
        std::string text;
        std::size_t caret{0};
    };

    // The last step of `from` is shown; `current` becomes the last of `to`.
    std::optional<Snapshot> takeStep(std::vector<Snapshot>& from, std::vector<Snapshot>& to,
                                     const TextEditingState& current);

    std::vector<Snapshot> m_undo, m_redo;
    std::optional<TypingRun> m_typing;
};

} // namespace ui
