#pragma once

#include "platform/core/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// General string helpers the model and the screens share. Positions and lengths are UTF-16 units
// (core::text).
namespace strings {

// The string `count` times; empty for a count of 0 or less.
std::string stringWithRepeatingString(std::string_view string, long count);

// Joins the elements with the separator: each element trimmed of white space and newlines, a
// missing element (nullopt) skipped with its separator, every present element but the array's
// last followed by the separator, and the whole result trimmed. An element that is empty after
// trimming still brings its separator.
std::string stringWithStringArray(const std::vector<std::optional<std::string>>& array,
                                  std::string_view separator = " ");

// Empty when the location is at or past the end; otherwise from the location, the length cut to
// what is left.
std::string safeSubstringWithRange(std::string_view string, core::text::Range range);

// The one character at the index; the index must lie inside the string.
std::string safeSubstringForCharacterWithLocation(std::string_view string, std::size_t location);

// The whole string in lower case with its first character upper-cased; empty stays empty.
std::string capitalizedFirstLetterString(std::string_view string);

// surround + string + surround; empty when emptySensitive and the string is empty.
std::string stringBySurroundingByString(std::string_view string, std::string_view surround,
                                        bool emptySensitive);

} // namespace strings
