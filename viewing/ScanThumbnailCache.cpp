/*
 * Turns each picture and tile size into a text key, the key into a number, and keeps the thumbnail
 * under that number in a PageImageCache. That cache drops thumbnails without telling the key map,
 * so a number may outlive its thumbnail until a lookup or a sweep removes it.
 */
#include "viewing/ScanThumbnailCache.h"

#include "model/store/PRef.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"

#include <cmath>

ScanThumbnailCache::ScanThumbnailCache(std::size_t byteLimit) : m_images(byteLimit) {
    auto& center = core::NotificationCenter::defaultCenter();
    m_memoryWarning = core::ScopedObservation(
        center, center.addObserver(this, ui::Application::kDidReceiveMemoryWarningNotification, nullptr,
                                   [this](const core::Notification&) { clear(); }));
}

// Sizes are rounded, so 273.6 x 356 and 274 x 356 share a key.
std::string ScanThumbnailCache::keyOf(const model::PRef& picture, gfx::Size pixels) {
    return picture.uid() + "@" + std::to_string(std::lround(pixels.width)) + "x" +
           std::to_string(std::lround(pixels.height));
}

ScanThumbnailCache::ImagePointer ScanThumbnailCache::find(const model::PRef& picture, gfx::Size pixels) {
    const auto found = m_numbers.find(keyOf(picture, pixels));
    if (found == m_numbers.end())
        return nullptr;
    auto thumbnail = m_images.find(found->second);
    if (!thumbnail)
        m_numbers.erase(found);
    return thumbnail;
}

void ScanThumbnailCache::insert(const model::PRef& picture, gfx::Size pixels, ImagePointer thumbnail) {
    if (picture.empty() || !thumbnail || thumbnail->pixelWidth() <= 0 || thumbnail->pixelHeight() <= 0)
        return;
    // A known key keeps its number, so the new thumbnail replaces the old one.
    const auto [entry, added] = m_numbers.try_emplace(keyOf(picture, pixels), m_nextNumber);
    if (added)
        ++m_nextNumber;
    m_images.insert(entry->second, std::move(thumbnail));
    forgetLetGo();
}

void ScanThumbnailCache::clear() {
    m_images.clear();
    m_numbers.clear();
}

// With 3 thumbnails kept, up to 22 numbers are left alone; the 23rd starts the sweep.
void ScanThumbnailCache::forgetLetGo() {
    // Only now and then: a number costs little, and a look at every one costs a pass.
    if (m_numbers.size() <= 2 * m_images.size() + 16)
        return;
    for (auto it = m_numbers.begin(); it != m_numbers.end();)
        it = m_images.contains(it->second) ? std::next(it) : m_numbers.erase(it);
}
