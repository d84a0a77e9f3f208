#pragma once

#include "platform/core/Error.h"
#include "platform/core/Files.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gfx {
class Image;
}

namespace services {

inline constexpr const char* kPhotoAlbumErrorDomain = "ALAssetsLibraryErrorDomain";

// The saved-photos album of the desktop: a folder ("Dorvella" inside the pictures folder unless
// set). Each save writes one JPEG under a new name that no earlier file has, readable by the user
// only, since the pictures are of identity documents; the file is written under a hidden name and
// renamed once flushed, so it is never there cut. A failure of the file system is the error's
// cause (a full disk among them).
class PhotoAlbum final {
public:
    using Completion = std::function<void(std::optional<core::Error> error)>;

    static PhotoAlbum& shared();

    core::files::Path folder() const;
    void setFolder(std::optional<core::files::Path> folder);
    // Every save fails with this error until cleared (tests).
    void setFailureForTesting(std::optional<core::Error> failure);

    // Encodes and writes off the main thread; the completion runs once, on the main thread.
    void addPhoto(std::shared_ptr<const gfx::Image> image, Completion completion) const;
    // The same, on the calling thread: the path of the new file.
    core::Result<core::files::Path> writePhoto(const gfx::Image& image) const;

    static constexpr int kJpegQuality = 95;

private:
    std::optional<core::files::Path> m_folder;
    std::optional<core::Error> m_failure;
};

} // namespace services
