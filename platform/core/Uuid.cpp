/*
 * Builds random UUID text from sixteen bytes and checks the shape of such text; the check looks at
 * digits and hyphens alone, so it accepts other versions too.
 */
#include "platform/core/Uuid.h"

#include "platform/core/Log.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <openssl/rand.h>

namespace core {

std::string makeUuidString() {
    std::array<std::uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        stopProgram("the system random source failed, so no unique name can be made");
    // Byte 6 carries the version in its high four bits and byte 8 the variant in its top two: a
    // random 0xAB in byte 6 becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

bool isUuidString(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast is needed because isxdigit is undefined for a negative char.
        if (hyphenPlace ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

} // namespace core
