/*
 * Seals data into password-protected containers, opens or checks them, and makes and checks
 * password hashes. A container is a version byte, an options byte, the encryption salt, the MAC
 * salt, the IV, AES-256-CBC ciphertext and an HMAC-SHA256 over everything before it. seal writes
 * that layout, decryptData opens it in one go, and ContainerCheck verifies one that arrives in
 * pieces without keeping the plaintext. Both keys come from the same prepared password through
 * PBKDF2, each with its own salt, so a change to layout or derivation must be made in all three
 * places.
 */
#include "model/store/PCryptor.h"

#include <algorithm>
#include <array>
#include <memory>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <optional>

namespace model {

// The resources of a sealing or an opening; named (not file-local) since ContainerCheck holds them.
namespace cryptor_parts {

// Deleter for unique_ptr, so that each early return in the cipher code releases the context.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Frees the fetched algorithm, which is a separate object from the contexts made from it.
struct MacFree {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
using MacContext = std::unique_ptr<EVP_MAC_CTX, MacContextFree>;

// A derived key that is wiped when it goes out of scope.
struct Key {
    std::array<std::uint8_t, PCryptor::kKeyLength> bytes{};
    Key() = default;
    // Copying is forbidden so that the key bytes stay in one place, the one the destructor wipes.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about
    // to die.
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

} // namespace cryptor_parts

namespace {

using cryptor_parts::CipherContext;
using cryptor_parts::Key;
using cryptor_parts::MacContext;
using cryptor_parts::MacFree;

core::Error cryptoError(long code, std::string message) {
    return core::Error(std::string(PCryptor::kErrorDomain), code, std::move(message));
}

// Needs kSaltLength readable bytes at `salt`. The same password, salt and iteration count give the
// same key, which is what lets a container be opened again.
bool deriveKey(std::string_view prepared, const std::uint8_t* salt, Key& key) {
    // PBKDF2 reads no password bytes when the length is zero, but wants a valid pointer.
    const char* text = prepared.empty() ? "" : prepared.data();
    return PKCS5_PBKDF2_HMAC(text, static_cast<int>(prepared.size()), salt, PCryptor::kSaltLength,
                             PCryptor::kIterations, EVP_sha1(), PCryptor::kKeyLength, key.bytes.data()) == 1;
}

EVP_MAC* hmacAlgorithm() {
    // Fetched once, on first use, and kept for the life of the process. If that fetch fails the
    // pointer stays null, and each later startHmac fails too.
    static const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    return mac.get();
}

// Long data is taken in pieces of this size, `stopped` asked before each.
constexpr std::size_t kPieceLength = std::size_t{1} << 20;

// An HMAC-SHA256 under `key` ready for its bytes; none when the library fails.
MacContext startHmac(const Key& key) {
    EVP_MAC* algorithm = hmacAlgorithm();
    if (algorithm == nullptr)
        return nullptr;
    MacContext context(EVP_MAC_CTX_new(algorithm));
    if (!context)
        return nullptr;
    // A writable array, because the OpenSSL parameter constructor takes a non-const char pointer.
    // The size 0 passed with it tells OpenSSL to measure the string.
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    if (EVP_MAC_init(context.get(), key.bytes.data(), key.bytes.size(), params) != 1)
        return nullptr;
    return context;
}

bool finishHmac(EVP_MAC_CTX* context, std::uint8_t* out) {
    std::size_t length = 0;
    // `out` must have room for kMacLength bytes. A result of another length counts as failure, so
    // callers can compare or store the full kMacLength.
    return EVP_MAC_final(context, out, &length, PCryptor::kMacLength) == 1 && length == PCryptor::kMacLength;
}

// False when it failed, or when `stopped` stopped it (`wasStopped` set then).
bool hmacSha256(const Key& key, core::ByteView bytes, std::uint8_t* out, const core::StopCheck& stopped,
                bool& wasStopped) {
    const MacContext context = startHmac(key);
    if (!context)
        return false;
    // With 2.5 MiB of input the pieces are 1, 1 and 0.5 MiB. Splitting does not change the MAC,
    // and empty input skips the loop and gives the MAC of an empty message.
    for (std::size_t at = 0; at < bytes.size(); at += kPieceLength) {
        if (core::stopAsked(stopped)) {
            // Lets the caller tell a cancellation from a library failure, since both return false.
            wasStopped = true;
            return false;
        }
        const core::ByteView piece = bytes.subspan(at, std::min(kPieceLength, bytes.size() - at));
        if (EVP_MAC_update(context.get(), piece.data(), piece.size()) != 1)
            return false;
    }
    return finishHmac(context.get(), out);
}

bool hmacSha256(const Key& key, core::ByteView bytes, std::uint8_t* out) {
    // For callers with no stop check; the flag is needed by the overload but has no use here.
    bool stopped = false;
    return hmacSha256(key, bytes, out, {}, stopped);
}

core::Result<core::Bytes> seal(core::ByteView plaintext, std::string_view prepared) {
    // The padding adds between 1 byte and a full block, so the result is strictly longer than the
    // plaintext. With AES blocks of 16 bytes, 20 bytes give (20 / 16 + 1) * 16 = 32, and 16 bytes
    // also give 32.
    const std::size_t cipherLength = (plaintext.size() / PCryptor::kBlockLength + 1) * PCryptor::kBlockLength;
    core::Bytes container(PCryptor::kHeaderLength + cipherLength + PCryptor::kMacLength);
    container[0] = PCryptor::kVersion;
    container[1] = PCryptor::kOptionsPassword;
    std::uint8_t* const encryptionSalt = container.data() + 2;
    std::uint8_t* const macSalt = encryptionSalt + PCryptor::kSaltLength;
    std::uint8_t* const iv = macSalt + PCryptor::kSaltLength;
    // The two salts and the IV lie next to each other, so a single draw fills all three. They are
    // fresh for each container, so sealing the same data twice gives different bytes.
    if (RAND_bytes(encryptionSalt, static_cast<int>(2 * PCryptor::kSaltLength + PCryptor::kIvLength)) != 1)
        return cryptoError(PCryptor::randomSourceFailed, "The system random source failed");

    // Separate salts make the encryption key and the MAC key differ although the password is the
    // same.
    Key encryptionKey;
    Key macKey;
    if (!deriveKey(prepared, encryptionSalt, encryptionKey) || !deriveKey(prepared, macSalt, macKey))
        return cryptoError(PCryptor::cipherFailed, "Key derivation failed");

    CipherContext cipher(EVP_CIPHER_CTX_new());
    std::uint8_t* const out = container.data() + PCryptor::kHeaderLength;
    int written = 0;
    int finalWritten = 0;
    // The last condition checks the library's output against the length computed above, because
    // the MAC position depends on it.
    if (!cipher ||
        EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, encryptionKey.bytes.data(), iv) != 1 ||
        EVP_EncryptUpdate(cipher.get(), out, &written, plaintext.data(),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), out + written, &finalWritten) != 1 ||
        static_cast<std::size_t>(written + finalWritten) != cipherLength)
        return cryptoError(PCryptor::cipherFailed, "Encryption failed");

    // The MAC is made last and covers header and ciphertext, so a change to version, options,
    // salts or IV is noticed as well.
    const std::size_t macOffset = PCryptor::kHeaderLength + cipherLength;
    if (!hmacSha256(macKey, core::ByteView(container.data(), macOffset), container.data() + macOffset))
        return cryptoError(PCryptor::cipherFailed, "Authentication code failed");
    return container;
}

// What the first bytes (`lead`, up to two) of a container of `size` bytes already refuse, before
// any key derivation.
std::optional<core::Error> leadError(core::ByteView lead, std::size_t size) {
    // Comes first, since lead[0] cannot be read from an empty container.
    if (size == 0)
        return cryptoError(PCryptor::malformedContainer, "The encrypted data is empty");
    if (lead[0] != PCryptor::kVersion)
        return cryptoError(PCryptor::unknownVersion,
                           "Unknown encrypted data version " + std::to_string(lead[0]));
    // The size test guards lead[1]. The option is tested as a mask, so other bits that are set do
    // not matter.
    if (size < 2 || (lead[1] & PCryptor::kOptionsPassword) == 0)
        return cryptoError(PCryptor::unsupportedOptions, "The encrypted data is not protected by a password");
    return std::nullopt;
}

std::optional<core::Error> lengthError(std::size_t size) {
    // Even an empty plaintext has one block of padding, hence the minimum of header, one block and
    // MAC. Testing that minimum first also keeps the unsigned subtraction on the next line from
    // wrapping around.
    if (size < PCryptor::kHeaderLength + PCryptor::kBlockLength + PCryptor::kMacLength ||
        (size - PCryptor::kHeaderLength - PCryptor::kMacLength) % PCryptor::kBlockLength != 0)
        return cryptoError(PCryptor::malformedContainer, "The encrypted data is truncated or malformed");
    return std::nullopt;
}

} // namespace

std::string PCryptor::preparePassword(std::string_view password) {
    // Key derivation works on this base64 text, not on the raw password. A caller that tells
    // decryptData its password is prepared must pass exactly this form.
    return core::base64Encode(
        core::ByteView(reinterpret_cast<const std::uint8_t*>(password.data()), password.size()));
}

core::Result<std::string> PCryptor::hashForPassword(std::string_view password) {
    std::array<std::uint8_t, kSaltLength> salt{};
    // A new salt for each hash, so two hashes of the same password differ. Drawing it is the step
    // here that can fail.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return cryptoError(randomSourceFailed, "The system random source failed");
    return hashForPassword(password, salt);
}

std::string PCryptor::hashForPassword(std::string_view password, core::ByteView salt) {
    std::array<std::uint8_t, kSaltLength> saltBytes{};
    // A longer salt is cut and a shorter one is filled up with zeros, so the derivation has its
    // full kSaltLength bytes to read.
    std::copy_n(salt.begin(), std::min(salt.size(), kSaltLength), saltBytes.begin());
    Key key;
    // Derivation with valid arguments does not fail; an all-zero key could match nothing real.
    (void)deriveKey(preparePassword(password), saltBytes.data(), key);
    // The stored text is base64 of the salt followed by the derived key; extractSaltFromHash
    // relies on the salt being in front.
    core::Bytes hash(saltBytes.begin(), saltBytes.end());
    hash.insert(hash.end(), key.bytes.begin(), key.bytes.end());
    const std::string text = core::base64Encode(hash);
    OPENSSL_cleanse(hash.data(), hash.size());
    return text;
}

core::Bytes PCryptor::extractSaltFromHash(std::string_view hash) {
    core::Bytes bytes = core::base64Decode(hash);
    // Drops the derived key and keeps the salt. A hash that decodes to fewer bytes is returned
    // short, and the caller must check for that.
    if (bytes.size() > kSaltLength)
        bytes.resize(kSaltLength);
    return bytes;
}

bool PCryptor::checkPassword(std::string_view password, std::string_view hash) {
    const core::Bytes salt = extractSaltFromHash(hash);
    // hashForPassword would fill a short salt with zeros, so a damaged or empty hash has to be
    // refused before that.
    if (salt.size() < kSaltLength)
        return false;
    const std::string expected = hashForPassword(password, salt);
    // The lengths are compared first because CRYPTO_memcmp reads hash.size() bytes from both
    // sides. Its running time does not depend on where the texts differ.
    return expected.size() == hash.size() && CRYPTO_memcmp(expected.data(), hash.data(), hash.size()) == 0;
}

core::Result<core::Bytes> PCryptor::encryptData(core::ByteView plaintext, std::string_view password) {
    return seal(plaintext, preparePassword(password));
}

core::Result<std::string> PCryptor::encryptDataBase64(core::ByteView plaintext, std::string_view password) {
    auto container = encryptData(plaintext, password);
    if (!container)
        return container.error();
    return core::base64Encode(*container);
}

core::Result<core::Bytes> PCryptor::decryptData(core::ByteView container, std::string_view password,
                                                bool passwordIsPrepared, const core::StopCheck& stopped) {
    // The cheap structural checks come first, before any key derivation.
    if (auto wrong = leadError(container.first(std::min<std::size_t>(2, container.size())), container.size()))
        return *wrong;
    if (auto wrong = lengthError(container.size()))
        return *wrong;

    // The view below points into this string when the password had to be prepared, so it must live
    // until both keys are derived.
    const std::string preparedStorage = passwordIsPrepared ? std::string() : preparePassword(password);
    const std::string_view prepared = passwordIsPrepared ? password : std::string_view(preparedStorage);
    const std::uint8_t* const encryptionSalt = container.data() + 2;
    const std::uint8_t* const macSalt = encryptionSalt + kSaltLength;
    const std::uint8_t* const iv = macSalt + kSaltLength;
    const std::size_t macOffset = container.size() - kMacLength;

    Key macKey;
    std::array<std::uint8_t, kMacLength> mac{};
    bool wasStopped = false;
    // Asked before each key derivation, as a derivation cannot be interrupted once it runs.
    if (core::stopAsked(stopped))
        return core::Error::userCancelled();
    // If the derivation itself fails, the MAC is not computed and wasStopped stays false, so the
    // answer is cipherFailed and not a cancellation.
    if (!deriveKey(prepared, macSalt, macKey) ||
        !hmacSha256(macKey, container.first(macOffset), mac.data(), stopped, wasStopped))
        return wasStopped ? core::Error::userCancelled()
                          : cryptoError(cipherFailed, "Authentication code failed");
    // Nothing is decrypted until the MAC matches. A wrong password gives a wrong MAC key, so it
    // cannot be told apart from altered data.
    if (CRYPTO_memcmp(mac.data(), container.data() + macOffset, kMacLength) != 0)
        return cryptoError(authenticationFailed, "The data does not open with this password or was altered");

    // Derived after the MAC check, so a wrong password costs one derivation instead of two.
    Key encryptionKey;
    if (core::stopAsked(stopped))
        return core::Error::userCancelled();
    if (!deriveKey(prepared, encryptionSalt, encryptionKey))
        return cryptoError(cipherFailed, "Key derivation failed");
    const std::size_t cipherLength = macOffset - kHeaderLength;
    // As large as the ciphertext, which is more than the plaintext needs; the unused tail is cut
    // off at the end.
    core::Bytes plaintext(cipherLength);
    CipherContext cipher(EVP_CIPHER_CTX_new());
    if (!cipher ||
        EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, encryptionKey.bytes.data(), iv) != 1)
        return cryptoError(cipherFailed, "Decryption failed");
    int written = 0;
    for (std::size_t at = 0; at < cipherLength; at += kPieceLength) {
        if (core::stopAsked(stopped)) {
            // Part of the plaintext is already in the buffer here, so it is wiped before it is
            // given up.
            OPENSSL_cleanse(plaintext.data(), plaintext.size());
            return core::Error::userCancelled();
        }
        int piece = 0;
        if (EVP_DecryptUpdate(cipher.get(), plaintext.data() + written, &piece,
                              container.data() + kHeaderLength + at,
                              static_cast<int>(std::min(kPieceLength, cipherLength - at))) != 1) {
            OPENSSL_cleanse(plaintext.data(), plaintext.size());
            return cryptoError(cipherFailed, "Decryption failed");
        }
        // The library holds back the latest block in case it is the padding, so this count can lag
        // behind the input. For 48 bytes of ciphertext, 32 come out here and the rest in the final
        // call.
        written += piece;
    }
    int finalWritten = 0;
    if (EVP_DecryptFinal_ex(cipher.get(), plaintext.data() + written, &finalWritten) != 1) {
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return cryptoError(badPadding, "The encrypted data has invalid padding");
    }
    // If the final block of that 48-byte example carries 12 bytes of padding, it adds 4 bytes and
    // the plaintext is 32 + 4 = 36 bytes.
    plaintext.resize(static_cast<std::size_t>(written + finalWritten));
    return plaintext;
}

core::Result<core::Bytes> PCryptor::decryptDataBase64(std::string_view base64, std::string_view password) {
    // Text that decodes to nothing is refused by decryptData as a malformed container.
    return decryptData(core::base64Decode(base64), password);
}

struct PCryptor::ContainerCheck::State {
    std::string prepared;
    std::array<std::uint8_t, kHeaderLength> header{};
    // Bytes seen so far, header included; it locates the end of the header and feeds the length
    // check in finish.
    std::size_t total = 0;
    // Once set, add and finish keep returning this error and process no more bytes.
    std::optional<core::Error> failed;
    Key macKey;
    Key encryptionKey;
    MacContext mac;
    CipherContext cipher;
    // The last bytes seen, which may be the MAC: they go to the MAC and the cipher only when more
    // bytes follow them.
    std::array<std::uint8_t, kMacLength> held{};
    std::size_t heldLength = 0;
    // Room for the plaintext of one piece, wiped after each.
    core::Bytes plaintext;

    ~State() { OPENSSL_cleanse(plaintext.data(), plaintext.size()); }

    // Runs when the header is complete. Both keys are derived up front, because each later piece
    // goes to the MAC and the cipher together.
    bool begin() {
        const std::uint8_t* const encryptionSalt = header.data() + 2;
        const std::uint8_t* const macSalt = encryptionSalt + kSaltLength;
        const std::uint8_t* const iv = macSalt + kSaltLength;
        if (!deriveKey(prepared, macSalt, macKey) || !deriveKey(prepared, encryptionSalt, encryptionKey))
            return false;
        mac = startHmac(macKey);
        cipher.reset(EVP_CIPHER_CTX_new());
        // The header goes into the MAC first, as seal computed it over the header and the
        // ciphertext in that order.
        return mac && cipher && EVP_MAC_update(mac.get(), header.data(), header.size()) == 1 &&
               EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, encryptionKey.bytes.data(), iv) ==
                   1;
    }

    // Ciphertext known not to be the MAC.
    bool take(core::ByteView bytes) {
        for (std::size_t at = 0; at < bytes.size(); at += kPieceLength) {
            const core::ByteView piece = bytes.subspan(at, std::min(kPieceLength, bytes.size() - at));
            // A decrypt call can give out up to one block more than it is handed, because of a
            // block held back earlier. The buffer grows to one piece plus one block at most.
            if (plaintext.size() < piece.size() + kBlockLength)
                plaintext.resize(piece.size() + kBlockLength);
            int written = 0;
            const bool taken = EVP_MAC_update(mac.get(), piece.data(), piece.size()) == 1 &&
                               EVP_DecryptUpdate(cipher.get(), plaintext.data(), &written, piece.data(),
                                                 static_cast<int>(piece.size())) == 1;
            // The plaintext is not needed, as decrypting serves to reach the padding check in
            // finish. The clamp keeps a negative count from turning into a huge size.
            OPENSSL_cleanse(plaintext.data(), static_cast<std::size_t>(std::max(written, 0)));
            if (!taken)
                return false;
        }
        return true;
    }

    bool addBody(core::ByteView bytes) {
        if (bytes.size() >= kMacLength) {
            // The new bytes alone can fill the MAC, so the held ones turn out to be ciphertext.
            // They go first, since both MAC and CBC depend on byte order.
            if (!take(core::ByteView(held.data(), heldLength)) ||
                !take(bytes.first(bytes.size() - kMacLength)))
                return false;
            std::copy_n(bytes.end() - kMacLength, kMacLength, held.begin());
            heldLength = kMacLength;
            return true;
        }
        // Fewer than kMacLength new bytes join at most kMacLength held ones, so they fit in twice
        // that length.
        std::array<std::uint8_t, 2 * kMacLength> joined{};
        std::copy_n(held.begin(), heldLength, joined.begin());
        std::copy(bytes.begin(), bytes.end(), joined.begin() + static_cast<std::ptrdiff_t>(heldLength));
        const std::size_t length = heldLength + bytes.size();
        // With a 32-byte MAC, 32 held and 10 new bytes make 42: the first 10 are released and 32
        // stay held. With 5 held and 10 new, none is released and 15 are held.
        const std::size_t released = length > kMacLength ? length - kMacLength : 0;
        if (!take(core::ByteView(joined.data(), released)))
            return false;
        std::copy_n(joined.begin() + static_cast<std::ptrdiff_t>(released), length - released, held.begin());
        heldLength = length - released;
        return true;
    }
};

PCryptor::ContainerCheck::ContainerCheck(std::string_view password) : m_state(std::make_unique<State>()) {
    // No key can be derived yet, since the salts arrive with the header.
    m_state->prepared = preparePassword(password);
}

PCryptor::ContainerCheck::~ContainerCheck() = default;

// Success means that nothing has gone wrong so far. Whether the password fits and the data is
// unaltered is known when finish returns.
core::Status PCryptor::ContainerCheck::add(core::ByteView piece) {
    State& state = *m_state;
    if (state.failed)
        return *state.failed;
    if (state.total < kHeaderLength) {
        // A piece may end inside the header or run past it; the remainder after this cut is
        // treated as body.
        const std::size_t taken = std::min(kHeaderLength - state.total, piece.size());
        std::copy_n(piece.begin(), taken, state.header.begin() + static_cast<std::ptrdiff_t>(state.total));
        state.total += taken;
        piece = piece.subspan(taken);
        // Checked as soon as two bytes are there, so a wrong version or option is refused before
        // the costly key derivation.
        if (state.total >= 2)
            state.failed = leadError(core::ByteView(state.header.data(), 2), state.total);
        // The total reaches kHeaderLength once, since the enclosing branch is closed from then on,
        // so begin runs a single time.
        if (!state.failed && state.total == kHeaderLength && !state.begin())
            state.failed = cryptoError(cipherFailed, "Key derivation failed");
        if (state.failed)
            return *state.failed;
    }
    if (piece.empty())
        return core::success();
    state.total += piece.size();
    if (!state.addBody(piece))
        state.failed = cryptoError(cipherFailed, "Decryption failed");
    return state.failed ? core::Status(*state.failed) : core::success();
}

// To be called once, after the last piece, because it finalizes both the MAC and the cipher.
core::Status PCryptor::ContainerCheck::finish() {
    State& state = *m_state;
    if (state.failed)
        return *state.failed;
    // Needed for input that ended before add had two bytes to judge: no bytes are reported as
    // empty, and a single byte by its version or its missing options.
    if (auto wrong = leadError(core::ByteView(state.header.data(), std::min<std::size_t>(2, state.total)),
                               state.total))
        return *wrong;
    // Must come before the MAC is finalized. Passing it means the header was complete, so begin
    // has run, and that `held` contains a full MAC.
    if (auto wrong = lengthError(state.total))
        return *wrong;
    std::array<std::uint8_t, kMacLength> mac{};
    if (!finishHmac(state.mac.get(), mac.data()))
        return cryptoError(cipherFailed, "Authentication code failed");
    if (CRYPTO_memcmp(mac.data(), state.held.data(), kMacLength) != 0)
        return cryptoError(authenticationFailed, "The data does not open with this password or was altered");
    // The final decrypt call may write up to one block.
    if (state.plaintext.size() < kBlockLength)
        state.plaintext.resize(kBlockLength);
    int written = 0;
    // Reached when the MAC already matches; the padding is the last thing that could still refuse
    // the container.
    const bool padded = EVP_DecryptFinal_ex(state.cipher.get(), state.plaintext.data(), &written) == 1;
    OPENSSL_cleanse(state.plaintext.data(), state.plaintext.size());
    if (!padded)
        return cryptoError(badPadding, "The encrypted data has invalid padding");
    return core::success();
}

} // namespace model
