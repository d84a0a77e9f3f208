#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace model {

// The members of a stored dictionary that its class does not read: keys of a later version, or a
// known key whose value is of a kind this version cannot take. Kept as read, so rewriting the
// dictionary loses nothing. They take no part in a value's equality or hash.
class StoredExtras final {
public:
    StoredExtras() = default;
    // Keeps the members of the dictionary; anything but a non-empty dictionary keeps nothing.
    explicit StoredExtras(nlohmann::json members);

    // The kept members but one.
    StoredExtras without(std::string_view key) const;

    // Adds every kept member whose key the dictionary does not hold yet.
    void mergeInto(nlohmann::json& dictionary) const;

    bool empty() const { return m_members == nullptr; }
    // The kept members, or null when there are none.
    const nlohmann::json* members() const { return m_members.get(); }

    friend bool operator==(const StoredExtras&, const StoredExtras&) { return true; }

private:
    // Immutable once read, so copies of a value share it.
    std::shared_ptr<const nlohmann::json> m_members;
};

} // namespace model
