#pragma once

#include "platform/ui/KeyPress.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextEditingState.h"
#include "platform/ui/TextUndoHistory.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace ui {

// The edit menu's actions, the caret keys along a line and the clicks that place the caret, on the
// text a control edits: the same for the one-line field and the multi-line view. Edits go through
// the control's own path for a user's edit (its change filter, then its notices).
class TextEditCommands {
public:
    // What the control allows besides selecting.
    struct Rights {
        // Cut, Delete and Paste change the text.
        bool editable{true};
        // Paste wants the control being edited.
        bool editing{false};
        // The text may leave by Copy and Cut (not a password's).
        bool copyable{true};
    };
    // Applies a user's edit; answers whether it was made.
    using UserEdit = std::function<bool(const TextChange&)>;
    enum class Outcome { Copied, Edited, SelectionMoved };

    explicit TextEditCommands(TextEditingState& state) : m_state(state) {}

    bool canPerform(EditAction action, Rights rights) const;
    // Cut puts the selection on the pasteboard once it has left the text, whether the edit was
    // made through `edit` or the control's owner, refusing it, set that text itself. Undo and Redo
    // put a step's whole text back through `edit` (so the owner hears of it) and its selection.
    Outcome perform(EditAction action, const UserEdit& edit);

    // -- the steps Undo and Redo go through
    TextUndoHistory::Snapshot snapshot() const { return TextUndoHistory::snapshotOf(m_state); }
    // A user's edit (or the owner's text in its stead) left the text as it is now; `typing` when
    // it only put typed text at the caret. The edits that Undo and Redo make are no steps.
    void recordUserEdit(TextUndoHistory::Snapshot before, bool typing);
    // A new editing begins: the steps of the last one go.
    void forgetSteps() { m_history.clear(); }

    // Left and Right (by word with Ctrl or Alt), Home and End; none for other keys.
    static std::optional<CaretMove> caretMove(const KeyPress& press);

    // Three clicks select everything, two the word at `index`, one puts the caret there. Answers
    // whether a drag may go on to extend the selection.
    bool click(int count, std::size_t index);

private:
    Outcome putBack(std::optional<TextUndoHistory::Snapshot> step, const UserEdit& edit);

    TextEditingState& m_state;
    TextUndoHistory m_history;
    bool m_puttingBack{false};
};

} // namespace ui
