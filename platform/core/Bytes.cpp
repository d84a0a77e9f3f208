/*
 * Converts between bytes and Base64 text. Both decoders share one loop and one reverse table and
 * differ only in what "=" does. The encoder writes through a bare pointer into text its callers
 * have already sized, so the size functions must match its output to the character.
 */
#include "platform/core/Bytes.h"

#include <algorithm>
#include <array>

namespace core {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> table{};
    // Zero cannot mark a character outside the alphabet, because it is the value of "A".
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr auto kDecodeTable = makeDecodeTable();

Bytes decode(std::string_view text, bool stopAtPadding) {
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    unsigned accumulator = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=' && stopAtPadding)
            break;
        const int value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value < 0)
            continue;
        // Bits already written stay in the accumulator and drop off the top, which unsigned
        // arithmetic allows; at most 12 low bits are ever pending. For "TWE=", T (19) and W (22)
        // make 1238; shifted right by 4 that is 77, "M", and the 4 bits left join E to give "a".
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    return out;
}

// Writes the Base64 of `bytes` (padded) at `out`; answers the end of what it wrote.
char* encodeBase64At(ByteView bytes, char* out) {
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *out++ = kAlphabet[(n >> 18) & 63];
        *out++ = kAlphabet[(n >> 12) & 63];
        *out++ = kAlphabet[(n >> 6) & 63];
        *out++ = kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0)
        return out;
    // One or two bytes are left; the second is read only when it exists. "M" alone gives "TQ==",
    // "Ma" gives "TWE=".
    const unsigned n = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0u);
    *out++ = kAlphabet[(n >> 18) & 63];
    *out++ = kAlphabet[(n >> 12) & 63];
    *out++ = rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    *out++ = '=';
    return out;
}

} // namespace

std::size_t base64EncodedSize(std::size_t byteCount) {
    return (byteCount + 2) / 3 * 4;
}

std::string base64Encode(ByteView bytes) {
    std::string out(base64EncodedSize(bytes.size()), '\0');
    encodeBase64At(bytes, out.data());
    return out;
}

std::size_t base64LinesSize(std::size_t byteCount, std::size_t lineLength) {
    const std::size_t encoded = base64EncodedSize(byteCount);
    // A started line counts as a line: 58 bytes encode to 80 characters, which at 76 a line need
    // two CRLFs, 84 in all.
    return encoded + (encoded + lineLength - 1) / lineLength * 2;
}

void appendBase64Lines(std::string& out, ByteView bytes, std::size_t lineLength) {
    const std::size_t start = out.size();
    out.resize(start + base64LinesSize(bytes.size(), lineLength));
    char* at = out.data() + start;
    // Whole groups of three bytes per line (57 for 76 characters) keep padding out of all lines
    // but the last. The length must be at least 4, or the step would be 0.
    const std::size_t bytesPerLine = lineLength / 4 * 3;
    for (std::size_t i = 0; i < bytes.size(); i += bytesPerLine) {
        at = encodeBase64At(bytes.subspan(i, std::min(bytesPerLine, bytes.size() - i)), at);
        *at++ = '\r';
        *at++ = '\n';
    }
}

Bytes base64Decode(std::string_view text) {
    return decode(text, false);
}

Bytes base64DecodeStoppingAtPadding(std::string_view text) {
    return decode(text, true);
}

} // namespace core
