/*
 * Defines the paper policy, which adds a letterhead number to DDocument and also serves as the
 * base of the card form, so it is not final. The read and write overrides are protected, which
 * lets the card call them. storedFields() is private, so the card cannot use this class's list and
 * has to go through those calls.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The paper-form Russian medical insurance policy with its letterhead number.
class DRuMedicalInsurancePolicyPaper : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruMedicalInsurancePolicyPaperType(); }
    static std::optional<std::string> defaultName() { return "Мед. полис"; }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The letterhead number as "nn nn nnnnnnn"; "" without one.
    static std::string maskForLetterHeadNumber() { return "nn nn nnnnnnn"; }
    // For example, "12345678901" becomes "12 34 5678901".
    std::string letterHeadNumberWithMask() const;

    const std::optional<std::string>& letterHeadNumber() const { return m_letterHeadNumber; }
    void setLetterHeadNumber(std::optional<std::string> value) { m_letterHeadNumber = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::letterHeadNumber, &DRuMedicalInsurancePolicyPaper::m_letterHeadNumber),
        };
    }

    std::optional<std::string> m_letterHeadNumber;
};

} // namespace model
