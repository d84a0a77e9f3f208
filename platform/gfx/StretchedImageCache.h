#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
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
    // Starts placedDrawing's drawing on a thread of its own, at the caller's priority (a start's
    // first screen must not wait for a worker ranked below busy programs), unless it is kept or
    // under way: the first view that asks for it finds it drawn, or waits for the rest of it rather
    // than drawing it again. Nothing for a box that is not whole device pixels.
    void drawAhead(const std::shared_ptr<const Image>& image, Size size, const Rect& where, double scale);
    // Lets every drawing go (a memory warning); one under way is let go of once done.
    void clear();

    // How many drawings were made (for tests and diagnostics).
    std::size_t drawnCount() const;

private:
    // What a drawing is found by.
    struct Key {
        // Held so that its pixels, by which the drawing is found, stay the same.
        std::shared_ptr<const Image> source;
        EdgeInsets caps;
        Rect where;
        int width{0};
        int height{0};
        double scale{0};
        // The same pixels (whichever copy of the image holds them) drawn the same way.
        bool matches(const Key& other) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const Image> drawing;
    };
    struct Ahead {
        Key key;
        // Its thread is joined when the last copy goes.
        std::shared_future<std::shared_ptr<const Image>> drawing;
        bool kept{true};
    };
    // The key of the image drawn into `where` in a box of whole device pixels; none otherwise.
    static std::optional<Key> keyFor(const std::shared_ptr<const Image>& image, Size size, const Rect& where,
                                     double scale);
    static std::shared_ptr<const Image> draw(const Key& key);
    // Those drawn ahead and done join the drawings kept.
    void keepDrawnAheadLocked();
    void keepLocked(Entry entry);

    mutable std::mutex m_mutex;
    // The most recently asked last.
    std::vector<Entry> m_entries;
    std::size_t m_bytes{0};
    std::size_t m_drawn{0};
    // Last, so that it goes first: its threads, joined as it goes, end with the lock and the count.
    std::vector<Ahead> m_ahead;
};

} // namespace gfx
