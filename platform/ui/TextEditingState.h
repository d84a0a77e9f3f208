#pragma once

#include "platform/core/Text.h"

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

using TextRange = core::text::Range;

// One edit a user asks for: the units of `range` become `text`. The field asks its change filter
// before it applies one.
struct TextChange {
    TextRange range;
    std::string text;
    friend bool operator==(const TextChange&, const TextChange&) = default;
};

// How the caret moves on an arrow key, Home or End.
enum class CaretMove { CharacterLeft, CharacterRight, WordLeft, WordRight, LineStart, LineEnd };

// The text being edited with its selection, in UTF-16 units, as a field keeps it: edits are
// proposed first (so a filter may refuse them) and applied after. The caret and both ends of a
// selection always stand on character boundaries, so no edit splits a letter with its marks, a
// surrogate pair or an emoji sequence. An input method's composition (marked text) is kept
// beside the text and only shown until it is committed as an ordinary edit.
class TextEditingState final {
public:
    const std::string& text() const { return m_text; }
    std::size_t length() const { return m_length; }
    // Replaces the text; the caret goes to the end and any composition is dropped.
    void setText(std::string text);

    // -- selection: the anchor stays where a Shift selection started, the caret moves
    TextRange selectedRange() const;
    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    // Clamped to the text and widened to character boundaries; the caret at the range's end.
    void setSelectedRange(TextRange range);
    void moveCaret(CaretMove move, bool extendSelection);
    // Places the caret at an index (snapped to a boundary), or extends the selection to it.
    void placeCaret(std::size_t index, bool extendSelection);
    void selectAll();
    // The word (or run of spaces) at the index.
    void selectWord(std::size_t index);

    // -- proposed edits
    // The text replacing the selection (typing, pasting, a committed composition).
    TextChange replacingSelection(std::string text) const;
    // Backspace: the selection, else the character before the caret; none at the start.
    std::optional<TextChange> deletingBackward() const;
    // Delete: the selection, else the character after the caret; none at the end.
    std::optional<TextChange> deletingForward() const;
    // Applies an accepted edit; the caret lands after the new text.
    void apply(const TextChange& change);

    // -- composition
    const std::string& markedText() const { return m_marked; }
    bool hasMarkedText() const { return !m_marked.empty(); }
    // Where the caret stands inside the composition (UTF-16 units of it).
    std::size_t markedCursor() const { return m_markedCursor; }
    void setMarkedText(std::string text, std::size_t cursor);
    void unmarkText() { setMarkedText({}, 0); }
    // The text as shown: the composition stands in place of the selection.
    std::string displayText() const;
    // Where the composition stands in the shown text.
    TextRange displayMarkedRange() const;
    // The caret in the shown text.
    std::size_t displayCaret() const;

private:
    std::size_t snapBack(std::size_t index) const;
    std::size_t snapForward(std::size_t index) const;

    std::string m_text;
    std::size_t m_length{0};
    std::size_t m_anchor{0};
    std::size_t m_caret{0};
    std::string m_marked;
    std::size_t m_markedCursor{0};
};

} // namespace ui
