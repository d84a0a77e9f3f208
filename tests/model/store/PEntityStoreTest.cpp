/*
 * Exercises a store that keeps its entries in a JSON array inside a document it shares with its
 * caller, so the tests write through the store and can read the result from the document itself.
 * An entry pairs a ref, found by its uid, with an object. The order of the array is part of what
 * is promised: an update keeps its place, an insert goes to the end. Refused calls must leave the
 * data alone, and restore or a second exchange must undo a change exactly.
 */
#include "model/store/PEntityStore.h"

#include "model/store/PStoreError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
namespace entity_store {

using model::PEntityStore;
using model::PRef;
using model::PStoreError;

// The table and the store on top of it hold the same document. data has to stay declared before
// store, because members are initialised in that order and the store's initialiser uses it.
struct Table {
    std::shared_ptr<nlohmann::json> data =
        std::make_shared<nlohmann::json>(nlohmann::json{{"scans", nlohmann::json::array()}});
    PEntityStore store{"scans", data};

    // at throws where a ref or uid is missing, so this serves intact tables; the test with damaged
    // entries looks at the array directly.
    std::vector<std::string> uids() const {
        std::vector<std::string> result;
        for (const auto& entry : data->at("scans"))
            result.push_back(entry.at("ref").at("uid"));
        return result;
    }
};

nlohmann::json named(const char* name) {
    return nlohmann::json{{"name", name}};
}

TEST(PEntityStore, EntriesAreRefAndObjectInInsertionOrder) {
    Table table;
    for (const char* uid : {"A", "B", "C"})
        ASSERT_TRUE(table.store.insert(named(uid), PRef(uid)).ok());
    EXPECT_EQ(table.uids(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(table.data->at("scans").at(1),
              (nlohmann::json{{"ref", {{"uid", "B"}}}, {"object", named("B")}}));
    EXPECT_EQ(*table.store.openWithRef(PRef("C")), named("C"));

    ASSERT_TRUE(table.store.update(named("B2"), PRef("B")).ok());
    EXPECT_EQ(table.uids(), (std::vector<std::string>{"A", "B", "C"})); // keeps its place
    EXPECT_EQ(*table.store.openWithRef(PRef("B")), named("B2"));

    ASSERT_TRUE(table.store.deleteWithRef(PRef("A")).ok());
    ASSERT_TRUE(table.store.insert(named("A"), PRef("A")).ok());
    EXPECT_EQ(table.uids(), (std::vector<std::string>{"B", "C", "A"})); // moves to the end
}

TEST(PEntityStore, DuplicatesAndUnknownRefsFailWithTheirMessages) {
    Table table;
    ASSERT_TRUE(table.store.insert(named("x"), PRef("X")).ok());
    const auto duplicate = table.store.insert(named("y"), PRef("X"));
    ASSERT_FALSE(duplicate.ok());
    EXPECT_TRUE(duplicate.error().is(std::string(PStoreError::kDomain), PStoreError::insertDuplicate));
    EXPECT_EQ(duplicate.error().message, R"(Try insert duplicate object with ref: {"uid":"X"})");
    // The refused insert must not have overwritten the object that was there first.
    EXPECT_EQ(*table.store.openWithRef(PRef("X")), named("x"));

    ASSERT_TRUE(table.store.deleteWithRef(PRef("X")).ok());
    // Both calls meet a ref that was just deleted. The count of 0 at the end shows that the
    // refused update did not slip in a new entry.
    const auto failures = {table.store.deleteWithRef(PRef("X")), table.store.update(named("z"), PRef("X"))};
    for (const auto& failure : failures) {
        ASSERT_FALSE(failure.ok());
        EXPECT_EQ(failure.error().code, PStoreError::unknownRef);
        EXPECT_EQ(failure.error().message, R"(PStore has no object with ref: {"uid":"X"})");
    }
    EXPECT_FALSE(table.store.openWithRef(PRef("X")).ok());
    EXPECT_EQ(table.store.count(), 0u);
}

TEST(PEntityStore, DamagedEntriesAreSkippedNotTheEndOfTheSearch) {
    Table table;
    auto& entries = table.data->at("scans");
    entries.push_back(nlohmann::json{{"object", named("no ref")}});
    entries.push_back(nlohmann::json{{"ref", {{"id", "A"}}}, {"object", named("no uid")}});
    entries.push_back(42);
    entries.push_back(nlohmann::json{{"ref", {{"uid", "B"}}}, {"object", named("behind")}});
    entries.push_back(nlohmann::json{{"ref", {{"uid", "C"}}}});
    auto behind = table.store.openWithRef(PRef("B"));
    ASSERT_TRUE(behind.ok());
    EXPECT_EQ(*behind, named("behind"));
    // C is found but has no object to hand out, so the answer is damagedStore and not unknownRef.
    auto noObject = table.store.openWithRef(PRef("C"));
    ASSERT_FALSE(noObject.ok());
    EXPECT_EQ(noObject.error().code, PStoreError::damagedStore);
    // Writing around damaged entries leaves them as they are.
    ASSERT_TRUE(table.store.deleteWithRef(PRef("B")).ok());
    ASSERT_TRUE(table.store.insert(named("new"), PRef("D")).ok());
    // Five entries less B plus D make five again, and 42 keeps index 2 because B stood behind it
    // at index 3. Reading through entries relies on the store editing this array in place.
    EXPECT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.at(2), 42);
}

TEST(PEntityStore, FollowsTheDataItIsGiven) {
    Table table;
    ASSERT_TRUE(table.store.insert(named("old"), PRef("A")).ok());
    // The new document has no "scans" at all, so a lookup must cope with that and the insert has
    // to create the table. It shows up in replacement because the store works on the shared
    // document and not on a copy.
    auto replacement = std::make_shared<nlohmann::json>(nlohmann::json::object());
    table.store.setData(replacement);
    EXPECT_FALSE(table.store.openWithRef(PRef("A")).ok());
    ASSERT_TRUE(table.store.insert(named("new"), PRef("A")).ok()); // a missing table starts empty
    EXPECT_EQ(replacement->at("scans").size(), 1u);
}

TEST(PEntityStore, TakenAndExchangedEntriesCanBePutBack) {
    Table table;
    for (const char* uid : {"A", "B", "C"})
        ASSERT_TRUE(table.store.insert(named(uid), PRef(uid)).ok());
    // This is a deep copy that later calls can't reach, and comparing with it at the end covers
    // order as well as content.
    const auto before = *table.data;
    auto previous = table.store.exchange(named("B2"), PRef("B"));
    ASSERT_TRUE(previous.ok());
    EXPECT_EQ(*previous, named("B"));
    auto taken = table.store.take(PRef("A"));
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(taken->first, 0u);
    // take handed out the entry together with its former index, and the entry goes back to that
    // place; a plain insert would put A behind C.
    table.store.restore(taken->first, std::move(taken->second));
    ASSERT_TRUE(table.store.exchange(std::move(*previous), PRef("B")).ok());
    EXPECT_EQ(*table.data, before);
}

} // namespace entity_store
} // namespace
