#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Owned bytes. A plain vector: slicing is `std::span`, ownership is the vector's.
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Through pointers of the target's own type: from iterators of another character type the
// standard library copies byte by byte, not in one block.
inline Bytes bytesOf(std::string_view text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return Bytes(data, data + text.size());
}
inline std::string textOf(ByteView bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Standard Base64 (RFC 4648): the standard alphabet, "=" padding, no line breaks.
std::string base64Encode(ByteView bytes);
// The length of that encoding of `byteCount` bytes.
std::size_t base64EncodedSize(std::size_t byteCount);

// The same encoding in lines of `lineLength` characters (a multiple of 4; MIME uses 76), each
// ended by CRLF, appended to `out` in one step; base64LinesSize says how many characters it adds.
void appendBase64Lines(std::string& out, ByteView bytes, std::size_t lineLength);
std::size_t base64LinesSize(std::size_t byteCount, std::size_t lineLength);

// Lenient decoding: characters outside the alphabet (line breaks, blanks, anything else) are
// skipped, padding is optional, and a trailing lone character is dropped. Never fails.
Bytes base64Decode(std::string_view text);

// The older variant used by the legacy store: as lenient, but decoding stops at the first "=".
Bytes base64DecodeStoppingAtPadding(std::string_view text);

} // namespace core
