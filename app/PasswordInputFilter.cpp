/*
 * Decides how much of one proposed text change may go through, testing the busy flag first, the
 * digit rule second and the length limit last, and keeps no state between calls.
 */
#include "app/PasswordInputFilter.h"

#include <algorithm>

bool PasswordInputFilter::isAsciiDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> PasswordInputFilter::admit(std::string_view currentText, core::text::Range range,
                                                      std::string_view replacement, const Limits& limits) {
    if (limits.busy)
        return std::nullopt;
    // An empty replacement counts as all digits, since all_of over nothing is true.
    if (limits.digitsOnly && !isAsciiDigits(replacement))
        return std::nullopt;
    if (limits.maximumLength <= 0 || replacement.empty())
        return std::string(replacement);
    const auto maximum = static_cast<std::size_t>(limits.maximumLength);
    const auto current = core::text::length(currentText);
    if (current >= maximum)
        return std::nullopt;
    // What stays of the current text after the range is removed, and the room left beside it.
    const auto removed = std::min(range.length, current);
    // With a maximum of 85, 80 units present and 3 of them replaced, 77 stay and 8 more fit.
    const auto kept = current - removed;
    const auto room = maximum > kept ? maximum - kept : 0;
    if (core::text::length(replacement) <= room)
        return std::string(replacement);
    // Whole characters only, never past the room.
    std::size_t end = 0;
    // With room 3 and characters of 2 units each, end stops at 2. The test next > end also ends
    // the loop once the boundary stops advancing.
    for (auto next = core::text::nextCharacterBoundary(replacement, 0); next > end && next <= room;
         next = core::text::nextCharacterBoundary(replacement, end))
        end = next;
    if (end == 0)
        return std::nullopt;
    return core::text::substringTo(replacement, end);
}
