#pragma once

#include "platform/core/Text.h"
#include "platform/gfx/AttributedString.h"

#include <string_view>

namespace attributedStrings {

// Replaces the first occurrence of `search` (case-sensitive, from the start) by `replacement`,
// which takes the attributes of the characters it replaces. Answers where the new text stands
// (the occurrence's location, the replacement's length in UTF-16 units), or notFound, changing
// nothing, when `search` does not occur (an empty search text never does).
core::text::Range replaceFirstOccurenceOfString(gfx::AttributedString& text, std::string_view search,
                                                std::string_view replacement);

} // namespace attributedStrings
