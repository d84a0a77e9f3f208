#pragma once

#include "model/documents/DScan.h"
#include "platform/gfx/ImageDecoding.h"

namespace model {

class DContext;
class PRef;

// Reading a scan's picture for showing it at a known size.
namespace scan_reading {

// A stored picture decrypted and decoded only as large as `cover` asks (whole without one); the
// decrypted bytes are wiped once decoded. Account queue.
core::Result<DImage::Picture> openImage(DContext& context, const PRef& ref, const gfx::DecodeCover& cover);

// As DScan::imageWithPreprocessing, with the stored picture decoded only as large as `cover` asks;
// a held picture (not saved yet) is used as it is.
void imageWithPreprocessing(const DScan& scan, gfx::DecodeCover cover, DScan::Preprocessing preprocessing,
                            DImage::ImageCompletion completion);

} // namespace scan_reading
} // namespace model
