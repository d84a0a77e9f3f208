#pragma once

#include "model/documents/DBankCard.h"
#include "model/documents/DDocumentType.h"

#include <optional>
#include <string>

namespace model {

// A Ukrainian bank card: the bank card under its own type.
class DUkBankCard final : public DBankCard {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ukBankCardType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }
};

} // namespace model
