/*
 * Turns a picture into a thumbnail of a wanted shape and pairs it with its scan in an object
 * without setters. The three initialisers differ in where the thumbnail comes from and meet in
 * make, which swaps an unusable one for the grey placeholder. Large pictures are cut to shape
 * first and then shrunk, and decodedPixelsForThumbnail tells a decoder beforehand how few pixels
 * that will need.
 */
#include "viewing/DocumentScanCollectionViewCellModel.h"

#include "model/documents/DScan.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest part of a w x h picture with the shape of the target (d x c in the same units).
gfx::Size cropSize(gfx::Size source, gfx::Size target) {
    // One side is cut and the other kept. For a 400 x 300 source and a 100 x 100 target, 400/300
    // is above 1, so the width becomes 1 * 300 and the crop is 300 x 300. The divisions need
    // non-zero sides, which is why thumbnailWithImage turns empty input away first.
    gfx::Size crop = source;
    if (source.width / source.height > target.width / target.height)
        crop.width = target.width / target.height * source.height;
    if (source.height / source.width > target.height / target.width)
        crop.height = target.height / target.width * source.width;
    return crop;
}

bool usable(const std::shared_ptr<const gfx::Image>& image) {
    return image && image->pixelWidth() > 0 && image->pixelHeight() > 0;
}

} // namespace

DocumentScanCollectionViewCellModel::Pointer
DocumentScanCollectionViewCellModel::make(std::shared_ptr<model::DScan> scan, ImagePointer thumbnail,
                                          gfx::Size size, double screenScale) {
    // Taken before the thumbnail is replaced; afterwards the placeholder would pass for a real
    // picture.
    const bool placeholder = !usable(thumbnail);
    if (placeholder)
        thumbnail = placeholderThumbnail(size, screenScale);
    return std::make_shared<const DocumentScanCollectionViewCellModel>(std::move(scan), std::move(thumbnail),
                                                                       placeholder);
}

DocumentScanCollectionViewCellModel::Pointer
DocumentScanCollectionViewCellModel::initWithScan(std::shared_ptr<model::DScan> scan,
                                                  gfx::Size thumbnailSize) {
    const double scale = gfx::Screen::main().scale();
    ImagePointer thumbnail;
    if (scan) {
        // The full picture lives only inside this block.
        auto full = scan->fullImageWithError();
        // A failed read leaves the thumbnail null, and make then supplies the placeholder.
        if (full)
            thumbnail = thumbnailWithImage(*full, thumbnailSize, scale);
    }
    return make(std::move(scan), std::move(thumbnail), thumbnailSize, scale);
}

DocumentScanCollectionViewCellModel::Pointer
DocumentScanCollectionViewCellModel::initWithImage(const ImagePointer& image, gfx::Size thumbnailSize) {
    const double scale = gfx::Screen::main().scale();
    return make(nullptr, thumbnailWithImage(image, thumbnailSize, scale), thumbnailSize, scale);
}

DocumentScanCollectionViewCellModel::Pointer
DocumentScanCollectionViewCellModel::initWithScan(std::shared_ptr<model::DScan> scan, ImagePointer thumbnail,
                                                  gfx::Size thumbnailSize) {
    return make(std::move(scan), std::move(thumbnail), thumbnailSize, gfx::Screen::main().scale());
}

DocumentScanCollectionViewCellModel::ImagePointer
DocumentScanCollectionViewCellModel::thumbnailWithImage(const ImagePointer& image, gfx::Size size) {
    return thumbnailWithImage(image, size, gfx::Screen::main().scale());
}

DocumentScanCollectionViewCellModel::ImagePointer
DocumentScanCollectionViewCellModel::thumbnailWithImage(const ImagePointer& image, gfx::Size size,
                                                        double screenScale) {
    if (!usable(image) || size.isEmpty())
        return nullptr;
    const gfx::Size crop = cropSize(image->size(), size);
    // The crop has the target's shape, so comparing widths settles the heights too.
    if (crop.width <= size.width)
        return centerCropImage(image, size);
    // Cutting before shrinking gives the same pixels as shrinking the whole picture first, and
    // never scales the parts that are thrown away.
    const auto part = centerCropImage(image, size);
    if (!part)
        return nullptr;
    // One factor for both sides keeps the shape. A 300 x 300 crop for a 100 x 100 target gives
    // 1/3, and at a screen scale of 2 the result holds 200 x 200 pixels.
    const double factor = size.width / crop.width;
    const gfx::Size shrunk{crop.width * factor, crop.height * factor};
    return part->resized(shrunk, screenScale)->withScale(1.0);
}

DocumentScanCollectionViewCellModel::ImagePointer
DocumentScanCollectionViewCellModel::centerCropImage(const ImagePointer& image, gfx::Size size) {
    if (!usable(image) || size.isEmpty())
        return nullptr;
    return image->centreCropped(size);
}

gfx::Size DocumentScanCollectionViewCellModel::decodedPixelsForThumbnail(gfx::Size wholeSize, gfx::Size size,
                                                                         double screenScale) {
    if (wholeSize.isEmpty() || size.isEmpty())
        return wholeSize;
    // The larger ratio makes the picture cover both sides. For 4000 x 3000 and a 100 x 100 tile at
    // scale 2 the ratios are 0.05 and 0.067; the second gives about 267 x 200, while the first
    // would give 200 x 150 and fall short in height.
    const double factor = std::min(1.0, std::max(size.width * screenScale / wholeSize.width,
                                                 size.height * screenScale / wholeSize.height));
    return {wholeSize.width * factor, wholeSize.height * factor};
}

gfx::Color DocumentScanCollectionViewCellModel::placeholderColor() {
    return gfx::Color::rgb(0.62, 0.62, 0.64);
}

DocumentScanCollectionViewCellModel::ImagePointer
DocumentScanCollectionViewCellModel::placeholderThumbnail(gfx::Size size, double screenScale) {
    // Rounded to whole pixels and kept to at least 1 x 1, so even an empty size asks for a picture
    // with pixels in it.
    const gfx::Size pixels{std::max(1.0, std::round(size.width * screenScale)),
                           std::max(1.0, std::round(size.height * screenScale))};
    return gfx::Image::solid(placeholderColor(), pixels, 1.0);
}
