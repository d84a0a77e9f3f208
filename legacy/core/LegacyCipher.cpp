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

// Turns padding back on at the end of a run that had it off.
struct PaddingRestorer {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_set_padding(context, 1); }
};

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

// One context per thread: making a context per value costs more than decrypting a short value.
// It keeps the key schedule of its last run: a read decrypts value after value under one
// password, and setting the same key again (the cipher looked up under OpenSSL's locks, the key
// expanded) cost about a third of a short value's decryption, so a run with the same cipher, key
// and direction only sets its IV.
class ThreadCipher final {
public:
    static ThreadCipher& current() {
        thread_local ThreadCipher cipher;
        return cipher;
    }

    // The context ready for a run; null when OpenSSL refuses.
    EVP_CIPHER_CTX* prepare(const EVP_CIPHER* cipher, const std::array<std::uint8_t, 32>& key,
                            const std::uint8_t* iv, bool encrypting) {
        if (!m_context)
            return nullptr;
        const bool sameKey = m_keyed && cipher == m_cipher && encrypting == m_encrypting && key == m_key;
        const int done = sameKey ? EVP_CipherInit_ex(m_context.get(), nullptr, nullptr, nullptr, iv, encrypting)
                                 : EVP_CipherInit_ex(m_context.get(), cipher, nullptr, key.data(), iv, encrypting);
        m_keyed = done == 1;
        if (!m_keyed)
            return nullptr;
        m_cipher = cipher;
        m_encrypting = encrypting;
        m_key = key;
        return m_context.get();
    }
    // After a run that failed part way the context is keyed afresh next time.
    void forget() { m_keyed = false; }

    ~ThreadCipher() { OPENSSL_cleanse(m_key.data(), m_key.size()); }
    ThreadCipher(const ThreadCipher&) = delete;
    ThreadCipher& operator=(const ThreadCipher&) = delete;

private:
    ThreadCipher() = default;

    CipherContext m_context{EVP_CIPHER_CTX_new()};
    const EVP_CIPHER* m_cipher{nullptr};
    std::array<std::uint8_t, 32> m_key{};
    bool m_encrypting{false};
    bool m_keyed{false};
};

bool run(bool encrypting, core::ByteView input, core::ByteView key, std::optional<core::ByteView> iv,
         core::Bytes& output, bool padded = true) {
    std::array<std::uint8_t, 32> preparedKey{};
    const std::size_t keyLength = preparedLength(key.size());
    std::copy_n(key.begin(), std::min<std::size_t>(key.size(), keyLength), preparedKey.begin());
    std::array<std::uint8_t, LegacyCipher::kBlockLength> preparedIv{};
    if (iv)
        std::copy_n(iv->begin(), std::min({iv->size(), keyLength, LegacyCipher::kBlockLength}),
                    preparedIv.begin());
    ThreadCipher& thread = ThreadCipher::current();
    EVP_CIPHER_CTX* context = thread.prepare(cipherForKeyLength(keyLength), preparedKey, preparedIv.data(), encrypting);
    OPENSSL_cleanse(preparedKey.data(), preparedKey.size());
    if (!context)
        return false;
    // Whatever fails below leaves the context keyed afresh at the next run.
    struct Forget {
        ThreadCipher& thread;
        bool done{false};
        ~Forget() {
            if (!done)
                thread.forget();
        }
    } forget{thread};
    // The thread's context pads, as a new one does; a run without padding turns it off for itself
    // alone. Setting it at every run cost a tenth of a short value's decryption.
    std::unique_ptr<EVP_CIPHER_CTX, PaddingRestorer> unpadded;
    if (!padded) {
        EVP_CIPHER_CTX_set_padding(context, 0);
        unpadded.reset(context);
    }
    output.resize(input.size() + LegacyCipher::kBlockLength);
    int written = 0;
    if (EVP_CipherUpdate(context, output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return false;
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context, output.data() + written, &finalWritten) != 1)
        return false;
    output.resize(static_cast<std::size_t>(written + finalWritten));
    forget.done = true;
    return true;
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
