/*
 * Stateless helpers that give nil a defined result: JSON null, an empty string or nil again,
 * depending on the function. The NullIfNil overloads share one template, and the string and number
 * helpers stand on their own.
 */
#include "foundation/core/SharedFunctions.h"

#include <nlohmann/json.hpp>

namespace {

template <typename T> nlohmann::json jsonOrNull(const std::optional<T>& value) {
    // Both branches are spelled as json so that the conditional has one type; a present false, 0
    // or empty string stays itself and does not become null.
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

} // namespace

nlohmann::json NullIfNil(const std::optional<std::string>& value) {
    return jsonOrNull(value);
}

nlohmann::json NullIfNil(const std::optional<std::int64_t>& value) {
    return jsonOrNull(value);
}

nlohmann::json NullIfNil(const std::optional<double>& value) {
    return jsonOrNull(value);
}

nlohmann::json NullIfNil(const std::optional<bool>& value) {
    return jsonOrNull(value);
}

bool IsEmptyString(const std::optional<std::string>& string) {
    return !string || string->empty();
}

std::string EmptyStringIfNil(const std::optional<std::string>& string) {
    return string.value_or(std::string());
}

std::optional<std::string> SafeSubstring(const std::optional<std::string>& string, core::text::Range range) {
    if (!string)
        return std::nullopt;
    return core::text::safeSubstring(*string, range);
}

int CompareValues(std::int64_t a, std::int64_t b, bool ascending) {
    // Comparing instead of subtracting avoids overflow for values far apart. For 3 and 5 the order
    // is -1, and descending turns it into 1.
    const int order = a < b ? -1 : (a > b ? 1 : 0);
    return ascending ? order : -order;
}

std::string StringFromInteger(std::int64_t value) {
    return std::to_string(value);
}

std::string StringFromIntegerWithSuffix(std::int64_t value, std::string_view suffix) {
    return std::to_string(value) + std::string(suffix);
}
