/*
 * Checks Base64 encoding, the lenient decoder, the decoder that stops at padding, and output split
 * into CRLF-ended lines. Most expectations are fixed texts; the line test instead takes the output
 * apart and compares it with the plain encoder and decoder.
 */
#include "platform/core/Bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, EncodesRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(core::base64Encode(core::bytesOf(plain)), encoded) << plain;
        // Each row is also decoded, so the table covers one, two and no padding characters in both
        // directions.
        EXPECT_EQ(core::textOf(core::base64Decode(encoded)), plain) << encoded;
    }
}

TEST(Base64, LenientDecoderSkipsForeignCharacters) {
    EXPECT_EQ(core::textOf(core::base64Decode("Zm9v\nYm Fy")), "foobar");
    EXPECT_EQ(core::textOf(core::base64Decode("Zm9vYg")), "foob"); // padding optional
    EXPECT_TRUE(core::base64Decode("!!!").empty());
    EXPECT_TRUE(core::base64Decode("Z").empty()); // a lone sextet makes no byte
    const core::Bytes binary{0x00, 0xFF, 0x10, 0x80, 0x7F};
    EXPECT_EQ(core::base64Decode(core::base64Encode(binary)), binary);
}

TEST(Base64, LinesHoldTheWholeEncodingInFullLinesEachEndedByCrlf) {
    // Lengths around a line's 57 bytes and a group's 3, and a long binary run.
    for (const std::size_t length : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 114u, 115u, 5000u}) {
        core::Bytes data(length);
        // The cast keeps the low eight bits. Because 131 is odd, any 256 bytes in a row hold every
        // byte value once.
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<std::uint8_t>(i * 131 + 7);
        std::string out = "prefix;";
        core::appendBase64Lines(out, data, 76);
        // For 58 bytes the encoding has 80 characters: a line of 76 and one of 4. With two CRLF
        // pairs that makes 84, and the 7 characters of the prefix must still stand in front.
        ASSERT_EQ(out.size(), 7 + core::base64LinesSize(length, 76)) << length;
        ASSERT_EQ(out.substr(0, 7), "prefix;");
        std::string joined;
        std::size_t at = 7;
        while (at < out.size()) {
            const auto end = out.find("\r\n", at);
            ASSERT_NE(end, std::string::npos) << length;
            const std::size_t line = end - at;
            // Every line full but the last, none empty.
            EXPECT_TRUE(line == 76 || (end + 2 == out.size() && line > 0)) << length << " at " << at;
            joined += out.substr(at, line);
            at = end + 2;
        }
        EXPECT_EQ(joined, core::base64Encode(data)) << length;
        EXPECT_EQ(core::base64Decode(out.substr(7)), data) << length;
    }
}

TEST(Base64, LegacyDecoderStopsAtFirstPadding) {
    // Only "Zg" is read, which gives one byte; the group after the padding is ignored.
    EXPECT_EQ(core::textOf(core::base64DecodeStoppingAtPadding("Zg==Zm9v")), "f");
    EXPECT_EQ(core::textOf(core::base64Decode("Zg==Zm9v")).size(), 4u); // lenient reads on
}

} // namespace
