#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <memory>

namespace gfx {
class Image;
}
namespace model {
class DScan;
}

// The thumbnail of one scan, made once and never changed. A scan whose picture cannot be read
// gets a placeholder of the same size, so every tile has a picture to show.
class DocumentScanCollectionViewCellModel final {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;
    using Pointer = std::shared_ptr<const DocumentScanCollectionViewCellModel>;

    // Decodes the scan's full picture on the calling thread.
    static Pointer initWithScan(std::shared_ptr<model::DScan> scan, gfx::Size thumbnailSize);
    // The thumbnail of a picture that is not stored yet; no scan is kept.
    static Pointer initWithImage(const ImagePointer& image, gfx::Size thumbnailSize);
    // A thumbnail made elsewhere (off the main thread) for a stored scan; none gives the placeholder.
    static Pointer initWithScan(std::shared_ptr<model::DScan> scan, ImagePointer thumbnail,
                                gfx::Size thumbnailSize);

    // The largest part of the image with the target's shape, shrunk to the target size at the
    // screen's scale and given back as pixels of scale 1; a smaller image is only cut, never
    // enlarged. None for an empty image. Any thread when the scale is given.
    static ImagePointer thumbnailWithImage(const ImagePointer& image, gfx::Size size);
    static ImagePointer thumbnailWithImage(const ImagePointer& image, gfx::Size size, double screenScale);
    // The centred part of the image with the shape of `size`, not scaled; at least one pixel.
    static ImagePointer centerCropImage(const ImagePointer& image, gfx::Size size);
    // The upright pixels a picture of `wholeSize` points (decoded at scale 1) must keep for
    // thumbnailWithImage to give the same thumbnail: the whole picture shrunk until it just covers the
    // thumbnail's pixels, never enlarged.
    static gfx::Size decodedPixelsForThumbnail(gfx::Size wholeSize, gfx::Size size, double screenScale);
    // The grey that stands for a scan whose picture cannot be read, here and in the viewer.
    static gfx::Color placeholderColor();
    // The picture of a scan that cannot be read: grey, the target size times the screen scale.
    static ImagePointer placeholderThumbnail(gfx::Size size, double screenScale);

    const std::shared_ptr<model::DScan>& scan() const { return m_scan; }
    const ImagePointer& thumbnail() const { return m_thumbnail; }
    // Whether the thumbnail stands for a picture that could not be read.
    bool isPlaceholder() const { return m_placeholder; }

    DocumentScanCollectionViewCellModel(std::shared_ptr<model::DScan> scan, ImagePointer thumbnail,
                                        bool placeholder)
        : m_scan(std::move(scan)), m_thumbnail(std::move(thumbnail)), m_placeholder(placeholder) {}

private:
    static Pointer make(std::shared_ptr<model::DScan> scan, ImagePointer thumbnail, gfx::Size size,
                        double screenScale);

    std::shared_ptr<model::DScan> m_scan;
    ImagePointer m_thumbnail;
    bool m_placeholder{false};
};
