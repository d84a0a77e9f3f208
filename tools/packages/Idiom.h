#pragma once

#include "templates/pages/PageTables.h"

#include <string_view>

namespace packages {

enum class Idiom { Phone, Pad };

// The word of the idiom in the host's paths.
constexpr std::string_view idiomWord(Idiom idiom) {
    return idiom == Idiom::Phone ? "iphone" : "ipad";
}

constexpr const templates::pages::PageTable& tableOf(const templates::pages::PagePair& pair, Idiom idiom) {
    return idiom == Idiom::Phone ? *pair.phone : *pair.pad;
}

// The page table of a name ("110/1") in the idiom; null for none.
constexpr const templates::pages::PageTable* pageTable(std::string_view name, Idiom idiom) {
    for (const auto& pair : templates::pages::kAllPages)
        if (pair.phone->name == name)
            return &tableOf(pair, idiom);
    return nullptr;
}

} // namespace packages
