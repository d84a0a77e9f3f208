#pragma once

#include "platform/core/Result.h"

#include <climits>
#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace model {

// A class whose values convert to a stored dictionary (an empty one when there is nothing to store).
template <class T>
concept PSerializable = requires(const T& value) {
    { value.toDictionary() } -> std::convertible_to<nlohmann::json>;
};

// A class that reads itself back from a stored dictionary: T::initWithDictionary(dictionary) gives
// a core::Result of the value (or of a pointer to it).
template <class T>
concept PDeserializable = requires(const nlohmann::json& dictionary) {
    { T::initWithDictionary(dictionary).ok() } -> std::convertible_to<bool>;
};

// A closed enumeration: stored as its integer code, read back through T::objectForCode(code).
template <class T>
concept PEnumeration = requires(const T& value) {
    { value.code() } -> std::convertible_to<long long>;
};

// The one set of rules for the stored form of model values: empty values are omitted, nested
// values become dictionaries, enumerations their codes, dates the text of their GMT day.
class PSerializer final {
public:
    using Json = nlohmann::json;
    PSerializer() = delete;

    // -- writing
    static std::optional<Json> transformValue(std::string_view text) {
        if (text.empty())
            return std::nullopt;
        return Json(std::string(text));
    }
    static std::optional<Json> transformValue(const char* text) {
        return transformValue(std::string_view(text));
    }
    static std::optional<Json> transformValue(const std::string& text) {
        return transformValue(std::string_view(text));
    }
    static std::optional<Json> transformValue(bool flag) { return Json(flag); }
    template <class N>
    requires(std::is_arithmetic_v<N> &&
             !std::is_same_v<N, bool>) static std::optional<Json> transformValue(N number) {
        return Json(number);
    }
    // Values that are already JSON: null, "" and {} give nothing; everything else is kept as is.
    static std::optional<Json> transformValue(const Json& value);
    template <PSerializable T>
    requires(!std::is_same_v<T, Json>) static std::optional<Json> transformValue(const T& value) {
        Json dictionary = value.toDictionary();
        if (dictionary.is_null() || (dictionary.is_object() && dictionary.empty()))
            return std::nullopt;
        return dictionary;
    }
    template <PEnumeration T>
    requires(!PSerializable<T>) static std::optional<Json> transformValue(const T& value) {
        return Json(static_cast<long long>(value.code()));
    }
    template <class T> static std::optional<Json> transformValue(const std::optional<T>& value) {
        if (!value)
            return std::nullopt;
        return transformValue(*value);
    }
    template <class T> static std::optional<Json> transformValue(const std::shared_ptr<T>& value) {
        if (!value)
            return std::nullopt;
        return transformValue(*value);
    }

    // Stores the transformed value under the key; nothing when the transform gives nothing.
    template <class V> static void serializeValue(const V& value, std::string_view key, Json& dictionary) {
        if (auto transformed = transformValue(value))
            dictionary[std::string(key)] = std::move(*transformed);
    }
    // A date (seconds since 1970) as the text of its GMT day; nothing for no date.
    static void serializeDate(std::optional<double> secondsSince1970, std::string_view key, Json& dictionary);
    // Nothing for an empty list; otherwise the transformed elements, leaving out those that give
    // nothing (an empty array when all do).
    template <class V>
    static void serializeArray(const std::vector<V>& values, std::string_view key, Json& dictionary) {
        if (values.empty())
            return;
        Json array = Json::array();
        for (const auto& value : values)
            if (auto transformed = transformValue(value))
                array.push_back(std::move(*transformed));
        dictionary[std::string(key)] = std::move(array);
    }

    // -- reading
    // The value under the key, or null when the dictionary has none (or is no dictionary).
    static const Json* valueForKey(const Json& dictionary, std::string_view key);

    // A stored non-empty string; nothing for a missing value, "" or another kind of value.
    static std::optional<std::string> deserializeString(const Json* value);
    static std::optional<double> deserializeNumber(const Json* value);
    static std::optional<long long> deserializeInteger(const Json* value);
    // A yes/no field: a JSON boolean or a number; missing reads as no.
    static bool deserializeBool(const Json* value);
    // A stored GMT day text ("dd.MM.yyyy") as midnight GMT of that day in seconds since 1970.
    static std::optional<double> deserializeDate(const Json* value);

    // A nested value: nothing for a missing value or "", the value's own error when its dictionary
    // does not read, nothing for any other kind of stored value.
    template <PDeserializable T> static auto deserializeValue(const Json* value) {
        using Element =
            std::remove_cvref_t<decltype(T::initWithDictionary(std::declval<const Json&>()).value())>;
        using Answer = core::Result<std::optional<Element>>;
        if (value == nullptr || !value->is_object())
            return Answer(std::optional<Element>());
        auto read = T::initWithDictionary(*value);
        if (!read)
            return Answer(read.error());
        return Answer(std::optional<Element>(std::move(read).value()));
    }
    // An enumeration value by its stored code; an unknown code reads as whatever T answers for it.
    template <class T> static auto deserializeEnum(const Json* value) -> decltype(T::objectForCode(0)) {
        // Codes are ints: a wider number is no code rather than one cut down to an int.
        const auto code = deserializeInteger(value);
        if (!code || *code < INT_MIN || *code > INT_MAX)
            return {};
        return T::objectForCode(static_cast<int>(*code));
    }
    // The elements of a stored array of dictionaries, in order. An element that does not read is
    // left out (and its error added to `skipped` when given) rather than emptying the whole list.
    template <PDeserializable T>
    static auto deserializeArray(const Json* array, std::vector<core::Error>* skipped = nullptr) {
        using Element =
            std::remove_cvref_t<decltype(T::initWithDictionary(std::declval<const Json&>()).value())>;
        std::vector<Element> elements;
        if (array == nullptr || !array->is_array())
            return elements;
        elements.reserve(array->size());
        for (const auto& item : *array) {
            auto read = T::initWithDictionary(item);
            if (read)
                elements.push_back(std::move(read).value());
            else if (skipped != nullptr)
                skipped->push_back(read.error());
        }
        return elements;
    }

    // -- the protocol date form
    // "dd.MM.yyyy" of the GMT day that holds the moment.
    static std::string gmtStringWithProtocolFormat(double secondsSince1970);
    // Midnight GMT of the day; nothing unless the text is exactly a valid "dd.MM.yyyy".
    static std::optional<double> gmtDateFromStringWithProtocolFormat(std::string_view text);
};

} // namespace model
