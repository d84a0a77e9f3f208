#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Result.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <functional>
#include <memory>

// Decoding a JPEG only as large as it will be shown: libjpeg scales the picture by n/8 while it
// decodes, far cheaper than decoding it whole and shrinking it afterwards.
namespace gfx {

// Given the upright size in points a picture has when decoded whole, the upright size in pixels a
// smaller decode must still cover (both sides at least as large).
using DecodeCover = std::function<Size(Size wholeSize)>;

// Image::decode, but a JPEG is decoded at the smallest scale n/8 whose upright pixels still cover
// what `cover` asks of the whole picture (the orientation is honoured: a turned photograph is
// judged by its upright sides). The image's scale is lowered by the same factor, so its point
// size stays that of the whole decode (sides rounded up). PNGs, and an empty cover, decode whole.
// A JPEG's rows are decoded after asking `stopped`, which may stop the decode.
core::Result<std::shared_ptr<const Image>> decodeCovering(core::ByteView bytes, double scale,
                                                          const DecodeCover& cover, const core::StopCheck& stopped = {});

// Whether a picture of that many pixels is past Image::kMaximumSide or Image::kMaximumPixels,
// which decoding refuses for JPEG and PNG alike before it keeps any pixel.
bool exceedsImageLimits(unsigned long pixelWidth, unsigned long pixelHeight);

// Whether a decode failed because the picture is past those limits, as opposed to damaged or
// foreign data: a person is told it is too large rather than unreadable.
bool isTooLargeImageError(const core::Error& error);

// The n (1 to 8) of the smallest scale n/8 at which a JPEG of `uprightPixels` still covers
// `wanted` pixels, its sides rounded up as libjpeg rounds them; 8 when nothing smaller does.
int jpegScaleEighths(Size uprightPixels, Size wanted);

} // namespace gfx
