#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <memory>

namespace gfx {
class Image;
}

namespace model {

// Encoded JPEG bytes that the image store can keep as they are. The header is read by libjpeg
// without decoding the picture; bytes that are a whole JPEG of an upright picture are stored
// unchanged, anything else is decoded, turned upright and encoded anew. The store keeps no
// orientation flag, so a picture whose EXIF orientation is not "up" must be turned before it is
// stored.
class PJpegData final {
public:
    PJpegData() = delete;

    static constexpr std::string_view kErrorDomain{"PJpegDataErrorDomain"};
    enum ErrorCode : long { notJpeg = 1 };

    struct Info {
        int width{0};
        int height{0};
        // EXIF orientation 1-8; 1 ("up") when the bytes say none.
        int orientation{1};
        // The bytes end with the end-of-image marker (trailing zero bytes allowed).
        bool complete{false};
    };

    // An error when the bytes are not a JPEG whose header and frame read.
    static core::Result<Info> inspect(core::ByteView bytes);
    static bool storableAsIs(const Info& info) { return info.orientation == 1 && info.complete; }
    // Whether the bytes end with the end-of-image marker, trailing zero bytes allowed (Info's
    // `complete`); the last bytes of a JPEG tell it as well as the whole.
    static bool endsWithEndOfImage(core::ByteView bytes);

    // The EXIF orientation of JPEG bytes (1 when none is given or it is out of range).
    static int exifOrientation(core::ByteView bytes);
    // The picture decoded and turned upright by its EXIF orientation.
    static core::Result<std::shared_ptr<const gfx::Image>> uprightPicture(core::ByteView bytes);
    // The bytes themselves when storableAsIs, else the upright picture encoded at `quality`.
    static core::Result<core::Bytes> storableBytes(core::Bytes bytes, int quality);
};

} // namespace model
