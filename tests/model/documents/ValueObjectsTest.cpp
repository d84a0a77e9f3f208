/*
 * Checks the document value types as plain data: copies compare equal, a changed field breaks
 * equality and hash, and the stored JSON form reads back to the same value. expectValueContract
 * carries the shared checks, taking a filled value and a list of Change steps that each alter a
 * copy. The later tests pin exact results instead: hash arithmetic, which members are written or
 * dropped, how unreadable input is kept, and the short display texts. The tests share no state and
 * build their own values, so they do not depend on their order.
 */
#include "DocumentsTestSupport.h"
#include "model/documents/DAct.h"
#include "model/documents/DBCBank.h"
#include "model/documents/DBCInternetBank.h"
#include "model/documents/DBCValidThru.h"
#include "model/documents/DCompany.h"
#include "model/documents/DContract.h"
#include "model/documents/DDates.h"
#include "model/documents/DPeriod.h"
#include "model/documents/DRuDDegree.h"
#include "model/documents/DRuDEducationalInstitution.h"
#include "model/documents/DRuDLCategory.h"
#include "model/documents/DRuDLNCategory.h"
#include "model/documents/DRuMIRank.h"
#include "model/documents/DRuMIReserve.h"
#include "model/documents/DRuMIVus.h"
#include "model/documents/DRuPRegistration.h"
#include "model/documents/DRuVSVehicle.h"
#include "model/documents/DUkDocumentService.h"
#include "model/store/PSerializer.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace model {
namespace {

using testing::gmtDay;
using testing::Json;

// A change made to a copy of a filled value; the copy must then differ from the original.
template <class V> struct Change {
    const char* field;
    // Must leave the value really different from the filled one, in a field that takes part in
    // equality. Setting the same text again, or a value whose hash happens to match, makes the
    // test fail.
    std::function<void(V&)> apply;
};

// Equality and hash follow every field: a copy is equal and hashes alike, a change to any one field
// makes it unequal, the stored form reads back to an equal value.
template <class V> void expectValueContract(const V& filled, const std::vector<Change<V>>& changes) {
    const V copy = filled;
    EXPECT_EQ(copy, filled);
    EXPECT_EQ(copy.hash(), filled.hash());
    EXPECT_EQ(std::hash<V>{}(copy), filled.hash());

    const V readBack = V::initWithDictionary(filled.toDictionary()).value();
    EXPECT_EQ(readBack, filled);
    EXPECT_EQ(readBack.hash(), filled.hash());
    // Equality skips members that were kept unread, so comparing the dictionaries as well catches
    // a difference in the stored form that the == above would let through.
    EXPECT_EQ(readBack.toDictionary(), filled.toDictionary());

    for (const auto& change : changes) {
        // Starts again from the filled value on each pass, so changes do not pile up and a failure
        // points to one field alone.
        V changed = filled;
        change.apply(changed);
        EXPECT_NE(changed, filled) << change.field;
        // Hashing in general lets two unequal values share a hash. This check is stricter, so the
        // sample values have to be ones that do not collide.
        EXPECT_NE(changed.hash(), filled.hash()) << change.field;
    }

    // A default value, an empty object and a default-made Json have to mean the same thing: a
    // value with no fields set. Reading the last one must succeed, not count as broken input.
    EXPECT_EQ(V{}, V::initWithDictionary(Json::object()).value());
    EXPECT_EQ(V{}, V::initWithDictionary(Json()).value());
}

TEST(ValueObjectsTest, CommonValuesFollowTheContractFieldByField) {
    DDates dates;
    dates.setEntry(gmtDay(1, 5, 2010));
    dates.setDelivery(gmtDay(2, 5, 2010));
    dates.setExpiration(gmtDay(1, 5, 2030));
    expectValueContract<DDates>(dates,
                                {
                                    {"entry", [](DDates& v) { v.setEntry(gmtDay(2, 5, 2010)); }},
                                    {"delivery", [](DDates& v) { v.setDelivery(std::nullopt); }},
                                    {"expiration", [](DDates& v) { v.setExpiration(gmtDay(1, 5, 2031)); }},
                                });

    DCompany company;
    company.setAddress("Москва, ул. Тверская, 1");
    company.setAgent("Петров");
    company.setName("Insurance Ltd");
    company.setPhone("+7 495 000-00-00");
    expectValueContract<DCompany>(company, {
                                               {"address", [](DCompany& v) { v.setAddress("Тверь"); }},
                                               {"agent", [](DCompany& v) { v.setAgent(std::nullopt); }},
                                               {"name", [](DCompany& v) { v.setName("Other"); }},
                                               {"phone", [](DCompany& v) { v.setPhone("1"); }},
                                           });

    DPeriod period;
    period.setBegin(gmtDay(1, 1, 2020));
    period.setEnd(gmtDay(31, 12, 2020));
    DContract contract;
    contract.setCost("10 000");
    contract.setDate(gmtDay(30, 12, 2019));
    contract.setNumber("ААА 0123456789");
    contract.setPeriod(period);
    expectValueContract<DContract>(contract, {
                                                 {"cost", [](DContract& v) { v.setCost("9 000"); }},
                                                 {"date", [](DContract& v) { v.setDate(std::nullopt); }},
                                                 {"number", [](DContract& v) { v.setNumber("ААА 0"); }},
                                                 {"period.end",
                                                  [](DContract& v) {
                                                      // Takes a copy of the nested period, moves its end
                                                      // from 31 to 30 December and sets it back. The
                                                      // contract's own fields stay the same, so the
                                                      // inequality has to come from comparing the period
                                                      // by content.
                                                      DPeriod other = *v.period();
                                                      other.setEnd(gmtDay(30, 12, 2020));
                                                      v.setPeriod(other);
                                                  }},
                                             });

    DAct act;
    act.setDate(gmtDay(3, 3, 1980));
    act.setRecordNumber("1234");
    expectValueContract<DAct>(act, {
                                       {"date", [](DAct& v) { v.setDate(gmtDay(4, 3, 1980)); }},
                                       {"recordNumber", [](DAct& v) { v.setRecordNumber("12345"); }},
                                   });
}

TEST(ValueObjectsTest, KindValuesFollowTheContractFieldByField) {
    DRuPResidence residence;
    residence.setRegion("Московская обл.");
    residence.setDistrict("Одинцовский р-н");
    residence.setPoint("г. Одинцово");
    residence.setStreet("ул. Мира");
    residence.setBuilding("1");
    residence.setCorpus("2");
    residence.setApartment("3");
    DRuPRegistration registration;
    registration.setDepartment("ОУФМС");
    registration.setDate(gmtDay(10, 10, 2010));
    registration.setResidence(residence);
    expectValueContract<DRuPRegistration>(
        registration, {
                          {"department", [](DRuPRegistration& v) { v.setDepartment("ОВД"); }},
                          {"date", [](DRuPRegistration& v) { v.setDate(gmtDay(11, 10, 2010)); }},
                          {"residence.apartment",
                           [](DRuPRegistration& v) {
                               DRuPResidence other = *v.residence();
                               other.setApartment("4");
                               v.setResidence(other);
                           }},
                      });

    DRuMIOrder order;
    order.setDate(gmtDay(1, 6, 2001));
    order.setNumber("15");
    DRuMIRank rank;
    rank.setRank("Рядовой");
    rank.setAwardedBy("Военный комиссариат");
    rank.setOrder(order);
    expectValueContract<DRuMIRank>(rank,
                                   {
                                       {"rank", [](DRuMIRank& v) { v.setRank("Сержант"); }},
                                       {"awardedBy", [](DRuMIRank& v) { v.setAwardedBy(std::nullopt); }},
                                       {"order.date",
                                        [](DRuMIRank& v) {
                                            DRuMIOrder other = *v.order();
                                            other.setDate(gmtDay(2, 6, 2001));
                                            v.setOrder(other);
                                        }},
                                   });

    // The changes below flip group and category one at a time between codes 0 and 1. Code 0 is
    // thus tested as a real choice that must survive storing and must not look like a missing one.
    DRuMIReserve reserve;
    reserve.setGroup(DRuMIReserveGroup::objectForCode(1));
    reserve.setCategory(DRuMIReserveCategory::objectForCode(0));
    reserve.setStaff("солдаты");
    expectValueContract<DRuMIReserve>(
        reserve,
        {
            {"group", [](DRuMIReserve& v) { v.setGroup(DRuMIReserveGroup::objectForCode(0)); }},
            {"category", [](DRuMIReserve& v) { v.setCategory(DRuMIReserveCategory::objectForCode(1)); }},
            {"staff", [](DRuMIReserve& v) { v.setStaff("офицеры"); }},
        });

    DBCBank bank;
    bank.setAccount("40817810099910004312");
    bank.setBank("Bank");
    bank.setBik("044525225");
    bank.setCorrespondentAccount("30101810400000000225");
    bank.setInn("7707083893");
    bank.setKpp("773601001");
    bank.setName("Сбербанк");
    bank.setMfo("300001");
    bank.setPhones(std::vector<std::string>{"8 800 555-55-50"});
    expectValueContract<DBCBank>(bank,
                                 {
                                     {"mfo", [](DBCBank& v) { v.setMfo("300002"); }},
                                     {"kpp", [](DBCBank& v) { v.setKpp(std::nullopt); }},
                                     {"phones", [](DBCBank& v) { v.setPhones(std::vector<std::string>{}); }},
                                 });

    DRuVSPassport passport;
    passport.setSerial("77УХ");
    passport.setNumber("123456");
    // The engine is filled before it is handed to the vehicle, which holds its own copy, as
    // NestedValuesAreCopiedNotShared shows. Later calls on this object would not reach the
    // vehicle.
    DRuVSEngine engine;
    engine.setModel("21126");
    engine.setNumber("1234567");
    engine.setPower("98");
    engine.setCapacity("1596");
    DRuVSVehicle vehicle;
    vehicle.setType("Легковой седан");
    vehicle.setCategory(DRuVSCategory::objectForCode(1));
    vehicle.setBody("XTA21170000000000");
    vehicle.setChassis("отсутствует");
    vehicle.setMakeAndModel("LADA PRIORA");
    vehicle.setSign("А123ВС77");
    vehicle.setVin("XTA21170000000000");
    vehicle.setYear(2012);
    vehicle.setColor("Серебристый");
    vehicle.setPassport(passport);
    vehicle.setEngine(engine);
    expectValueContract<DRuVSVehicle>(
        vehicle, {
                     {"year", [](DRuVSVehicle& v) { v.setYear(2013); }},
                     {"category", [](DRuVSVehicle& v) { v.setCategory(DRuVSCategory::objectForCode(4)); }},
                     {"engine.capacity",
                      [](DRuVSVehicle& v) {
                          DRuVSEngine other = *v.engine();
                          other.setCapacity("1600");
                          v.setEngine(other);
                      }},
                 });

    DRuDEducationalInstitution institution;
    institution.setTown("Москва");
    institution.setName("МГУ");
    expectValueContract<DRuDEducationalInstitution>(
        institution, {{"town", [](DRuDEducationalInstitution& v) { v.setTown("Санкт-Петербург"); }}});

    DRuDLNCategory entry;
    entry.setType(DRuDLNCategoryType::objectForCode(13));
    DDates entryDates;
    entryDates.setDelivery(gmtDay(1, 1, 2015));
    entry.setDates(entryDates);
    entry.setNotes("очки");
    expectValueContract<DRuDLNCategory>(
        entry, {{"type", [](DRuDLNCategory& v) { v.setType(DRuDLNCategoryType::objectForCode(14)); }}});

    DUkDocumentService service;
    service.setNumber1("123456");
    service.setNumber2("1234567");
    expectValueContract<DUkDocumentService>(
        service, {{"number2", [](DUkDocumentService& v) { v.setNumber2("7654321"); }}});
}

TEST(ValueObjectsTest, HashStartsAtOneAndFoldsFieldsByThirtyOne) {
    DDates dates;
    const auto entry = gmtDay(1, 5, 2010);
    dates.setEntry(entry);
    const std::size_t dateHash = std::hash<double>{}(entry.secondsSince1970());
    // Starting at 1, entry gives 31 + dateHash. The two unset dates then each multiply by 31 and
    // add 0, which leaves 31 * 31 * (31 + dateHash). The two outer factors also fix the order:
    // entry is folded before the other dates.
    EXPECT_EQ(dates.hash(), 31 * 31 * (31 + dateHash));
    EXPECT_EQ(dates.toDictionary(), Json({{"entry", "01.05.2010"}}));

    // Flags count 1231 when set and 1237 when clear, folded A to E.
    const std::size_t clear = 1237;
    const std::size_t set = 1231;
    const auto foldFlags = [](std::initializer_list<std::size_t> flags) {
        // One flag shows the step: from 1, a clear flag gives 31 * 1 + 1237 = 1268 and a set one
        // 1262. The order of the list matters, because earlier flags are multiplied by 31 more
        // often.
        std::size_t hash = 1;
        for (const auto flag : flags)
            hash = 31 * hash + flag;
        return hash;
    };
    DRuDLCategory none;
    DRuDLCategory onlyE;
    onlyE.setE(true);
    EXPECT_EQ(none.hash(), foldFlags({clear, clear, clear, clear, clear}));
    EXPECT_EQ(onlyE.hash(), foldFlags({clear, clear, clear, clear, set}));
    // E is folded last, so it is not multiplied again: the two hashes differ by just 1237 - 1231 =
    // 6.
    EXPECT_NE(none.hash(), onlyE.hash());
    EXPECT_EQ(none, DRuDLCategory::initWithDictionary(none.toDictionary()).value());
}

TEST(ValueObjectsTest, EmptyFieldsAreLeftOutAndEmptyValuesVanishFromTheirHolder) {
    DContract emptyPeriod;
    // The period is set but holds no dates. The holder writes nothing for it, so the dictionary is
    // the same as that of a contract whose period was never set.
    emptyPeriod.setPeriod(DPeriod{});
    EXPECT_EQ(emptyPeriod.toDictionary(), Json::object());
    EXPECT_EQ(DContract{}.toDictionary(), Json::object());

    DContract withEmptyText;
    withEmptyText.setNumber("");
    withEmptyText.setCost("100");
    EXPECT_EQ(withEmptyText.toDictionary(), Json({{"cost", "100"}}));

    // An empty string stored reads back as no value.
    const auto fromEmpty = DCompany::initWithDictionary(Json({{"name", ""}, {"agent", "A"}})).value();
    EXPECT_EQ(fromEmpty.name(), std::nullopt);
    EXPECT_EQ(fromEmpty.agent(), "A");

    // Yes/no flags are always written, even all clear, as JSON booleans.
    EXPECT_EQ(DRuDLCategory{}.toDictionary(),
              Json({{"A", false}, {"B", false}, {"C", false}, {"D", false}, {"E", false}}));
    // B and D are missing and read as clear. Numbers are accepted as flags, 1 as set and 0 as
    // clear, so only A and C show their letters.
    const auto fromNumbers =
        DRuDLCategory::initWithDictionary(Json({{"A", 1}, {"C", true}, {"E", 0}})).value();
    EXPECT_EQ(fromNumbers.toString(), "A*C**");

    // Month 0 (January) is a value, so the expiry is not empty.
    DBCValidThru january;
    january.setMonth(0);
    EXPECT_EQ(january.toDictionary(), Json({{"month", 0}}));
}

TEST(ValueObjectsTest, EnumerationsTravelAsCodesAndUnknownCodesReadAsNone) {
    DRuMIReserve reserve;
    reserve.setGroup(DRuMIReserveGroup::objectForCode(0));
    reserve.setCategory(DRuMIReserveCategory::objectForCode(1));
    EXPECT_EQ(reserve.toDictionary(), Json({{"groupCode", 0}, {"categoryCode", 1}}));
    const auto readBack = DRuMIReserve::initWithDictionary(reserve.toDictionary()).value();
    // This compares pointers, so the reader and objectForCode have to hand out the same object for
    // a code. A freshly made object with code 0 would fail here.
    EXPECT_EQ(readBack.group(), DRuMIReserveGroup::objectForCode(0)) << "the cached value itself";

    // Code 5 names no group, so the group reads as none while the staff text beside it is still
    // read. One unknown code does not make the whole reading fail.
    const auto unknown = DRuMIReserve::initWithDictionary(Json({{"groupCode", 5}, {"staff", "x"}})).value();
    EXPECT_EQ(unknown.group(), nullptr);
    EXPECT_EQ(unknown.staff(), "x");

    DRuDDegree degree;
    degree.setKind(DRuDKind::objectForCode(2));
    EXPECT_EQ(degree.toDictionary(), Json({{"code", 2}}));
    EXPECT_EQ(DRuDDegree::initWithDictionary(Json({{"code", "2"}})).value().kind(), nullptr);
}

// What this version cannot read is kept as read, so a rewrite loses nothing.
TEST(ValueObjectsTest, UnknownAndUnreadableMembersSurviveARewrite) {
    // Entry is readable. The other three are not, for different reasons: 31 February is no
    // calendar date, 20300501 is a number where a text is wanted, and the last key is unknown to
    // DDates.
    const Json stored = {
        {"entry", "01.05.2010"},
        {"delivery", "31.02.2010"},
        {"expiration", 20300501},
        {"laterVersionKey", {{"nested", true}}},
    };
    const auto dates = DDates::initWithDictionary(stored).value();
    EXPECT_EQ(dates.entry(), gmtDay(1, 5, 2010));
    EXPECT_EQ(dates.delivery(), std::nullopt);
    EXPECT_EQ(dates.expiration(), std::nullopt);
    EXPECT_EQ(dates.toDictionary(), stored);

    // A field set again replaces what could not be read.
    DDates changed = dates;
    changed.setDelivery(gmtDay(2, 5, 2010));
    EXPECT_EQ(changed.toDictionary()["delivery"], "02.05.2010");
    EXPECT_EQ(changed, DDates::initWithDictionary(changed.toDictionary()).value());
    // The left side still carries three members it could not read, the right side none. They are
    // equal because the entry date is the only field read on either side.
    EXPECT_EQ(dates, DDates::initWithDictionary(Json({{"entry", "01.05.2010"}})).value())
        << "kept members take no part in equality";

    // The same holds one level down, and for an enumeration code this version does not know.
    const Json vehicle = {
        {"categoryCode", 9},
        {"engine", {{"model", "M"}, {"torque", "200"}}},
    };
    // The input is also the expected output. Code 9 and the engine's torque are kept though
    // neither can be read into a field, and torque stays inside the engine instead of being lost
    // with the nested value.
    EXPECT_EQ(DRuVSVehicle::initWithDictionary(vehicle).value().toDictionary(), vehicle);
}

// Reads a stored form and writes it straight out again. The signature is the same for any V, so
// cases about different value types can share one table through a plain function pointer.
template <class V> Json rewritten(const Json& stored) {
    return V::initWithDictionary(stored).value().toDictionary();
}

// A stored "" is no value, whatever the kind of field: it reads as none and is not written back.
// A number out of the range of a field reads as none and is kept as stored.
TEST(ValueObjectsTest, EmptyTextsVanishAndNumbersOutOfRangeAreKept) {
    struct Case {
        const char* what;
        Json (*rewrite)(const Json&);
        Json stored;
        Json written;
    };
    // The largest unsigned 64-bit number, 18446744073709551615. It does not fit a signed 64-bit
    // field, where a plain conversion would turn it into -1.
    const Json beyondSigned = std::numeric_limits<std::uint64_t>::max();
    // In the first five rows the empty text disappears and its neighbour, where there is one,
    // stays. In the last four the number comes back unchanged.
    const Case cases[] = {
        {"empty number", &rewritten<DBCValidThru>, {{"month", ""}, {"year", 2030}}, {{"year", 2030}}},
        {"empty code", &rewritten<DRuMIReserve>, {{"groupCode", ""}, {"staff", "x"}}, {{"staff", "x"}}},
        {"empty list of texts", &rewritten<DBCBank>, {{"phones", ""}, {"mfo", "1"}}, {{"mfo", "1"}}},
        {"empty nested value", &rewritten<DRuVSVehicle>, {{"engine", ""}, {"vin", "V"}}, {{"vin", "V"}}},
        {"empty date", &rewritten<DDates>, {{"entry", ""}}, Json::object()},
        {"huge month", &rewritten<DBCValidThru>, {{"month", 1e30}}, {{"month", 1e30}}},
        {"huge negative year", &rewritten<DBCValidThru>, {{"year", -1e30}}, {{"year", -1e30}}},
        {"year beyond signed", &rewritten<DBCValidThru>, {{"year", beyondSigned}}, {{"year", beyondSigned}}},
        {"huge code", &rewritten<DRuMIReserve>, {{"categoryCode", 1e30}}, {{"categoryCode", 1e30}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rewrite(c.stored), c.written) << c.what;

    // The table only shows that the numbers are written back. This checks the other half: the
    // getters report none and do not offer a cut-down or wrapped number.
    const auto validThru = DBCValidThru::initWithDictionary(Json({{"month", 1e30}, {"year", beyondSigned}}));
    EXPECT_EQ(validThru.value().month(), std::nullopt);
    EXPECT_EQ(validThru.value().year(), std::nullopt);

    // 2^32 is no code, not the code 0 it would be when cut down to an int.
    const Json wideCode = std::int64_t{1} << 32;
    EXPECT_EQ(PSerializer::deserializeEnum<DRuMIReserveGroup>(&wideCode), nullptr);
    // The counter-check: an ordinary code given to the same function finds its object, so the
    // nullptr above comes from the range and not from a reader that finds nothing at all.
    const Json plainCode = 1;
    EXPECT_EQ(PSerializer::deserializeEnum<DRuMIReserveGroup>(&plainCode),
              DRuMIReserveGroup::objectForCode(1));
}

TEST(ValueObjectsTest, NestedValuesAreCopiedNotShared) {
    DRuVSEngine engine;
    engine.setNumber("111");
    DRuVSVehicle vehicle;
    vehicle.setEngine(engine);
    // Two ways of sharing by mistake are tried: giving a copied vehicle an engine numbered 222,
    // and changing the original engine object to 333 after it was handed over. The first vehicle
    // must still report 111 both times.
    DRuVSVehicle copy = vehicle;
    DRuVSEngine changed = *copy.engine();
    changed.setNumber("222");
    copy.setEngine(changed);
    EXPECT_EQ(vehicle.engine()->number(), "111");
    engine.setNumber("333");
    EXPECT_EQ(vehicle.engine()->number(), "111");
}

TEST(ValueObjectsTest, ValidThruShortFormAndMonthNames) {
    struct Case {
        std::optional<long long> month;
        std::optional<long long> year;
        const char* text;
    };
    // The month is shown plus one with two digits, so 0 becomes 01 and 11 becomes 12. The slash is
    // there as soon as either field is set, even to a bad number, and disappears only when both
    // are missing.
    const Case cases[] = {
        {0, 2016, "01/16"},
        {11, 2020, "12/20"},
        {2, std::nullopt, "03/"},
        {std::nullopt, 2016, "/16"},
        {std::nullopt, std::nullopt, ""},
        // Out of the pickers' range: shown without the bad part, never a failure.
        {12, 2020, "/20"},
        {-1, 2020, "/20"},
        {1000, std::nullopt, "/"},
        {0, 5, "01/"},
        {0, 16, "01/"},
        {0, 316, "01/6"},
    };
    // The year text loses its first two characters: 2016 gives 16, 316 gives 6, and 16 or 5 leave
    // nothing after the slash.
    for (const auto& c : cases) {
        DBCValidThru validThru;
        validThru.setMonth(c.month);
        validThru.setYear(c.year);
        EXPECT_EQ(validThru.toString(), c.text) << c.month.value_or(-99) << " " << c.year.value_or(-99);
    }

    struct NameCase {
        std::optional<long long> month;
        const char* language;
        const char* name;
    };
    // The rows test both ends of the range, 0 and 11, and values just outside it, which give an
    // empty text. The last row is the largest signed 64-bit number, where adding one before the
    // range check would overflow.
    const NameCase names[] = {
        {0, "ru", "январь"},      {11, "ru", "декабрь"},
        {0, "uk", "січень"},      {std::nullopt, "ru", ""},
        {std::nullopt, "uk", ""}, {12, "ru", ""},
        {-1, "uk", ""},           {9223372036854775807LL, "ru", ""},
    };
    for (const auto& c : names) {
        DBCValidThru validThru;
        validThru.setMonth(c.month);
        EXPECT_EQ(validThru.monthNameWithLanguage(c.language), c.name)
            << c.month.value_or(-99) << " " << c.language;
    }
}

TEST(ValueObjectsTest, BankAccountAndPhones) {
    struct Case {
        std::optional<std::string> account;
        const char* shown;
    };
    // Twenty characters fall into five groups of four. Shorter numbers are grouped as far as they
    // go, with no space left hanging after 4081, while the 21-character one is longer than the
    // mask and comes back ungrouped.
    const Case cases[] = {
        {"40817810099910004312", "4081 7810 0999 1000 4312"},
        {"408178100999100043121", "408178100999100043121"},
        {"40817", "4081 7"},
        {"4081", "4081"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        DBCBank bank;
        bank.setAccount(c.account);
        EXPECT_EQ(bank.accountWithMask(), c.shown) << c.account.value_or("nil");
    }
    EXPECT_EQ(DBCBank::maskForAccount(), "nnnn nnnn nnnn nnnn nnnn");

    DBCBank bank;
    EXPECT_EQ(bank.firstPhone(), "");
    // A missing list and an empty list both give an empty first phone, but they are not the same
    // when stored: the empty list is written as an array, while a missing one leaves no member
    // behind.
    bank.setPhones(std::vector<std::string>{});
    EXPECT_EQ(bank.firstPhone(), "");
    EXPECT_EQ(bank.toDictionary(), Json({{"phones", Json::array()}})) << "a list is stored as it is";
    bank.setPhones(std::vector<std::string>{"+7 900", "+7 901"});
    EXPECT_EQ(bank.firstPhone(), "+7 900");
}

TEST(ValueObjectsTest, OldFormatCategoriesAndSpecialtyCode) {
    struct CategoryCase {
        bool a, b, c, d, e;
        const char* text;
    };
    // A clear flag keeps its place as a star, so a letter's position is fixed: E alone gives four
    // stars and then E.
    const CategoryCase categories[] = {
        {true, true, false, false, false, "AB***"},
        {false, false, false, false, false, "*****"},
        {true, true, true, true, true, "ABCDE"},
        {false, false, false, false, true, "****E"},
    };
    for (const auto& c : categories) {
        DRuDLCategory category;
        category.setA(c.a);
        category.setB(c.b);
        category.setC(c.c);
        category.setD(c.d);
        category.setE(c.e);
        EXPECT_EQ(category.toString(), c.text);
    }

    struct VusCase {
        std::optional<std::string> code;
        const char* shown;
    };
    // The dash goes in after the seventh character and one more follows it. Seven characters leave
    // nothing to put after a dash, so none is added, and the ninth character of a longer code is
    // dropped.
    const VusCase codes[] = {
        {"12345678", "1234567-8"},
        {"1234567", "1234567"},
        {"123456789", "1234567-8"},
        {std::nullopt, ""},
    };
    for (const auto& c : codes) {
        DRuMIVus vus;
        vus.setCode(c.code);
        EXPECT_EQ(vus.codeWithMask(), c.shown) << c.code.value_or("nil");
    }
}

} // namespace
} // namespace model
