/*
 * Seals and opens byte containers with a password. Both directions derive two keys from the
 * password, one for AES-256-CBC and one for HMAC-SHA256, each with its own salt from the header.
 * The layout is 2 fixed bytes, an 8-byte encryption salt, an 8-byte MAC salt, a 16-byte IV, the
 * ciphertext and a 32-byte MAC, so offsets in seal and open must change together.
 */
#pragma once

// A second, deliberately separate implementation of the encrypted container, written from the byte
// table with plain OpenSSL calls, so the tests can check our sealing and opening against it.

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <optional>
#include <string>
#include <vector>

namespace independent {

using Bytes = std::vector<unsigned char>;

inline std::string base64(const std::string& text) {
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // appends. Five bytes need 8 + 1 = 9; the resize then cuts the NUL off.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Reads exactly 8 bytes at salt. The key comes from the base64 text of the password, not from its
// raw bytes.
inline Bytes pbkdf2(const std::string& password, const unsigned char* salt) {
    const std::string prepared = base64(password);
    Bytes key(32);
    PKCS5_PBKDF2_HMAC(prepared.data(), static_cast<int>(prepared.size()), salt, 8, 10000, EVP_sha1(), 32,
                      key.data());
    return key;
}

inline Bytes seal(const Bytes& plaintext, const std::string& password) {
    Bytes out(34);
    out[0] = 2;
    out[1] = 1;
    // Fills both salts and the IV in one go, bytes 2 to 33, before the keys are derived from them.
    RAND_bytes(out.data() + 2, 32);
    const Bytes encryptionKey = pbkdf2(password, out.data() + 2);
    const Bytes macKey = pbkdf2(password, out.data() + 10);
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    // Padding adds 1 to 16 bytes: 20 bytes of plaintext become 32, within the 36 reserved.
    Bytes ciphertext(plaintext.size() + 16);
    int n1 = 0;
    int n2 = 0;
    EVP_EncryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, encryptionKey.data(), out.data() + 18);
    EVP_EncryptUpdate(cipher, ciphertext.data(), &n1, plaintext.data(), static_cast<int>(plaintext.size()));
    EVP_EncryptFinal_ex(cipher, ciphertext.data() + n1, &n2);
    EVP_CIPHER_CTX_free(cipher);
    out.insert(out.end(), ciphertext.begin(), ciphertext.begin() + n1 + n2);
    unsigned char mac[32];
    unsigned int macLength = 0;
    // Runs after the ciphertext is appended, so the MAC covers the header as well.
    HMAC(EVP_sha256(), macKey.data(), 32, out.data(), out.size(), mac, &macLength);
    out.insert(out.end(), mac, mac + macLength);
    return out;
}

inline std::optional<Bytes> open(const Bytes& container, const std::string& password) {
    // 82 is the 34-byte header, one cipher block and the 32-byte MAC; even empty plaintext is
    // padded to a full block.
    if (container.size() < 82 || container[0] != 2 || container[1] != 1)
        return std::nullopt;
    const Bytes macKey = pbkdf2(password, container.data() + 10);
    unsigned char mac[32];
    unsigned int macLength = 0;
    HMAC(EVP_sha256(), macKey.data(), 32, container.data(), container.size() - 32, mac, &macLength);
    if (!std::equal(mac, mac + 32, container.end() - 32))
        return std::nullopt;
    const Bytes encryptionKey = pbkdf2(password, container.data() + 2);
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    Bytes plaintext(container.size());
    int n1 = 0;
    int n2 = 0;
    EVP_DecryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, encryptionKey.data(), container.data() + 18);
    // 66 is header plus MAC, so the smallest container passes 16 bytes.
    EVP_DecryptUpdate(cipher, plaintext.data(), &n1, container.data() + 34,
                      static_cast<int>(container.size() - 66));
    const int ok = EVP_DecryptFinal_ex(cipher, plaintext.data() + n1, &n2);
    EVP_CIPHER_CTX_free(cipher);
    if (ok != 1)
        return std::nullopt;
    plaintext.resize(static_cast<std::size_t>(n1 + n2));
    return plaintext;
}

} // namespace independent
