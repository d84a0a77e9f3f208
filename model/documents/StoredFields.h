#pragma once

// The field-table engine of the document model: every value object and document kind lists its
// stored fields once (key and member), and reading, writing, equality and hash all follow that
// list. Included by the model's .cpp files only (it needs the whole JSON header).

#include "model/documents/StoredField.h"
#include "model/store/PSerializer.h"
#include "platform/core/Dates.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace model {

namespace stored {

using Json = nlohmann::json;

// One step of the hash rule of value objects: 31 x hash + field hash, wrapping.
constexpr std::size_t combine(std::size_t hash, std::size_t fieldHash) {
    return 31 * hash + fieldHash;
}

// A pointer-like handle to a cached enumeration value, looked up by code through its class.
template <class P>
concept EnumHandle = requires(const P& handle) {
    { handle->code() } -> std::convertible_to<long long>;
    { std::remove_cvref_t<decltype(*handle)>::objectForCode(0) } -> std::convertible_to<P>;
};

// A value class with a field table.
template <class V>
concept ValueClass = requires {
    StoredAccess::fields<V>();
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// How one kind of field is written, read, hashed and compared. `read` answers whether the stored
// value was taken in full (else the caller keeps it among the extras, so a rewrite keeps it).
template <class M> struct Codec;

template <> struct Codec<std::optional<std::string>> {
    using M = std::optional<std::string>;
    static void write(const M& value, std::string_view key, Json& dictionary) {
        PSerializer::serializeValue(value, key, dictionary);
    }
    static bool read(const Json* raw, M& value) {
        value = PSerializer::deserializeString(raw);
        return raw == nullptr || raw->is_string();
    }
    static std::size_t hash(const M& value) { return value ? std::hash<std::string>{}(*value) : 0; }
    static bool equal(const M& a, const M& b) { return a == b; }
};

template <> struct Codec<std::optional<core::Date>> {
    using M = std::optional<core::Date>;
    static void write(const M& value, std::string_view key, Json& dictionary) {
        if (value)
            PSerializer::serializeDate(value->secondsSince1970(), key, dictionary);
    }
    static bool read(const Json* raw, M& value) {
        value.reset();
        if (raw == nullptr || (raw->is_string() && raw->get_ref<const std::string&>().empty()))
            return true;
        if (const auto seconds = PSerializer::deserializeDate(raw))
            value = core::Date(*seconds);
        return value.has_value();
    }
    static std::size_t hash(const M& value) {
        return value ? std::hash<double>{}(value->secondsSince1970()) : 0;
    }
    static bool equal(const M& a, const M& b) { return a == b; }
};

template <> struct Codec<std::optional<long long>> {
    using M = std::optional<long long>;
    static void write(const M& value, std::string_view key, Json& dictionary) {
        if (value)
            dictionary[std::string(key)] = *value;
    }
    static bool read(const Json* raw, M& value) {
        value = PSerializer::deserializeInteger(raw);
        return raw == nullptr || value.has_value();
    }
    static std::size_t hash(const M& value) { return value ? std::hash<long long>{}(*value) : 0; }
    static bool equal(const M& a, const M& b) { return a == b; }
};

// Yes/no fields are always written, as JSON booleans; a missing key reads as no.
template <> struct Codec<bool> {
    static void write(bool value, std::string_view key, Json& dictionary) {
        dictionary[std::string(key)] = value;
    }
    static bool read(const Json* raw, bool& value) {
        value = PSerializer::deserializeBool(raw);
        return raw == nullptr || raw->is_boolean() || raw->is_number();
    }
    static std::size_t hash(bool value) { return value ? 1231 : 1237; }
    static bool equal(bool a, bool b) { return a == b; }
};

// A plain list of texts, stored as it is (an empty list too).
template <> struct Codec<std::optional<std::vector<std::string>>> {
    using M = std::optional<std::vector<std::string>>;
    static void write(const M& value, std::string_view key, Json& dictionary) {
        if (value)
            dictionary[std::string(key)] = Json(*value);
    }
    static bool read(const Json* raw, M& value) {
        value.reset();
        if (raw == nullptr)
            return true;
        if (!raw->is_array())
            return false;
        std::vector<std::string> texts;
        for (const auto& element : *raw) {
            if (!element.is_string())
                return false;
            texts.push_back(element.get<std::string>());
        }
        value = std::move(texts);
        return true;
    }
    static std::size_t hash(const M& value) {
        if (!value)
            return 0;
        std::size_t result = 1;
        for (const auto& text : *value)
            result = combine(result, std::hash<std::string>{}(text));
        return result;
    }
    static bool equal(const M& a, const M& b) { return a == b; }
};

// An enumeration value travels as its integer code; a code no value has is kept as read.
template <EnumHandle P> struct Codec<P> {
    using Enum = std::remove_cvref_t<decltype(*std::declval<const P&>())>;
    static void write(const P& value, std::string_view key, Json& dictionary) {
        if (value)
            dictionary[std::string(key)] = static_cast<long long>(value->code());
    }
    static bool read(const Json* raw, P& value) {
        value = P{};
        if (raw == nullptr)
            return true;
        if (const auto code = PSerializer::deserializeInteger(raw);
            code && *code >= INT32_MIN && *code <= INT32_MAX)
            value = Enum::objectForCode(static_cast<int>(*code));
        return static_cast<bool>(value);
    }
    static std::size_t hash(const P& value) { return value ? std::hash<long long>{}(value->code()) : 0; }
    static bool equal(const P& a, const P& b) {
        if (!a || !b)
            return !a && !b;
        return a->code() == b->code();
    }
};

// A nested value object, stored as its dictionary and left out when that is empty.
template <ValueClass V> struct Codec<std::optional<V>> {
    using M = std::optional<V>;
    static void write(const M& value, std::string_view key, Json& dictionary) {
        PSerializer::serializeValue(value, key, dictionary);
    }
    static bool read(const Json* raw, M& value) {
        value.reset();
        if (raw == nullptr)
            return true;
        if (!raw->is_object())
            return raw->is_string() && raw->get_ref<const std::string&>().empty();
        value = V::initWithDictionary(*raw).value();
        return true;
    }
    static std::size_t hash(const M& value) { return value ? value->hash() : 0; }
    static bool equal(const M& a, const M& b) { return a == b; }
};

// A list of value objects: nothing stored for none or an empty list; elements whose dictionary is
// empty are dropped. Elements that are not dictionaries are skipped when read.
template <ValueClass V> struct Codec<std::optional<std::vector<V>>> {
    using M = std::optional<std::vector<V>>;
    static void write(const M& value, std::string_view key, Json& dictionary) {
        if (value)
            PSerializer::serializeArray(*value, key, dictionary);
    }
    static bool read(const Json* raw, M& value) {
        value.reset();
        if (raw == nullptr)
            return true;
        if (!raw->is_array())
            return false;
        if (raw->empty())
            return true;
        std::vector<V> elements;
        for (const auto& element : *raw)
            if (element.is_object())
                elements.push_back(V::initWithDictionary(element).value());
        if (!elements.empty())
            value = std::move(elements);
        return true;
    }
    static std::size_t hash(const M& value) {
        if (!value)
            return 0;
        std::size_t result = 1;
        for (const auto& element : *value)
            result = combine(result, element.hash());
        return result;
    }
    static bool equal(const M& a, const M& b) { return a == b; }
};

// Reads fields out of one stored dictionary and keeps what was not taken. Only the keys taken are
// noted while reading; the members left are copied once, at the end, and usually there are none
// (a whole account is read on every sign-in, so no dictionary is copied on the way).
class Reader {
public:
    explicit Reader(const Json& dictionary) : m_source(dictionary) {}

    // One lookup per field: a whole account is read on every sign-in.
    template <class M> void read(std::string_view key, M& field) {
        const auto found = lookUp(key);
        if (Codec<M>::read(storedValue(found), field))
            mark(found);
    }
    // The raw stored value of a key that the caller reads by itself; null when absent. A stored ""
    // is no value, whatever the field's kind: it reads as none and is not written back.
    const Json* value(std::string_view key) const { return storedValue(lookUp(key)); }
    void markRead(std::string_view key) { mark(lookUp(key)); }
    StoredExtras extras() && {
        if (!m_source.is_object() || m_taken.size() == m_source.size())
            return StoredExtras();
        Json remaining = Json::object();
        for (auto member = m_source.begin(); member != m_source.end(); ++member)
            if (std::find(m_taken.begin(), m_taken.end(), &member.key()) == m_taken.end())
                remaining.emplace(member.key(), member.value());
        return StoredExtras(std::move(remaining));
    }

private:
    Json::const_iterator lookUp(std::string_view key) const {
        return m_source.is_object() ? m_source.find(key) : m_source.cend();
    }
    const Json* storedValue(Json::const_iterator found) const {
        if (found == m_source.cend() || found->is_null())
            return nullptr;
        if (found->is_string() && found->get_ref<const std::string&>().empty())
            return nullptr;
        return &*found;
    }
    void mark(Json::const_iterator found) {
        if (found == m_source.cend())
            return;
        const std::string* taken = &found.key();
        if (std::find(m_taken.begin(), m_taken.end(), taken) == m_taken.end())
            m_taken.push_back(taken);
    }

    const Json& m_source;
    // The source's own key strings of the members taken (stable while the source lives).
    std::vector<const std::string*> m_taken;
};

class Writer {
public:
    explicit Writer(Json& dictionary) : m_dictionary(dictionary) {
        if (!m_dictionary.is_object())
            m_dictionary = Json::object();
    }
    template <class M> void write(std::string_view key, const M& field) {
        Codec<M>::write(field, key, m_dictionary);
    }
    Json& dictionary() { return m_dictionary; }

private:
    Json& m_dictionary;
};

template <class T, class Fields> void readFields(Reader& reader, T& object, const Fields& fields) {
    std::apply([&](const auto&... field) { (reader.read(field.key, object.*(field.member)), ...); }, fields);
}

template <class T, class Fields> void writeFields(Writer& writer, const T& object, const Fields& fields) {
    std::apply([&](const auto&... field) { (writer.write(field.key, object.*(field.member)), ...); }, fields);
}

template <ValueClass V> V readValue(const Json& dictionary) {
    V value;
    Reader reader(dictionary);
    readFields(reader, value, StoredAccess::fields<V>());
    StoredAccess::extras(value) = std::move(reader).extras();
    return value;
}

template <ValueClass V> Json writeValue(const V& value) {
    Json dictionary = Json::object();
    Writer writer(dictionary);
    writeFields(writer, value, StoredAccess::fields<V>());
    StoredAccess::extras(value).mergeInto(dictionary);
    return dictionary;
}

// Starts at 1 and folds in each field in table order.
template <ValueClass V> std::size_t hashValue(const V& value) {
    std::size_t result = 1;
    std::apply(
        [&](const auto&... field) {
            ((result = combine(result, Codec<std::remove_cvref_t<decltype(value.*(field.member))>>::hash(
                                           value.*(field.member)))),
             ...);
        },
        StoredAccess::fields<V>());
    return result;
}

template <ValueClass V> bool equalValues(const V& a, const V& b) {
    return std::apply(
        [&](const auto&... field) {
            return (Codec<std::remove_cvref_t<decltype(a.*(field.member))>>::equal(a.*(field.member),
                                                                                   b.*(field.member)) &&
                    ...);
        },
        StoredAccess::fields<V>());
}

} // namespace stored
} // namespace model
