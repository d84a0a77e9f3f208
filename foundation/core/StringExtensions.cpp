/*
 * String helpers for repeating, joining, cutting, capitalizing and surrounding text. The cutting
 * and capitalizing ones hand over to core::text, and the others build their result here.
 */
#include "foundation/core/StringExtensions.h"

namespace strings {

std::string stringWithRepeatingString(std::string_view string, long count) {
    std::string out;
    // Must come before the reserve below, where a negative count cast to std::size_t would ask for
    // an enormous buffer.
    if (count <= 0)
        return out;
    out.reserve(string.size() * static_cast<std::size_t>(count));
    for (long k = 0; k < count; ++k)
        out.append(string);
    return out;
}

std::string stringWithStringArray(const std::vector<std::optional<std::string>>& array,
                                  std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i])
            continue;
        joined += core::text::trimWhitespaceAndNewlines(*array[i]);
        // The test looks at the position in the array, not at whether a present element follows.
        // With the default separator {"a", nullopt} gives "a ", and the final trim removes the
        // blank.
        if (i + 1 < array.size())
            joined += separator;
    }
    return core::text::trimWhitespaceAndNewlines(joined);
}

std::string safeSubstringWithRange(std::string_view string, core::text::Range range) {
    return core::text::safeSubstring(string, range);
}

std::string safeSubstringForCharacterWithLocation(std::string_view string, std::size_t location) {
    return core::text::characterAt(string, location);
}

std::string capitalizedFirstLetterString(std::string_view string) {
    return core::text::capitalizeFirstLetter(string);
}

std::string stringBySurroundingByString(std::string_view string, std::string_view surround,
                                        bool emptySensitive) {
    if (emptySensitive && string.empty())
        return {};
    std::string out(surround);
    out.append(string);
    out.append(surround);
    return out;
}

} // namespace strings
