/*
 * Supplies only the bank detail rows of its own kind; the rest comes from the shared bank card
 * base.
 */
#pragma once

#include "templates/core/BankCardTemplate.h"

namespace templates {

// The Russian bank card.
class RuBankCardTemplate final : public TemplateKind<RuBankCardTemplate, 0, BankCardTemplate> {
public:
    using TemplateKind::TemplateKind;

protected:
    std::vector<Row> bankDetailRows(const model::DBankCard& card, bool secure) const override;
};

} // namespace templates
