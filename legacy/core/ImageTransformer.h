#pragma once

#include "legacy/core/ValueTransformer.h"

#include <string>

namespace legacy {

// The shared-password family's picture class. Stored bytes: the bare AES-CBC/PKCS#7 ciphertext
// of the picture's keyed archive, IV 16 zero bytes, the key being the password's UTF-8 bytes
// themselves under the legacy cipher's length rule (the older release's 20-character password
// gives 24 bytes, so AES-192). No hash, no Base64, no prefix.
class ImageTransformer final : public ValueTransformer {
public:
    explicit ImageTransformer(std::string password);

    ValueKind kind() const override { return ValueKind::archivedImage; }
    const std::string& cryptPassword() const { return m_password; }

    using ValueTransformer::reverseTransformedValue;
    using ValueTransformer::transformedValue;
    core::Result<core::Bytes> transformedValue(const LegacyValue& value) const override;
    std::optional<LegacyValue> reverseTransformedValue(core::ByteView stored) const override;

private:
    const std::string m_password;
};

} // namespace legacy
