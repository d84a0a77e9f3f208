#include "legacy/core/LegacyCipher.h"

#include <algorithm>
#include <array>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace legacy {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const EVP_CIPHER* cipherForKeyLength(std::size_t keyLength) {
    switch (keyLength) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    default:
        return EVP_aes_256_cbc();
    }
}

std::size_t preparedLength(std::size_t length) {
    if (length < 16)
        return 16;
    if (length < 24)
        return 24;
    return 32;
}

// One context per thread and direction: making a context per value costs more than decrypting a
// short value. It keeps the key schedule of its last run: a read decrypts value after value under
// one password, and setting the same key again (the cipher looked up under OpenSSL's locks, the
// key expanded) cost about a third of a short value's decryption.
class ThreadCipher final {
public:
    static ThreadCipher& current(bool encrypting) {
        thread_local ThreadCipher encryptor(true);
        thread_local ThreadCipher decryptor(false);
        return encrypting ? encryptor : decryptor;
    }

    // The context keyed for `cipher` with `key` (of the cipher's key length), keyed again only
    // when either changed; null when OpenSSL refuses. The decrypting context never pads (runs
    // check the padding themselves, below).
    EVP_CIPHER_CTX* keyed(const EVP_CIPHER* cipher, core::ByteView key) {
        if (!m_context)
            return nullptr;
        if (m_keyed && cipher == m_cipher && std::equal(key.begin(), key.end(), m_key.begin()))
            return m_context.get();
        m_keyed =
            EVP_CipherInit_ex(m_context.get(), cipher, nullptr, key.data(), nullptr, m_encrypting) == 1 &&
            (m_encrypting || EVP_CIPHER_CTX_set_padding(m_context.get(), 0) == 1);
        if (!m_keyed)
            return nullptr;
        m_cipher = cipher;
        std::copy(key.begin(), key.end(), m_key.begin());
        return m_context.get();
    }
    // After a run that failed part way the context is keyed afresh next time.
    void forget() { m_keyed = false; }

    ~ThreadCipher() { OPENSSL_cleanse(m_key.data(), m_key.size()); }
    ThreadCipher(const ThreadCipher&) = delete;
    ThreadCipher& operator=(const ThreadCipher&) = delete;

private:
    explicit ThreadCipher(bool encrypting) : m_encrypting(encrypting) {}

    CipherContext m_context{EVP_CIPHER_CTX_new()};
    const bool m_encrypting;
    const EVP_CIPHER* m_cipher{nullptr};
    std::array<std::uint8_t, 32> m_key{};
    bool m_keyed{false};
};

// Whether `plaintext` ends in sound PKCS#7 padding, which is then removed.
bool removePadding(core::Bytes& plaintext) {
    const std::uint8_t length = plaintext.empty() ? 0 : plaintext.back();
    if (length == 0 || length > LegacyCipher::kBlockLength || length > plaintext.size() ||
        !std::all_of(plaintext.end() - length, plaintext.end(),
                     [length](std::uint8_t b) { return b == length; }))
        return false;
    plaintext.resize(plaintext.size() - length);
    return true;
}

// Decryption never sets the IV on the context: in CBC a block decrypts to its cipher output
// XORed with the block before it, so the IV is passed through as the block before the first, and
// its own output dropped. Setting an IV through EVP asks the provider for the IV's length by
// named parameters (OpenSSL 3.0): about half of a short value's decryption.
bool decryptRun(EVP_CIPHER_CTX* context, core::ByteView ciphertext, const std::uint8_t* iv,
                core::Bytes& plaintext) {
    std::array<std::uint8_t, 2 * LegacyCipher::kBlockLength> dropped;
    int written = 0;
    if (EVP_CipherUpdate(context, dropped.data(), &written, iv, LegacyCipher::kBlockLength) != 1 ||
        written != LegacyCipher::kBlockLength)
        return false;
    plaintext.resize(ciphertext.size() + LegacyCipher::kBlockLength);
    if (EVP_CipherUpdate(context, plaintext.data(), &written, ciphertext.data(),
                         static_cast<int>(ciphertext.size())) != 1 ||
        static_cast<std::size_t>(written) != ciphertext.size())
        return false;
    plaintext.resize(ciphertext.size());
    return true;
}

bool encryptRun(EVP_CIPHER_CTX* context, core::ByteView plaintext, const std::uint8_t* iv,
                core::Bytes& ciphertext) {
    if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, iv, 1) != 1)
        return false;
    ciphertext.resize(plaintext.size() + LegacyCipher::kBlockLength);
    int written = 0, finalWritten = 0;
    if (EVP_CipherUpdate(context, ciphertext.data(), &written, plaintext.data(),
                         static_cast<int>(plaintext.size())) != 1 ||
        EVP_CipherFinal_ex(context, ciphertext.data() + written, &finalWritten) != 1)
        return false;
    ciphertext.resize(static_cast<std::size_t>(written + finalWritten));
    return true;
}

// Decryption takes whole blocks (the callers check); `padded` removes the padding, and fails on
// unsound padding.
bool run(bool encrypting, core::ByteView input, core::ByteView key, std::optional<core::ByteView> iv,
         core::Bytes& output, bool padded = true) {
    // A key of a cipher's length (a SHA-256 digest) and an IV of a block or more (the per-type
    // family's field of 32 bytes) are used where they lie; others are brought to shape here.
    const std::size_t keyLength = preparedLength(key.size());
    std::array<std::uint8_t, 32> shapedKey{};
    const bool keyShaped = key.size() < keyLength;
    if (keyShaped)
        std::copy(key.begin(), key.end(), shapedKey.begin());
    const core::ByteView preparedKey =
        keyShaped ? core::ByteView(shapedKey.data(), keyLength) : key.first(keyLength);
    std::array<std::uint8_t, LegacyCipher::kBlockLength> shapedIv{};
    const bool ivWhole = iv && iv->size() >= LegacyCipher::kBlockLength;
    if (iv && !ivWhole)
        std::copy(iv->begin(), iv->end(), shapedIv.begin());
    const std::uint8_t* preparedIv = ivWhole ? iv->data() : shapedIv.data();

    ThreadCipher& thread = ThreadCipher::current(encrypting);
    EVP_CIPHER_CTX* context = thread.keyed(cipherForKeyLength(keyLength), preparedKey);
    if (keyShaped)
        OPENSSL_cleanse(shapedKey.data(), shapedKey.size());
    if (!context)
        return false;
    const bool done = encrypting ? encryptRun(context, input, preparedIv, output)
                                 : decryptRun(context, input, preparedIv, output);
    // A context left part way through a run is keyed afresh at the next; a padding found unsound
    // leaves it whole.
    if (!done) {
        thread.forget();
        return false;
    }
    return encrypting || !padded || removePadding(output);
}

std::optional<core::Bytes> run(bool encrypting, core::ByteView input, core::ByteView key,
                               std::optional<core::ByteView> iv) {
    core::Bytes output;
    if (!run(encrypting, input, key, iv, output))
        return std::nullopt;
    return output;
}

} // namespace

core::Bytes LegacyCipher::prepareKey(core::ByteView key) {
    core::Bytes prepared(key.begin(),
                         key.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(key.size(), 32)));
    prepared.resize(preparedLength(key.size()), 0);
    return prepared;
}

core::Bytes LegacyCipher::prepareIv(std::optional<core::ByteView> iv, std::size_t keyLength) {
    core::Bytes prepared(kBlockLength, 0);
    if (iv) {
        const std::size_t usable = std::min({iv->size(), keyLength, kBlockLength});
        std::copy(iv->begin(), iv->begin() + static_cast<std::ptrdiff_t>(usable), prepared.begin());
    }
    return prepared;
}

std::optional<core::Bytes> LegacyCipher::encrypt(core::ByteView plaintext, core::ByteView key,
                                                 std::optional<core::ByteView> iv) {
    return run(true, plaintext, key, iv);
}

std::optional<core::Bytes> LegacyCipher::decrypt(core::ByteView ciphertext, core::ByteView key,
                                                 std::optional<core::ByteView> iv) {
    if (ciphertext.empty() || ciphertext.size() % kBlockLength != 0)
        return std::nullopt;
    return run(false, ciphertext, key, iv);
}

bool LegacyCipher::decryptInto(core::Bytes& plaintext, core::ByteView ciphertext, core::ByteView key,
                               std::optional<core::ByteView> iv) {
    if (ciphertext.empty() || ciphertext.size() % kBlockLength != 0)
        return false;
    return run(false, ciphertext, key, iv, plaintext);
}

std::optional<core::Bytes> LegacyCipher::decryptBlocks(core::ByteView ciphertext, core::ByteView key,
                                                       core::ByteView iv) {
    core::Bytes plaintext;
    if (ciphertext.empty() || ciphertext.size() % kBlockLength != 0 ||
        !run(false, ciphertext, key, iv, plaintext, false))
        return std::nullopt;
    return plaintext;
}

core::Bytes LegacyCipher::sha256(core::ByteView bytes) {
    core::Bytes digest(SHA256_DIGEST_LENGTH);
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    digest.resize(length);
    return digest;
}

core::Result<core::Bytes> LegacyCipher::randomBytes(std::size_t count) {
    core::Bytes bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        return core::Error("LegacyCipherErrorDomain", 1, "the system's random source failed");
    return bytes;
}

} // namespace legacy
