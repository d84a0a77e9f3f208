/*
 * Puts optional overloads over the virtual ones: an empty optional comes back empty and, going
 * forward, counts as success, so a subclass handles present values only.
 */
#include "legacy/core/ValueTransformer.h"

namespace legacy {

core::Result<std::optional<core::Bytes>>
ValueTransformer::transformedValue(const std::optional<LegacyValue>& value) const {
    if (!value)
        return std::optional<core::Bytes>();
    auto stored = transformedValue(*value);
    if (!stored)
        return stored.error();
    return std::optional<core::Bytes>(std::move(*stored));
}

std::optional<LegacyValue>
ValueTransformer::reverseTransformedValue(const std::optional<core::Bytes>& stored) const {
    if (!stored)
        return std::nullopt;
    // The explicit view selects the virtual overload, not this one again.
    return reverseTransformedValue(core::ByteView(*stored));
}

} // namespace legacy
