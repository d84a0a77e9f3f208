#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"

#include <optional>
#include <string>

namespace model {

// The vehicle insurance policy: the insurer, contract and dates of every document.
class DRuVehicleInsurancePolicy final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruVehicleInsurancePolicyType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }
};

} // namespace model
