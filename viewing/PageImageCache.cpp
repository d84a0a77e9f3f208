/*
 * Pairs a list of indexes, in order of use, with a map from index to picture, byte count and place
 * in that list. Every change must touch both and the byte total, which trim compares with the
 * limit.
 */
#include "viewing/PageImageCache.h"

#include "platform/gfx/Image.h"

std::size_t PageImageCache::bytesOf(const gfx::Image& image) {
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
}

void PageImageCache::insert(int index, ImagePointer image) {
    // Needed because emplace leaves an existing key alone; an empty picture therefore also drops
    // the old one.
    erase(index);
    if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0)
        return;
    const std::size_t bytes = bytesOf(*image);
    m_order.push_front(index);
    m_entries.emplace(index, Entry{std::move(image), bytes, m_order.begin()});
    m_bytes += bytes;
    trim();
}

PageImageCache::ImagePointer PageImageCache::find(int index) {
    const auto found = m_entries.find(index);
    if (found == m_entries.end())
        return nullptr;
    // Splicing keeps the stored iterator valid.
    m_order.splice(m_order.begin(), m_order, found->second.place);
    return found->second.image;
}

PageImageCache::ImagePointer PageImageCache::peek(int index) const {
    const auto found = m_entries.find(index);
    return found == m_entries.end() ? nullptr : found->second.image;
}

void PageImageCache::erase(int index) {
    const auto found = m_entries.find(index);
    if (found == m_entries.end())
        return;
    m_bytes -= found->second.bytes;
    m_order.erase(found->second.place);
    m_entries.erase(found);
}

void PageImageCache::clear() {
    m_entries.clear();
    m_order.clear();
    m_bytes = 0;
}

void PageImageCache::setByteLimit(std::size_t limit) {
    m_limit = limit;
    trim();
}

void PageImageCache::trim() {
    // With a limit of 100, a new 60 and an old 50 make 110, so the old one goes.
    while (m_bytes > m_limit && m_order.size() > 1)
        erase(m_order.back());
}
