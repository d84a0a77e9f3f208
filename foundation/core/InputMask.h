#pragma once

#include "platform/core/Text.h"

#include <optional>
#include <string>
#include <string_view>

// Input masks and the decimal text of numbers. A mask is a string in which each character of
// "() -№NG" (the literals) stands for itself and every other character for one typed character:
// "nnnn nnnn nnnn nnnn", "nnn-nnn-nnn nn", "G nnnnnnn". Positions count UTF-16 units.
namespace strings {

// The mask literals: "() -№NG" (parentheses, blank, hyphen-minus, U+2116, capital Latin N and G).
inline constexpr std::string_view kMaskLiterals = "() -\u2116NG";

// Decimal text with a minus for negatives (INT64_MIN included).
std::string stringWithLongLong(long long value);
// The same for a number that may be missing ("0" then).
std::string stringWithLongLongNumber(const std::optional<long long>& number);

// The string when it has at most n units; else its start up to n units, widened so it never splits
// a composed character: the result can be longer than n.
std::string stringCutToLength(std::string_view string, std::size_t n);

const core::text::CharacterSet& maskCharacterSet();

// (location, 1) of the first literal of the mask at or after the location; notFound when none.
core::text::Range rangeOfInputMaskCharacters(std::string_view mask, std::size_t location);

// The string with the literal's characters put in one by one from the range's location, each one
// inserted where the string's character at that place differs from it. Unchanged when the location
// is at or past the string's end or the literal is empty.
std::string stringByReplacingInputMaskSubscring(std::string_view string, std::string_view literal,
                                                core::text::Range range);

// The string laid out by the mask: each literal of the mask is inserted at its position when that
// position lies inside the text and the text does not already hold it there (never after the last
// typed character); then, for a maxLength of 1 or more, cut to it. Applying it twice changes
// nothing.
std::string stringWithInputMask(std::string_view string, std::string_view mask, long maxLength);
// The same with the mask's own length as the maximum.
std::string stringWithInputMask(std::string_view string, std::string_view mask);

// The string without any mask literal, wherever it stands (a typed N, G, hyphen or bracket too).
std::string stringWithoutMaskCharacters(std::string_view string);
// The string without any character of the set.
std::string stringWithoutMaskCharacters(std::string_view string, const core::text::CharacterSet& set);

} // namespace strings
