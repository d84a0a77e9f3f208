/*
 * Encrypts values of one kind into stored bytes and reads them back. Writing encodes the value as
 * plaintext, encrypts it under the key made once in the constructor, and puts the IV field in
 * front; reading checks the length, splits the field off and decrypts the rest. Writing explains a
 * failure with an error, while reading answers nullopt.
 */
#include "legacy/core/EncryptionTransformer.h"

#include "legacy/core/LegacyCipher.h"
#include "legacy/core/ValuePlaintext.h"

namespace legacy {

// The key is hashed from m_password, as the parameter has been moved from by then. This relies on
// m_password being declared before m_key.
EncryptionTransformer::EncryptionTransformer(ValueKind kind, std::string password)
    : m_kind(kind), m_password(std::move(password)), m_key(LegacyCipher::sha256(core::bytesOf(m_password))) {}

core::Result<core::Bytes> EncryptionTransformer::generateIv() {
    return LegacyCipher::randomBytes(kIvFieldLength);
}

// The first test keeps the unsigned subtraction from wrapping on short input. A length of 48
// leaves 16 and passes; 50 leaves 18, not a whole number of blocks, and fails.
bool EncryptionTransformer::isPossibleLength(std::size_t length) {
    return length >= kShortestStored && (length - kIvFieldLength) % LegacyCipher::kBlockLength == 0;
}

core::Result<core::Bytes> EncryptionTransformer::transformedValue(const LegacyValue& value) const {
    auto iv = generateIv();
    if (!iv)
        return iv.error();
    return transformedValue(value, *iv);
}

core::Result<core::Bytes> EncryptionTransformer::transformedValue(const LegacyValue& value,
                                                                  core::ByteView iv) const {
    if (iv.size() != kIvFieldLength)
        return core::Error("EncryptionTransformerErrorDomain", 1, "the IV field must be 32 bytes");
    auto plaintext = ValuePlaintext::encode(value, m_kind);
    if (!plaintext)
        return plaintext.error();
    auto ciphertext = LegacyCipher::encrypt(*plaintext, m_key, iv);
    if (!ciphertext)
        return core::Error("EncryptionTransformerErrorDomain", 2, "the cipher failed");
    core::Bytes stored(iv.begin(), iv.end());
    stored.insert(stored.end(), ciphertext->begin(), ciphertext->end());
    return stored;
}

std::optional<core::Bytes> EncryptionTransformer::decryptedPlaintext(core::ByteView stored) const {
    if (!isPossibleLength(stored.size()))
        return std::nullopt;
    return LegacyCipher::decrypt(stored.subspan(kIvFieldLength), m_key, stored.first(kIvFieldLength));
}

std::optional<LegacyValue> EncryptionTransformer::reverseTransformedValue(core::ByteView stored) const {
    // The plaintext only lives until it is read as the kind: a buffer per thread spares an
    // allocation per value.
    thread_local core::Bytes plaintext;
    if (!isPossibleLength(stored.size()) ||
        !LegacyCipher::decryptInto(plaintext, stored.subspan(kIvFieldLength), m_key,
                                   stored.first(kIvFieldLength)))
        return std::nullopt;
    return ValuePlaintext::decode(plaintext, m_kind);
}

} // namespace legacy
