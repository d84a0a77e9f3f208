/*
 * Maps the expiry, bank and internet-bank groups of a card to their controls and back. Text fields
 * other than the phone pass straight through; the expiry converts between numbers and picker
 * values, and the phone control stands for the first entry of a list. When there is no object to
 * show, the controls are filled with none.
 */
#include "editing/editors/BankCardFieldGroups.h"

using model::DBCBank;
using model::DBCInternetBank;
using model::DBCValidThru;

namespace {

// Tests whether a number is there, not what it is, so month 0 is kept as a month and does not turn
// into none.
std::optional<long long> numberOf(const std::optional<PickerValue>& value) {
    if (value && value->number())
        return *value->number();
    return std::nullopt;
}

std::optional<PickerValue> pickerValueOf(const std::optional<long long>& number) {
    if (number)
        return PickerValue(*number);
    return std::nullopt;
}

} // namespace

void ValidThruEditControls::applyChanges(DBCValidThru& value) const {
    month.writeIfChanged([&](auto v) { value.setMonth(numberOf(v)); });
    year.writeIfChanged([&](auto v) { value.setYear(numberOf(v)); });
}

void ValidThruEditControls::show(const DBCValidThru* value) {
    month.fill(value ? pickerValueOf(value->month()) : std::nullopt);
    year.fill(value ? pickerValueOf(value->year()) : std::nullopt);
}

std::vector<const EditControlSlot*> BankEditControls::slots() const {
    return {&name, &account, &bank, &correspondentAccount, &bik, &inn, &kpp, &mfo, &phone};
}

void BankEditControls::applyChanges(DBCBank& value) const {
    name.writeIfChanged([&](auto v) { value.setName(std::move(v)); });
    account.writeIfChanged([&](auto v) { value.setAccount(std::move(v)); });
    bank.writeIfChanged([&](auto v) { value.setBank(std::move(v)); });
    correspondentAccount.writeIfChanged([&](auto v) { value.setCorrespondentAccount(std::move(v)); });
    bik.writeIfChanged([&](auto v) { value.setBik(std::move(v)); });
    inn.writeIfChanged([&](auto v) { value.setInn(std::move(v)); });
    kpp.writeIfChanged([&](auto v) { value.setKpp(std::move(v)); });
    mfo.writeIfChanged([&](auto v) { value.setMfo(std::move(v)); });
    // Works on a copy of the stored list, so phones after the first are carried along. With "111"
    // and "222" stored, typing "333" gives "333" and "222"; clearing the field gives "222" alone,
    // which the next fill then shows.
    phone.writeIfChanged([&](const std::optional<std::string>& text) {
        auto phones = value.phones().value_or(std::vector<std::string>{});
        if (text && !phones.empty())
            phones.front() = *text;
        else if (text)
            phones.push_back(*text);
        else if (!phones.empty())
            phones.erase(phones.begin());
        // A list left empty is stored as none: clearing the only phone removes the list itself.
        value.setPhones(phones.empty() ? std::nullopt : std::optional(std::move(phones)));
    });
}

void BankEditControls::show(const DBCBank* value) {
    // Takes the getter as a member pointer, so the null check is written once for the eight plain
    // text fields.
    const auto field = [value](const std::optional<std::string>& (DBCBank::*get)() const) {
        return value ? (value->*get)() : std::nullopt;
    };
    name.fill(field(&DBCBank::name));
    account.fill(field(&DBCBank::account));
    bank.fill(field(&DBCBank::bank));
    correspondentAccount.fill(field(&DBCBank::correspondentAccount));
    bik.fill(field(&DBCBank::bik));
    inn.fill(field(&DBCBank::inn));
    kpp.fill(field(&DBCBank::kpp));
    mfo.fill(field(&DBCBank::mfo));
    // The list may be present yet empty, and front() on an empty vector is undefined, so the three
    // tests are needed in this order.
    const bool hasPhone = value && value->phones() && !value->phones()->empty();
    phone.fill(hasPhone ? std::optional(value->phones()->front()) : std::nullopt);
}

void InternetBankEditControls::applyChanges(DBCInternetBank& value) const {
    login.writeIfChanged([&](auto v) { value.setLogin(std::move(v)); });
    password.writeIfChanged([&](auto v) { value.setPassword(std::move(v)); });
    url.writeIfChanged([&](auto v) { value.setUrl(std::move(v)); });
}

void InternetBankEditControls::show(const DBCInternetBank* value) {
    login.fill(value ? value->login() : std::nullopt);
    password.fill(value ? value->password() : std::nullopt);
    url.fill(value ? value->url() : std::nullopt);
}
