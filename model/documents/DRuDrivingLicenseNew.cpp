/*
 * Stores the fields of the new-format licence and builds its display texts. Category names take a
 * chain of three methods: the licence's list is reduced to types, the types to names, and the
 * names are joined with the caller's delimiter.
 */
#include "model/documents/DRuDrivingLicenseNew.h"

#include "foundation/core/StringExtensions.h"
#include "model/documents/DDocumentUtility.h"
#include "model/documents/StoredFields.h"

namespace model {

void DRuDrivingLicenseNew::readKindFields(stored::Reader& reader) {
    DDocument::readKindFields(reader);
    stored::readFields(reader, *this, storedFields());
}

void DRuDrivingLicenseNew::writeKindFields(stored::Writer& writer) const {
    DDocument::writeKindFields(writer);
    stored::writeFields(writer, *this, storedFields());
}

std::string DRuDrivingLicenseNew::serialWithMask() const {
    return DDocumentUtility::stringWithInputMask(serial(), "nn nn");
}

std::string DRuDrivingLicenseNew::categoriesNames(const std::vector<DRuDLNCategory>& categories,
                                                  std::string_view delimiter) {
    std::vector<DRuDLNCategoryType::Pointer> types;
    // Null types are passed along here; categoriesNamesWithTypes drops them.
    for (const auto& category : categories)
        types.push_back(category.type());
    return categoriesNamesWithTypes(types, delimiter);
}

std::string
DRuDrivingLicenseNew::categoriesNamesWithTypes(const std::vector<DRuDLNCategoryType::Pointer>& types,
                                               std::string_view delimiter) {
    std::vector<std::optional<std::string>> names;
    // The test keeps name() from being called on a null pointer. Types with codes 1 and 4 and a
    // null between them give the names "B" and "BE".
    for (const auto& type : types)
        if (type)
            names.emplace_back(type->name());
    return strings::stringWithStringArray(names, delimiter);
}

// An unset list counts as an empty one. value_or copies the list, so the member stays untouched.
std::string DRuDrivingLicenseNew::categoriesNamesWithDelimiter(std::string_view delimiter) const {
    return categoriesNames(m_categories.value_or(std::vector<DRuDLNCategory>{}), delimiter);
}

} // namespace model
