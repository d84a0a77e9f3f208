// Stored bytes that cannot be a value read as no value: never 0, never 1 January 1970, never a
// read outside the bytes.

#include "legacy/core/CryptTransformer.h"
#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/ImageTransformer.h"
#include "legacy/core/LegacyCipher.h"
#include "legacy/core/ValuePlaintext.h"

#include <gtest/gtest.h>

namespace {

using core::Bytes;
using legacy::LegacyValue;
using legacy::ValueKind;

Bytes stored(const legacy::ValueTransformer& transformer, const LegacyValue& value) {
    auto bytes = transformer.transformedValue(value);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? *bytes : Bytes();
}

TEST(TransformerBadInputTest, ImpossibleLengthsReadAsNoValue) {
    const legacy::EncryptionTransformer transformer(ValueKind::longLong, "password");
    const auto made = transformer.transformedValue(LegacyValue(std::int64_t(7)), Bytes(32, 1));
    ASSERT_TRUE(made.ok());
    const Bytes& good = *made;
    ASSERT_EQ(good.size(), 48u);
    for (const std::size_t length : {0u, 1u, 16u, 31u, 32u, 33u, 47u}) {
        SCOPED_TRACE(length);
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(transformer.reverseTransformedValue(core::ByteView(cut)).has_value());
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(transformer.reverseTransformedValue(core::ByteView(longer)).has_value());
    const legacy::ImageTransformer image("shared password 20ch");
    EXPECT_FALSE(image.reverseTransformedValue(core::ByteView(Bytes(15, 1))).has_value());
    EXPECT_FALSE(image.reverseTransformedValue(core::ByteView(Bytes())).has_value());
}

TEST(TransformerBadInputTest, WrongKeyOrDamageGivesNoValueForEveryKind) {
    struct Case {
        ValueKind kind;
        LegacyValue value;
    };
    const Case cases[] = {
        {ValueKind::text, std::string("Сидоров")},
        {ValueKind::date, core::Date(86400)},
        {ValueKind::longLong, std::int64_t(643)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const legacy::EncryptionTransformer right(c.kind, "right password");
        const legacy::EncryptionTransformer wrong(c.kind, "wrong password");
        const auto fixed = right.transformedValue(c.value, Bytes(32, 0x42)); // fixed IV: no chance involved
        ASSERT_TRUE(fixed.ok());
        const Bytes& bytes = *fixed;
        EXPECT_FALSE(wrong.reverseTransformedValue(core::ByteView(bytes)).has_value());
        Bytes damaged = bytes;
        damaged.back() ^= 0x5A;
        EXPECT_FALSE(right.reverseTransformedValue(core::ByteView(damaged)).has_value());

        const legacy::CryptTransformer crypt(c.kind, "shared password 20ch");
        const legacy::CryptTransformer cryptWrong(c.kind, "another password 20c");
        EXPECT_FALSE(cryptWrong.reverseTransformedValue(core::ByteView(stored(crypt, c.value))).has_value());
    }
}

TEST(TransformerBadInputTest, PlaintextThatIsNotOfTheKindIsNoValue) {
    // Sound padding around text that is not a whole number, date or UTF-8: the old reading gave 0
    // or 1 January 1970 here; a missing value is the truth.
    const Bytes key = legacy::LegacyCipher::sha256(core::bytesOf("k"));
    const Bytes iv(32, 3);
    struct Case {
        ValueKind kind;
        Bytes plaintext;
    };
    const Case cases[] = {
        {ValueKind::date, core::bytesOf("")},
        {ValueKind::date, core::bytesOf("12.5abc")},
        {ValueKind::date, core::bytesOf("nan")},
        {ValueKind::longLong, core::bytesOf("42 ")},
        {ValueKind::longLong, core::bytesOf("99999999999999999999")},
        {ValueKind::longLong, core::bytesOf("x")},
        {ValueKind::text, Bytes{0xC3, 0x28}},
        {ValueKind::text, Bytes{0xED, 0xA0, 0x80}},
        {ValueKind::text, core::bytesOf("an ASCII run longer than a word, then \xFF")},
        {ValueKind::text, core::bytesOf("sixteen ascii ch\xD0")},
        {ValueKind::jpegImage, core::bytesOf("not a jpeg")},
        {ValueKind::archivedImage, core::bytesOf("bplist00 damaged")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(core::textOf(c.plaintext));
        const auto ciphertext = legacy::LegacyCipher::encrypt(c.plaintext, key, core::ByteView(iv));
        ASSERT_TRUE(ciphertext.has_value());
        Bytes bytes = iv;
        bytes.insert(bytes.end(), ciphertext->begin(), ciphertext->end());
        const legacy::EncryptionTransformer transformer(c.kind, "k");
        EXPECT_FALSE(transformer.reverseTransformedValue(core::ByteView(bytes)).has_value());
    }
}

// Text is read eight and thirty-two bytes at a time where it is ASCII and two-byte sequences, and
// byte by byte elsewhere: each fault is tried inside long runs of both, and at their ends.
TEST(TransformerBadInputTest, TextIsReadOnlyWhenWellFormed) {
    const std::string cyrillic = "ПетровПётрПетрович";
    const std::string ascii(40, 'x');
    struct Case {
        std::string text;
        bool wellFormed;
    };
    const Case cases[] = {
        {cyrillic + " " + cyrillic, true},
        {ascii + cyrillic + ascii, true},
        {cyrillic + "\xE2\x82\xAC\xED\x9F\xBF\xEF\xBF\xBF" + cyrillic, true}, // U+20AC, U+D7FF, U+FFFF
        {cyrillic + "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF" + cyrillic, true},     // U+10000, U+10FFFF
        {cyrillic + "\xC0\x80" + cyrillic, false},                            // overlong lead in a run
        {cyrillic + "\xC1\xBF" + cyrillic, false},
        {cyrillic + "\xE0\x9F\xBF" + cyrillic, false},     // overlong three bytes
        {cyrillic + "\xF0\x8F\xBF\xBF" + cyrillic, false}, // overlong four bytes
        {cyrillic + "\xED\xA0\x80" + cyrillic, false},     // a surrogate
        {cyrillic + "\xF4\x90\x80\x80" + cyrillic, false}, // past U+10FFFF
        {cyrillic + "\xF5\x80\x80\x80" + cyrillic, false},
        {cyrillic + "\xD0" + cyrillic, false}, // a lead followed by a lead
        {cyrillic + "\xBF" + cyrillic, false}, // a second byte with no lead
        {cyrillic + "x\xD0", false},           // a lead as the last byte
        {ascii + "\x80" + ascii, false},
        {ascii + "\xE2\x82" + ascii, false}, // a three-byte sequence cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = legacy::ValuePlaintext::decode(core::bytesOf(c.text), ValueKind::text);
        if (c.wellFormed)
            EXPECT_EQ(value, std::optional<LegacyValue>(c.text));
        else
            EXPECT_FALSE(value.has_value());
    }
}

} // namespace
