#include "legacy/core/ValuePlaintext.h"

#include "legacy/core/KeyedArchive.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace legacy {
namespace {

constexpr std::string_view kErrorDomain{"ValuePlaintextErrorDomain"};
constexpr std::string_view kBinaryListSignature{"bplist00"};
constexpr std::string_view kXmlSignature{"<?xml"};

bool startsWith(core::ByteView bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

core::Error mismatch(ValueKind kind) {
    return core::Error(std::string(kErrorDomain), 1,
                       "the value does not fit the kind " + std::to_string(static_cast<int>(kind)));
}

std::string_view asText(core::ByteView bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

std::string ValuePlaintext::formatDate(core::Date date) {
    // to_chars does not look at the process locale, so the point stays a point.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), date.secondsSince1970(),
                                      std::chars_format::fixed, 6);
    return std::string(buffer.data(), result.ptr);
}

std::string ValuePlaintext::formatLongLong(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

bool ValuePlaintext::isValidUtf8(core::ByteView bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t extra = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            // Runs of ASCII eight bytes at a time.
            while (i + 8 <= bytes.size()) {
                std::uint64_t word = 0;
                std::memcpy(&word, bytes.data() + i, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                i += 8;
            }
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[extra] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

core::Result<core::Bytes> ValuePlaintext::encode(const LegacyValue& value, ValueKind kind) {
    switch (kind) {
    case ValueKind::text:
        if (const auto* text = std::get_if<std::string>(&value))
            return core::bytesOf(*text);
        break;
    case ValueKind::date:
        if (const auto* date = std::get_if<core::Date>(&value))
            return core::bytesOf(formatDate(*date));
        break;
    case ValueKind::longLong:
        if (const auto* number = std::get_if<std::int64_t>(&value))
            return core::bytesOf(formatLongLong(*number));
        break;
    case ValueKind::jpegImage:
        if (const auto* image = std::get_if<LegacyImage>(&value)) {
            if (image->isJpeg())
                return image->data;
            auto decoded = image->decode();
            if (!decoded)
                return decoded.error();
            auto jpeg = LegacyImage::fromImage(**decoded);
            if (!jpeg)
                return jpeg.error();
            return std::move(jpeg->data);
        }
        break;
    case ValueKind::archivedImage:
        if (const auto* image = std::get_if<LegacyImage>(&value))
            return KeyedArchive::archivePicture(image->data);
        break;
    }
    return mismatch(kind);
}

std::optional<LegacyValue> ValuePlaintext::decode(core::ByteView plaintext, ValueKind kind) {
    switch (kind) {
    case ValueKind::text:
        if (!isValidUtf8(plaintext))
            return std::nullopt;
        return LegacyValue(core::textOf(plaintext));
    case ValueKind::date: {
        const std::string_view text = asText(plaintext);
        double seconds = 0;
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            !std::isfinite(seconds))
            return std::nullopt;
        return LegacyValue(core::Date(seconds));
    }
    case ValueKind::longLong: {
        const std::string_view text = asText(plaintext);
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return LegacyValue(number);
    }
    case ValueKind::jpegImage: {
        LegacyImage image{core::Bytes(plaintext.begin(), plaintext.end())};
        if (!image.isJpeg())
            return std::nullopt;
        return LegacyValue(std::move(image));
    }
    case ValueKind::archivedImage: {
        if (!startsWith(plaintext, kBinaryListSignature) && !startsWith(plaintext, kXmlSignature))
            return std::nullopt;
        auto picture = KeyedArchive::pictureData(plaintext);
        if (!picture)
            return std::nullopt;
        return LegacyValue(LegacyImage{std::move(*picture)});
    }
    }
    return std::nullopt;
}

} // namespace legacy
