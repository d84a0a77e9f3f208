#pragma once

#include "platform/ui/KeyPress.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextEditingState.h"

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
    // made through `edit` or the control's owner, refusing it, set that text itself.
    Outcome perform(EditAction action, const UserEdit& edit);

    // Left and Right (by word with Ctrl or Alt), Home and End; none for other keys.
    static std::optional<CaretMove> caretMove(const KeyPress& press);

    // Three clicks select everything, two the word at `index`, one puts the caret there. Answers
    // whether a drag may go on to extend the selection.
    bool click(int count, std::size_t index);

private:
    TextEditingState& m_state;
};

} // namespace ui
