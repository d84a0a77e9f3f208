#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Dates.h"
#include "platform/core/Result.h"
#include "platform/gfx/Image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace legacy {

// The kinds of value the older release stored through its transformers.
enum class ValueKind {
    text,          // UTF-8 text
    jpegImage,     // a picture as its JPEG bytes
    archivedImage, // a picture inside a keyed archive
    date,          // "%f" text of seconds since 1970
    longLong,      // "%qi" text of a signed 64-bit integer
};

// The first bytes of the two picture encodings the older release stored.
inline constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
inline constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// A picture of the old data, kept as the encoded bytes it was stored with (JPEG or PNG), so that
// reading never recompresses it.
struct LegacyImage {
    core::Bytes data;

    // The JPEG representation at quality 0.6, as the older release made it.
    static core::Result<LegacyImage> fromImage(const gfx::Image& image);

    bool isJpeg() const;
    bool isPng() const;
    core::Result<std::shared_ptr<const gfx::Image>> decode() const { return gfx::Image::decode(data); }

    friend bool operator==(const LegacyImage&, const LegacyImage&) = default;
};

// One decoded value: text, date, number or picture (which alternative follows the kind).
using LegacyValue = std::variant<std::string, core::Date, std::int64_t, LegacyImage>;

} // namespace legacy
