// Signing in loads every entry of an account by its ref, which the entity tables answer from a
// position index; these check that the index never answers with a stale or wrong entry.

#include "model/store/PEntityStore.h"
#include "model/store/PStoreError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using model::PEntityStore;
using model::PRef;

nlohmann::json entry(const std::string& uid, const std::string& name) {
    return {{"ref", {{"uid", uid}}}, {"object", {{"name", name}}}};
}

// Returns the name, or the error code in angle brackets, so a missing entry such as "<1>" cannot
// be mistaken for a name and a failure shows its code.
std::string nameOf(const PEntityStore& table, const char* uid) {
    auto object = table.openWithRef(PRef(uid));
    return object.ok() ? object->at("name").get<std::string>()
                       : "<" + std::to_string(object.error().code) + ">";
}

// The member order matters: data is initialised before store, which is built from it. Both share
// the JSON, so a test can change the table behind the store's back.
struct Table {
    std::shared_ptr<nlohmann::json> data = std::make_shared<nlohmann::json>(
        nlohmann::json{{"documents", {entry("A", "a"), entry("B", "b"), entry("C", "c"), entry("D", "d")}}});
    PEntityStore store{"documents", data};
};

TEST(EntityLookup, FindsEveryEntryAfterRemovalsAndRestoresMoveThem) {
    Table table;
    // Looks up all four first, so positions may already be remembered when entries move. Adding 32
    // turns an ASCII capital into its small letter: 'A' is 65, 'a' is 97.
    for (const char* uid : {"A", "B", "C", "D"})
        ASSERT_EQ(nameOf(table.store, uid), std::string(1, static_cast<char>(uid[0] + 32)));
    auto taken = table.store.take(PRef("B"));
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(nameOf(table.store, "C"), "c");
    EXPECT_EQ(nameOf(table.store, "D"), "d");
    EXPECT_EQ(nameOf(table.store, "B"), "<1>");
    // With B taken out the order is A, C, D, so D moves from 3 to 2; restoring B at its old
    // position puts D back at 3.
    EXPECT_EQ(table.store.findEntryWithRef(PRef("D")), 2u);
    table.store.restore(taken->first, std::move(taken->second));
    EXPECT_EQ(table.store.findEntryWithRef(PRef("B")), 1u);
    EXPECT_EQ(table.store.findEntryWithRef(PRef("D")), 3u);
    ASSERT_TRUE(table.store.insert({{"name", "e"}}, PRef("E")).ok());
    EXPECT_EQ(nameOf(table.store, "E"), "e");
    EXPECT_FALSE(table.store.insert({{"name", "again"}}, PRef("A")).ok());
    ASSERT_TRUE(table.store.deleteWithRef(PRef("A")).ok());
    // Deleting A from A, B, C, D, E moves E from 4 to 3.
    EXPECT_EQ(table.store.findEntryWithRef(PRef("E")), 3u);
}

TEST(EntityLookup, ATableReplacedInPlaceIsSearchedAfresh) {
    Table table;
    ASSERT_EQ(nameOf(table.store, "C"), "c");
    // A reload puts other entries at the same places, as a restored backup does.
    (*table.data)["documents"] = {entry("W", "w"), entry("X", "x"), entry("C", "moved"), entry("Z", "z")};
    (*table.data)["documents"][2] = entry("Y", "y");
    // C was found at position 2 before, where Y now stands, so a remembered position must be
    // checked against the entry's ref.
    EXPECT_EQ(nameOf(table.store, "C"), "<1>");
    EXPECT_EQ(nameOf(table.store, "Y"), "y");
    EXPECT_EQ(nameOf(table.store, "A"), "<1>");

    auto other = std::make_shared<nlohmann::json>(nlohmann::json{{"documents", {entry("A", "other a")}}});
    table.store.setData(other);
    EXPECT_EQ(nameOf(table.store, "A"), "other a");
    EXPECT_EQ(nameOf(table.store, "Y"), "<1>");
}

// Malformed entries are passed over but still take up positions, and of two entries with the same
// ref the first wins. Once it is taken, the second must be found.
TEST(EntityLookup, DamagedAndDuplicatedEntriesAnswerAsTheSearchDoes) {
    auto data = std::make_shared<nlohmann::json>(nlohmann::json{
        {"documents",
         {entry("A", "first"), nlohmann::json{{"ref", 7}}, entry("B", "b"), entry("A", "second"), "junk"}}});
    PEntityStore store("documents", data);
    EXPECT_EQ(nameOf(store, "B"), "b");
    EXPECT_EQ(nameOf(store, "A"), "first");
    EXPECT_EQ(store.findEntryWithRef(PRef("A")), 0u);
    ASSERT_TRUE(store.take(PRef("A")).ok());
    EXPECT_EQ(nameOf(store, "A"), "second");
}

} // namespace
