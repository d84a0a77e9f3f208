/*
 * Answers a request for an image drawn at a size from a list of finished drawings, then from those
 * under way on threads of their own, and draws it on the spot when neither has it. One mutex
 * guards both lists, the byte sum and the count. A drawing made ahead enters the finished list
 * only when a later request, or a later call to draw ahead, collects it.
 */
#include "platform/gfx/StretchedImageCache.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/PixelMemory.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace gfx {

StretchedImageCache& StretchedImageCache::shared() {
    // The spare pixels that drawings take and give back are made first so that they go last: a
    // drawing still under way at the program's end finishes, and is let go, while they are there.
    [[maybe_unused]] static const std::size_t sparesFirst = sparePixelBytes();
    static StretchedImageCache cache;
    return cache;
}

// Compares the surface by pointer, not pixel by pixel, and the sizes and scale exactly, so two
// images match when they share one surface.
bool StretchedImageCache::Key::matches(const Key& other) const {
    return source->surface() == other.source->surface() && source->scale() == other.source->scale() &&
           source->orientation() == other.source->orientation() && caps == other.caps && where == other.where &&
           width == other.width && height == other.height && scale == other.scale;
}

std::optional<StretchedImageCache::Key> StretchedImageCache::keyFor(const std::shared_ptr<const Image>& image,
                                                                    Size size, const Rect& where, double scale) {
    if (!image || scale <= 0)
        return std::nullopt;
    constexpr double kTolerance = 1e-6;
    const double pixelWidth = size.width * scale, pixelHeight = size.height * scale;
    const int width = static_cast<int>(std::lround(pixelWidth));
    const int height = static_cast<int>(std::lround(pixelHeight));
    if (width <= 0 || height <= 0 || std::abs(pixelWidth - width) > kTolerance ||
        std::abs(pixelHeight - height) > kTolerance)
        return std::nullopt;
    return Key{image, image->capInsets(), where, width, height, scale};
}

// Touches no member, so it runs with the lock held or without it.
std::shared_ptr<const Image> StretchedImageCache::draw(const Key& key) {
    auto drawn = Image::create(key.width, key.height, key.scale);
    Context context(*drawn);
    context.drawImage(*key.source, key.where);
    return drawn;
}

std::shared_ptr<const Image> StretchedImageCache::drawing(const std::shared_ptr<const Image>& image,
                                                          Size size, double scale) {
    if (!image || !image->isStretchable())
        return nullptr;
    // The image fills the box, so this finds what drawAhead began with the same full rectangle.
    return placedDrawing(image, size, Rect(0, 0, size.width, size.height), scale);
}

std::shared_ptr<const Image> StretchedImageCache::placedDrawing(const std::shared_ptr<const Image>& image,
                                                                Size size, const Rect& where, double scale) {
    const auto key = keyFor(image, size, where, scale);
    if (!key)
        return nullptr;
    std::shared_future<std::shared_ptr<const Image>> underWay;
    {
        const std::lock_guard lock(m_mutex);
        keepDrawnAheadLocked();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (!it->key.matches(*key))
                continue;
            // Moved to the end as the most recently asked; the byte sum stays, since the same
            // drawing goes back in.
            Entry found = std::move(*it);
            m_entries.erase(it);
            m_entries.push_back(std::move(found));
            return m_entries.back().drawing;
        }
        const auto ahead = std::find_if(m_ahead.begin(), m_ahead.end(),
                                        [&](const Ahead& a) { return a.key.matches(*key); });
        if (ahead == m_ahead.end()) {
            // Drawn under the lock: a second thread asking for the same waits for this drawing.
            auto drawn = draw(*key);
            ++m_drawn;
            keepLocked({*key, drawn});
            return drawn;
        }
        // A copy of the future keeps the result reachable when another thread takes the entry off
        // the list meanwhile.
        underWay = ahead->drawing;
    }
    // Outside the lock: the thread drawing it takes the lock as it ends.
    auto drawn = underWay.get();
    const std::lock_guard lock(m_mutex);
    keepDrawnAheadLocked();
    return drawn;
}

void StretchedImageCache::drawAhead(const std::shared_ptr<const Image>& image, Size size, const Rect& where,
                                    double scale) {
    auto key = keyFor(image, size, where, scale);
    if (!key)
        return;
    const std::lock_guard lock(m_mutex);
    keepDrawnAheadLocked();
    const auto same = [&](const auto& other) { return other.key.matches(*key); };
    if (std::any_of(m_entries.begin(), m_entries.end(), same) || std::any_of(m_ahead.begin(), m_ahead.end(), same))
        return;
    // The key is copied into the thread here, before the original is moved into the list below.
    // The thread draws without the lock and takes it only to count.
    auto drawing = std::async(std::launch::async, [this, key = *key] {
        auto drawn = draw(key);
        const std::lock_guard lock(m_mutex);
        ++m_drawn;
        return drawn;
    });
    m_ahead.push_back({std::move(*key), drawing.share()});
}

void StretchedImageCache::keepDrawnAheadLocked() {
    for (auto it = m_ahead.begin(); it != m_ahead.end();) {
        // A wait of zero only asks whether the thread is done, so one still drawing holds nobody
        // up.
        if (it->drawing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        if (it->kept)
            keepLocked({std::move(it->key), it->drawing.get()});
        // Dropping the last future joins its thread. The result is ready only once the lambda has
        // returned and let go of the mutex, so joining with the lock held cannot deadlock.
        it = m_ahead.erase(it);
    }
}

void StretchedImageCache::keepLocked(Entry entry) {
    // Four bytes a pixel: 1536 x 2048 takes 12 MB, so two such drawings fill the limit exactly and
    // a third pushes out the oldest.
    const std::size_t bytes = static_cast<std::size_t>(entry.key.width) * static_cast<std::size_t>(entry.key.height) * 4;
    // The oldest go first; one drawing larger than the limit is handed out but not kept.
    while (!m_entries.empty() && m_bytes + bytes > kByteLimit) {
        m_bytes -= static_cast<std::size_t>(m_entries.front().key.width) *
                   static_cast<std::size_t>(m_entries.front().key.height) * 4;
        m_entries.erase(m_entries.begin());
    }
    if (bytes <= kByteLimit) {
        m_entries.push_back(std::move(entry));
        m_bytes += bytes;
    }
}

void StretchedImageCache::clear() {
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_bytes = 0;
    // Marked rather than erased: erasing would join a thread that may be waiting for this very
    // lock.
    for (auto& ahead : m_ahead)
        ahead.kept = false;
}

std::size_t StretchedImageCache::drawnCount() const {
    const std::lock_guard lock(m_mutex);
    return m_drawn;
}

} // namespace gfx
