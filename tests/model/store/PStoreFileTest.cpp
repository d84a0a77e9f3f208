#include "model/store/PStoreFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using model::PStoreFile;

core::ByteView viewOf(const std::string& text) {
    return core::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// What a reading gives, as one comparable text.
std::string describe(const std::optional<PStoreFile>& file) {
    if (!file)
        return "not JSON";
    std::string text = file->isObject() ? "object" : "no object";
    text += file->header() ? " header " + file->header()->dump() : " no header";
    text += file->data() ? " data \"" + std::string(*file->data()) + "\"" : " no data";
    return text;
}

TEST(PStoreFile, TheSplitReadsEveryFileAsTheWholeParseDoes) {
    const std::string cases[] = {
        R"({"account":{"passwordType":1},"data":"QUJD"})",
        " \n{ \"data\" : \"QUJD\" ,\t\"account\" : { \"x\" : [1, {\"y\":\"}\"}] } }\r\n",
        R"({"account":{"s":"a\"b\\","t":"]}"},"data":"A+/="})",
        R"({"v":[1,2,{"q":"]"}],"account":{},"n":null,"t":true,"f":-1.5e3,"data":""})",
        // Repeated keys take the last value, also when its kind differs.
        R"({"account":{"a":1},"account":{"a":2},"data":"A","data":"B"})",
        R"({"account":{},"data":"A","data":5})",
        R"({"account":{},"data":5,"data":"A"})",
        // Escapes and text beyond ASCII are unescaped and checked by the whole parse.
        R"({"account":{},"data":"QU\/JD"})",
        R"({"\u0061ccount":{"k":1},"data":"x"})",
        "{\"account\":{},\"data\":\"\xc3\xa9\"}",
        "\xef\xbb\xbf{\"account\":{},\"data\":\"A\"}",
        // Shapes without a header or data, or no dictionary at all.
        "{}",
        " { } ",
        R"({"account":"text","data":{"a":"b"}})",
        "[1]",
        R"("text")",
        "5",
        "null",
        // Not JSON.
        "",
        "{",
        R"({"account":{})",
        R"({"account":{},})",
        R"({"account":{} "data":"x"})",
        R"({"account":{},"data":"x"} x)",
        R"({"account":{]})",
        R"({"account":tru})",
        R"({"n":01,"data":"x"})",
        R"({"n":1 2})",
        R"({"data":"A")",
        R"({"data":"A\)",
        R"({"account":"\)",
        R"({"account":{"a":"\"}})",
        "{\"data\":\"a\x01"
        "b\"}",
        "{\"data\":\"\xff\"}",
        "{\"x\":\xef\xbb\xbf"
        "1}",
        std::string(R"({"account":{},"data":"x"})") + '\0',
        std::string(R"({"data":"A","data":5)") + '\0' + R"(,"account":{}})",
        std::string(R"({"account":{"a":1)") + '\0' + "}}",
    };
    for (const auto& text : cases) {
        const auto split = PStoreFile::read(viewOf(text), PStoreFile::Reading::split);
        const auto whole = PStoreFile::read(viewOf(text), PStoreFile::Reading::whole);
        EXPECT_EQ(describe(split), describe(whole)) << text;
    }
}

TEST(PStoreFile, PlainBase64IsReadInPlaceAndTheRestIsHeldByTheFile) {
    const std::string base64(4096, 'Q');
    const std::string plain = R"({"account":{"passwordType":0},"data":")" + base64 + "\"}";
    const auto file = PStoreFile::read(viewOf(plain));
    ASSERT_TRUE(file && file->data());
    EXPECT_EQ(*file->data(), base64);
    // A view into the bytes, not a copy.
    EXPECT_EQ(file->data()->data(), plain.data() + plain.find(base64));
    EXPECT_EQ(file->header()->at("passwordType"), 0);

    // Escaped text is unescaped into the file itself, so it outlives the bytes.
    std::optional<PStoreFile> escaped;
    {
        const std::string bytes = R"({"account":{},"data":"QU\/JD"})";
        escaped = PStoreFile::read(viewOf(bytes));
    }
    ASSERT_TRUE(escaped && escaped->data());
    EXPECT_EQ(*escaped->data(), "QU/JD");
}

} // namespace
