#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <optional>

namespace legacy {

// The older release's data encryptor, over OpenSSL EVP: AES in CBC mode with PKCS#7 padding, the
// AES key size following the key's length. Stateless; safe on any thread.
//
// Key rule (on the given key bytes): shorter than 16 bytes is padded with zero bytes to 16
// (AES-128), 16 to 23 bytes to 24 (AES-192), 24 bytes and more padded or cut to 32 (AES-256).
// The IV is brought to the key's prepared length the same way (no IV: zero bytes) and its first
// 16 bytes are used.
class LegacyCipher final {
public:
    LegacyCipher() = delete;

    static constexpr std::size_t kBlockLength = 16;

    // The key bytes as the cipher uses them: 16, 24 or 32 bytes by the rule above.
    static core::Bytes prepareKey(core::ByteView key);
    // The 16 IV bytes the cipher uses for a key of `keyLength` prepared bytes.
    static core::Bytes prepareIv(std::optional<core::ByteView> iv, std::size_t keyLength);

    // nullopt on any failure of the cipher (the older release dropped its status the same way).
    static std::optional<core::Bytes> encrypt(core::ByteView plaintext, core::ByteView key,
                                              std::optional<core::ByteView> iv = std::nullopt);
    // nullopt unless the ciphertext is whole blocks (at least one) and its padding is sound.
    static std::optional<core::Bytes> decrypt(core::ByteView ciphertext, core::ByteView key,
                                              std::optional<core::ByteView> iv = std::nullopt);
    // The same into `plaintext`, whose storage is reused (hot loops); false where decrypt gives
    // nullopt, and `plaintext` is then unspecified.
    static bool decryptInto(core::Bytes& plaintext, core::ByteView ciphertext, core::ByteView key,
                            std::optional<core::ByteView> iv = std::nullopt);

    // Whole blocks from within a longer ciphertext, padding neither checked nor removed: `iv` is
    // the ciphertext block before them (the real IV for the first). nullopt unless whole blocks.
    static std::optional<core::Bytes> decryptBlocks(core::ByteView ciphertext, core::ByteView key,
                                                    core::ByteView iv);

    static core::Bytes sha256(core::ByteView bytes);
    // Bytes from the system's secure random source; an error when the source fails.
    static core::Result<core::Bytes> randomBytes(std::size_t count);
};

} // namespace legacy
