#pragma once

#include "platform/core/Text.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small shared functions of the whole program: nil-safe strings, comparisons, enumeration with
// position. They keep no state and may run on any thread. "nil" is std::nullopt for values and a
// null pointer for objects.

// Calls block(object, isFirst, isLast, index) once per element, in order. isFirst is true for
// index 0 and isLast for the last index (both for a one-element array); an empty or missing array
// calls nothing.
template <typename Array, typename Block> void EnumerateWithPosition(const Array& array, Block&& block) {
    const std::size_t count = std::size(array);
    std::size_t index = 0;
    for (const auto& object : array) {
        block(object, index == 0, index + 1 == count, index);
        ++index;
    }
}
template <typename T, typename Block>
void EnumerateWithPosition(const std::optional<std::vector<T>>& array, Block&& block) {
    if (array)
        EnumerateWithPosition(*array, std::forward<Block>(block));
}

// Calls block(first[i], second[i]) for every index of the first array. A second array shorter than
// the first is a programmer error (std::invalid_argument, thrown before any call).
template <typename First, typename Second, typename Block>
void EnumerateInPairs(const First& first, const Second& second, Block&& block) {
    if (std::size(second) < std::size(first))
        throw std::invalid_argument("EnumerateInPairs: the second array is shorter than the first");
    auto other = std::begin(second);
    for (const auto& object : first) {
        block(object, *other);
        ++other;
    }
}

// The value, or JSON null for nil, for putting optional values into JSON containers.
nlohmann::json NullIfNil(const std::optional<std::string>& value);
nlohmann::json NullIfNil(const std::optional<std::int64_t>& value);
nlohmann::json NullIfNil(const std::optional<double>& value);
nlohmann::json NullIfNil(const std::optional<bool>& value);

// True for nil and for the empty string; a string of blanks is not empty.
bool IsEmptyString(const std::optional<std::string>& string);
// The string, or the empty string for nil.
std::string EmptyStringIfNil(const std::optional<std::string>& string);
// nil for nil; otherwise the units of the range (UTF-16 units), clamped: empty when the location
// is at or past the end, the length cut to what is left.
std::optional<std::string> SafeSubstring(const std::optional<std::string>& string, core::text::Range range);

// Equal when both are nil, or both are present and equal: objects by their isEqual() when they have
// one (so the first one's rule decides), else by ==. Nil and a present value are never equal.
template <typename A, typename B>
bool ObjectsEqual(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) {
    if (!a || !b)
        return !a && !b;
    if constexpr (requires { a->isEqual(*b); })
        return a->isEqual(*b);
    else
        return *a == *b;
}
template <typename T> bool ObjectsEqual(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// With `ascending`: -1 when a < b, 1 when a > b, 0 when equal; without it the signs are reversed.
int CompareValues(std::int64_t a, std::int64_t b, bool ascending);

// Decimal text ("%ld"), and the same followed by a suffix ("%ld%@").
std::string StringFromInteger(std::int64_t value);
std::string StringFromIntegerWithSuffix(std::int64_t value, std::string_view suffix);

// The object when the test answers true for it, else nil. The test receives the object as given
// (nil included).
template <typename T, typename Test>
std::shared_ptr<T> ObjectIfPasses(std::shared_ptr<T> object, Test&& test) {
    return test(object) ? std::move(object) : nullptr;
}
template <typename T, typename Test> std::optional<T> ObjectIfPasses(std::optional<T> object, Test&& test) {
    return test(object) ? std::move(object) : std::nullopt;
}
template <typename T, typename Test> std::optional<T> ObjectIfPasses(T object, Test&& test) {
    if (!test(object))
        return std::nullopt;
    return std::optional<T>(std::move(object));
}
