#pragma once

#include <filesystem>

namespace drill {

// Where one drill keeps its world: the documents directory with the account, and the two clouds.
struct DrillPaths {
    std::filesystem::path root;

    std::filesystem::path documents() const { return root / "Documents"; }
    std::filesystem::path iCloud() const { return root / "iCloud"; }
    std::filesystem::path dropbox() const { return root / "Dropbox"; }
};

} // namespace drill
