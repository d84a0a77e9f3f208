/*
 * Checks how PSerializer writes values into JSON dictionaries and reads them back. Two small types
 * give it the shapes it works with: one converts to and from a dictionary, the other stands for a
 * numeric code. Writing leaves out what is empty, and reading turns a missing key into an empty
 * result, so the two directions fit together. Broken list elements are skipped and reported
 * through an error list, and dates are reduced to whole GMT days.
 */
#include "model/store/PSerializer.h"

#include "model/store/PProtocol.h"
#include "model/store/PRef.h"

#include <gtest/gtest.h>

namespace {
namespace serializer {

using model::PSerializer;
using Json = nlohmann::json;

// A small value and a closed enumeration, shaped as the model's own.
struct Pair {
    // Reading requires this member, yet writing omits it when it is empty. A Pair without it can
    // be written but not read back, which the tests use to make broken elements.
    std::optional<std::string> first;
    std::optional<std::string> second;
    // With both members empty the result is an empty dictionary, which the serializer treats as
    // nothing to store.
    Json toDictionary() const {
        Json d = Json::object();
        PSerializer::serializeValue(first, "first", d);
        PSerializer::serializeValue(second, "second", d);
        return d;
    }
    // Only the presence of "first" is checked. A number there would pass and give a Pair whose
    // first is empty, because deserializeString yields nothing for it.
    static core::Result<Pair> initWithDictionary(const Json& d) {
        if (!d.contains("first"))
            return model::PProtocol::missingAttributeError("first");
        return Pair{PSerializer::deserializeString(PSerializer::valueForKey(d, "first")),
                    PSerializer::deserializeString(PSerializer::valueForKey(d, "second"))};
    }
};

struct Colour {
    int value;
    int code() const { return value; }
    // The static array gives each code one fixed address for the whole run, so values can be
    // compared by pointer. The range check comes before the indexing, and an unknown code gives
    // null.
    static const Colour* objectForCode(int code) {
        static const Colour all[] = {{0}, {1}, {2}};
        return code >= 0 && code < 3 ? &all[code] : nullptr;
    }
};

TEST(PSerializer, EmptyValuesAreNotStored) {
    Json d = Json::object();
    PSerializer::serializeValue(std::string(), "emptyText", d);
    PSerializer::serializeValue(std::optional<std::string>(), "noText", d);
    // An empty Pair turns into an empty dictionary and is dropped just as the plain empty
    // dictionary below.
    PSerializer::serializeValue(Pair{}, "emptyValue", d);
    PSerializer::serializeValue(std::shared_ptr<Pair>(), "noValue", d);
    PSerializer::serializeValue(Json::object(), "emptyDictionary", d);
    PSerializer::serializeArray(std::vector<Pair>{}, "emptyList", d);
    PSerializer::serializeDate(std::nullopt, "noDate", d);
    EXPECT_EQ(d, Json::object());

    PSerializer::serializeValue(std::string("x"), "text", d);
    PSerializer::serializeValue(Pair{"a", std::nullopt}, "value", d);
    // False and 0 are real values and are stored, unlike empty text. An enumeration value is
    // stored as its code, here 2.
    PSerializer::serializeValue(false, "flag", d);
    PSerializer::serializeValue(0, "zero", d);
    PSerializer::serializeValue(Colour{2}, "colour", d);
    // Elements that give nothing are dropped; an all-empty list is still stored.
    PSerializer::serializeArray(std::vector<Pair>{Pair{}, Pair{"b", "c"}}, "some", d);
    PSerializer::serializeArray(std::vector<Pair>{Pair{}}, "none", d);
    EXPECT_EQ(d, Json::parse(R"({"text":"x","value":{"first":"a"},"flag":false,"zero":0,"colour":2,
                                 "some":[{"first":"b","second":"c"}],"none":[]})"));
}

TEST(PSerializer, ReadBackOfStoredValues) {
    const Json d =
        Json::parse(R"({"empty":"","text":"т","number":3,"value":{"first":"a"},"bad":{"second":"b"},
                                   "colour":1,"lost":7,"list":[{"first":"x"},{"second":"broken"},{"first":"y"}],
                                   "none":[],"yes":true,"one":1,"no":"true"})");
    // A missing key and an empty text read alike, which matches the writer leaving empty text out.
    // A number is not converted to text.
    EXPECT_EQ(PSerializer::deserializeString(PSerializer::valueForKey(d, "missing")), std::nullopt);
    EXPECT_EQ(PSerializer::deserializeString(PSerializer::valueForKey(d, "empty")), std::nullopt);
    EXPECT_EQ(PSerializer::deserializeString(PSerializer::valueForKey(d, "text")), "т");
    EXPECT_EQ(PSerializer::deserializeString(PSerializer::valueForKey(d, "number")), std::nullopt);
    EXPECT_EQ(PSerializer::deserializeInteger(PSerializer::valueForKey(d, "number")), 3);

    // There are three outcomes: an error for a dictionary that cannot be read, success without a
    // value when there is none, and success with a value. Check ok before has_value.
    auto value = PSerializer::deserializeValue<Pair>(PSerializer::valueForKey(d, "value"));
    ASSERT_TRUE(value.ok());
    ASSERT_TRUE(value->has_value());
    EXPECT_EQ((*value)->first, "a");
    auto bad = PSerializer::deserializeValue<Pair>(PSerializer::valueForKey(d, "bad"));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().message, "Attribute missing [first]");
    // An empty text where a dictionary belongs counts as no value, not as an error.
    auto notThere = PSerializer::deserializeValue<Pair>(PSerializer::valueForKey(d, "empty"));
    ASSERT_TRUE(notThere.ok());
    EXPECT_FALSE(notThere->has_value());

    EXPECT_EQ(PSerializer::deserializeEnum<Colour>(PSerializer::valueForKey(d, "colour")),
              Colour::objectForCode(1));
    // The code 7 lies outside the enumeration and a text is no code at all; both give null, so
    // callers must check the pointer.
    EXPECT_EQ(PSerializer::deserializeEnum<Colour>(PSerializer::valueForKey(d, "lost")), nullptr);
    EXPECT_EQ(PSerializer::deserializeEnum<Colour>(PSerializer::valueForKey(d, "text")), nullptr);

    // The second element lacks "first", so x and y remain in their order and one error is
    // collected.
    std::vector<core::Error> skipped;
    const auto list = PSerializer::deserializeArray<Pair>(PSerializer::valueForKey(d, "list"), &skipped);
    ASSERT_EQ(list.size(), 2u); // the broken element is left out, not the whole list
    EXPECT_EQ(list[0].first, "x");
    EXPECT_EQ(list[1].first, "y");
    EXPECT_EQ(skipped.size(), 1u);
    // A stored empty list and a missing one read the same, so the difference the writer makes
    // between them is lost here.
    EXPECT_TRUE(PSerializer::deserializeArray<Pair>(PSerializer::valueForKey(d, "none")).empty());
    EXPECT_TRUE(PSerializer::deserializeArray<Pair>(PSerializer::valueForKey(d, "missing")).empty());

    EXPECT_TRUE(PSerializer::deserializeBool(PSerializer::valueForKey(d, "yes")));
    // The number 1 counts as true, but the text "true" does not.
    EXPECT_TRUE(PSerializer::deserializeBool(PSerializer::valueForKey(d, "one")));
    EXPECT_FALSE(PSerializer::deserializeBool(PSerializer::valueForKey(d, "no")));
    EXPECT_FALSE(PSerializer::deserializeBool(PSerializer::valueForKey(d, "missing")));
}

TEST(PSerializer, RefListsRoundTripAndSkipUnreadableRefs) {
    Json d = Json::object();
    // The empty ref gives an empty dictionary and is dropped, so three refs make two elements.
    PSerializer::serializeArray(std::vector<model::PRef>{model::PRef("A"), model::PRef(), model::PRef("B")},
                                "refs", d);
    EXPECT_EQ(d.at("refs"), Json::parse(R"([{"uid":"A"},{"uid":"B"}])"));
    // Put between the two good refs, so the check also shows that reading continues after a
    // failure.
    d["refs"].insert(d["refs"].begin() + 1, Json{{"id", "lost"}});
    std::vector<core::Error> skipped;
    const auto refs =
        PSerializer::deserializeArray<model::PRef>(PSerializer::valueForKey(d, "refs"), &skipped);
    EXPECT_EQ(refs, (std::vector<model::PRef>{model::PRef("A"), model::PRef("B")}));
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].message, "Attribute missing [uid]");
}

TEST(PSerializer, DatesAreGmtDaysInTheProtocolForm) {
    // The moment in seconds since 1970, the day written for it, and the start of that day as read
    // back.
    struct Case {
        double seconds;
        const char* text;
        double readBack;
    };
    // A day has 86400 seconds, and 951782400 is exactly 11016 days. Moments before 1970 must round
    // down and not toward zero: -1 belongs to the day starting at -86400, while cutting the
    // fraction of -1/86400 would give day 0.
    const Case cases[] = {
        {0, "01.01.1970", 0},
        {951782400, "29.02.2000", 951782400},           // a day value survives exactly
        {951782400 + 86399, "29.02.2000", 951782400},   // the last second of that GMT day
        {951782400 + 43200.5, "29.02.2000", 951782400}, // any other moment: midnight of its day
        {-1, "31.12.1969", -86400},
        {-2208988800.0, "01.01.1900", -2208988800.0},
        {253402214400.0, "31.12.9999", 253402214400.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PSerializer::gmtStringWithProtocolFormat(c.seconds), c.text) << c.seconds;
        Json d = Json::object();
        PSerializer::serializeDate(c.seconds, "date", d);
        EXPECT_EQ(d.at("date"), c.text);
        EXPECT_EQ(PSerializer::deserializeDate(PSerializer::valueForKey(d, "date")), c.readBack) << c.text;
    }
    // The form is strict: two digits for day and month, four for the year, and dots between them.
    // The day must exist in its month, so 31.02.2000 is refused and does not roll over into March.
    for (const char* bad : {"", "1.1.1970", "31.02.2000", "00.01.2000", "01.13.2000", "01-01-2000",
                            "01.01.20000", "aa.01.2000", "01.01.197"})
        EXPECT_EQ(PSerializer::gmtDateFromStringWithProtocolFormat(bad), std::nullopt) << bad;
    // A number is not taken as seconds; only text in the protocol form is a date.
    EXPECT_EQ(PSerializer::deserializeDate(PSerializer::valueForKey(Json{{"date", 5}}, "date")),
              std::nullopt);
}

} // namespace serializer
} // namespace
