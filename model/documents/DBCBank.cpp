/*
 * Passes storing, hashing and comparing of the bank record to the shared stored-field functions,
 * and prepares the account and the first phone for display.
 */
#include "model/documents/DBCBank.h"

#include "foundation/core/InputMask.h"
#include "model/documents/StoredFields.h"
#include "platform/core/Text.h"

namespace model {

core::Result<DBCBank> DBCBank::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DBCBank>(dictionary);
}

nlohmann::json DBCBank::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DBCBank::hash() const {
    return stored::hashValue(*this);
}

bool operator==(const DBCBank& a, const DBCBank& b) {
    return stored::equalValues(a, b);
}

std::string DBCBank::accountWithMask() const {
    if (!m_account)
        return {};
    const std::string mask = maskForAccount();
    std::string grouped = strings::stringWithInputMask(*m_account, mask, 0);
    // The mask has 24 characters, 20 places and 4 spaces. A grouped text longer than that is given
    // up for the stored account.
    if (core::text::length(grouped) > core::text::length(mask))
        return *m_account;
    return grouped;
}

std::string DBCBank::firstPhone() const {
    if (!m_phones || m_phones->empty())
        return {};
    return m_phones->front();
}

} // namespace model
