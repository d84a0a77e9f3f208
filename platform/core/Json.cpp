/*
 * Reads and writes JSON through nlohmann-json, turning the library's exceptions into Results. Both
 * parse overloads share one template, which scans the raw text for nesting before the library
 * builds a tree from it. Values are then read in two layers: the From functions convert a single
 * value, and the At functions look up a member and pass it to the matching From function. No state
 * is kept between calls.
 */
#include "platform/core/Json.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace core::json {
namespace {

// The deepest nesting of arrays and objects in the text, brackets inside strings left out; it
// stops counting once past the limit. Unbalanced text is left for the parser to refuse.
template <typename Input> std::size_t nestingDepth(const Input& input) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const auto byte : input) {
        // Comparing single bytes is enough for UTF-8, because the bytes of a multi-byte character
        // are all above 0x7F and never equal a quote, backslash or bracket.
        const auto c = static_cast<char>(byte);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 128, the 129th open bracket makes this 129 and ends the scan;
            // exactly 128 levels pass.
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaxDepth)
                return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth is unsigned, so a stray closing bracket at depth 0 has to be skipped or
            // the count would wrap.
            --depth;
        }
    }
    return deepest;
}

template <typename Input> Result<Json> parseInput(const Input& input) {
    if (nestingDepth(input) > kMaxDepth)
        return Error(kCocoaErrorDomain, kReadErrorCode,
                     "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        return Json::parse(input.begin(), input.end());
    } catch (const Json::exception& failure) {
        return Error(kCocoaErrorDomain, kReadErrorCode, failure.what());
    }
}

} // namespace

Result<Json> parse(ByteView bytes) {
    return parseInput(bytes);
}

Result<Json> parse(std::string_view text) {
    return parseInput(text);
}

std::string write(const Json& value) {
    // An indent of -1 selects the compact form. The library's default error handler would throw on
    // invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Bytes writeBytes(const Json& value) {
    return bytesOf(write(value));
}

bool boolFrom(const Json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return value.get<std::int64_t>() != 0;
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() != 0;
    if (value.is_number_float())
        return value.get<double>() != 0;
    return false;
}

std::optional<std::string> stringFrom(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    return value.get<std::string>();
}

std::optional<std::int64_t> integerFrom(const Json& value) {
    // Unsigned numbers are tested first because is_number_integer is true for them as well, and
    // 9223372036854775808 read there would come out negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // Truncation gives -2 for -2.7. The upper bound is exclusive because 2^63 is a double but
        // does not fit the result, and converting an out-of-range double is undefined.
        const double number = std::trunc(value.get<double>());
        // The range check is written so that NaN fails it too.
        if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

std::optional<double> doubleFrom(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    return value.get<double>();
}

const Json* memberAt(const Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    // The pointer refers into the object, so it lasts only while that member does. A member
    // holding null gives a valid pointer, not nullptr.
    return it == object.end() ? nullptr : &*it;
}

bool boolAt(const Json& object, std::string_view key) {
    const Json* member = memberAt(object, key);
    return member && boolFrom(*member);
}

std::optional<std::string> stringAt(const Json& object, std::string_view key) {
    const Json* member = memberAt(object, key);
    return member ? stringFrom(*member) : std::nullopt;
}

std::optional<std::int64_t> integerAt(const Json& object, std::string_view key) {
    const Json* member = memberAt(object, key);
    return member ? integerFrom(*member) : std::nullopt;
}

std::optional<double> doubleAt(const Json& object, std::string_view key) {
    const Json* member = memberAt(object, key);
    return member ? doubleFrom(*member) : std::nullopt;
}

} // namespace core::json
