/*
 * Defines the card form as a subclass of the paper policy, so it keeps the letterhead number and
 * adds the PIN and PUK. It overrides documentType() because the inherited one would answer with
 * the paper type. Its storedFields() hides the paper one and lists just the two added codes; the
 * paper part is handled by the base call in each override.
 */
#pragma once

#include "model/documents/DDocumentType.h"
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The card-form Russian medical insurance policy with its PIN and PUK codes.
class DRuMedicalInsurancePolicyCard final : public DRuMedicalInsurancePolicyPaper {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruMedicalInsurancePolicyCardType(); }
    // A fixed text rather than the type's name, identical for the paper, card and old-form
    // policies.
    static std::optional<std::string> defaultName() { return "Мед. полис"; }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The number as "nnnn nnnn nnnn nnnn"; "" without one.
    static std::string maskForNumber() { return "nnnn nnnn nnnn nnnn"; }
    std::string numberWithMask() const;
    // The expiry as "MM/YY" in GMT; "" without an expiration date.
    std::string expirationShort() const;

    const std::optional<std::string>& pin() const { return m_pin; }
    void setPin(std::optional<std::string> value) { m_pin = std::move(value); }
    const std::optional<std::string>& puk() const { return m_puk; }
    void setPuk(std::optional<std::string> value) { m_puk = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::pin, &DRuMedicalInsurancePolicyCard::m_pin),
            storedField(PKey::puk, &DRuMedicalInsurancePolicyCard::m_puk),
        };
    }

    std::optional<std::string> m_pin;
    std::optional<std::string> m_puk;
};

} // namespace model
