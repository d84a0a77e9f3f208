#pragma once

#include "platform/core/Files.h"

#include <optional>

namespace services {

// The user's pictures folder: the XDG pictures directory (XDG_PICTURES_DIR from the environment
// or ~/.config/user-dirs.dirs) when it names an absolute path, else ~/Pictures. Not created.
// Tests and the program may set it instead.
class PicturesFolder final {
public:
    static core::files::Path path();
    static void setOverride(std::optional<core::files::Path> path);
    // The folder named by a user-dirs.dirs text for XDG_PICTURES_DIR, with $HOME expanded; none
    // when the text names none or a relative one.
    static std::optional<core::files::Path> fromUserDirs(const std::string& text,
                                                         const core::files::Path& home);
};

} // namespace services
