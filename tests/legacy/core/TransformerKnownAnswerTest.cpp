// Known answers for every transformer class, both directions. The expected bytes come from an
// encoder written here from the byte recipe with plain OpenSSL calls, not from the code under test.

#include "legacy/core/CryptTransformer.h"
#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/ImageTransformer.h"
#include "legacy/core/KeyedArchive.h"
#include "legacy/core/ValuePlaintext.h"
#include "support/FileTestSupport.h"
#include "tools/legacy_fixture/TransformerCatalog.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {

using core::Bytes;
using legacy::LegacyValue;
using legacy::ValueKind;
using Encoding = legacy_fixture::TransformerCatalog::Encoding;

// --- the reference encoder ------------------------------------------------------------------

Bytes refSha256(std::string_view text) {
    // The digest is 32 bytes, just the key length AES-256 takes, so the reference functions pass
    // it on unchanged.
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

// Encrypts with OpenSSL's default padding, which adds 1 to 16 bytes, so empty plaintext still
// gives one block. OpenSSL reads as many key bytes as the cipher needs without being told the
// length, so the caller must pass a key that fits.
Bytes refCbc(const EVP_CIPHER* cipher, const Bytes& key, const Bytes& iv16, const Bytes& plaintext) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EXPECT_EQ(EVP_EncryptInit_ex(context, cipher, nullptr, key.data(), iv16.data()), 1);
    // Room for the padding. For 20 bytes of plaintext the buffer is 36, Update writes 16, Final
    // writes 16 more after them, and the resize leaves 32.
    Bytes out(plaintext.size() + 16);
    int n1 = 0, n2 = 0;
    EXPECT_EQ(
        EVP_EncryptUpdate(context, out.data(), &n1, plaintext.data(), static_cast<int>(plaintext.size())), 1);
    EXPECT_EQ(EVP_EncryptFinal_ex(context, out.data() + n1, &n2), 1);
    EVP_CIPHER_CTX_free(context);
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

std::string refBase64(const Bytes& bytes) {
    // EVP_EncodeBlock also writes a closing NUL, which its result does not count. For 16 bytes the
    // buffer is 4 * 6 + 1 = 25 characters, and 24 are kept.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Stored form: the 32-byte IV field as it is, then the ciphertext. AES takes a 16-byte IV, so only
// the first half of the field goes into the cipher.
Bytes refEncryptionFamily(std::string_view password, const Bytes& v32, const Bytes& plaintext) {
    Bytes stored = v32;
    const Bytes c =
        refCbc(EVP_aes_256_cbc(), refSha256(password), Bytes(v32.begin(), v32.begin() + 16), plaintext);
    stored.insert(stored.end(), c.begin(), c.end());
    return stored;
}

// With an IV of zeros the same password and plaintext give the same text each time, which is what
// lets the class be compared without passing it an IV.
Bytes refCryptFamily(std::string_view password, const Bytes& plaintext) {
    return core::bytesOf(refBase64(refCbc(EVP_aes_256_cbc(), refSha256(password), Bytes(16, 0), plaintext)));
}

// The legacy cipher's key rule, spelt out: <16 -> AES-128 zero-padded, 16..23 -> AES-192
// zero-padded to 24, >=24 -> AES-256 padded or cut to 32.
Bytes refImageFamily(std::string_view password, const Bytes& archive) {
    // The password's own bytes are the key here, with no hash in between, which is why its length
    // decides the cipher.
    Bytes key = core::bytesOf(password);
    const EVP_CIPHER* cipher = nullptr;
    if (key.size() < 16) {
        key.resize(16, 0);
        cipher = EVP_aes_128_cbc();
    } else if (key.size() < 24) {
        key.resize(24, 0);
        cipher = EVP_aes_192_cbc();
    } else {
        // This resize works both ways: a 24-byte password gains 8 zeros, a 40-byte one loses its
        // last 8 bytes.
        key.resize(32, 0);
        cipher = EVP_aes_256_cbc();
    }
    return refCbc(cipher, key, Bytes(16, 0), archive);
}

// --- values ---------------------------------------------------------------------------------

std::string testPassword(std::size_t length, unsigned seed) {
    std::string password;
    // The remainder keeps each character within 0x20 to 0x7E. Seed 7 starts with 217 % 95 = 27,
    // which gives 0x3B, a semicolon.
    for (std::size_t i = 0; i < length; ++i)
        password += static_cast<char>(0x20 + (seed * 31 + i * 7) % 95); // printable ASCII, blanks too
    return password;
}

legacy::LegacyPasswords testPasswords() {
    using F = legacy::PasswordFamily;
    // Every family gets a password of a different length, so a class that asks for the wrong
    // family produces other bytes and fails.
    legacy::LegacyPasswords passwords;
    passwords.set(F::militaryID, testPassword(59, 1));
    passwords.set(F::medicalInsurancePolicy, testPassword(73, 2));
    passwords.set(F::notes, testPassword(54, 3));
    passwords.set(F::birthSertificate, testPassword(75, 4));
    passwords.set(F::drivingLicense, testPassword(64, 5));
    passwords.set(F::scanImage, testPassword(70, 6));
    passwords.set(F::shared, testPassword(20, 7));
    return passwords;
}

// A failed encoding is recorded and gives empty bytes, since a function that returns a value
// cannot use ASSERT. Callers build the picture anew and compare the results, so two calls must
// give the same bytes.
Bytes jpegPicture() {
    auto jpeg = gfx::Image::solid(gfx::Color::rgb(0.2, 0.5, 0.8), {6, 4})->encodeJpeg(60);
    EXPECT_TRUE(jpeg.ok());
    return jpeg.ok() ? *jpeg : Bytes();
}

// One value with the text it must become before encryption; plaintextOf turns the pair into bytes.
struct PlainCase {
    LegacyValue value;
    std::string plaintext; // as the recipe writes it; empty for pictures
};

std::vector<PlainCase> casesFor(ValueKind kind) {
    switch (kind) {
    case ValueKind::text:
        // The lengths try the padding: 0 and 15 bytes fill one block, while exactly 16 need a
        // second block made of padding alone.
        return {{std::string(), ""},
                {std::string("Иванов Иван Иванович"), "Иванов Иван Иванович"},
                {std::string("15 bytes of tex"), "15 bytes of tex"},
                {std::string("exactly 16 bytes"), "exactly 16 bytes"}};
    case ValueKind::date:
        // Dates are written as seconds since 1970 with six decimals. The cases cover zero, a time
        // before 1970 with a fraction, and the smallest step the format can show.
        return {{core::Date(0), "0.000000"},
                {core::Date(1234567890.123456), "1234567890.123456"},
                {core::Date(-86400.5), "-86400.500000"},
                {core::Date(1.0e-6), "0.000001"}};
    case ValueKind::longLong:
        // Both ends of the range are here, because a reader that takes the digits first and the
        // sign after would overflow on INT64_MIN.
        return {{std::int64_t(0), "0"},
                {std::int64_t(-42), "-42"},
                {std::int64_t(INT64_MIN), "-9223372036854775808"},
                {std::int64_t(INT64_MAX), "9223372036854775807"}};
    case ValueKind::jpegImage:
    case ValueKind::archivedImage:
        return {{legacy::LegacyImage{jpegPicture()}, ""}};
    }
    // Reached only by a kind that is none of the enumerators; the loop over the cases then has
    // nothing to do.
    return {};
}

Bytes plaintextOf(const PlainCase& c, ValueKind kind) {
    if (kind == ValueKind::jpegImage)
        return std::get<legacy::LegacyImage>(c.value).data;
    // The archive is built by legacy::KeyedArchive itself, so for this kind the reference encoder
    // checks the encryption around the archive.
    if (kind == ValueKind::archivedImage)
        return legacy::KeyedArchive::archivePicture(std::get<legacy::LegacyImage>(c.value).data);
    return core::bytesOf(c.plaintext);
}

Bytes fixedIv(unsigned seed) {
    Bytes v(32);
    // The cast keeps the low 8 bits. Seed 1 gives 13, 42, 71 and so on; as 29 is odd, all 32 bytes
    // differ, and using the wrong half of the field would show.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::uint8_t>(seed * 13 + i * 29);
    return v;
}

// Walks the catalog, makes each class by name, and compares its output with that of the reference
// encoder for the entry's encoding.
TEST(TransformerKnownAnswerTest, EveryClassEncodesAndDecodesByTheRecipe) {
    const auto passwords = testPasswords();
    // Pins the size of the catalog, so that a class added or dropped is noticed here.
    ASSERT_EQ(legacy_fixture::TransformerCatalog::entries().size(), 25u);
    unsigned seed = 0;
    for (const auto& entry : legacy_fixture::TransformerCatalog::entries()) {
        SCOPED_TRACE(std::string(entry.className));
        auto made = legacy_fixture::TransformerCatalog::make(entry.className, passwords);
        ASSERT_TRUE(made.ok()) << made.error().describe();
        // The object belongs to `made`, which must stay in scope for as long as this reference is
        // used.
        const legacy::ValueTransformer& transformer = **made;
        EXPECT_EQ(transformer.kind(), entry.kind);
        // An entry without a password family is checked with the empty password, whose hash is
        // still a full key.
        const std::string password =
            entry.password ? std::string(*passwords.find(*entry.password)) : std::string();
        for (const auto& c : casesFor(entry.kind)) {
            SCOPED_TRACE(c.plaintext);
            const Bytes plaintext = plaintextOf(c, entry.kind);
            Bytes expected;
            // A result needs some state before the switch. Starting as an error means that an
            // encoding no case handles fails at the ASSERT below.
            core::Result<Bytes> produced = core::Error("test", 0);
            switch (entry.encoding) {
            case Encoding::encryption: {
                // The seed goes up for each value, so no two values in a row share an IV.
                const Bytes v = fixedIv(++seed);
                expected = refEncryptionFamily(password, v, plaintext);
                // The IV can be passed only through the derived class. The cast is unchecked, so
                // the catalog may give this encoding only to entries whose object is an
                // EncryptionTransformer.
                produced = static_cast<const legacy::EncryptionTransformer&>(transformer)
                               .transformedValue(c.value, v);
                break;
            }
            case Encoding::crypt:
                expected = refCryptFamily(password, plaintext);
                produced = transformer.transformedValue(c.value);
                break;
            case Encoding::image:
                expected = refImageFamily(password, plaintext);
                produced = transformer.transformedValue(c.value);
                break;
            }
            ASSERT_TRUE(produced.ok()) << produced.error().describe();
            EXPECT_EQ(*produced, expected);
            // Decodes the reference bytes and not the class's own output, so matching mistakes in
            // both directions cannot cancel out.
            const auto decoded = transformer.reverseTransformedValue(core::ByteView(expected));
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(*decoded, c.value);
        }
    }
}

TEST(TransformerKnownAnswerTest, ImageKeyFollowsTheLengthRule) {
    const Bytes archive = legacy::KeyedArchive::archivePicture(jpegPicture());
    // The lengths stand on both sides of each limit: 15 and 16, 23 and 24, 31 and 32. The 20 lies
    // inside the AES-192 range, and 40 has a tail to cut.
    for (const std::size_t length : {15u, 16u, 20u, 23u, 24u, 31u, 32u, 40u}) {
        SCOPED_TRACE(length);
        const std::string password = testPassword(length, static_cast<unsigned>(length));
        const legacy::ImageTransformer transformer(password);
        const LegacyValue value = legacy::LegacyImage{jpegPicture()};
        const auto produced = transformer.transformedValue(value);
        ASSERT_TRUE(produced.ok());
        const Bytes expected = refImageFamily(password, archive);
        EXPECT_EQ(*produced, expected);
        EXPECT_EQ(transformer.reverseTransformedValue(core::ByteView(expected)),
                  std::optional<LegacyValue>(value));
    }
}

TEST(TransformerKnownAnswerTest, EncryptionFamilyDrawsANewIvEachTimeAndEmptyTextIs48Bytes) {
    const legacy::EncryptionTransformer transformer(ValueKind::text, testPassword(54, 3));
    const auto first = transformer.transformedValue(LegacyValue(std::string("Заметка")));
    const auto second = transformer.transformedValue(LegacyValue(std::string("Заметка")));
    ASSERT_TRUE(first.ok() && second.ok());
    // Equal texts must differ when stored, since no IV is passed and the class draws its own.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(transformer.reverseTransformedValue(core::ByteView(*first)),
              std::optional<LegacyValue>(std::string("Заметка")));
    EXPECT_EQ(transformer.reverseTransformedValue(core::ByteView(*second)),
              std::optional<LegacyValue>(std::string("Заметка")));
    const auto empty = transformer.transformedValue(LegacyValue(std::string()));
    ASSERT_TRUE(empty.ok());
    // The IV field takes 32 bytes and the one block of padding 16.
    EXPECT_EQ(empty->size(), 48u);
    // The last 16 bytes of the IV field take no part: changing them changes nothing.
    Bytes altered = *first;
    // Index 20 lies in the second half of the field, bytes 16 to 31.
    altered[20] ^= 0xFF;
    EXPECT_EQ(transformer.reverseTransformedValue(core::ByteView(altered)),
              std::optional<LegacyValue>(std::string("Заметка")));
}

TEST(TransformerKnownAnswerTest, CryptFamilyIsDeterministicAndEmptyTextIs24Characters) {
    const legacy::CryptTransformer transformer(ValueKind::text, testPassword(20, 7));
    const auto first = transformer.transformedValue(LegacyValue(std::string("Петров")));
    const auto second = transformer.transformedValue(LegacyValue(std::string("Петров")));
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(*first, *second);
    const auto empty = transformer.transformedValue(LegacyValue(std::string()));
    ASSERT_TRUE(empty.ok());
    // One block of 16 bytes makes 24 Base64 characters, the last two of them "=".
    EXPECT_EQ(empty->size(), 24u);
    EXPECT_TRUE(legacy::CryptTransformer::isBase64Text(*empty));
    // The old decoder skips characters outside the alphabet and stops at the first "=".
    std::string noisy = core::textOf(*first);
    // The line break and the blank fall inside the real characters. The letters of "garbage"
    // belong to the alphabet, so a decoder that did not stop at "=" would take them as data.
    noisy.insert(4, "\n");
    noisy.insert(10, " ");
    noisy += "=garbage";
    EXPECT_EQ(transformer.reverseTransformedValue(core::ByteView(core::bytesOf(noisy))),
              std::optional<LegacyValue>(std::string("Петров")));
}

TEST(TransformerKnownAnswerTest, MissingStaysMissingBothWays) {
    const legacy::EncryptionTransformer transformer(ValueKind::date, "");
    // The qualified name reaches the base class's overload on optionals. A missing value is a
    // success that holds nothing, not an error.
    const auto stored = transformer.ValueTransformer::transformedValue(std::optional<LegacyValue>());
    ASSERT_TRUE(stored.ok());
    EXPECT_FALSE(stored->has_value());
    EXPECT_FALSE(transformer.ValueTransformer::reverseTransformedValue(std::optional<Bytes>()).has_value());
}

} // namespace

namespace {

// A process locale whose decimal separator is a comma, compiled into a private directory (the
// machine need not have it generated).
bool useCommaLocale(const std::filesystem::path& directory) {
    // An output name with a slash makes localedef write to that path and not into the system's
    // locale archive, so no special rights are needed.
    const std::string command =
        "localedef -i ru_RU -f UTF-8 '" + (directory / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    // Must come before setlocale, which looks for the locale in this directory. Both settings hold
    // for the whole process until the caller undoes them.
    setenv("LOCPATH", directory.c_str(), 1);
    return std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
}

// Everything that could depend on the locale runs first and is kept. The checks wait until the
// locale is restored, so that a failed ASSERT cannot leave the comma in force for later tests.
TEST(TransformerKnownAnswerTest, NumberTextsIgnoreTheProcessLocale) {
    testing_support::TemporaryDirectory locales;
    ASSERT_TRUE(useCommaLocale(locales.path()))
        << "localedef and the ru_RU locale source (package locales) are needed";
    char printed[32];
    // The control: plain snprintf must show the comma, or the other checks would prove nothing.
    std::snprintf(printed, sizeof printed, "%f", 1.5);
    const std::string localeSays = printed;
    const auto date = legacy::ValuePlaintext::formatDate(core::Date(-1234.5));
    const auto decoded = legacy::ValuePlaintext::decode(core::bytesOf("1234567890.123456"), ValueKind::date);
    const legacy::EncryptionTransformer transformer(ValueKind::date, "");
    const auto stored = transformer.transformedValue(LegacyValue(core::Date(0.5)), Bytes(32, 0));
    std::setlocale(LC_ALL, "C");
    // The directory goes away with `locales` at the end of the test, so the variable must not go
    // on naming it.
    unsetenv("LOCPATH");

    EXPECT_EQ(localeSays, "1,500000"); // the locale was in force
    EXPECT_EQ(date, "-1234.500000");
    ASSERT_TRUE(decoded.has_value());
    // Compared exactly: the parsed number must be the same double as the literal, with no digit
    // lost.
    EXPECT_EQ(std::get<core::Date>(*decoded).secondsSince1970(), 1234567890.123456);
    ASSERT_TRUE(stored.ok());
    // The stored date must hold a point whatever the locale, so it is compared with the reference
    // encoding of the text "0.500000".
    EXPECT_EQ(*stored, refEncryptionFamily("", Bytes(32, 0), core::bytesOf("0.500000")));
}

} // namespace
