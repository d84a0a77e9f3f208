// The encryption container, opened from any bytes. Half the inputs go in as they are (the checks of
// the layout and of the authentication code); the other half are sealed with a valid code first, so
// the decryption and its padding checks see arbitrary ciphertext too. Opening answers plaintext
// only for a whole, authentic container, and then exactly the sealed bytes decrypt.

#include "FuzzInput.h"
#include "model/store/PCryptor.h"

#include <array>
#include <cstdlib>
#include <openssl/evp.h>

namespace {

using model::PCryptor;

constexpr std::string_view kPassword = "fuzz";
constexpr std::array<std::uint8_t, PCryptor::kSaltLength> kMacSalt{1, 2, 3, 4, 5, 6, 7, 8};

// The MAC key for the fixed salt, derived once: a derivation per input would starve the fuzzer.
const std::array<std::uint8_t, PCryptor::kKeyLength>& macKey() {
    static const auto key = [] {
        std::array<std::uint8_t, PCryptor::kKeyLength> bytes{};
        const std::string prepared = PCryptor::preparePassword(kPassword);
        PKCS5_PBKDF2_HMAC(prepared.data(), static_cast<int>(prepared.size()), kMacSalt.data(),
                          static_cast<int>(kMacSalt.size()), PCryptor::kIterations, EVP_sha1(),
                          static_cast<int>(bytes.size()), bytes.data());
        return bytes;
    }();
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const bool seal = input.flag();
    const std::string_view body = input.rest();
    core::Bytes container;
    if (!seal) {
        container.assign(body.begin(), body.end());
    } else {
        // version, options, encryption salt (fuzzed), MAC salt (fixed), IV and ciphertext (fuzzed).
        container = {PCryptor::kVersion, PCryptor::kOptionsPassword};
        const std::string_view encryptionSalt = body.substr(0, std::min(body.size(), PCryptor::kSaltLength));
        container.insert(container.end(), encryptionSalt.begin(), encryptionSalt.end());
        container.resize(2 + PCryptor::kSaltLength, 0);
        container.insert(container.end(), kMacSalt.begin(), kMacSalt.end());
        const std::string_view rest = body.substr(encryptionSalt.size());
        container.insert(container.end(), rest.begin(), rest.end());
        std::array<std::uint8_t, PCryptor::kMacLength> mac{};
        std::size_t macLength = 0;
        EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, macKey().data(), macKey().size(),
                  container.data(), container.size(), mac.data(), mac.size(), &macLength);
        container.insert(container.end(), mac.begin(), mac.end());
    }
    const auto opened = PCryptor::decryptData(container, kPassword);
    if (opened) {
        const std::size_t cipher = container.size() - PCryptor::kHeaderLength - PCryptor::kMacLength;
        // PKCS#7 takes 1 to 16 bytes of the last block.
        if (opened->size() >= cipher || opened->size() + PCryptor::kBlockLength < cipher)
            std::abort();
    }
    (void)PCryptor::decryptDataBase64(std::string_view(reinterpret_cast<const char*>(data), size), kPassword);
    (void)PCryptor::extractSaltFromHash(body);
    return 0;
}
