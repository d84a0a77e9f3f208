#include <gtest/gtest.h>

#include "platform/core/Bytes.h"

namespace {

TEST(Base64, EncodesRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(core::base64Encode(core::bytesOf(plain)), encoded) << plain;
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

TEST(Base64, LegacyDecoderStopsAtFirstPadding) {
    EXPECT_EQ(core::textOf(core::base64DecodeStoppingAtPadding("Zg==Zm9v")), "f");
    EXPECT_EQ(core::textOf(core::base64Decode("Zg==Zm9v")).size(), 4u); // lenient reads on
}

} // namespace
