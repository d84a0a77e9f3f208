/*
 * Checks the JSON layer: parse turns text or bytes into a tree or an error, write turns a tree
 * back into compact text, and small readers pull typed values out of it. The readers do not report
 * errors; a value of the wrong kind, or a missing member, comes back as false, an empty optional
 * or a null pointer. Several tests run parse and write against each other, so a change in one can
 * show up as a failure in a test of the other.
 */
#include "platform/core/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace json = core::json;
using core::json::Json;

TEST(Json, ParsesBytesAndTextIntoTheSameTree) {
    const std::string text = R"({"name":"Паспорт","count":3,"ratio":0.5,"flag":true,"list":[1,"two",null]})";
    auto fromText = json::parse(text);
    auto fromBytes = json::parse(core::bytesOf(text));
    ASSERT_TRUE(fromText.ok());
    ASSERT_TRUE(fromBytes.ok());
    EXPECT_EQ(*fromText, *fromBytes);
    EXPECT_EQ((*fromText)["name"], "Паспорт");
    EXPECT_TRUE((*fromText)["flag"].is_boolean());
}

TEST(Json, DamagedTextIsTheJsonReadError) {
    // Besides truncated input, the rows cover a complete object followed by a stray character and
    // a string holding bytes that are not valid UTF-8. All of them must give the same domain and
    // code, with a non-empty message.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "{\"a\":1}x", "nul", "\"\xff\xfe\""}) {
        auto parsed = json::parse(std::string_view(bad));
        ASSERT_FALSE(parsed.ok()) << bad;
        EXPECT_EQ(parsed.error().domain, core::kCocoaErrorDomain) << bad;
        EXPECT_EQ(parsed.error().code, json::kReadErrorCode) << bad;
        EXPECT_FALSE(parsed.error().message.empty()) << bad;
    }
}

// Text the parser takes apart without fault but that no reader of ours may be handed: numbers past
// a double and nesting past the limit. Brackets inside strings do not count as nesting.
TEST(Json, HostileTextIsTheJsonReadErrorToo) {
    // Each step opens an object and an array, so depth n makes 2n levels. Half of kMaxDepth
    // therefore stays within the limit, and one step more goes past it whether the limit is even
    // or odd.
    const auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += "{\"a\":[";
        text += "1";
        for (std::size_t i = 0; i < depth; ++i)
            text += "]}";
        return text;
    };
    // A double ends near 1.8e308, so 1e400 has no finite value. The long run of brackets is
    // balanced, which leaves depth as the only reason to refuse it; substr keeps that input out of
    // the failure message.
    for (const std::string& bad :
         {std::string(R"({"x":1e400})"), std::string("[-1e400]"),
          std::string(100000, '[') + std::string(100000, ']'), nested(json::kMaxDepth / 2 + 1)}) {
        auto parsed = json::parse(bad);
        ASSERT_FALSE(parsed.ok()) << bad.substr(0, 40);
        EXPECT_EQ(parsed.error().code, json::kReadErrorCode) << bad.substr(0, 40);
    }
    // This is an array with one string in it. The escaped quote must not end the string, or the
    // brace after it would be counted as nesting.
    const std::string brackets = "[\"" + std::string(1000, '[') + "\\\"{\"]";
    for (const std::string& good : {nested(json::kMaxDepth / 2), brackets})
        EXPECT_TRUE(json::parse(good).ok()) << good.substr(0, 40);
}

TEST(Json, WritesCompactUtf8AndReadsItBack) {
    // Members are written in name order, not the order given here: b, a, n, s comes out as a, b,
    // n, s. Quotes are escaped, while slashes and Cyrillic letters are written as they are.
    Json tree = {{"b", true}, {"a", Json::array({1, 2.5, "Київ"})}, {"n", nullptr}, {"s", "a/b \"q\""}};
    const std::string written = json::write(tree);
    EXPECT_EQ(written, R"({"a":[1,2.5,"Київ"],"b":true,"n":null,"s":"a/b \"q\""})");
    EXPECT_EQ(core::textOf(json::writeBytes(tree)), written);
    EXPECT_EQ(*json::parse(written), tree);
}

TEST(Json, WritingBadUtf8ReplacesTheBadBytesInsteadOfFailing) {
    // The single byte FF becomes U+FFFD, three bytes in UTF-8. Reading is stricter than writing:
    // parse refuses such bytes.
    const Json tree = {{"s", std::string("ok\xff")}};
    EXPECT_EQ(json::write(tree), "{\"s\":\"ok\xEF\xBF\xBD\"}");
}

TEST(Json, BooleanIsReadFromABooleanOrANumber) {
    // Any nonzero number is true, including 0.25, so the value must not be cut to an integer
    // first. The last row is 2^64 - 1, which does not fit a signed 64-bit integer. Strings and
    // containers are false whatever they hold.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true},   {"false", false}, {"1", true},    {"0", false},
        {"-3", true},     {"0.0", false},   {"0.25", true}, {"null", false},
        {"\"1\"", false}, {"[]", false},    {"{}", false},  {"18446744073709551615", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json::boolFrom(*json::parse(std::string_view(c.text))), c.expected) << c.text;
}

TEST(Json, IntegerIsReadFromNumbersOnly) {
    // Fractions are cut toward zero, so -3.9 gives -3. Numbers outside the int64 range give
    // nothing instead of wrapping: 9223372036854775808 is one past the maximum. Unlike boolFrom
    // with numbers, there is no crossing over from booleans.
    const struct {
        const char* text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"3.9", 3},
        {"-3.9", -3},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"1e300", std::nullopt},
        {"true", std::nullopt},
        {"\"12\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json::integerFrom(*json::parse(std::string_view(c.text))), c.expected) << c.text;
}

TEST(Json, StringAndDoubleReadOnlyTheirOwnKind) {
    EXPECT_EQ(json::stringFrom(Json("text")), "text");
    // An empty string is a value, distinct from the nothing returned for another kind.
    EXPECT_EQ(json::stringFrom(Json("")), "");
    EXPECT_EQ(json::stringFrom(Json(5)), std::nullopt);
    EXPECT_EQ(json::stringFrom(Json(nullptr)), std::nullopt);
    EXPECT_EQ(json::doubleFrom(Json(2)), 2.0);
    EXPECT_EQ(json::doubleFrom(Json(0.5)), 0.5);
    EXPECT_EQ(json::doubleFrom(Json("0.5")), std::nullopt);
}

TEST(Json, MemberReadersTreatMissingMembersAndNonObjectsAsNothing) {
    // The flag is stored as the number 1, so boolAt follows the same number rule as boolFrom. Its
    // false can also mean a missing member; memberAt tells the two apart.
    const Json object = {{"flag", 1}, {"name", "Иван"}, {"code", 104}, {"ratio", 0.75}};
    EXPECT_TRUE(json::boolAt(object, "flag"));
    EXPECT_FALSE(json::boolAt(object, "missing"));
    EXPECT_EQ(json::stringAt(object, "name"), "Иван");
    EXPECT_EQ(json::stringAt(object, "code"), std::nullopt);
    EXPECT_EQ(json::integerAt(object, "code"), 104);
    EXPECT_EQ(json::integerAt(object, "missing"), std::nullopt);
    EXPECT_EQ(json::doubleAt(object, "ratio"), 0.75);
    EXPECT_EQ(json::memberAt(object, "missing"), nullptr);

    // The key "0" must not be taken as an index into the array.
    const Json notAnObject = Json::array({1, 2});
    EXPECT_EQ(json::memberAt(notAnObject, "0"), nullptr);
    EXPECT_FALSE(json::boolAt(notAnObject, "flag"));
    EXPECT_EQ(json::stringAt(Json(nullptr), "name"), std::nullopt);
}

TEST(Json, UnknownMembersSurviveAReadModifyWrite) {
    auto tree = json::parse(R"({"known":1,"future":{"x":[true,false]},"flag":false})");
    ASSERT_TRUE(tree.ok());
    (*tree)["known"] = 2;
    auto again = json::parse(json::write(*tree));
    ASSERT_TRUE(again.ok());
    // The inner list becomes an array because its first element is not a string; the outer pair,
    // which starts with one, becomes an object.
    EXPECT_EQ((*again)["future"], (Json{{"x", {true, false}}}));
    EXPECT_TRUE((*again)["flag"].is_boolean()) << "booleans stay booleans";
    EXPECT_EQ((*again)["known"], 2);
}

} // namespace
