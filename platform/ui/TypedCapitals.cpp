/*
 * Turns typed text into capitals character by character, carrying along whether the next one
 * starts a word. The responder overload finds the capitalisation and the text before the insertion
 * point, then leaves the work to the first overload.
 */
#include "platform/ui/TypedCapitals.h"

#include "platform/core/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace ui {

namespace {

// Empty text is not blank, though trimming it also leaves nothing.
bool isBlank(std::string_view character) {
    return !character.empty() && core::text::trimWhitespaceAndNewlines(character).empty();
}

// Whether a letter typed after `before` starts a word.
bool startsWord(std::string_view before) {
    const std::size_t end = core::text::length(before);
    if (end == 0)
        return true;
    // Steps back over a whole character, so one made of several units is not cut in half.
    const std::size_t start = core::text::previousCharacterBoundary(before, end);
    return isBlank(core::text::substring(before, {start, end - start}));
}

} // namespace

std::string capitalizeTyped(std::string_view typed, Capitalization capitalization, std::string_view before) {
    if (capitalization == Capitalization::AllCharacters)
        return core::text::uppercase(typed);
    if (capitalization != Capitalization::Words)
        return std::string(typed);
    std::string out;
    // Typed after "x", "ab cd" becomes "ab Cd"; at the start of the text it becomes "Ab Cd".
    bool wordStart = startsWord(before);
    for (std::size_t i = 0, n = core::text::length(typed); i < n;) {
        const std::size_t next = core::text::nextCharacterBoundary(typed, i);
        const std::string character = core::text::substring(typed, {i, next - i});
        out += wordStart ? core::text::uppercase(character) : character;
        // Each character decides for the one after it, so several spaces in a row still lead to
        // one capital.
        wordStart = isBlank(character);
        i = next;
    }
    return out;
}

std::string capitalizeTyped(std::string_view typed, const Responder& responder) {
    // The text stops at the start of the selection: what the typing replaces has no say in whether
    // a word starts.
    if (const auto* field = dynamic_cast<const TextField*>(&responder))
        return capitalizeTyped(typed, field->traits().capitalization,
                               core::text::substringTo(field->text(), field->selectedRange().location));
    if (const auto* textView = dynamic_cast<const TextView*>(&responder))
        return capitalizeTyped(typed, textView->textInputTraits().capitalization,
                               core::text::substringTo(textView->text(), textView->selectedRange().location));
    return std::string(typed);
}

} // namespace ui
