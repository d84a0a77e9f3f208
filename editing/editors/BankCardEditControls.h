#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/editors/BankCardFieldGroups.h"

#include <memory>
#include <optional>
#include <string>

// The form of a bank card: the base fields, the expiry, the bank and internet-bank groups, the
// codes, the two icon wheels and the secret word. The card number is written without its group
// spaces and shown regrouped; the PIN, the CVC, the secret word and the internet-bank password are
// plain fields.
class BankCardEditControls : public DocumentEditControls {
public:
    static std::shared_ptr<BankCardEditControls> create() { return std::make_shared<BankCardEditControls>(); }
    BankCardEditControls();

    ValidThruEditControls validThru;
    BankEditControls bank;
    InternetBankEditControls internetBank;
    TextEditControl cvc;
    TextEditControl pin;
    // A picked DBCPaymentSystem and DBCColor.
    PickerEditControl paymentSystem;
    PickerEditControl color;
    TextEditControl secretWord;

    void toDocument(model::DDocument& document, const std::optional<std::string>& defaultName) const override;
    void fillWithDocument(const model::DDocument& document) override;

    // A card number as stored: every space taken out; none when nothing else is left.
    static std::optional<std::string> storedCardNumber(const std::optional<std::string>& shown);
};
