/*
 * Defines the military ID as a document that adds a rank, a commissariat, reserve data, a fitness
 * category and a specialty. Rank, reserve and specialty are value types with their own field
 * lists, and the rank nests an order in turn. storedFields() names just the five top-level
 * entries, and both overrides pass it on after the base call. Each of the five can be absent
 * independently of the others.
 */
#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuMIRank.h"
#include "model/documents/DRuMIReserve.h"
#include "model/documents/DRuMIVus.h"
#include "model/documents/DRuMilitaryIDEnums.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace model {

// The Russian military ID.
class DRuMilitaryID final : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruMilitaryIDType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // "serial number", or the serial alone without a number.
    std::optional<std::string> serialAndNumber() const;

    // Returns a reference to the member, valid only while the document lives; copy the value if it
    // must survive a later setRank().
    const std::optional<DRuMIRank>& rank() const { return m_rank; }
    void setRank(std::optional<DRuMIRank> value) { m_rank = std::move(value); }
    const std::optional<std::string>& commissariat() const { return m_commissariat; }
    void setCommissariat(std::optional<std::string> value) { m_commissariat = std::move(value); }
    const std::optional<DRuMIReserve>& reserve() const { return m_reserve; }
    void setReserve(std::optional<DRuMIReserve> value) { m_reserve = std::move(value); }
    // Unlike its neighbours, this field is unset when its pointer is null, not when an optional is
    // empty.
    const DRuMISuitability::Pointer& suitability() const { return m_suitability; }
    void setSuitability(DRuMISuitability::Pointer value) { m_suitability = std::move(value); }
    const std::optional<DRuMIVus>& vus() const { return m_vus; }
    void setVus(std::optional<DRuMIVus> value) { m_vus = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    // The key for m_suitability is suitabilityCode, which differs from the member's name; the
    // other four keys match their members.
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::rank, &DRuMilitaryID::m_rank),
            storedField(PKey::commissariat, &DRuMilitaryID::m_commissariat),
            storedField(PKey::reserve, &DRuMilitaryID::m_reserve),
            storedField(PKey::suitabilityCode, &DRuMilitaryID::m_suitability),
            storedField(PKey::vus, &DRuMilitaryID::m_vus),
        };
    }

    std::optional<DRuMIRank> m_rank;
    std::optional<std::string> m_commissariat;
    std::optional<DRuMIReserve> m_reserve;
    DRuMISuitability::Pointer m_suitability;
    std::optional<DRuMIVus> m_vus;
};

} // namespace model
