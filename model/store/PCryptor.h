#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Result.h"
#include "platform/core/StopCheck.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace model {

// Where the account password turns into cryptography: the salted password hash of the store
// header and the encryption container of every encrypted datum. Stateless; safe on any thread.
//
// Container layout (no length fields):
//   0      1   version, always 2
//   1      1   options, 0x01: keys derived from a password, so the two salts follow
//   2      8   encryption salt
//   10     8   MAC salt
//   18     16  IV
//   34     n   AES-256-CBC ciphertext with PKCS#7 padding (n a multiple of 16, at least 16)
//   34+n   32  HMAC-SHA256 over every byte before it
// Keys: PBKDF2-HMAC-SHA1, 10000 iterations, 32 bytes, from the prepared password and each salt.
class PCryptor final {
public:
    PCryptor() = delete;

    static constexpr std::string_view kErrorDomain{"PCryptorErrorDomain"};
    enum ErrorCode : long {
        randomSourceFailed = 1,
        cipherFailed = 2,
        malformedContainer = 3, // too short, or a ciphertext that is not whole blocks
        unknownVersion = 4,
        unsupportedOptions = 5,
        authenticationFailed = 6, // wrong password or altered bytes
        badPadding = 7,
    };

    static constexpr std::uint8_t kVersion = 2;
    static constexpr std::uint8_t kOptionsPassword = 0x01;
    static constexpr std::size_t kSaltLength = 8;
    static constexpr std::size_t kIvLength = 16;
    static constexpr std::size_t kKeyLength = 32;
    static constexpr std::size_t kMacLength = 32;
    static constexpr std::size_t kHeaderLength = 2 + 2 * kSaltLength + kIvLength;
    static constexpr std::size_t kBlockLength = 16;
    static constexpr int kIterations = 10000;

    // Base64 text of the password's UTF-8 bytes: the input of every key derivation.
    static std::string preparePassword(std::string_view password);

    // Base64 of an 8-byte random salt followed by the 32-byte key of the prepared password.
    static core::Result<std::string> hashForPassword(std::string_view password);
    static std::string hashForPassword(std::string_view password, core::ByteView salt);
    // The first 8 bytes of the decoded hash (fewer when the hash is shorter).
    static core::Bytes extractSaltFromHash(std::string_view hash);
    // True when the password rehashed with the hash's own salt gives the same text. A hash that
    // does not decode to a salt matches nothing. Compares in constant time.
    static bool checkPassword(std::string_view password, std::string_view hash);

    static core::Result<core::Bytes> encryptData(core::ByteView plaintext, std::string_view password);
    static core::Result<std::string> encryptDataBase64(core::ByteView plaintext, std::string_view password);
    // The MAC is verified before anything is decrypted; no partial plaintext is ever returned.
    // `stopped` is asked between the steps and between pieces of a megabyte.
    static core::Result<core::Bytes> decryptData(core::ByteView container, std::string_view password,
                                                 bool passwordIsPrepared = false,
                                                 const core::StopCheck& stopped = {});
    // Whether a container handed over a piece at a time opens with a password, as decryptData would
    // open it whole (the same error for one that does not), holding no more than a piece: for a file
    // anyone may have planted large. Its MAC is computed and its ciphertext decrypted as the pieces
    // come, the plaintext wiped piece by piece and never handed out; the padding and the MAC are
    // judged at the end. A container whose first bytes already say it cannot open (another
    // version, no password) fails the piece that says so, so that a reader stops there.
    class ContainerCheck final {
    public:
        explicit ContainerCheck(std::string_view password);
        ~ContainerCheck();
        ContainerCheck(const ContainerCheck&) = delete;
        ContainerCheck& operator=(const ContainerCheck&) = delete;

        core::Status add(core::ByteView piece);
        // Success when everything added is a whole container that opens.
        core::Status finish();

    private:
        struct State;
        std::unique_ptr<State> m_state;
    };

    // Characters outside the Base64 alphabet are skipped.
    static core::Result<core::Bytes> decryptDataBase64(std::string_view base64, std::string_view password);

    // The length of the container of a plaintext of `plaintextLength` bytes.
    static constexpr std::size_t containerLength(std::size_t plaintextLength) {
        return kHeaderLength + (plaintextLength / kBlockLength + 1) * kBlockLength + kMacLength;
    }
};

} // namespace model
