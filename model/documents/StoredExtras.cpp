/*
 * Keeps unread members behind a shared pointer to constant JSON, null when there are none.
 */
#include "model/documents/StoredExtras.h"

#include <nlohmann/json.hpp>

namespace model {

StoredExtras::StoredExtras(nlohmann::json members) {
    if (members.is_object() && !members.empty())
        m_members = std::make_shared<const nlohmann::json>(std::move(members));
}

StoredExtras StoredExtras::without(std::string_view key) const {
    if (!m_members || !m_members->contains(key))
        return *this;
    // Works on a copy because other values may share the members; erasing the last one leaves an
    // empty object, which the constructor turns back into null.
    nlohmann::json members = *m_members;
    members.erase(std::string(key));
    return StoredExtras(std::move(members));
}

void StoredExtras::mergeInto(nlohmann::json& dictionary) const {
    if (!m_members)
        return;
    if (dictionary.is_null())
        dictionary = nlohmann::json::object();
    if (!dictionary.is_object())
        return;
    // Present keys win: a kept "a": 1 does not replace a freshly written "a": 2.
    for (const auto& [key, value] : m_members->items())
        if (!dictionary.contains(key))
            dictionary[key] = value;
}

} // namespace model
