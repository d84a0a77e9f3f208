#pragma once

#include "platform/core/Result.h"

#include <filesystem>

namespace core::files {

// Whether `path` can be reached from `root` without following a symbolic link: each component
// below `root` is looked at as it is (the root itself and what lies above it are trusted), and the
// first that is a link is refused (ELOOP, the message naming it). A component that does not exist
// ends the walk: nothing past it can be followed. For folders that must hold only their own
// entries (a backup), where a link anywhere on the way would bring in a folder from elsewhere on
// the machine. A path outside `root` is EINVAL.
Status refuseLinksBelow(const std::filesystem::path& root, const std::filesystem::path& path);

} // namespace core::files
