/*
 * Extends DDocument with what only a diploma carries: registration number, institution, honours,
 * board date and degree. Institution and degree are nested values with their own key tables, while
 * the diploma's table names them under a single key each. The static type() and defaultName()
 * serve callers without an object, and the virtual overrides return the same answers through a
 * DDocument reference.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuDDegree.h"
#include "model/documents/DRuDEducationalInstitution.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Dates.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The Russian higher-education diploma.
class DRuDiploma final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruDiplomaType(); }
    // Dereferences type() without a test, so the diploma type must exist whenever this is called.
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // "С отличием" with honours, else "".
    std::string cumLaudeAsString() const;
    // "serial number", or the serial alone without a number.
    std::optional<std::string> serialAndNumber() const;

    const std::optional<std::string>& registrationNumber() const { return m_registrationNumber; }
    void setRegistrationNumber(std::optional<std::string> value) { m_registrationNumber = std::move(value); }
    // Returns a reference into the diploma, valid only while the diploma lives; a later set or
    // clear changes what it shows.
    const std::optional<DRuDEducationalInstitution>& educationalInstitution() const {
        return m_educationalInstitution;
    }
    void setEducationalInstitution(std::optional<DRuDEducationalInstitution> value) {
        m_educationalInstitution = std::move(value);
    }
    // A plain flag with no unset state: a diploma that never had it set answers false, the same as
    // one without honours.
    bool isCumLaude() const { return m_cumLaude; }
    void setCumLaude(bool value) { m_cumLaude = value; }
    const std::optional<core::Date>& stateCertificationBoardDate() const {
        return m_stateCertificationBoardDate;
    }
    void setStateCertificationBoardDate(std::optional<core::Date> value) {
        m_stateCertificationBoardDate = std::move(value);
    }
    // Test it before use, and then test its kind() separately: a degree can be present while its
    // kind is still null.
    const std::optional<DRuDDegree>& degree() const { return m_degree; }
    void setDegree(std::optional<DRuDDegree> value) { m_degree = std::move(value); }

protected:
    // An override here must keep calling the DDocument version, or the base document's fields are
    // skipped.
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    // Both directions use these pairs, so changing a key constant also changes where existing data
    // is looked for.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::registrationNumber, &DRuDiploma::m_registrationNumber),
            storedField(PKey::educationalInstitution, &DRuDiploma::m_educationalInstitution),
            storedField(PKey::cumLaude, &DRuDiploma::m_cumLaude),
            storedField(PKey::stateCertificationBoardDate, &DRuDiploma::m_stateCertificationBoardDate),
            storedField(PKey::degree, &DRuDiploma::m_degree),
        };
    }

    std::optional<std::string> m_registrationNumber;
    std::optional<DRuDEducationalInstitution> m_educationalInstitution;
    bool m_cumLaude{false};
    std::optional<core::Date> m_stateCertificationBoardDate;
    std::optional<DRuDDegree> m_degree;
};

} // namespace model
