#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"
#include "tools/art/Catalogue.h"

#include <span>
#include <string>
#include <vector>

namespace art {

// Draws entries at every scale and writes them into a directory, each file through a temporary
// file renamed into place. Everything asked for is checked and drawn before the first file is
// touched, so an unknown name or an unusable directory leaves the directory as it was.
class ImageWriter final {
public:
    ImageWriter(std::span<const Entry> entries, core::files::Path directory)
        : m_entries(entries), m_directory(std::move(directory)) {}

    // Writes the entries of the file stems, or all when none are given; answers the files written.
    core::Result<std::vector<std::string>> write(const std::vector<std::string>& fileStems = {}) const;

private:
    std::span<const Entry> m_entries;
    core::files::Path m_directory;
};

} // namespace art
