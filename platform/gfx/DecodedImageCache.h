#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <memory>

namespace gfx {

// The pixels of large decoded resource images, kept in files of a directory, so that a later start
// of the program reads them back instead of decoding the PNG again (the start screen's background
// takes several milliseconds to decode). A kept file answers only while its source file has the
// size and modification time it was made from; a missing, stale or damaged file reads as absent,
// and the image is decoded as before. A kept file names its source, so that files whose source
// went (a template uninstalled) or changed (one updated) can be removed (prune).
class DecodedImageCache final {
public:
    explicit DecodedImageCache(core::files::Path directory) : m_directory(std::move(directory)) {}

    // How many entries of the directory one prune looks at, at most.
    static constexpr std::size_t kPruneEntries = 4096;

    // Images with fewer pixels decode faster than their kept pixels would read: they are not kept.
    static constexpr long kMinimumPixels = 256 * 256;
    // A kept file: a short header, then the pixels of at most the largest picture decoded.
    static constexpr core::files::FileLimit kFileLimit{4096 + Image::kMaximumFileBytes,
                                                       "a kept decoded picture"};
    static bool worthKeeping(const Image& image);

    // The kept pixels of `source`, read at `scale`; null when there are none that fit.
    std::shared_ptr<const Image> find(const core::files::Path& source, double scale) const;
    // Keeps the pixels of `image`, decoded from `source`, replacing what was kept for it. The image
    // must be one that is no longer drawn into (it may be read on another thread meanwhile).
    core::Status store(const core::files::Path& source, const Image& image) const;

    // The file that keeps the pixels of `source`.
    core::files::Path fileFor(const core::files::Path& source) const;

    // Removes, of the first `most` entries of the directory, every kept file (by its name) that
    // would not answer for its source any more: its source gone or changed since it was made,
    // written by an older release, or damaged; anything else is left. Only entries of the
    // directory itself are removed, a link as itself. Answers how many went; a directory that
    // does not exist has none. Any thread; a file kept meanwhile for a changed source may go
    // too, and is made again at its next decoding.
    core::Result<std::size_t> prune(std::size_t most = kPruneEntries) const;

private:
    core::files::Path m_directory;
};

} // namespace gfx
