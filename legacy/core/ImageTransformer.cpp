/*
 * Takes a picture value to its stored bytes and back. The two directions mirror each other, encode
 * then encrypt against decrypt then decode, so both must use the same value kind and the same
 * password.
 */
#include "legacy/core/ImageTransformer.h"

#include "legacy/core/LegacyCipher.h"
#include "legacy/core/ValuePlaintext.h"

namespace legacy {

ImageTransformer::ImageTransformer(std::string password) : m_password(std::move(password)) {}

core::Result<core::Bytes> ImageTransformer::transformedValue(const LegacyValue& value) const {
    auto archive = ValuePlaintext::encode(value, ValueKind::archivedImage);
    if (!archive)
        return archive.error();
    auto ciphertext = LegacyCipher::encrypt(*archive, core::bytesOf(m_password));
    if (!ciphertext)
        return core::Error("ImageTransformerErrorDomain", 1, "the cipher failed");
    return std::move(*ciphertext);
}

std::optional<LegacyValue> ImageTransformer::reverseTransformedValue(core::ByteView stored) const {
    // A wrong password mostly shows here as unsound padding; about one in 256 garbled results
    // still passes by chance and goes on to decode.
    const auto archive = LegacyCipher::decrypt(stored, core::bytesOf(m_password));
    if (!archive)
        return std::nullopt;
    return ValuePlaintext::decode(*archive, ValueKind::archivedImage);
}

} // namespace legacy
