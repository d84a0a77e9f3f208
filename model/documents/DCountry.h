#pragma once

#include "foundation/core/ZTEnumObject.h"

#include <filesystem>
#include <string>
#include <vector>

namespace model {

// A country, as a person's citizenship: the code stored for it (ISO 3166-1 numeric), its Russian
// name (the name shown everywhere) and its English name. The values come from the bundle's
// "countries" list, sorted by name without regard to letter case.
class DCountry final : public ZTEnum<DCountry> {
public:
    using ZTEnum::ZTEnum;
    DCountry(int code, std::string ruName, std::string enName);

    const std::string& enName() const { return m_enName; }

    // The bundle's list; a missing or damaged list gives no countries.
    static std::vector<Pointer> createAllObjects();
    // The countries of a list file: a JSON array of {"code", "ru", "en"}, sorted by Russian name.
    // An element without "code" gets code 0, one without "ru" an empty name; a file that is
    // missing or not such an array gives none.
    static std::vector<Pointer> countriesWithContentsOfFile(const std::filesystem::path& file);

private:
    std::string m_enName;
};

} // namespace model
