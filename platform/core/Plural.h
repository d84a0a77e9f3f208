#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The CLDR plural category of a count in a language ("one", "few", "many", "other", ...).
// For Russian and Ukrainian: a count ending in 11-14 is "many", else a last digit 1 is "one",
// 2-4 "few", anything else "many".
std::string pluralCategory(long long count, std::string_view language);

// The string-table key of a counted noun: "%d <noun> (plural rule: <category>)", with the category
// of the count in the language (the application language when none is given). The key keeps "%d"
// so the text found under it is formatted with the count.
std::string pluralKey(long long count, std::string_view noun,
                      const std::optional<std::string>& language = std::nullopt);

} // namespace core
