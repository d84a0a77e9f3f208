/*
 * Swaps the first match of a search text inside an attributed string.
 */
#include "foundation/core/AttributedTextExtensions.h"

namespace attributedStrings {

core::text::Range replaceFirstOccurenceOfString(gfx::AttributedString& text, std::string_view search,
                                                std::string_view replacement) {
    const core::text::Range found = text.find(search);
    if (!found.found())
        return core::text::Range::notFound();
    text.replaceCharacters(found, replacement);
    // Replacing "%d" in "Page %d" by "12" answers location 5, length 2.
    return {found.location, core::text::length(replacement)};
}

} // namespace attributedStrings
