#include "platform/gfx/StretchedImageCache.h"

#include "platform/gfx/Context.h"

#include <cmath>

namespace gfx {

StretchedImageCache& StretchedImageCache::shared() {
    static StretchedImageCache cache;
    return cache;
}

std::shared_ptr<const Image> StretchedImageCache::drawing(const std::shared_ptr<const Image>& image,
                                                          Size size, double scale) {
    if (!image || !image->isStretchable())
        return nullptr;
    return placedDrawing(image, size, Rect(0, 0, size.width, size.height), scale);
}

std::shared_ptr<const Image> StretchedImageCache::placedDrawing(const std::shared_ptr<const Image>& image,
                                                                Size size, const Rect& where, double scale) {
    if (!image || scale <= 0)
        return nullptr;
    constexpr double kTolerance = 1e-6;
    const double pixelWidth = size.width * scale, pixelHeight = size.height * scale;
    const int width = static_cast<int>(std::lround(pixelWidth));
    const int height = static_cast<int>(std::lround(pixelHeight));
    if (width <= 0 || height <= 0 || std::abs(pixelWidth - width) > kTolerance ||
        std::abs(pixelHeight - height) > kTolerance)
        return nullptr;
    const auto sameImage = [&](const Entry& entry) {
        return entry.source->surface() == image->surface() && entry.source->scale() == image->scale() &&
               entry.source->orientation() == image->orientation() && entry.caps == image->capInsets() && entry.where == where &&
               entry.width == width && entry.height == height && entry.scale == scale;
    };
    const std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!sameImage(*it))
            continue;
        Entry found = std::move(*it);
        m_entries.erase(it);
        m_entries.push_back(std::move(found));
        return m_entries.back().drawing;
    }
    auto drawn = Image::create(width, height, scale);
    {
        Context context(*drawn);
        context.drawImage(*image, where);
    }
    ++m_drawn;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The oldest go first; one drawing larger than the limit is handed out but not kept.
    while (!m_entries.empty() && m_bytes + bytes > kByteLimit) {
        m_bytes -= static_cast<std::size_t>(m_entries.front().width) *
                   static_cast<std::size_t>(m_entries.front().height) * 4;
        m_entries.erase(m_entries.begin());
    }
    if (bytes <= kByteLimit) {
        m_entries.push_back({image, image->capInsets(), where, width, height, scale, drawn});
        m_bytes += bytes;
    }
    return drawn;
}

void StretchedImageCache::clear() {
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_bytes = 0;
}

std::size_t StretchedImageCache::drawnCount() const {
    const std::lock_guard lock(m_mutex);
    return m_drawn;
}

} // namespace gfx
