/*
 * Turns caret moves, selections and edits into index arithmetic on the stored string. The
 * selection is whatever lies between anchor and caret, in either order, and selectedRange() gives
 * it sorted. The proposing methods are const and build a TextChange from that range; the text
 * stays as it is until a caller hands one to apply(), which also collapses the selection. m_length
 * has to be renewed with each write to m_text, because clamping and the end-of-text tests read it
 * instead of measuring.
 */
#include "platform/ui/TextEditingState.h"

#include <algorithm>

namespace ui {

namespace text = core::text;

void TextEditingState::setText(std::string value) {
    m_text = std::move(value);
    m_length = text::length(m_text);
    m_anchor = m_caret = m_length;
    m_marked.clear();
    m_markedCursor = 0;
}

TextRange TextEditingState::selectedRange() const {
    const std::size_t start = std::min(m_anchor, m_caret);
    return {start, std::max(m_anchor, m_caret) - start};
}

// Tests a boundary by stepping back one unit and asking where the next boundary lies. In "a😀b" the
// emoji takes units 1 and 2: for index 2 the next boundary after 1 is 3, not 2, so the result is
// 1.
std::size_t TextEditingState::snapBack(std::size_t index) const {
    index = std::min(index, m_length);
    if (index == 0 || index == m_length)
        return index;
    const std::size_t next = text::nextCharacterBoundary(m_text, index - 1);
    return next == index ? index : text::previousCharacterBoundary(m_text, index);
}

// An index already on a boundary stays; another goes to the end of its character, so index 2 of
// "a😀b" gives 3.
std::size_t TextEditingState::snapForward(std::size_t index) const {
    index = std::min(index, m_length);
    const std::size_t back = snapBack(index);
    return back == index ? index : text::nextCharacterBoundary(m_text, back);
}

// The ends snap outwards, so even an empty range inside a character selects that whole character.
void TextEditingState::setSelectedRange(TextRange range) {
    const std::size_t start = snapBack(std::min(range.location, m_length));
    // The length is cut before the addition so that a huge "to the end" value cannot wrap: {2,
    // SIZE_MAX} in a text of 5 units gives 2 + 5, clamped to 5.
    const std::size_t end =
        snapForward(std::min(range.location + std::min(range.length, m_length), m_length));
    m_anchor = start;
    m_caret = std::max(start, end);
}

void TextEditingState::moveCaret(CaretMove move, bool extend) {
    const TextRange selection = selectedRange();
    std::size_t to = m_caret;
    switch (move) {
    case CaretMove::CharacterLeft:
        // Without Shift an arrow first collapses a selection to its side.
        to = !extend && selection.length ? selection.location
                                         : text::previousCharacterBoundary(m_text, m_caret);
        break;
    case CaretMove::CharacterRight:
        to = !extend && selection.length ? selection.end() : text::nextCharacterBoundary(m_text, m_caret);
        break;
    // Word moves start from the caret even when a selection is being dropped, unlike the character
    // moves above.
    case CaretMove::WordLeft:
        to = text::previousWordBoundary(m_text, m_caret);
        break;
    case CaretMove::WordRight:
        to = text::nextWordBoundary(m_text, m_caret);
        break;
    case CaretMove::LineStart:
        to = 0;
        break;
    case CaretMove::LineEnd:
        to = m_length;
        break;
    }
    m_caret = to;
    if (!extend)
        m_anchor = to;
}

void TextEditingState::placeCaret(std::size_t index, bool extend) {
    m_caret = snapBack(index);
    if (!extend)
        m_anchor = m_caret;
}

void TextEditingState::selectAll() {
    m_anchor = 0;
    m_caret = m_length;
}

void TextEditingState::selectWord(std::size_t index) {
    const TextRange word = text::wordRangeAt(m_text, index);
    m_anchor = word.location;
    m_caret = word.end();
}

TextChange TextEditingState::replacingSelection(std::string value) const {
    return {selectedRange(), std::move(value)};
}

std::optional<TextChange> TextEditingState::deletingBackward() const {
    const TextRange selection = selectedRange();
    if (selection.length)
        return TextChange{selection, {}};
    if (m_caret == 0)
        return std::nullopt;
    const std::size_t from = text::previousCharacterBoundary(m_text, m_caret);
    return TextChange{{from, m_caret - from}, {}};
}

std::optional<TextChange> TextEditingState::deletingForward() const {
    const TextRange selection = selectedRange();
    if (selection.length)
        return TextChange{selection, {}};
    if (m_caret >= m_length)
        return std::nullopt;
    const std::size_t to = text::nextCharacterBoundary(m_text, m_caret);
    return TextChange{{m_caret, to - m_caret}, {}};
}

void TextEditingState::apply(const TextChange& change) {
    const std::size_t start = std::min(change.range.location, m_length);
    const TextRange range{start, std::min(change.range.length, m_length - start)};
    m_text = text::replaceRange(m_text, range, change.text);
    m_length = text::length(m_text);
    // The new text may join with what follows it: a letter put before a combining accent forms one
    // character with it, so the caret snaps back before the letter.
    m_anchor = m_caret = snapBack(std::min(start + text::length(change.text), m_length));
}

void TextEditingState::setMarkedText(std::string value, std::size_t cursor) {
    m_marked = std::move(value);
    m_markedCursor = std::min(cursor, text::length(m_marked));
}

// With "bc" selected in "abcd" and the composition "xyz", this gives "axyzd" while m_text stays
// "abcd". The marked range is then {1, 3}, and a composition cursor of 2 puts the shown caret at
// 3.
std::string TextEditingState::displayText() const {
    if (m_marked.empty())
        return m_text;
    return text::replaceRange(m_text, selectedRange(), m_marked);
}

TextRange TextEditingState::displayMarkedRange() const {
    return {selectedRange().location, m_marked.empty() ? 0 : text::length(m_marked)};
}

std::size_t TextEditingState::displayCaret() const {
    return m_marked.empty() ? m_caret : selectedRange().location + m_markedCursor;
}

} // namespace ui
