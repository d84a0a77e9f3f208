/*
 * Builds a LegacyImage by encoding an image as JPEG, and tells JPEG from PNG data by the leading
 * bytes.
 */
#include "legacy/LegacyValue.h"

#include <algorithm>
#include <array>

namespace legacy {
namespace {

constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

template <std::size_t N>
bool startsWith(const core::Bytes& bytes, const std::array<std::uint8_t, N>& signature) {
    // The size test comes first because std::equal would read past the end of shorter data; empty
    // data therefore matches neither signature.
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
