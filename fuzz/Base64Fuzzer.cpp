// Base64 of any text: decoding never fails, and what is encoded always decodes back.

#include "platform/core/Bytes.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const core::Bytes decoded = core::base64Decode(text);
    const core::Bytes stopped = core::base64DecodeStoppingAtPadding(text);
    // Decoding streams, so stopping at the padding gives a beginning of the whole decoding.
    if (stopped.size() > decoded.size() || !std::equal(stopped.begin(), stopped.end(), decoded.begin()))
        std::abort();
    const core::ByteView raw(data, size);
    const std::string encoded = core::base64Encode(raw);
    if (encoded.size() % 4 != 0 || core::base64Decode(encoded) != core::Bytes(raw.begin(), raw.end()) ||
        core::base64DecodeStoppingAtPadding(encoded) != core::Bytes(raw.begin(), raw.end()))
        std::abort();
    return 0;
}
