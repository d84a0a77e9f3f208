#pragma once

#include "legacy/core/ValueTransformer.h"

#include <string>

namespace legacy {

// The shared-password family, text kinds (text, date, number). Stored bytes: the ASCII of standard
// Base64 ("=" padded, no line breaks) of AES-256-CBC/PKCS#7 of the kind's plaintext, the key
// being SHA-256 of the password's UTF-8 bytes and the IV 16 zero bytes. The same value always
// gives the same bytes. Reading skips characters outside the Base64 alphabet and stops at the
// first "=", as the older release's decoder did.
class CryptTransformer : public ValueTransformer {
public:
    // `kind` is text, date or longLong; `password` the shared one (the empty text for the base).
    CryptTransformer(ValueKind kind, std::string password);

    ValueKind kind() const override { return m_kind; }
    const std::string& cryptPassword() const { return m_password; }

    // Whether stored bytes look like what the family writes: Base64 text of at least one block
    // (24 characters and more, a multiple of 4, "=" only at the end).
    static bool isBase64Text(core::ByteView stored);

    using ValueTransformer::reverseTransformedValue;
    using ValueTransformer::transformedValue;
    core::Result<core::Bytes> transformedValue(const LegacyValue& value) const override;
    std::optional<LegacyValue> reverseTransformedValue(core::ByteView stored) const override;

private:
    const ValueKind m_kind;
    const std::string m_password;
    const core::Bytes m_key;
};

} // namespace legacy
