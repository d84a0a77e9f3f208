#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

// Small image operations of the whole program. They keep no state and may run on any thread.
// A missing, unreadable or damaged file gives no image (null), never an error.
namespace images {

using ImagePointer = std::shared_ptr<const gfx::Image>;

// The file decoded (PNG or JPEG) at the scale: a picture of the program's own, only ever replaced
// whole (an installed template's, a sample's), mapped rather than copied (gfx::Image::loadOwnFile).
ImagePointer imageWithContentsOfFile(const std::string& path, double scale);
// Exactly `size` points at scale 1, filled with the colour.
ImagePointer imageWithColor(const gfx::Color& color, gfx::Size size);
// One point of the colour that stretches to any size as a solid fill.
ImagePointer stretchableImageWithColor(const gfx::Color& color);
// The image made stretchable with caps at half its width and half its height, cut to whole
// points, so only the centre column and row stretch; null for no image.
ImagePointer stretchableImage(const ImagePointer& image);
// The named resource image, stretchable with half-size caps.
ImagePointer stretchableImageNamed(const std::string& name);
ImagePointer stretchableImageWithContentsOfFile(const std::string& path, double scale);
ImagePointer stretchableImageWithContentsOfFile(const std::string& path);
// Redrawn stretched to exactly `size` points at the main screen's scale (the aspect is not kept).
ImagePointer resizeWithSize(const ImagePointer& image, gfx::Size size);
// Redrawn to exactly `size` points at the main screen's scale with its proportions kept: it fills
// the size and what overflows is cut off equally on both sides.
ImagePointer resizeFillingSize(const ImagePointer& image, gfx::Size size);

// How many image files were read so far (tests count the reads of a cache).
std::size_t fileReadCount();

} // namespace images

// A caller-owned cache of images by file path; the entry carries the scale it was loaded at.
using ImageCache = std::map<std::string, std::shared_ptr<const gfx::Image>>;

// The cached image when its scale is exactly `scale`; else the file loaded at the scale, which
// replaces the entry. A file that gives no image answers null and leaves the cache alone.
std::shared_ptr<const gfx::Image> CachedImageWithContentsOfFile(const std::string& path, ImageCache& cache,
                                                                double scale);
// The same, made stretchable with half-size caps; null when there is no image.
std::shared_ptr<const gfx::Image> CachedStretchableImageWithContentsOfFile(const std::string& path,
                                                                           ImageCache& cache, double scale);
