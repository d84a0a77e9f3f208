/*
 * Makes a picture value by encoding an image as JPEG, and tells JPEG from PNG by the leading bytes
 * alone, without decoding.
 */
#include "legacy/core/LegacyValue.h"

#include <algorithm>
#include <array>

namespace legacy {
namespace {

template <std::size_t N>
bool startsWith(const core::Bytes& bytes, const std::array<std::uint8_t, N>& signature) {
    // The size test comes first, so that data shorter than the signature is never read past its
    // end.
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

} // namespace

core::Result<LegacyImage> LegacyImage::fromImage(const gfx::Image& image) {
    auto jpeg = image.encodeJpeg(60);
    if (!jpeg)
        return jpeg.error();
    return LegacyImage{std::move(*jpeg)};
}

bool LegacyImage::isJpeg() const {
    return startsWith(data, kJpegSignature);
}
bool LegacyImage::isPng() const {
    return startsWith(data, kPngSignature);
}

} // namespace legacy
