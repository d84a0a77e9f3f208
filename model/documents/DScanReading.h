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

// What a picture is read for. One read only to be shown is discardable work of the shared pool:
// the program's end drops it if it has not started (or stops its decoding, if it has), and its
// completion is then never called.
enum class Use { ShownOnly, Any };

// As DScan::imageWithPreprocessing, with the stored picture decoded only as large as `cover` asks;
// a held picture (not saved yet) is used as it is. The account queue only takes what the reading
// needs (file and password) in turn, behind any write queued before; decrypting, decoding and the
// preprocessing run on the shared pool, so many pictures are read at once and the account queue
// stays free. A reading that fails there (a password change committed in between) is tried again
// on the account queue. The answer comes on the main thread (never, for a picture only to be shown
// whose reading the program's end dropped).
void imageWithPreprocessing(const DScan& scan, Use use, gfx::DecodeCover cover,
                            DScan::Preprocessing preprocessing, DImage::ImageCompletion completion);

} // namespace scan_reading
} // namespace model
