#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuDLNCategory.h"
#include "model/documents/DRuDLNCategoryType.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace model {

// The new-format Russian driving licence with its list of category entries.
class DRuDrivingLicenseNew : public DDocument {
public:
    static DDocumentType::Pointer type() { return DDocumentType::ruDrivingLicenseNewType(); }
    static std::optional<std::string> defaultName() { return type()->name(); }
    DDocumentType::Pointer documentType() const override { return type(); }
    std::optional<std::string> documentDefaultName() const override { return defaultName(); }

    // The serial as "nn nn"; "" without one.
    std::string serialWithMask() const;
    // The names of the entries' category types in order, joined with the delimiter; entries
    // without a known type are skipped.
    static std::string categoriesNames(const std::vector<DRuDLNCategory>& categories,
                                       std::string_view delimiter);
    static std::string categoriesNamesWithTypes(const std::vector<DRuDLNCategoryType::Pointer>& types,
                                                std::string_view delimiter);
    std::string categoriesNamesWithDelimiter(std::string_view delimiter) const;

    const std::optional<std::vector<DRuDLNCategory>>& categories() const { return m_categories; }
    void setCategories(std::optional<std::vector<DRuDLNCategory>> value) { m_categories = std::move(value); }

protected:
    void readKindFields(stored::Reader& reader) override;
    void writeKindFields(stored::Writer& writer) const override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::categories, &DRuDrivingLicenseNew::m_categories),
        };
    }

    std::optional<std::vector<DRuDLNCategory>> m_categories;
};

} // namespace model
