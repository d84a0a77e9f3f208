/*
 * Adds two optional persons, father and mother, to what DDocument keeps. The static type() and
 * defaultName() answer without an object and the virtual overrides forward to them, so both routes
 * give the same result. The private storedFields() table links each parent to its key for the read
 * and write overrides.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DPerson.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace model {

// The Russian birth certificate with the parents.
class DRuBirthSertificate final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruBirthCertificateType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // "serial №number", or the serial alone without a number ("" for neither).
    std::string serialAndNumber() const;

    const std::optional<DPerson>& father() const { return m_father; }
    // Moves the given person in; std::nullopt clears the father, who is then no longer visited. To
    // change one detail, copy father(), edit the copy and set it back.
    void setFather(std::optional<DPerson> value) { m_father = std::move(value); }
    const std::optional<DPerson>& mother() const { return m_mother; }
    void setMother(std::optional<DPerson> value) { m_mother = std::move(value); }

protected:
    void forEachSpecificPerson(const std::function<void(const DPerson&)>& visit) const override;
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    // A parent missing from this table would be neither read nor written by this class.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::father, &DRuBirthSertificate::m_father),
            storedField(PKey::mother, &DRuBirthSertificate::m_mother),
        };
    }

    std::optional<DPerson> m_father;
    std::optional<DPerson> m_mother;
};

} // namespace model
