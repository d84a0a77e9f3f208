/*
 * Connects the controls of the bank card form to a DBankCard. The constructor registers the
 * bindings, each a slot or a field group together with the getter and setter its value goes
 * through. The card number has no binding here: the two overrides handle it after the base call,
 * since it is shown in groups and stored without spaces.
 */
#include "editing/editors/BankCardEditControls.h"

#include "editing/DocumentEditControls.h"
#include "model/documents/DBankCard.h"

#include <algorithm>

using model::DBankCard;

namespace {

// A picked enumeration value of the card, through its getter and setter.
template <class Enum>
std::shared_ptr<DocumentAttributeBinding> enumBinding(PickerEditControl& slot,
                                                      const typename Enum::Pointer& (DBankCard::*get)() const,
                                                      void (DBankCard::*set)(typename Enum::Pointer)) {
    // The setter narrows the picked object to Enum, so an object of another enumeration stores
    // null, just as an empty pick does.
    return std::make_shared<SlotAttributeBinding<DBankCard, EditTextField, PickerValue>>(
        slot,
        [get](const DBankCard& card) -> std::optional<PickerValue> {
            // A null pointer becomes none, so the control is cleared instead of holding a picker
            // value without an object.
            if (const auto& value = (card.*get)())
                return PickerValue(value);
            return std::nullopt;
        },
        [set](DBankCard& card, std::optional<PickerValue> value) {
            (card.*set)(value ? std::dynamic_pointer_cast<const Enum>(value->enumObject()) : nullptr);
        });
}

// Value is deduced from the getter and the setter together, so a pair whose value types differ
// does not compile.
template <class Value>
std::shared_ptr<DocumentAttributeBinding> textBinding(TextEditControl& slot,
                                                      const std::optional<Value>& (DBankCard::*get)() const,
                                                      void (DBankCard::*set)(std::optional<Value>)) {
    return std::make_shared<SlotAttributeBinding<DBankCard, InputMaskTextField, Value>>(
        slot, [get](const DBankCard& card) { return (card.*get)(); },
        [set](DBankCard& card, std::optional<Value> value) { (card.*set)(std::move(value)); });
}

} // namespace

BankCardEditControls::BankCardEditControls() {
    addAttributeBinding(GroupAttributeBinding<DBankCard, model::DBCValidThru>::make(
        validThru, &DBankCard::validThru, &DBankCard::setValidThru));
    addAttributeBinding(
        GroupAttributeBinding<DBankCard, model::DBCBank>::make(bank, &DBankCard::bank, &DBankCard::setBank));
    addAttributeBinding(GroupAttributeBinding<DBankCard, model::DBCInternetBank>::make(
        internetBank, &DBankCard::internetBank, &DBankCard::setInternetBank));
    addAttributeBinding(textBinding(cvc, &DBankCard::cvc, &DBankCard::setCvc));
    addAttributeBinding(textBinding(pin, &DBankCard::pin, &DBankCard::setPin));
    addAttributeBinding(enumBinding<model::DBCPaymentSystem>(paymentSystem, &DBankCard::paymentSystem,
                                                             &DBankCard::setPaymentSystem));
    addAttributeBinding(enumBinding<model::DBCColor>(color, &DBankCard::color, &DBankCard::setColor));
    addAttributeBinding(textBinding(secretWord, &DBankCard::secretWord, &DBankCard::setSecretWord));
}

// Only spaces go, other characters stay: "1234 5678" becomes "12345678", while a text of three
// spaces becomes empty and answers none, so a blank field clears the number.
std::optional<std::string> BankCardEditControls::storedCardNumber(const std::optional<std::string>& shown) {
    if (!shown)
        return std::nullopt;
    std::string digits = *shown;
    std::erase(digits, ' ');
    if (digits.empty())
        return std::nullopt;
    return digits;
}

void BankCardEditControls::toDocument(model::DDocument& document,
                                      const std::optional<std::string>& defaultName) const {
    DocumentEditControls::toDocument(document, defaultName);
    // Follows the base call so that the number without spaces is the last one set. setNumber
    // belongs to DDocument, so no cast to DBankCard is needed.
    if (number.isChanged())
        document.setNumber(storedCardNumber(number.value()));
}

void BankCardEditControls::fillWithDocument(const model::DDocument& document) {
    DocumentEditControls::fillWithDocument(document);
    // Filled after the base call, so the grouped number is what the field ends up showing and what
    // later changes are measured against.
    if (const auto* card = dynamic_cast<const DBankCard*>(&document))
        number.fill(card->numberWithMask());
}
