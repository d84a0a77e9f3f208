/*
 * Checks PCryptor's containers and password hashes by round trip, by exact byte positions, and
 * against a second implementation in the independent namespace, which exposes a mistake that
 * encryption and decryption share. A container is version, options, two 8-byte salts, a 16-byte
 * IV, ciphertext and a 32-byte MAC; the offsets 2, 10, 18 and 34 used below follow from that. Many
 * refusals are compared by error code, because the check that turns a container down decides what
 * the caller is told. The last test feeds ContainerCheck in pieces and holds it to the answer of
 * decryptData.
 */
#include "model/store/PCryptor.h"

#include "IndependentContainer.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

using model::PCryptor;

// The bytes follow a fixed sequence (7, 138, 13 and so on) that repeats after 256, because 131 is
// odd. Each run gets the same data, and neighbouring 16-byte blocks differ, so a lost or swapped
// block shows up in the comparison.
core::Bytes patterned(std::size_t size) {
    core::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + 7) & 0xFF);
    return bytes;
}

// The empty password is a legal one here, and the Cyrillic letters take two bytes each in UTF-8,
// so code that counts characters or takes an empty password for a missing one fails.
const char* const kPasswords[] = {"correct horse", "пароль Ёжик", "", "1234"};

TEST(PCryptor, PreparedPasswordIsBase64OfUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"abc", "YWJj"}, {"1234", "MTIzNA=="}, {"пароль", "0L/QsNGA0L7Qu9GM"}};
    for (const auto& [password, prepared] : cases)
        EXPECT_EQ(PCryptor::preparePassword(password), prepared) << password;
}

TEST(PCryptor, ContainersRoundTripWithTheirLayout) {
    for (const char* password : kPasswords) {
        // 15 and 16 lie on either side of a block boundary: 15 bytes are padded to one block,
        // giving 66 + 16 = 82, while 16 bytes need a whole extra block of padding, giving 66 + 32
        // = 98.
        for (const std::size_t size : {0u, 15u, 16u, 1000u}) {
            const core::Bytes plaintext = patterned(size);
            auto container = PCryptor::encryptData(plaintext, password);
            ASSERT_TRUE(container.ok()) << container.error().describe();
            EXPECT_EQ(container->size(), PCryptor::containerLength(size)) << size;
            // The length is spelled out again in plain numbers, 34 header bytes plus 32 MAC bytes
            // plus the padded ciphertext, so that a mistake in containerLength can't hide behind
            // its own result.
            EXPECT_EQ(container->size(), 66 + (size / 16 + 1) * 16) << size;
            EXPECT_EQ((*container)[0], 2);
            EXPECT_EQ((*container)[1], 1);
            auto opened = PCryptor::decryptData(*container, password);
            ASSERT_TRUE(opened.ok()) << password << " " << size << " " << opened.error().describe();
            EXPECT_EQ(*opened, plaintext);
            // Appending a letter gives a different password even when the original is empty. The
            // MAC key comes from the password too, so the mismatch must show in the MAC and not as
            // an error of padding.
            auto wrong = PCryptor::decryptData(*container, std::string(password) + "x");
            ASSERT_FALSE(wrong.ok());
            EXPECT_EQ(wrong.error().code, PCryptor::authenticationFailed);
        }
    }
}

// Data of several megabytes opens in pieces: whole, whichever piece boundary its length falls
// on, and a stop asked at any step (the two key derivations, each megabyte of the check and of the
// decryption) ends it as cancelled.
TEST(PCryptor, LargeDataOpensInPiecesAndAStopEndsItAtAnyStep) {
    // With padding the ciphertexts are 3 MiB + 16, exactly 2 MiB, and 2 MiB + 16 bytes, so the
    // last piece is a lone block in the first and third case and a full megabyte in the second.
    for (const std::size_t size :
         {std::size_t{3} << 20, (std::size_t{2} << 20) - 16, (std::size_t{2} << 20) + 5}) {
        const core::Bytes plaintext = patterned(size);
        const auto container = PCryptor::encryptData(plaintext, "1234").value();
        int asked = 0;
        // This callback never asks to stop. It counts how often it is asked, and that count drives
        // the loop below.
        auto opened = PCryptor::decryptData(container, "1234", false, [&] { return ++asked < 0; });
        ASSERT_TRUE(opened.ok()) << size << " " << opened.error().describe();
        EXPECT_EQ(*opened, plaintext) << size;
        const int steps = asked;
        // Two key derivations plus one question per full megabyte in each of the two passes: at
        // least 8 for 3 MiB, 4 for 2 MiB - 16 and 6 for 2 MiB + 5. It is a lower bound, since a
        // partial last piece may be asked about as well.
        EXPECT_GE(steps, 2 + 2 * static_cast<int>(size >> 20)) << size;
        // A stop at the very last question must cancel too, so a nearly finished result is given
        // up and not returned.
        for (int stopAt = 1; stopAt <= steps; ++stopAt) {
            asked = 0;
            auto stopped = PCryptor::decryptData(container, "1234", false, [&] { return ++asked >= stopAt; });
            ASSERT_FALSE(stopped.ok()) << size << " at " << stopAt;
            EXPECT_TRUE(stopped.error().isUserCancelled()) << stopped.error().describe();
        }
    }
}

// Even with nothing to encrypt, padding adds one full block, so 34 + 16 + 32 = 82 is the smallest
// container.
TEST(PCryptor, EmptyPlaintextGivesEightyTwoBytes) {
    auto container = PCryptor::encryptData({}, "pw");
    ASSERT_TRUE(container.ok());
    EXPECT_EQ(container->size(), 82u);
    auto opened = PCryptor::decryptData(*container, "pw");
    ASSERT_TRUE(opened.ok());
    EXPECT_TRUE(opened->empty());
}

TEST(PCryptor, SameDataTwiceGivesDifferentSaltsIvAndCiphertext) {
    // Nine bytes pad to a single block, so both containers have 82 bytes and the regions below
    // cover everything behind the version and options bytes. A text of 16 bytes or more would move
    // the MAC and make the last offset wrong.
    const core::Bytes plaintext = core::bytesOf("same data");
    auto first = PCryptor::encryptData(plaintext, "pw");
    auto second = PCryptor::encryptData(plaintext, "pw");
    ASSERT_TRUE(first.ok() && second.ok());
    // Salts, IV, ciphertext and MAC: every region differs.
    const std::pair<std::size_t, std::size_t> regions[] = {{2, 8}, {10, 8}, {18, 16}, {34, 16}, {50, 32}};
    for (const auto& [offset, length] : regions)
        EXPECT_FALSE(
            std::equal(first->begin() + offset, first->begin() + offset + length, second->begin() + offset))
            << offset;
    EXPECT_EQ(*PCryptor::decryptData(*first, "pw"), plaintext);
    EXPECT_EQ(*PCryptor::decryptData(*second, "pw"), plaintext);
}

// Flipping the low bit turns version 2 into 3 in byte 0 and clears the password bit in byte 1, so
// these two get codes of their own. From byte 2 on, be it salt, IV, ciphertext or the MAC itself,
// the change must surface as a failed authentication.
TEST(PCryptor, EverySingleByteChangeIsRejected) {
    auto container = PCryptor::encryptData(core::bytesOf("attack at dawn, bring maps"), "pw");
    ASSERT_TRUE(container.ok());
    for (std::size_t i = 0; i < container->size(); ++i) {
        core::Bytes altered = *container;
        altered[i] ^= 0x01;
        auto opened = PCryptor::decryptData(altered, "pw");
        ASSERT_FALSE(opened.ok()) << "byte " << i;
        const long expected = i == 0   ? PCryptor::unknownVersion
                              : i == 1 ? PCryptor::unsupportedOptions
                                       : PCryptor::authenticationFailed;
        EXPECT_EQ(opened.error().code, expected) << "byte " << i;
        EXPECT_EQ(opened.error().domain, PCryptor::kErrorDomain);
    }
    // Other option bits beside the password bit are covered by the MAC as well.
    core::Bytes options = *container;
    options[1] ^= 0x80;
    auto opened = PCryptor::decryptData(options, "pw");
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().code, PCryptor::authenticationFailed);
}

TEST(PCryptor, TruncatedOrExtendedContainersAreRejected) {
    auto container = PCryptor::encryptData(patterned(20), "pw");
    ASSERT_TRUE(container.ok());
    // The container has 98 bytes, and its prefix of 82 has the layout of a container with empty
    // plaintext, so its length gives nothing away. The reason for the refusal varies with the
    // length, and the test asks just for a failure.
    for (std::size_t length = 0; length < container->size(); ++length) {
        const core::Bytes prefix(container->begin(),
                                 container->begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(PCryptor::decryptData(prefix, "pw").ok()) << length;
    }
    core::Bytes longer = *container;
    longer.push_back(0);
    EXPECT_FALSE(PCryptor::decryptData(longer, "pw").ok());
    longer.insert(longer.end(), 15, 0); // whole blocks more: passes the shape check, fails the MAC
    auto opened = PCryptor::decryptData(longer, "pw");
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().code, PCryptor::authenticationFailed);
}

// The third argument says that the password has already been through preparePassword. Raw text
// passed with the flag set is used as it stands, which derives other keys, so the container does
// not open.
TEST(PCryptor, PreparedPasswordFlagSkipsPreparation) {
    auto container = PCryptor::encryptData(core::bytesOf("x"), "пин");
    ASSERT_TRUE(container.ok());
    EXPECT_TRUE(PCryptor::decryptData(*container, PCryptor::preparePassword("пин"), true).ok());
    EXPECT_FALSE(PCryptor::decryptData(*container, "пин", true).ok());
}

TEST(PCryptor, Base64FormsSkipForeignCharactersAndRejectNothing) {
    const core::Bytes plaintext = patterned(40);
    auto text = PCryptor::encryptDataBase64(plaintext, "pw");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text->find_first_of("\r\n "), std::string::npos);
    std::string broken = *text;
    // The later position goes first, so that neither insertion shifts the place meant for the
    // other. The line break falls between two groups of four characters, the space splits one, so
    // the decoder has to drop both before it groups.
    broken.insert(20, "\n");
    broken.insert(5, " ");
    auto opened = PCryptor::decryptDataBase64(broken, "pw");
    ASSERT_TRUE(opened.ok()) << opened.error().describe();
    EXPECT_EQ(*opened, plaintext);
    // With foreign characters skipped, "!!!" amounts to the empty text. The last two decode to two
    // bytes at most, far short of the 82 that the smallest container needs.
    for (const char* bad : {"", "!!!", "AgE=", "Ag"}) {
        auto failed = PCryptor::decryptDataBase64(bad, "pw");
        EXPECT_FALSE(failed.ok()) << bad;
    }
}

TEST(PCryptor, HashIsSaltedPbkdf2OfThePreparedPassword) {
    for (const char* password : kPasswords) {
        auto hash = PCryptor::hashForPassword(password);
        ASSERT_TRUE(hash.ok());
        // 8 salt bytes and 32 key bytes make 40, which is 14 groups of Base64 or 56 characters.
        // The last group holds a single byte, hence the two equals signs.
        EXPECT_EQ(hash->size(), 56u);
        EXPECT_EQ(hash->substr(54), "==");
        EXPECT_TRUE(PCryptor::checkPassword(password, *hash)) << password;
        EXPECT_FALSE(PCryptor::checkPassword(std::string(password) + " ", *hash));
        EXPECT_NE(*PCryptor::hashForPassword(password), *hash); // a fresh salt every time

        // Recomputed independently: Base64(salt || PBKDF2-SHA1(Base64(UTF-8), salt, 10000, 32)).
        const core::Bytes salt = PCryptor::extractSaltFromHash(*hash);
        // The salt goes to pbkdf2 as a bare pointer without a length, so a salt of the wrong size
        // has to end the test here.
        ASSERT_EQ(salt.size(), 8u);
        independent::Bytes expected(salt.begin(), salt.end());
        const independent::Bytes key = independent::pbkdf2(password, salt.data());
        expected.insert(expected.end(), key.begin(), key.end());
        EXPECT_EQ(*hash, core::base64Encode(expected));
        // Once the salt is given the hash is fully determined, which is what makes it possible to
        // check a password against a stored hash.
        EXPECT_EQ(PCryptor::hashForPassword(password, salt), *hash);
    }
}

TEST(PCryptor, DamagedHashesMatchNoPassword) {
    const std::string good = *PCryptor::hashForPassword("pw");
    std::string altered = good;
    // Character 20 belongs to bytes 15 to 17 of the 40, so this damages the derived key and leaves
    // the salt, bytes 0 to 7, intact. Choosing between A and B guarantees a change that is still
    // valid Base64.
    altered[20] = altered[20] == 'A' ? 'B' : 'A';
    // A blank or line break around an otherwise right hash counts as damage, unlike in the Base64
    // containers, where such characters are skipped.
    const std::string cases[] = {"", "abc", "AAAA", good.substr(0, 10), altered, good + "\n", " " + good};
    for (const auto& hash : cases)
        EXPECT_FALSE(PCryptor::checkPassword("pw", hash)) << hash;
}

TEST(PCryptor, OpensAContainerSealedIndependently) {
    for (const char* password : kPasswords) {
        // 16 bytes arrive with a full block of padding and 100 with 12 bytes of it; PCryptor must
        // take off exactly that much.
        for (const std::size_t size : {0u, 16u, 100u}) {
            const core::Bytes plaintext = patterned(size);
            const independent::Bytes container = independent::seal(plaintext, password);
            auto opened = PCryptor::decryptData(container, password);
            ASSERT_TRUE(opened.ok()) << opened.error().describe();
            EXPECT_EQ(*opened, plaintext);
        }
    }
}

TEST(PCryptor, SealsAContainerThatOpensIndependently) {
    for (const char* password : kPasswords) {
        // 31 bytes leave room for a single padding byte, the shortest padding there is.
        for (const std::size_t size : {0u, 31u, 100u}) {
            const core::Bytes plaintext = patterned(size);
            auto container = PCryptor::encryptData(plaintext, password);
            ASSERT_TRUE(container.ok());
            const auto opened = independent::open(*container, password);
            ASSERT_TRUE(opened.has_value()) << password << " " << size;
            EXPECT_EQ(*opened, plaintext);
            EXPECT_FALSE(independent::open(*container, "other").has_value());
        }
    }
}

// A container whose MAC holds over ciphertext that does not end in valid padding: only a check
// that decrypts, not one that authenticates alone, refuses it.
core::Bytes authenticatedButBadlyPadded(const std::string& password) {
    core::Bytes out(PCryptor::kHeaderLength, 0);
    out[0] = PCryptor::kVersion;
    out[1] = PCryptor::kOptionsPassword;
    // Salts and IV are fixed here and not random, each product being cut to one byte, so the
    // container comes out the same on every run.
    for (std::size_t i = 2; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(i * 37);
    // The first salt belongs to the encryption key and the second to the MAC key. If they were
    // swapped, the MAC would not match and the test would meet authenticationFailed in place of
    // badPadding.
    const auto encryptionKey = independent::pbkdf2(password, out.data() + 2);
    const auto macKey = independent::pbkdf2(password, out.data() + 10);
    core::Bytes plaintext = patterned(32);
    plaintext.back() = 0; // no padding ends in a zero
    core::Bytes ciphertext(plaintext.size());
    int written = 0;
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, encryptionKey.data(), out.data() + 18);
    // With padding off and whole blocks going in, EVP_EncryptUpdate writes all 32 bytes and leaves
    // nothing for a final call to add, so the zero stays the last plaintext byte.
    EVP_CIPHER_CTX_set_padding(cipher, 0);
    EVP_EncryptUpdate(cipher, ciphertext.data(), &written, plaintext.data(),
                      static_cast<int>(plaintext.size()));
    EVP_CIPHER_CTX_free(cipher);
    out.insert(out.end(), ciphertext.begin(), ciphertext.end());
    unsigned char mac[32];
    unsigned int macLength = 0;
    // The MAC covers header and ciphertext, so the ciphertext has to be appended before this call
    // and the MAC after it.
    HMAC(EVP_sha256(), macKey.data(), 32, out.data(), out.size(), mac, &macLength);
    out.insert(out.end(), mac, mac + macLength);
    return out;
}

// A container handed over a piece at a time, in pieces of any size, opens exactly when the whole
// would, with the same error when it does not.
TEST(PCryptor, AContainerCheckedInPiecesOpensExactlyAsTheWhole) {
    const core::Bytes good = *PCryptor::encryptData(patterned(3 * 1024 * 1024 + 5), "pw");
    const core::Bytes small = *PCryptor::encryptData(patterned(20), "pw");
    // Both helpers take the container by value, so good and small stay intact for the other cases.
    const auto with = [](core::Bytes bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    const auto flipped = [](core::Bytes bytes, std::size_t at) {
        bytes[at] ^= 0x01;
        return bytes;
    };
    struct Case {
        const char* name;
        core::Bytes container;
        const char* password;
        long error; // none when it opens
    };
    constexpr long kOpens = 0;
    const Case cases[] = {
        {"large", good, "pw", kOpens},
        {"small", small, "pw", kOpens},
        {"empty plaintext", *PCryptor::encryptData({}, "pw"), "pw", kOpens},
        {"another password", good, "wp", PCryptor::authenticationFailed},
        {"empty", {}, "pw", PCryptor::malformedContainer},
        {"one byte", {PCryptor::kVersion}, "pw", PCryptor::unsupportedOptions},
        {"another version", with(good, 0, 3), "pw", PCryptor::unknownVersion},
        {"no password", with(good, 1, 0), "pw", PCryptor::unsupportedOptions},
        {"the header alone", core::Bytes(small.begin(), small.begin() + PCryptor::kHeaderLength), "pw",
         PCryptor::malformedContainer},
        {"not whole blocks", core::Bytes(small.begin(), small.end() - 1), "pw", PCryptor::malformedContainer},
        {"a salt changed", flipped(small, 3), "pw", PCryptor::authenticationFailed},
        {"the ciphertext changed", flipped(good, good.size() / 2), "pw", PCryptor::authenticationFailed},
        {"the last ciphertext block changed", flipped(good, good.size() - PCryptor::kMacLength - 1), "pw",
         PCryptor::authenticationFailed},
        {"the MAC changed", flipped(good, good.size() - 1), "pw", PCryptor::authenticationFailed},
        {"whole blocks more",
         [&] {
             core::Bytes longer = small;
             longer.insert(longer.end(), 16, 0);
             return longer;
         }(),
         "pw", PCryptor::authenticationFailed},
        {"authenticated, badly padded", authenticatedButBadlyPadded("pw"), "pw", PCryptor::badPadding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = PCryptor::decryptData(c.container, c.password);
        // decryptData is the yardstick, so it is held to the table first. A wrong expectation ends
        // the test here and is not blamed on the check in pieces.
        ASSERT_EQ(whole.ok(), c.error == kOpens) << "the case itself";
        if (!whole.ok()) {
            ASSERT_EQ(whole.error().code, c.error) << "the case itself";
        }
        // 33 cuts the 98 bytes of the small container into 33, 33 and 32, so one boundary falls
        // inside the 34-byte header and the other exactly where the MAC begins. The last length
        // hands everything over at once; for the empty container it is 0, which is harmless
        // because the loop below then never runs.
        for (const std::size_t pieceLength : {std::size_t{1}, std::size_t{7}, std::size_t{33},
                                              std::size_t{65537}, std::size_t{1} << 20, c.container.size()}) {
            if (pieceLength == 1 && c.container.size() > 4096)
                continue; // a byte at a time is shown on the small ones
            SCOPED_TRACE(pieceLength);
            PCryptor::ContainerCheck check(c.password);
            core::Status added = core::success();
            // The loop ends at the first refused piece, and finish is called only when every piece
            // was accepted. An error may come from either call, and both must match the error of
            // the whole.
            for (std::size_t at = 0; added && at < c.container.size(); at += pieceLength)
                added = check.add(
                    core::ByteView(c.container).subspan(at, std::min(pieceLength, c.container.size() - at)));
            const auto checked = added ? check.finish() : added;
            ASSERT_EQ(checked.ok(), whole.ok()) << (checked ? "" : checked.error().describe());
            if (!whole.ok()) {
                EXPECT_EQ(checked.error().domain, whole.error().domain);
                EXPECT_EQ(checked.error().code, whole.error().code);
            }
        }
    }
}

} // namespace
