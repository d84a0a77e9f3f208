/*
 * Measures the notes as they would be after an edit, before the edit is applied.
 */
#include "editing/editors/DrivingLicenseEditorRules.h"

namespace drivinglicense {

bool notesChangeFits(std::string_view notes, core::text::Range range, std::string_view replacement) {
    const std::size_t length = core::text::length(notes);
    if (range.location > length)
        return false;
    // Cuts the range at the end of the text, so the subtraction below cannot wrap. With 149
    // characters, a range of 5 at 148 becomes 1, and two new characters give 149 - 1 + 2 = 150,
    // which fits.
    range.length = std::min(range.length, length - range.location);
    const std::size_t after = length - range.length + core::text::length(replacement);
    return after <= kNotesLength;
}

} // namespace drivinglicense
