/*
 * Finds the captions that belong to a diploma kind by its numeric code. Both title methods share
 * one table lookup and turn a missing row into an empty string.
 */
#include "model/documents/DRuDKind.h"

#include <string_view>

namespace model {

namespace {

struct Captions {
    int code;
    std::string_view qualification;
    std::string_view discipline;
};

// Rows are matched by code, not position. A kind added to DRuDKind::kTable needs a row here too,
// or both its titles come out empty.
constexpr Captions kCaptions[] = {
    {0, "Квалификация", "По специальности"},
    {1, "Степень Бакалавра", "По направлению"},
    {2, "Степень Магистра", "По направлению"},
};

// The result points into the constant table and stays valid; null means that no row has the code.
const Captions* captionsFor(int code) {
    for (const auto& captions : kCaptions)
        if (captions.code == code)
            return &captions;
    return nullptr;
}

} // namespace

std::string DRuDKind::qualificationTitle() const {
    const auto* captions = captionsFor(code());
    return captions ? std::string(captions->qualification) : std::string();
}

std::string DRuDKind::disciplineTitle() const {
    const auto* captions = captionsFor(code());
    return captions ? std::string(captions->discipline) : std::string();
}

} // namespace model
