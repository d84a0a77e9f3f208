/*
 * Checks each component from root down to path with lstat and reports the first symbolic link;
 * root itself is not examined, and a path equal to root succeeds.
 */
#include "platform/core/PathLinks.h"

#include <cerrno>
#include <sys/stat.h>

namespace core::files {

Status refuseLinksBelow(const std::filesystem::path& root, const std::filesystem::path& path) {
    const auto relative = path.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return Error::posix(EINVAL, path.string() + " is not inside " + root.string());
    std::filesystem::path at = root;
    for (const auto& component : relative) {
        if (component == ".")
            continue;
        at /= component;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            // Nothing stands here, so nothing further down can be a link; a path yet to be created
            // passes.
            if (errno == ENOENT || errno == ENOTDIR)
                return success();
            return Error::posix(errno, "look at " + at.string());
        }
        if (S_ISLNK(st.st_mode))
            return Error::posix(ELOOP, "a symbolic link: " + at.string());
    }
    return success();
}

} // namespace core::files
