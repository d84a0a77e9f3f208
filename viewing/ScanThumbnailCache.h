#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Geometry.h"
#include "viewing/PageImageCache.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace gfx {
class Image;
}
namespace model {
class PRef;
}

// The thumbnails of stored scans, kept from one open of a document to the next, so that its scans
// page shows them again without decrypting and decoding every picture anew. A thumbnail is known by
// the stored picture (a ref names one picture for good: a changed picture is a new ref) and the
// size in pixels of the tile it was made for. Bounded by the bytes of their pixels: past the bound the least recently used go.
// Emptied on a memory warning. The documents list owns one for the account it shows, so the
// thumbnails go with the account's screens. Main thread only.
class ScanThumbnailCache final {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;

    // 32 MB: the thumbnails of about 80 scans on the phone (274 x 356 pixels), 20 on the tablet.
    static constexpr std::size_t kDefaultByteLimit = 32u << 20;

    explicit ScanThumbnailCache(std::size_t byteLimit = kDefaultByteLimit);

    // The kept thumbnail made of the picture for a tile of that size in pixels, now the most
    // recently used; none when it is not kept.
    ImagePointer find(const model::PRef& picture, gfx::Size pixels);
    // Keeps the thumbnail made of the picture for a tile of that size as the most recently used.
    void insert(const model::PRef& picture, gfx::Size pixels, ImagePointer thumbnail);
    void clear();

    std::size_t bytes() const { return m_images.bytes(); }
    std::size_t byteLimit() const { return m_images.byteLimit(); }
    std::size_t size() const { return m_images.size(); }

private:
    static std::string keyOf(const model::PRef& picture, gfx::Size pixels);
    // Forgets the numbers of thumbnails the bound let go.
    void forgetLetGo();

    // The thumbnails by a number of their own, with the bound and the order of use.
    PageImageCache m_images;
    std::unordered_map<std::string, int> m_numbers;
    int m_nextNumber{0};
    core::ScopedObservation m_memoryWarning;
};
