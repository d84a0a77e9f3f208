#pragma once

#include "model/documents/DBCBank.h"
#include "model/documents/DBCColor.h"
#include "model/documents/DBCInternetBank.h"
#include "model/documents/DBCPaymentSystem.h"
#include "model/documents/DBCValidThru.h"
#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace model {

// A bank card. Its number is the document's number; the colour and payment system choose how its page is
// drawn.
class DBankCard : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::bankCardType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The input mask of a card number as typed: four groups of four up to 16 characters, else nine
    // characters, a blank and ten more.
    static std::string maskForRawNumber(std::string_view rawNumber);
    // The number laid into the mask of its own length (cut to the mask), any blanks it was stored
    // with left out first; "" without a number.
    std::string numberWithMask() const;
    // "PIN: " and the PIN, or "" without one.
    std::string pinWithLabel() const;

    const std::optional<DBCBank>& bank() const { return m_bank; }
    void setBank(std::optional<DBCBank> value) { m_bank = std::move(value); }
    const DBCColor::Pointer& color() const { return m_color; }
    void setColor(DBCColor::Pointer value) { m_color = std::move(value); }
    const std::optional<std::string>& cvc() const { return m_cvc; }
    void setCvc(std::optional<std::string> value) { m_cvc = std::move(value); }
    const std::optional<DBCInternetBank>& internetBank() const { return m_internetBank; }
    void setInternetBank(std::optional<DBCInternetBank> value) { m_internetBank = std::move(value); }
    const DBCPaymentSystem::Pointer& paymentSystem() const { return m_paymentSystem; }
    void setPaymentSystem(DBCPaymentSystem::Pointer value) { m_paymentSystem = std::move(value); }
    const std::optional<std::string>& pin() const { return m_pin; }
    void setPin(std::optional<std::string> value) { m_pin = std::move(value); }
    const std::optional<std::string>& secretWord() const { return m_secretWord; }
    void setSecretWord(std::optional<std::string> value) { m_secretWord = std::move(value); }
    const std::optional<DBCValidThru>& validThru() const { return m_validThru; }
    void setValidThru(std::optional<DBCValidThru> value) { m_validThru = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::bank, &DBankCard::m_bank),
            storedField(PKey::colorCode, &DBankCard::m_color),
            storedField(PKey::cvc, &DBankCard::m_cvc),
            storedField(PKey::internetBank, &DBankCard::m_internetBank),
            storedField(PKey::paymentSystemCode, &DBankCard::m_paymentSystem),
            storedField(PKey::pin, &DBankCard::m_pin),
            storedField(PKey::secretWord, &DBankCard::m_secretWord),
            storedField(PKey::validThru, &DBankCard::m_validThru),
        };
    }

    std::optional<DBCBank> m_bank;
    DBCColor::Pointer m_color;
    std::optional<std::string> m_cvc;
    std::optional<DBCInternetBank> m_internetBank;
    DBCPaymentSystem::Pointer m_paymentSystem;
    std::optional<std::string> m_pin;
    std::optional<std::string> m_secretWord;
    std::optional<DBCValidThru> m_validThru;
};

} // namespace model
