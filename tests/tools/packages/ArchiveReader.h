#pragma once

#include "platform/core/Bytes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace packages::testing {

struct ArchiveEntry {
    std::string name;
    core::Bytes bytes;
};

// Every entry of a zip archive in its order, read with minizip; nullopt when it cannot be read.
std::optional<std::vector<ArchiveEntry>> readArchive(const std::filesystem::path& path);

// Unpacks the archive below `directory`, keeping its folders, as the template installer does.
bool unpackArchive(const std::filesystem::path& path, const std::filesystem::path& directory);

} // namespace packages::testing
