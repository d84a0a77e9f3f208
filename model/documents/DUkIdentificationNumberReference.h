#pragma once

#include "model/documents/DDocumentType.h"
#include "model/documents/DUkDocument.h"

#include <optional>
#include <string>

namespace model {

// The Ukrainian identification-number reference.
class DUkIdentificationNumberReference final : public DUkDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ukIdentificationNumberReferenceType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The two service numbers behind their letters, "N nnnnnn" and "G nnnnnnn"; the letters are
    // shown, never stored. "" without the number.
    static std::string maskForServiceNumber1() { return "N nnnnnn"; }
    static std::string maskForServiceNumber2() { return "G nnnnnnn"; }
    std::string numberNWithMask() const;
    std::string numberGWithMask() const;
};

} // namespace model
