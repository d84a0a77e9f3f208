#pragma once

#include "model/documents/DDocumentType.h"
#include "model/documents/DRuPassport.h"

#include <optional>
#include <string>

namespace model {

// The Ukrainian passport: the fields of the Russian one under its own type.
class DUkPassport final : public DRuPassport {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ukPassportType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }
};

} // namespace model
