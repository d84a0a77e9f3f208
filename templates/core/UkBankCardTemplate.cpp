/*
 * Lists a card's bank details as rows, each pairing a title key with an optional value, as an
 * override of the BankCardTemplate hook. The bank and the internet bank are separate optionals, so
 * either can be missing while the other's rows keep their values.
 */
#include "templates/core/UkBankCardTemplate.h"

#include "model/documents/DBankCard.h"

namespace templates {

std::vector<BankCardTemplate::Row> UkBankCardTemplate::bankDetailRows(const model::DBankCard& card,
                                                                      bool secure) const {
    const auto& bank = card.bank();
    const auto& internet = card.internetBank();
    const auto field = [&](auto member) { return bank ? (*bank.*member)() : std::nullopt; };
    // With secure set, the secret word, the login and the password are replaced by one fixed
    // string, whether or not a value is stored. The other rows ignore the flag.
    const auto secret = [secure](std::optional<std::string> value) {
        return secure ? std::optional<std::string>("") : value;
    };
    return {
        {"bankcard.attribute.bank.account", field(&model::DBCBank::account)},
        {"bankcard.attribute.bank.bank", field(&model::DBCBank::bank)},
        {"bankcard.attribute.bank.mfo", field(&model::DBCBank::mfo)},
        {"bankcard.attribute.bank.inn", field(&model::DBCBank::inn)},
        {"bankcard.attribute.secretword", secret(card.secretWord())},
        {"bankcard.attribute.bank.phone.1", bank ? std::optional(bank->firstPhone()) : std::nullopt},
        {"bankcard.attribute.bank.internet.url.1", internet ? internet->url() : std::nullopt},
        {"bankcard.attribute.bank.internet.login", secret(internet ? internet->login() : std::nullopt)},
        {"bankcard.attribute.bank.internet.password", secret(internet ? internet->password() : std::nullopt)},
        {"document.attribute.notes.1", card.notes()},
    };
}

} // namespace templates
