/*
 * Loads, fills, stretches and resizes images, with an optional cache by file path. Loads from a
 * path go through imageWithContentsOfFile, which counts them, and the half-size caps are worked
 * out in stretchableImage alone. A failed load travels as null through the helpers that take an
 * image. The cache map belongs to the caller and is changed here without a lock, so threads that
 * share one must take turns.
 */
#include "foundation/core/ImageHelpers.h"

#include "platform/gfx/Image.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"

#include <atomic>
#include <cmath>

namespace images {
namespace {

// Atomic because loads on several threads may count at once.
std::atomic<std::size_t> g_fileReads{0};

} // namespace

ImagePointer imageWithContentsOfFile(const std::string& path, double scale) {
    // Counted before the load, so a file that gives no image counts as well.
    ++g_fileReads;
    // The templates' pictures: files of the program's own, replaced whole when a template is. A
    // page's picture takes a tablet's open 15 to 20 ms to decode, its kept pixels about 1 ms to map.
    return gfx::imageOfOwnFile(path, scale);
}

ImagePointer imageWithColor(const gfx::Color& color, gfx::Size size) {
    return gfx::Image::solid(color, size, 1);
}

ImagePointer stretchableImageWithColor(const gfx::Color& color) {
    return imageWithColor(color, {1, 1})->stretchable(0, 0);
}

ImagePointer stretchableImage(const ImagePointer& image) {
    if (!image)
        return nullptr;
    // An image 21 points wide and 10 high gets caps of 10 and 5; rounding down keeps the caps
    // whole when a side is odd.
    return image->stretchable(std::floor(image->width() / 2), std::floor(image->height() / 2));
}

ImagePointer stretchableImageNamed(const std::string& name) {
    return stretchableImage(gfx::imageNamed(name));
}

ImagePointer stretchableImageWithContentsOfFile(const std::string& path, double scale) {
    return stretchableImage(imageWithContentsOfFile(path, scale));
}

ImagePointer stretchableImageWithContentsOfFile(const std::string& path) {
    return stretchableImageWithContentsOfFile(path, 1);
}

ImagePointer resizeWithSize(const ImagePointer& image, gfx::Size size) {
    if (!image)
        return nullptr;
    return image->resized(size, gfx::Screen::main().scale());
}

ImagePointer resizeFillingSize(const ImagePointer& image, gfx::Size size) {
    if (!image)
        return nullptr;
    // Cropping comes first because resizeWithSize stretches without regard to proportions. When
    // there is no crop, the whole image is stretched instead.
    const auto filling = image->centreCropped(size);
    return resizeWithSize(filling ? filling : image, size);
}

std::size_t fileReadCount() {
    return g_fileReads;
}

} // namespace images

std::shared_ptr<const gfx::Image> CachedImageWithContentsOfFile(const std::string& path, ImageCache& cache,
                                                                double scale) {
    // The path alone is the key, so a path has one entry at a time: an image cached at scale 1 and
    // asked for at 2 is read again and replaced, and callers alternating between scales read the
    // file each time.
    if (auto it = cache.find(path); it != cache.end() && it->second && it->second->scale() == scale)
        return it->second;
    auto image = images::imageWithContentsOfFile(path, scale);
    // A null is not stored, so the next call tries the file again.
    if (image)
        cache[path] = image;
    return image;
}

std::shared_ptr<const gfx::Image> CachedStretchableImageWithContentsOfFile(const std::string& path,
                                                                           ImageCache& cache, double scale) {
    // The cache holds the plain image and the stretchable form is derived on each call, so both
    // cached functions can share one map.
    return images::stretchableImage(CachedImageWithContentsOfFile(path, cache, scale));
}
