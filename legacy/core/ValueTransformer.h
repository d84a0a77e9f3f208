#pragma once

#include "legacy/core/LegacyValue.h"
#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <optional>

namespace legacy {

// One value transformer of the older release: a value of its kind to the stored bytes (forward)
// and back (reverse). Transformers keep no state beyond their kind and password; safe on any
// thread. A missing value stays missing in both directions.
class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;

    virtual ValueKind kind() const = 0;
    // An error only when the value does not fit the kind or the cipher or random source fails.
    virtual core::Result<core::Bytes> transformedValue(const LegacyValue& value) const = 0;
    // nullopt when the bytes do not decrypt (wrong key, damaged padding, impossible length) or the
    // plaintext is not a value of the kind.
    virtual std::optional<LegacyValue> reverseTransformedValue(core::ByteView stored) const = 0;

    static constexpr bool allowsReverseTransformation() { return true; }

    core::Result<std::optional<core::Bytes>> transformedValue(const std::optional<LegacyValue>& value) const;
    std::optional<LegacyValue> reverseTransformedValue(const std::optional<core::Bytes>& stored) const;
};

} // namespace legacy
