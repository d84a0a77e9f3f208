/*
 * Specialises BankCardTemplate, passed to TemplateKind as the base, by overriding just the rows of
 * bank details; the rest is inherited.
 */
#pragma once

#include "templates/core/BankCardTemplate.h"

namespace templates {

// The Ukrainian bank card.
class UkBankCardTemplate final : public TemplateKind<UkBankCardTemplate, 201, BankCardTemplate> {
public:
    using TemplateKind::TemplateKind;

protected:
    std::vector<Row> bankDetailRows(const model::DBankCard& card, bool secure) const override;
};

} // namespace templates
