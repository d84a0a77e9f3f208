/*
 * Defines the document kind for the foreign passport, which adds no stored fields of its own: it
 * supplies its type, its default name and a masked form of the number.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"

#include <optional>
#include <string>

namespace model {

// The Russian foreign-travel passport.
class DRuForeignPassport final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruForeignPassportType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The number as "nn nnnnnnn".
    static std::string maskForNumber() { return "nn nnnnnnn"; }
    // For example, the number "701234567" gives "70 1234567".
    std::string numberWithMask() const;
};

} // namespace model
