#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"

#include <optional>
#include <string>

namespace model {

// The Russian pension insurance certificate; its number is the document's number.
class DRuPensionInsuranceSertificate final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruPensionInsuranceCertificateType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The number as "nnn-nnn-nnn nn"; "" without one.
    static std::string maskForNumber() { return "nnn-nnn-nnn nn"; }
    std::string numberWithMask() const;
    // The pieces of the stored number the page draws apart: characters 0-2, 3-5, 6-8 and 9-10;
    // "" past the number's end, none without a number.
    std::optional<std::string> numberPart1() const;
    std::optional<std::string> numberPart2() const;
    std::optional<std::string> numberPart3() const;
    std::optional<std::string> numberPart4() const;
};

} // namespace model
