#pragma once

#include "platform/core/Result.h"
#include "tools/packages/Catalogue.h"
#include "tools/packages/PackageContents.h"

#include <cstddef>
#include <filesystem>

namespace packages {

// What was written for one template and idiom.
struct ArchiveReport {
    int id{0};
    Idiom idiom{Idiom::Phone};
    std::size_t bytes{0}; // the archive's size
    double announced{0};  // the size the program announces
    double grain{0};      // the grain amount chosen
    std::size_t files{0};
};

// Draws a template's package and writes it as "<root>/dorvella/ios/<idiom>/2/template/<id>/1.zip",
// one top-level folder "1/", its folders before their files. The paper's grain is chosen so the
// archive comes near the announced size; the choice depends only on the pictures, so every build
// writes the same bytes.
class ArchiveBuilder final {
public:
    explicit ArchiveBuilder(std::filesystem::path root) : m_root(std::move(root)) {}

    core::Result<ArchiveReport> build(const TemplateEntry& entry, Idiom idiom) const;

private:
    std::filesystem::path m_root;
};

} // namespace packages
