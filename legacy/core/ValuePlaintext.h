#pragma once

#include "legacy/core/LegacyValue.h"
#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <optional>

namespace legacy {

// The plaintext bytes of each value kind, before encryption:
//   text          the UTF-8 bytes
//   jpegImage     the JPEG bytes (a PNG picture is first recompressed to JPEG at quality 0.6)
//   archivedImage the keyed archive of the picture (binary form)
//   date          seconds since 1970 as "%f" text: fixed point, six fraction digits, C locale
//   longLong      the "%qi" decimal text, a minus sign for negative values
//
// Reading is strict, because it also tells whether a decryption under a guessed key produced real
// data: text must be valid UTF-8, a date or number text must be read whole, a JPEG must carry its
// signature, an archive must be a property list holding a picture. Anything else is no value
// (never 0 or 1 January 1970).
class ValuePlaintext final {
public:
    ValuePlaintext() = delete;

    // An error when the value's alternative does not fit the kind.
    static core::Result<core::Bytes> encode(const LegacyValue& value, ValueKind kind);
    static std::optional<LegacyValue> decode(core::ByteView plaintext, ValueKind kind);

    static std::string formatDate(core::Date date);
    static std::string formatLongLong(std::int64_t value);
    static bool isValidUtf8(core::ByteView bytes);
};

} // namespace legacy
