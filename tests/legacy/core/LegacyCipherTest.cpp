#include "legacy/core/LegacyCipher.h"

#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <optional>
#include <string>

namespace {

// The cipher keeps one context per thread: runs that keep the padding (the head of a scan, read
// by whole blocks) and runs that strip it follow each other in any order on it.
TEST(LegacyCipher, RunsWithAndWithoutPaddingShareTheThreadsContext) {
    const core::Bytes key(32, 7);
    const core::Bytes iv(16, 3);
    const core::Bytes plain = core::bytesOf("Петров Пётр Петрович, запись 1");
    const auto sealed = legacy::LegacyCipher::encrypt(plain, key, iv);
    ASSERT_TRUE(sealed);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto blocks = legacy::LegacyCipher::decryptBlocks(*sealed, key, iv);
        ASSERT_TRUE(blocks);
        EXPECT_EQ(blocks->size(), sealed->size()) << "the padding stays with the blocks";
        EXPECT_EQ(legacy::LegacyCipher::decrypt(*sealed, key, iv), std::optional(plain));
    }
}

// The same run on a context of its own, keyed from nothing: what every run must give, whatever
// ran on the thread's context before it.
std::optional<core::Bytes> freshRun(bool encrypting, const core::Bytes& input, const core::Bytes& key,
                                    const core::Bytes& iv) {
    const core::Bytes preparedKey = legacy::LegacyCipher::prepareKey(key);
    const core::Bytes preparedIv = legacy::LegacyCipher::prepareIv(iv, preparedKey.size());
    const EVP_CIPHER* cipher = preparedKey.size() == 16   ? EVP_aes_128_cbc()
                               : preparedKey.size() == 24 ? EVP_aes_192_cbc()
                                                          : EVP_aes_256_cbc();
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
    core::Bytes out(input.size() + 16);
    int written = 0, last = 0;
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, preparedKey.data(), preparedIv.data(), encrypting) != 1 ||
        EVP_CipherUpdate(context.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// Runs under one key follow each other on the thread's context without keying it again; runs
// under other keys, key sizes and directions, and runs that fail (a wrong password's padding) in
// between, all give what a context keyed afresh gives.
TEST(LegacyCipher, EveryRunGivesWhatAFreshContextGives) {
    const core::Bytes keys[] = {core::Bytes(32, 7), core::Bytes(32, 8), core::Bytes(16, 9), core::Bytes(20, 5)};
    const core::Bytes ivs[] = {core::Bytes(16, 3), core::Bytes(16, 4)};
    std::vector<core::Bytes> sealed;
    for (const auto& key : keys)
        for (const auto& iv : ivs)
            for (const char* text : {"Петров", "Петров Пётр Петрович, запись 1, и ещё немного текста"}) {
                const auto plain = core::bytesOf(text);
                const auto made = legacy::LegacyCipher::encrypt(plain, key, iv);
                ASSERT_TRUE(made);
                EXPECT_EQ(made, freshRun(true, plain, key, iv));
                sealed.push_back(*made);
            }
    // Every sealed value under every key and IV: the right ones open, the wrong ones fail or give
    // other bytes, exactly as a fresh context does, in an order that changes key at every turn
    // and stays on one for several.
    int opened = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& value : sealed)
            for (const auto& key : keys)
                for (const auto& iv : ivs) {
                    const auto expected = freshRun(false, value, key, iv);
                    EXPECT_EQ(legacy::LegacyCipher::decrypt(value, key, iv), expected);
                    core::Bytes into;
                    EXPECT_EQ(legacy::LegacyCipher::decryptInto(into, value, key, iv), expected.has_value());
                    if (expected) {
                        EXPECT_EQ(into, *expected);
                        ++opened;
                    }
                }
    EXPECT_GE(opened, 2 * static_cast<int>(sealed.size())) << "each value opens under its own key";
}

} // namespace
