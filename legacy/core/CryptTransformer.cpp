/*
 * Turns text, date and number values into encrypted Base64 bytes and back. Writing encodes,
 * encrypts and then applies Base64; reading undoes these steps in reverse order and gives nullopt
 * as soon as one it checks fails.
 */
#include "legacy/core/CryptTransformer.h"

#include "legacy/core/LegacyCipher.h"
#include "legacy/core/ValuePlaintext.h"

#include <cassert>

namespace legacy {

// The key is hashed from m_password, not from the moved-from parameter, so m_password has to stay
// declared before m_key.
CryptTransformer::CryptTransformer(ValueKind kind, std::string password)
    : m_kind(kind), m_password(std::move(password)), m_key(LegacyCipher::sha256(core::bytesOf(m_password))) {
    assert(kind == ValueKind::text || kind == ValueKind::date || kind == ValueKind::longLong);
}

bool CryptTransformer::isBase64Text(core::ByteView stored) {
    // One 16-byte cipher block takes 24 Base64 characters, the shortest text accepted here.
    if (stored.size() < 24 || stored.size() % 4 != 0)
        return false;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = static_cast<char>(stored[i]);
        const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '+' || c == '/';
        // After the first "=" only more "=" may follow: "AB=C" fails at the "C".
        if (c == '=')
            ++padding;
        else if (!inAlphabet || padding > 0)
            return false;
    }
    return padding <= 2;
}

core::Result<core::Bytes> CryptTransformer::transformedValue(const LegacyValue& value) const {
    auto plaintext = ValuePlaintext::encode(value, m_kind);
    if (!plaintext)
        return plaintext.error();
    auto ciphertext = LegacyCipher::encrypt(*plaintext, m_key);
    if (!ciphertext)
        return core::Error("CryptTransformerErrorDomain", 1, "the cipher failed");
    return core::bytesOf(core::base64Encode(*ciphertext));
}

std::optional<LegacyValue> CryptTransformer::reverseTransformedValue(core::ByteView stored) const {
    // Checked before decoding, because the decoder skips foreign characters and would not reject
    // binary bytes itself.
    if (!ValuePlaintext::isValidUtf8(stored))
        return std::nullopt;
    const core::Bytes ciphertext = core::base64DecodeStoppingAtPadding(
        std::string_view(reinterpret_cast<const char*>(stored.data()), stored.size()));
    const auto plaintext = LegacyCipher::decrypt(ciphertext, m_key);
    if (!plaintext)
        return std::nullopt;
    return ValuePlaintext::decode(*plaintext, m_kind);
}

} // namespace legacy
