/*
 * Checks the enumeration base that turns a class with a table of codes and names into a fixed set
 * of shared objects. Values are found by code, number or name in a list that is built on first use
 * and then kept, so repeated lookups give the same instance. Copies are separate objects that
 * still compare equal, because equality rests on class and code. CardColor and Kind take their
 * values from a table, while Country builds its own and counts how often.
 */
#include "foundation/core/ZTEnumObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
namespace enum_object {

// Display order differs from code order on purpose.
class CardColor final : public ZTEnum<CardColor> {
public:
    using ZTEnum::ZTEnum;
    // Codes 0 and 7 share a name on purpose, for the lookup by name and to show that equal names
    // do not make values equal.
    static constexpr ZTEnumEntry kTable[] = {{2, "Золотая"}, {0, "Синяя"}, {1, "Зелёная"}, {7, "Синяя"}};
};

// Its first entry repeats both the code and the name of a CardColor value, which leaves the class
// as the only difference.
class Kind final : public ZTEnum<Kind> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "Синяя"}, {1, "Диплом"}};
};

// An enumeration with a field of its own, built in code rather than from a table.
class Country final : public ZTEnum<Country> {
public:
    Country(int code, std::string name, std::string englishName)
        : ZTEnum(code, std::move(name)), m_englishName(std::move(englishName)) {}
    const std::string& englishName() const { return m_englishName; }

    static inline int builds = 0;
    // Supplies the list in place of kTable, since a table entry of code and name has no room for
    // the English name.
    static std::vector<Pointer> createAllObjects() {
        ++builds;
        return {std::make_shared<const Country>(643, "Россия", "Russia"),
                std::make_shared<const Country>(804, "Украина", "Ukraine")};
    }

private:
    std::string m_englishName;
};

std::vector<int> codesOf(const std::vector<CardColor::Pointer>& values) {
    std::vector<int> codes;
    for (const auto& value : values)
        codes.push_back(value->code());
    return codes;
}

TEST(ZTEnumObject, AllObjectsKeepTableOrderAndIdentity) {
    EXPECT_EQ(codesOf(CardColor::allObjects()), (std::vector<int>{2, 0, 1, 7}));
    // Compares addresses: the list is returned by reference and must be the same one each time,
    // not an equal copy.
    EXPECT_EQ(&CardColor::allObjects(), &CardColor::allObjects());
    EXPECT_EQ(CardColor::objectForCode(1), CardColor::objectForCode(1)) << "the same object each time";
    // The index is a place in the table and not a code: place 2 holds code 1. The lookup gives the
    // very object in the list.
    EXPECT_EQ(CardColor::objectForCode(1), CardColor::allObjects()[2]);
    EXPECT_EQ(CardColor::objectForCode(2)->name(), "Золотая");
}

// A fraction is cut off, so 1.9 finds code 1. The value 4294967296 + 2 would become 2 if narrowed
// to 32 bits and would wrongly find an existing colour, so it has to be refused before narrowing.
TEST(ZTEnumObject, LookupsByCodeNumberAndName) {
    const struct {
        std::optional<core::Number> number;
        std::optional<int> expectedCode;
    } numbers[] = {
        {core::Number(0), 0},
        {core::Number(7), 7},
        {core::Number(1.9), 1},
        {core::Number(3), std::nullopt},
        {std::nullopt, std::nullopt},
        {core::Number(std::int64_t{4294967296} + 2), std::nullopt}, // no 32-bit wrap
        {core::Number(-1), std::nullopt},
    };
    for (const auto& c : numbers) {
        // A failed lookup gives a null pointer, which is turned into an empty optional here so
        // that one comparison serves both outcomes.
        const auto found = CardColor::objectForCodeNumber(c.number);
        EXPECT_EQ(found ? std::optional<int>(found->code()) : std::nullopt, c.expectedCode)
            << (c.number ? c.number->doubleValue() : -999);
    }
    EXPECT_EQ(CardColor::objectForCode(99), nullptr);

    EXPECT_EQ(CardColor::objectForName("Синяя")->code(), 0) << "the first value of that name";
    EXPECT_EQ(CardColor::objectForName("синяя"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(CardColor::objectForName("Blue"), nullptr);
    EXPECT_EQ(CardColor::objectForName(std::nullopt), nullptr);
}

// The base class can be asked directly; it answers with an empty list and null pointers and does
// not see the values of the enumerations derived from it.
TEST(ZTEnumObject, BaseClassHasNoValues) {
    EXPECT_TRUE(ZTEnumObject::allObjects().empty());
    for (int code : {0, 1, 100, -1})
        EXPECT_EQ(ZTEnumObject::objectForCode(code), nullptr) << code;
    EXPECT_EQ(ZTEnumObject::objectForCodeNumber(core::Number(0)), nullptr);
    EXPECT_EQ(ZTEnumObject::objectForName("Синяя"), nullptr);
}

TEST(ZTEnumObject, CopyIsEqualWithTheSameHashButDistinct) {
    const auto green = CardColor::objectForCode(1);
    const auto copy = green->typedCopy();
    // Comparing the pointers shows two objects; the checks after it compare the values, in both
    // directions. Equal values need equal hashes, or hashed containers would not find them.
    EXPECT_NE(copy, green);
    EXPECT_TRUE(copy->isEqual(*green));
    EXPECT_TRUE(green->isEqual(*copy));
    EXPECT_EQ(*copy, *green);
    EXPECT_EQ(copy->hash(), green->hash());
    EXPECT_EQ(copy->name(), green->name());

    // Copying through the base interface still has to produce a CardColor, or the copy would lose
    // its class and with it its equality.
    const std::shared_ptr<const ZTEnumObject> viaBase = green->copy();
    EXPECT_NE(dynamic_cast<const CardColor*>(viaBase.get()), nullptr) << "a copy keeps the class";

    const auto russia = Country::objectForCode(643);
    const auto countryCopy = russia->typedCopy();
    EXPECT_EQ(countryCopy->englishName(), "Russia") << "fields of the derived class are copied too";
}

TEST(ZTEnumObject, EqualityNeedsTheSameClassAndCodeButNotTheName) {
    const auto blue = CardColor::objectForCode(0);
    const auto kindZero = Kind::objectForCode(0); // same code and name, another enumeration
    EXPECT_FALSE(blue->isEqual(*kindZero));
    EXPECT_FALSE(kindZero->isEqual(*blue));
    EXPECT_FALSE(*blue == *kindZero);

    // Built directly and not taken from the list, so it equals the listed value by class and code
    // alone. The hash must leave the name out as well.
    const CardColor renamed(0, "Another name");
    EXPECT_TRUE(blue->isEqual(renamed));
    EXPECT_EQ(blue->hash(), renamed.hash());
    EXPECT_FALSE(blue->isEqual(*CardColor::objectForCode(7)));

    // A plain base value accepts any value of its code: every enumeration derives from it.
    const auto plain = ZTEnum<CardColor>::allObjects().front()->ZTEnumObject::copy();
    // The first entry of the table has code 2. Naming the base class in the call to copy()
    // bypasses the override, so the result is a plain base object. Only this direction is checked,
    // with the plain value on the left.
    EXPECT_TRUE(plain->isEqual(*CardColor::objectForCode(2)));
}

// Lookups by name and by code share the list with allObjects(). The count is 1 whether this test
// runs alone or after another that has already used Country, because the list lives as long as the
// process.
TEST(ZTEnumObject, ValuesAreBuiltOnce) {
    Country::allObjects();
    Country::objectForName("Украина");
    Country::objectForCode(643);
    Country::allObjects();
    EXPECT_EQ(Country::builds, 1);
}

} // namespace enum_object
} // namespace
