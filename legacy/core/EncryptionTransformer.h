#pragma once

#include "legacy/core/ValueTransformer.h"

#include <string>

namespace legacy {

// The per-document-type family. Stored bytes: V (32 random bytes) followed by
// AES-256-CBC/PKCS#7 of the kind's plaintext, the key being SHA-256 of the password's UTF-8 bytes
// and the IV the first 16 bytes of V (the last 16 take no part). Every value it writes has
// 32 + 16n bytes, n >= 1; anything shorter than 48 bytes or of another length reads as no value.
class EncryptionTransformer : public ValueTransformer {
public:
    static constexpr std::size_t kIvFieldLength = 32;
    static constexpr std::size_t kShortestStored = kIvFieldLength + 16;

    // `password` is the class's password: the empty text for the base classes.
    EncryptionTransformer(ValueKind kind, std::string password);

    ValueKind kind() const override { return m_kind; }
    const std::string& encryptionPassword() const { return m_password; }
    // SHA-256 of the password: the AES-256 key.
    const core::Bytes& key() const { return m_key; }

    // 32 new random bytes.
    static core::Result<core::Bytes> generateIv();
    // Whether bytes of this length could have been written by the family.
    static bool isPossibleLength(std::size_t length);

    using ValueTransformer::reverseTransformedValue;
    using ValueTransformer::transformedValue;
    core::Result<core::Bytes> transformedValue(const LegacyValue& value) const override;
    // With a given V of 32 bytes (known-answer tests, fixtures).
    core::Result<core::Bytes> transformedValue(const LegacyValue& value, core::ByteView iv) const;
    std::optional<LegacyValue> reverseTransformedValue(core::ByteView stored) const override;
    // The plaintext alone, before it is read as the kind; nullopt when it does not decrypt.
    std::optional<core::Bytes> decryptedPlaintext(core::ByteView stored) const;

private:
    const ValueKind m_kind;
    const std::string m_password;
    const core::Bytes m_key;
};

} // namespace legacy
