/*
 * Defines a document kind with no fields or formatting of its own: it reports its type and a fixed
 * default name, and leaves reading and writing to DDocument.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"

#include <optional>
#include <string>

namespace model {

// The old-form Russian medical insurance policy.
class DRuMedicalInsurancePolicyOld final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruMedicalInsurancePolicyOldType(); }
    static std::optional<std::string> defaultName() { return "Мед. полис"; }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }
};

} // namespace model
