#pragma once

#include "platform/core/Files.h"
#include "tools/art/Catalogue.h"

#include <span>
#include <string>
#include <vector>

namespace art {

// Compares a directory of committed pictures with the catalogue: every entry is redrawn in
// memory at every scale and compared with its file within the picture tolerance.
class ImageCheck final {
public:
    ImageCheck(std::span<const Entry> entries, core::files::Path directory)
        : m_entries(entries), m_directory(std::move(directory)) {}

    // One line per fault: a missing, unreadable, wrong-sized or stale file, or a picture file
    // that no entry draws. Empty when the directory is up to date.
    std::vector<std::string> problems() const;

private:
    std::span<const Entry> m_entries;
    core::files::Path m_directory;
};

} // namespace art
