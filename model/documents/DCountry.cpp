/*
 * Builds the list of countries from a bundled JSON file. The bundle lookup supplies the path, and
 * the file reader then limits the size, parses, filters and sorts. A failure at any of the early
 * steps yields an empty list instead of an error, so callers can't tell a missing file from a
 * damaged one.
 */
#include "model/documents/DCountry.h"

#include "platform/core/Bundle.h"
#include "platform/core/FileLimits.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace model {

DCountry::DCountry(int code, std::string ruName, std::string enName)
    : ZTEnum(code, std::move(ruName)), m_enName(std::move(enName)) {}

std::vector<DCountry::Pointer> DCountry::createAllObjects() {
    const auto file = core::Bundle::main()->pathForResource("countries", "json");
    if (!file)
        return {};
    return countriesWithContentsOfFile(*file);
}

std::vector<DCountry::Pointer> DCountry::countriesWithContentsOfFile(const std::filesystem::path& file) {
    const auto bytes = core::files::readRegularFile(file, core::files::kDocumentFileLimit);
    if (!bytes)
        return {};
    const auto list = core::json::parse(core::ByteView(*bytes));
    if (!list || !list->is_array())
        return {};

    std::vector<Pointer> countries;
    for (const auto& element : *list) {
        if (!element.is_object())
            continue;
        const auto code = core::json::integerAt(element, "code").value_or(0);
        // Checked before the narrowing cast: 3000000000 would not fit an int, so that element is
        // dropped.
        if (code < INT32_MIN || code > INT32_MAX)
            continue;
        countries.push_back(std::make_shared<const DCountry>(
            static_cast<int>(code), core::json::stringAt(element, "ru").value_or(""),
            core::json::stringAt(element, "en").value_or("")));
    }
    // Russian collation, because name() holds the Russian name.
    const core::text::CaseInsensitiveCollator collator("ru");
    // Stable, so countries whose names compare equal keep their order in the file.
    std::stable_sort(countries.begin(), countries.end(),
                     [&](const Pointer& a, const Pointer& b) { return collator.less(a->name(), b->name()); });
    return countries;
}

} // namespace model
