/*
 * Holds the details of a bank as optional values that can be read and set one by one. A private
 * table ties each to its key for the stored-field functions, which read, write, hash and compare
 * the record. Two helpers turn the optional account and phones into plain strings for display,
 * with an empty string when there is nothing to show.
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
#include <vector>

namespace model {

// The bank that keeps a card's account, with its details.
class DBCBank final {
public:
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DBCBank> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;
    std::size_t hash() const;
    friend bool operator==(const DBCBank& a, const DBCBank& b);

    // The input mask of the account number: twenty places in groups of four.
    static std::string maskForAccount() { return "nnnn nnnn nnnn nnnn nnnn"; }
    // The account in groups of four; an account longer than the mask has places is shown as
    // typed rather than cut; "" without an account.
    std::string accountWithMask() const;
    // The first phone, or "".
    std::string firstPhone() const;

    // The getters return a reference to the member, so it lives no longer than the record and
    // shows later changes. Test the optional before using its value.
    const std::optional<std::string>& account() const { return m_account; }
    // The setters take the value as it is, without any check of length or digits; nullopt clears
    // the field.
    void setAccount(std::optional<std::string> value) { m_account = std::move(value); }
    const std::optional<std::string>& bank() const { return m_bank; }
    void setBank(std::optional<std::string> value) { m_bank = std::move(value); }
    const std::optional<std::string>& bik() const { return m_bik; }
    void setBik(std::optional<std::string> value) { m_bik = std::move(value); }
    const std::optional<std::string>& correspondentAccount() const { return m_correspondentAccount; }
    void setCorrespondentAccount(std::optional<std::string> value) {
        m_correspondentAccount = std::move(value);
    }
    const std::optional<std::string>& inn() const { return m_inn; }
    void setInn(std::optional<std::string> value) { m_inn = std::move(value); }
    const std::optional<std::string>& kpp() const { return m_kpp; }
    void setKpp(std::optional<std::string> value) { m_kpp = std::move(value); }
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> value) { m_name = std::move(value); }
    const std::optional<std::string>& mfo() const { return m_mfo; }
    void setMfo(std::optional<std::string> value) { m_mfo = std::move(value); }
    // An unset list and an empty list are different values here, though firstPhone() answers ""
    // for both.
    const std::optional<std::vector<std::string>>& phones() const { return m_phones; }
    void setPhones(std::optional<std::vector<std::string>> value) { m_phones = std::move(value); }

private:
    // Opens the private table and members to the stored-field code without making them public.
    friend struct StoredAccess;
    // Keys and members meet only here. A field added to the class needs a pair in this tuple too,
    // and a pair with the wrong member would put a value under another field's key.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::account, &DBCBank::m_account),
            storedField(PKey::bank, &DBCBank::m_bank),
            storedField(PKey::bik, &DBCBank::m_bik),
            storedField(PKey::correspondentAccount, &DBCBank::m_correspondentAccount),
            storedField(PKey::inn, &DBCBank::m_inn),
            storedField(PKey::kpp, &DBCBank::m_kpp),
            storedField(PKey::name, &DBCBank::m_name),
            storedField(PKey::mfo, &DBCBank::m_mfo),
            storedField(PKey::phones, &DBCBank::m_phones),
        };
    }

    std::optional<std::string> m_account;
    std::optional<std::string> m_bank;
    std::optional<std::string> m_bik;
    std::optional<std::string> m_correspondentAccount;
    std::optional<std::string> m_inn;
    std::optional<std::string> m_kpp;
    std::optional<std::string> m_name;
    std::optional<std::string> m_mfo;
    std::optional<std::vector<std::string>> m_phones;
    // Has no key in storedFields(), unlike the members above.
    StoredExtras m_storedExtras;
};

} // namespace model

// Stands outside namespace model because it specializes a template of std. Unordered containers
// need it along with operator==.
template <> struct std::hash<model::DBCBank> : model::ValueHasher<model::DBCBank> {};
