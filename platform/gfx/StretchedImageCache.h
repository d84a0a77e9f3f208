#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace gfx {

// Stretchable images drawn at a size, kept for the next view that shows the same image at the same
// size: a page's paper background stretched to the page (five megabytes on the tablet) is drawn
// once, not at every open of a document that shows it. An image is known by its pixels and caps,
// so the stretchable copies a name hands out each time share one drawing. The most recently asked
// drawings are kept, kByteLimit in all. Any thread.
class StretchedImageCache final {
public:
    static StretchedImageCache& shared();

    static constexpr std::size_t kByteLimit = std::size_t{16} << 20;

    // The stretchable image drawn upright into a rectangle of `size` points at `scale` lying on
    // whole device pixels, as Context::drawImage draws it there: an image of exactly that many
    // pixels. Null for an image that is not stretchable or a size that is not whole device pixels.
    std::shared_ptr<const Image> drawing(const std::shared_ptr<const Image>& image, Size size, double scale);
    // Lets every drawing go (a memory warning).
    void clear();

    // How many drawings were made (for tests and diagnostics).
    std::size_t drawnCount() const;

private:
    struct Entry {
        // Held so that its pixels, by which the entry is found, stay the same.
        std::shared_ptr<const Image> source;
        EdgeInsets caps;
        int width{0};
        int height{0};
        double scale{0};
        std::shared_ptr<const Image> drawing;
    };

    mutable std::mutex m_mutex;
    // The most recently asked last.
    std::vector<Entry> m_entries;
    std::size_t m_bytes{0};
    std::size_t m_drawn{0};
};

} // namespace gfx
