#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace gfx {

// Images drawn stretched or scaled into a box at a size, kept for the next view that shows the same
// image the same way: a page's paper background stretched to the page (five megabytes on the
// tablet) is drawn once, not at every open of a document that shows it, and the screens' background
// picture scaled to the window once, not at the first frame of every screen. An image is known by
// its pixels and caps, so the copies a name hands out each time share one drawing. The most
// recently asked drawings are kept, kByteLimit in all (the tablet's background and a page's paper
// together; a drawing for the window's former shape goes first). Any thread.
class StretchedImageCache final {
public:
    static StretchedImageCache& shared();

    static constexpr std::size_t kByteLimit = std::size_t{24} << 20;

    // The stretchable image drawn upright into a rectangle of `size` points at `scale` lying on
    // whole device pixels, as Context::drawImage draws it there: an image of exactly that many
    // pixels. Null for an image that is not stretchable or a size that is not whole device pixels.
    std::shared_ptr<const Image> drawing(const std::shared_ptr<const Image>& image, Size size, double scale);
    // Any image drawn by the context into `where`, in a box of `size` points at `scale` whose
    // top-left is (0, 0): an image of exactly the box's pixels, holding what of the image falls in
    // it. Null for a box that is not whole device pixels.
    std::shared_ptr<const Image> placedDrawing(const std::shared_ptr<const Image>& image, Size size,
                                               const Rect& where, double scale);
    // Lets every drawing go (a memory warning).
    void clear();

    // How many drawings were made (for tests and diagnostics).
    std::size_t drawnCount() const;

private:
    struct Entry {
        // Held so that its pixels, by which the entry is found, stay the same.
        std::shared_ptr<const Image> source;
        EdgeInsets caps;
        Rect where;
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
