#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace templates {

// The fixed values of one document type's template.
struct TemplateValues {
    long typeCode{0};
    // The directory, download and install state; the Ukrainian bank card shares the Russian one's.
    long identifier{0};
    // The document language; empty for none (notes take the device's language).
    std::string_view language;
    long pageCount{1};
    float pageEmergingWidth{0};
    // Download sizes of the archive for each idiom, in bytes.
    float sizeInBytesIphone{0};
    float sizeInBytesIpad{0};
};

// Every template of the program, by type code. Notes weigh the same on both idioms.
inline constexpr std::array<TemplateValues, 22> kTemplateValues{{
    {0, 0, "ru", 2, 14, 397132, 587619},      {1, 1, "", 1, 0, 62262, 62262},
    {100, 100, "ru", 1, 0, 388098, 745968},   {101, 101, "ru", 1, 0, 158584, 271237},
    {102, 102, "ru", 1, 0, 700867, 1223631},  {103, 103, "ru", 1, 0, 469024, 849549},
    {104, 104, "ru", 1, 0, 456890, 1172387},  {105, 105, "ru", 1, 0, 410784, 814117},
    {106, 106, "ru", 1, 0, 337566, 1272389},  {107, 107, "ru", 1, 0, 601939, 1131760},
    {108, 108, "ru", 1, 0, 215414, 255887},   {109, 109, "ru", 2, 18, 853609, 1795388},
    {110, 110, "ru", 2, 18, 716702, 2381053}, {111, 111, "ru", 2, 15, 1146147, 2013046},
    {112, 112, "ru", 1, 0, 534886, 819379},   {113, 113, "ru", 1, 0, 647973, 991519},
    {114, 114, "ru", 2, 18, 527335, 773502},  {200, 200, "uk", 3, 15, 700431, 1108837},
    {201, 0, "uk", 2, 14, 397132, 587619},    {202, 202, "uk", 1, 0, 337015, 457727},
    {203, 203, "uk", 1, 0, 267495, 435656},   {204, 204, "uk", 2, 15, 704068, 1025958},
}};

// The row of a type code; none for a code without a template.
constexpr const TemplateValues* templateValuesForType(long typeCode) {
    for (const auto& values : kTemplateValues) {
        if (values.typeCode == typeCode)
            return &values;
    }
    return nullptr;
}

// The language of the row as the template keeps it: none for an empty one.
inline std::optional<std::string_view> templateLanguage(const TemplateValues& values) {
    if (values.language.empty())
        return std::nullopt;
    return values.language;
}

} // namespace templates
