#include "legacy/core/ValuePlaintext.h"

#include "legacy/core/KeyedArchive.h"

#include <array>
#include <bit>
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

// Whether the 32 bytes at `at` are all ASCII (long runs of it: notes, numbers, addresses).
bool isAscii32(const std::uint8_t* at) {
    std::uint64_t words[4];
    std::memcpy(words, at, sizeof words);
    return ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0;
}

// How many of the eight bytes at `at` are whole sequences of one or two bytes, well formed, when
// they start a sequence: 8, or 7 when the eighth is a lead whose second byte lies beyond; 0 when
// they are not all such (a longer sequence, a malformed one), which the byte-wise reading then
// settles. Texts of the older release are Cyrillic and ASCII, mixed word by word.
std::size_t wholeShortSequences(const std::uint8_t* at) {
    if constexpr (std::endian::native != std::endian::little)
        return 0;
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    // Per byte, in its bit 7: whether its bit 7, 6 or 5 is set.
    constexpr std::uint64_t kTop = 0x8080808080808080ULL;
    const std::uint64_t high = word & kTop;
    if (high == 0)
        return 8;
    const std::uint64_t bit6 = (word << 1) & kTop, bit5 = (word << 2) & kTop;
    const std::uint64_t second = high & ~bit6;       // 10xxxxxx
    const std::uint64_t lead = high & bit6 & ~bit5;  // 110xxxxx
    const std::uint64_t longer = high & bit6 & bit5; // 111xxxxx
    // C0 and C1 are overlong leads: bits 1 to 4 clear, which adding 7E to them leaves below 80.
    const std::uint64_t payload = ((word & 0x1E1E1E1E1E1E1E1EULL) + 0x7E7E7E7E7E7E7E7EULL) & kTop;
    // Each second byte follows a lead and each lead but the eighth byte is followed by one.
    if (longer != 0 || second != lead << 8 || (lead & ~payload) != 0)
        return 0;
    return (lead >> 63) != 0 ? 7 : 8;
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
    // The well-formed sequences of the Unicode standard: the lead byte gives the length and the
    // range of the second byte, which shuts out overlong forms, surrogates and code points past
    // U+10FFFF; every later byte is 80..BF. Decoding the code point is not needed for that.
    const std::uint8_t* at = bytes.data();
    const std::uint8_t* const end = at + bytes.size();
    for (;;) {
        while (end - at >= 32 && isAscii32(at))
            at += 32;
        while (end - at >= 8)
            if (const std::size_t whole = wholeShortSequences(at))
                at += whole;
            else
                break;
        if (at == end)
            return true;
        // One sequence byte-wise, then eight bytes at a time again.
        const std::uint8_t lead = *at;
        std::ptrdiff_t length = 1;
        std::uint8_t lowest = 0x80, highest = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            lowest = lead == 0xE0 ? 0xA0 : 0x80;
            highest = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            lowest = lead == 0xF0 ? 0x90 : 0x80;
            highest = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (length > 1) {
            if (end - at < length || at[1] < lowest || at[1] > highest)
                return false;
            for (std::ptrdiff_t k = 2; k < length; ++k)
                if ((at[k] & 0xC0) != 0x80)
                    return false;
        }
        at += length;
    }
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
        // Made where it is returned: moving a text through the variant and then the optional
        // cost about as much as checking a short one.
        return std::optional<LegacyValue>(std::in_place, std::in_place_type<std::string>, asText(plaintext));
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
