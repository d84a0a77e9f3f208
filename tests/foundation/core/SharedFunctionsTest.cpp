/*
 * Exercises small free functions that treat a missing value as ordinary input: enumeration with
 * positions or in pairs, string helpers, conversion to JSON, equality, ordering, and filtering by
 * a test. A missing value is an empty optional or a null shared pointer, and the cases fix whether
 * it turns into nothing, an empty string, JSON null or a result that is missing too. Most checks
 * run over tables of inputs and expected answers. Two tiny enumerations supply objects with an
 * equality of their own for the comparison and filter tests.
 */
#include "foundation/core/SharedFunctions.h"

#include "foundation/core/ZTEnumObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Position = std::tuple<std::string, bool, bool, std::size_t>;

// Records the arguments of each callback in order, so one comparison covers the number of calls,
// their order and their flags.
std::vector<Position> positionsOf(const std::vector<std::string>& array) {
    std::vector<Position> calls;
    EnumerateWithPosition(array,
                          [&](const std::string& object, bool isFirst, bool isLast, std::size_t index) {
                              calls.emplace_back(object, isFirst, isLast, index);
                          });
    return calls;
}

// A single element is both first and last, {"a", true, true, 0}; an element in the middle of three
// is neither. Indexes start at zero.
TEST(EnumerateWithPosition, MarksFirstAndLast) {
    EXPECT_TRUE(positionsOf({}).empty());
    EXPECT_EQ(positionsOf({"a"}), (std::vector<Position>{{"a", true, true, 0}}));
    EXPECT_EQ(positionsOf({"a", "b"}), (std::vector<Position>{{"a", true, false, 0}, {"b", false, true, 1}}));
    EXPECT_EQ(positionsOf({"a", "b", "c"}),
              (std::vector<Position>{{"a", true, false, 0}, {"b", false, false, 1}, {"c", false, true, 2}}));

    int calls = 0;
    EnumerateWithPosition(std::optional<std::vector<int>>(), [&](int, bool, bool, std::size_t) { ++calls; });
    EXPECT_EQ(calls, 0) << "a nil array calls nothing";
}

// The first array sets the number of pairs. A longer second array is accepted and its surplus
// ignored: the 3 has no partner and never reaches the callback.
TEST(EnumerateInPairs, PairsElementsOfTheSameIndex) {
    std::vector<std::string> pairs;
    EnumerateInPairs(std::vector<std::string>{"a", "b"}, std::vector<int>{1, 2, 3},
                     [&](const std::string& a, int b) { pairs.push_back(a + std::to_string(b)); });
    EXPECT_EQ(pairs, (std::vector<std::string>{"a1", "b2"}));

    int calls = 0;
    // The lengths are compared before the loop starts. If the shortage were noticed on the way,
    // the pair at index 0 would already have been handed over and the count would be 1.
    EXPECT_THROW(EnumerateInPairs(std::vector<int>{1, 2}, std::vector<int>{1}, [&](int, int) { ++calls; }),
                 std::invalid_argument);
    EXPECT_EQ(calls, 0) << "a short second array is refused before any call";
}

// Emptiness means no characters at all: a space or a line break counts as content and comes back
// unchanged.
TEST(NilSafeStrings, EmptyAndNilAreTold) {
    const struct {
        std::optional<std::string> string;
        bool isEmpty;
        std::string orEmpty;
    } cases[] = {
        {std::nullopt, true, ""}, {"", true, ""},          {" ", false, " "},
        {"\n", false, "\n"},      {"Иван", false, "Иван"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsEmptyString(c.string), c.isEmpty) << c.string.value_or("<nil>");
        EXPECT_EQ(EmptyStringIfNil(c.string), c.orEmpty) << c.string.value_or("<nil>");
    }
}

// A range reaching past the end gives what is there: {2, 2} of "451" is "1". One that starts at or
// beyond the end gives an empty string and no exception. A missing string stays missing, so
// callers can still tell it from an empty one.
TEST(NilSafeStrings, SafeSubstringClampsInUtf16Units) {
    const struct {
        std::optional<std::string> string;
        core::text::Range range;
        std::optional<std::string> expected;
    } cases[] = {
        {std::nullopt, {0, 2}, std::nullopt},
        {"4510", {0, 2}, "45"},
        {"4510", {2, 2}, "10"},
        {"451", {2, 2}, "1"},
        {"45", {2, 2}, ""},
        {"4", {2, 2}, ""},
        {"1234567", {9, 2}, ""}, // a pension number part past the end
        {"АБВГ", {1, 2}, "БВ"},
        {"a😀b", {1, 2}, "😀"}, // one emoji is two UTF-16 units
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeSubstring(c.string, c.range), c.expected) << c.string.value_or("<nil>");
}

// Presence decides and not the value: an optional holding false becomes JSON false, and only an
// empty one becomes null.
TEST(NullIfNil, GivesJsonNullForNil) {
    EXPECT_TRUE(NullIfNil(std::optional<std::string>()).is_null());
    EXPECT_EQ(NullIfNil(std::optional<std::string>("x")), "x");
    EXPECT_EQ(NullIfNil(std::optional<std::int64_t>(5)), 5);
    EXPECT_TRUE(NullIfNil(std::optional<double>()).is_null());
    EXPECT_EQ(NullIfNil(std::optional<bool>(false)), false);
}

// Shares code 0 with Shape below, so that equality between different enumerations can be tried on
// the same code.
class Colour final : public ZTEnum<Colour> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "red"}, {1, "green"}};
};
class Shape final : public ZTEnum<Shape> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "circle"}};
};

TEST(ObjectsEqual, NilAndValueRules) {
    using S = std::optional<std::string>;
    EXPECT_TRUE(ObjectsEqual(S(), S()));
    EXPECT_FALSE(ObjectsEqual(S(), S("a")));
    EXPECT_FALSE(ObjectsEqual(S("a"), S()));
    EXPECT_TRUE(ObjectsEqual(S("a"), S(std::string("a"))));
    EXPECT_FALSE(ObjectsEqual(S("a"), S("b")));

    const auto red = Colour::objectForCode(0);
    // A separate object with the same code but another name. Its equality with red shows that
    // neither the address nor the name takes part.
    const auto otherRed = std::make_shared<const Colour>(0, "another name");
    const auto circle = Shape::objectForCode(0);
    EXPECT_TRUE(ObjectsEqual(std::shared_ptr<const Colour>(), std::shared_ptr<const Colour>()));
    EXPECT_FALSE(ObjectsEqual(red, std::shared_ptr<const Colour>()));
    EXPECT_FALSE(ObjectsEqual(std::shared_ptr<const Colour>(), red));
    EXPECT_TRUE(ObjectsEqual(red, otherRed)) << "objects compare by their own equality";
    // Both have code 0, so the class alone tells them apart.
    EXPECT_FALSE(ObjectsEqual(red, circle));
    EXPECT_FALSE(ObjectsEqual(red, Colour::objectForCode(1)));
}

// The flag mirrors the sign: 3 against 5 gives -1 ascending and 1 descending, while equal values
// give 0 either way. INT64_MIN minus INT64_MAX does not fit in 64 bits, so the result has to come
// from comparisons.
TEST(CompareValues, SignsFollowTheFlag) {
    const struct {
        std::int64_t a, b;
        int ascending, descending;
    } cases[] = {
        {3, 5, -1, 1},   {5, 3, 1, -1},
        {4, 4, 0, 0},    {-5, 3, -1, 1},
        {-2, -7, 1, -1}, {INT64_MIN, INT64_MAX, -1, 1}, // signed, and no overflow from subtracting
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareValues(c.a, c.b, true), c.ascending) << c.a << " " << c.b;
        EXPECT_EQ(CompareValues(c.a, c.b, false), c.descending) << c.a << " " << c.b;
    }
}

// The suffix is appended as it stands, with no separator of its own, so 12 and ".png" give
// "12.png".
TEST(StringFromInteger, DecimalTextWithOptionalSuffix) {
    EXPECT_EQ(StringFromInteger(0), "0");
    EXPECT_EQ(StringFromInteger(-42), "-42");
    EXPECT_EQ(StringFromInteger(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(StringFromIntegerWithSuffix(12, ".png"), "12.png");
    EXPECT_EQ(StringFromIntegerWithSuffix(-1, ""), "-1");
}

// A refused object comes back as its type's empty form: a null pointer for a shared pointer, an
// empty optional for an optional or a plain value. The first test guards against null before
// reading the code, which a test for possibly missing objects needs to do.
TEST(ObjectIfPasses, KeepsTheObjectOnlyWhenTheTestPasses) {
    const auto red = Colour::objectForCode(0);
    EXPECT_EQ(ObjectIfPasses(red, [](const auto& c) { return c && c->code() == 0; }), red);
    EXPECT_EQ(ObjectIfPasses(red, [](const auto& c) { return c->code() == 1; }), nullptr);
    EXPECT_EQ(ObjectIfPasses(std::optional<int>(4), [](auto v) { return v && *v > 3; }), 4);
    // The test accepts the missing value, yet the result is still empty, so an empty result does
    // not prove that the test refused.
    EXPECT_EQ(ObjectIfPasses(std::optional<int>(), [](auto v) { return !v; }), std::nullopt)
        << "nil passes as nil";
    EXPECT_EQ(ObjectIfPasses(std::string("x"), [](const std::string& s) { return !s.empty(); }), "x");
    EXPECT_EQ(ObjectIfPasses(std::string(""), [](const std::string& s) { return !s.empty(); }), std::nullopt);
}

} // namespace
