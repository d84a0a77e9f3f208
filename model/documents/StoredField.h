#pragma once

#include "model/documents/StoredExtras.h"

#include <cstddef>
#include <string_view>

namespace model {

// One row of a class's table of stored fields: the key and the member that holds its value.
template <class Owner, class Member> struct StoredField {
    std::string_view key;
    Member Owner::*member;
};

template <class Owner, class Member>
constexpr StoredField<Owner, Member> storedField(std::string_view key, Member Owner::*member) {
    return {key, member};
}

// Opens a class's private field table and extras to the engine of StoredFields.h; value classes
// befriend it.
struct StoredAccess {
    template <class V> static constexpr auto fields() -> decltype(V::storedFields()) {
        return V::storedFields();
    }
    template <class V> static StoredExtras& extras(V& value) { return value.m_storedExtras; }
    template <class V> static const StoredExtras& extras(const V& value) { return value.m_storedExtras; }
};

// std::hash of a value class is its hash().
template <class V> struct ValueHasher {
    std::size_t operator()(const V& value) const noexcept { return value.hash(); }
};

} // namespace model
