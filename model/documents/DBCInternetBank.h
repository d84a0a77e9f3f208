/*
 * Holds the login, password and address of an internet bank as optional strings, and ties them to
 * their keys in one private table for the stored-field functions.
 */
#pragma once

#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The internet banking of a card's bank.
class DBCInternetBank final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DBCInternetBank> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DBCInternetBank& a, const DBCInternetBank& b);

    const std::optional<std::string>& login() const { return m_login; }
    void setLogin(std::optional<std::string> value) { m_login = std::move(value); }
    // Returned as plain text, and listed in storedFields() like the other two, so keep the record
    // and its dictionary out of logs.
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> value) { m_password = std::move(value); }
    const std::optional<std::string>& url() const { return m_url; }
    void setUrl(std::optional<std::string> value) { m_url = std::move(value); }

private:
    friend struct StoredAccess;
    // The member pointers name private members, so the table has to be inside the class. A new
    // field needs a pair here.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::login, &DBCInternetBank::m_login),
            storedField(PKey::password, &DBCInternetBank::m_password),
            storedField(PKey::url, &DBCInternetBank::m_url),
        };
    }

    std::optional<std::string> m_login;
    std::optional<std::string> m_password;
    std::optional<std::string> m_url;
    StoredExtras m_storedExtras;
};

} // namespace model

// Makes the record usable as a key of unordered containers, which also call operator==.
template <> struct std::hash<model::DBCInternetBank> : model::ValueHasher<model::DBCInternetBank> {};
