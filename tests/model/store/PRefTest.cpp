/*
 * Checks the small values a store is made of: refs, the protocol's fixed refs and keys, the
 * account header with its settings, and passwords. Most tests turn a value into its dictionary
 * form or read one back, and look at what happens when members are missing, empty or of the wrong
 * kind. Refs are strict and fail without a uid, while accounts and settings accept gaps and keep
 * them visible as absent values. No files are involved.
 */
#include "model/store/PRef.h"

#include "model/store/PAccount.h"
#include "model/store/PProtocol.h"
#include "platform/core/Uuid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using model::PRef;
using Json = nlohmann::json;

TEST(PRef, GeneratedRefsAreFreshUpperCaseUuids) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const PRef ref = PRef::generateRef();
        EXPECT_EQ(ref.uid().size(), 36u);
        EXPECT_TRUE(ref.isUuid());
        // Hexadecimal letters are the only letters a UUID has, so finding none of a to f in lower
        // case proves the upper-case form.
        EXPECT_EQ(ref.uid().find_first_of("abcdef"), std::string::npos);
        seen.insert(ref.uid());
    }
    // A repeated uid would leave the set smaller than the number of rounds.
    EXPECT_EQ(seen.size(), 50u);
}

// An empty ref writes an empty dictionary and not an empty uid, and reading refuses that
// dictionary. An empty ref therefore does not survive a round trip. Members other than the uid are
// ignored.
TEST(PRef, DictionaryFormNeedsAUid) {
    EXPECT_EQ(PRef("X").toDictionary(), (Json{{"uid", "X"}}));
    EXPECT_EQ(PRef().toDictionary(), Json::object());
    EXPECT_EQ(*PRef::initWithDictionary(Json{{"uid", "X"}, {"other", 1}}), PRef("X"));
    // A uid that is missing, empty, a number or null, and input that is no dictionary, all give
    // the same error, so a caller cannot tell them apart by it.
    for (const Json& bad : {Json::object(), Json{{"uid", ""}}, Json{{"uid", 5}}, Json{{"uid", nullptr}},
                            Json("X"), Json::array()}) {
        auto read = PRef::initWithDictionary(bad);
        ASSERT_FALSE(read.ok()) << bad;
        EXPECT_TRUE(read.error().is("PProtocolErrorDomain", 0));
        EXPECT_EQ(read.error().message, "Attribute missing [uid]");
    }
    // A ref may hold any text; isUuid is the separate question to ask where the form matters.
    EXPECT_FALSE(PRef("../x").isUuid());
}

TEST(PProtocol, FixedRefsAndKeyTable) {
    EXPECT_EQ(model::PProtocol::userRef().uid(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(model::PProtocol::defaultFolderRef().uid(), "11111111-1111-1111-1111-111111111111");
    const auto& keys = model::PProtocol::kAllKeys;
    // The set drops duplicates, so a key listed twice lowers the count. Adding or removing a key
    // means changing this number too.
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), 131u);
    EXPECT_EQ(model::PKey::selfDestructionEnabled, "selfDestructionEnabled");
    EXPECT_TRUE(model::PProtocol::checkAttribute("uid", Json{{"uid", "x"}}).ok());
    // A null member counts as missing, and so does any member of something that is not a
    // dictionary.
    EXPECT_FALSE(model::PProtocol::checkAttribute("uid", Json{{"uid", nullptr}}).ok());
    EXPECT_FALSE(model::PProtocol::checkAttribute("uid", Json::array()).ok());
}

TEST(PAccount, HeaderDictionaryFollowsTheStoredForm) {
    model::PSettings settings;
    settings.setPasswordGuardInterval(3);
    auto account = model::PAccount::accountWithPassword(model::PPassword::pinPassword("1234", ""), settings);
    ASSERT_TRUE(account.ok());
    const Json d = account->toDictionary();
    EXPECT_EQ(d.at("passwordType"), 1);
    EXPECT_FALSE(d.contains("passwordHint")); // an empty hint is not written
    // Only the interval was set above, so the flag shows that new settings start with
    // self-destruction on.
    EXPECT_EQ(d.at("settings"), (Json{{"passwordGuardInterval", 3}, {"selfDestructionEnabled", true}}));
    EXPECT_TRUE(account->checkPassword("1234"));
    EXPECT_FALSE(account->checkPassword("1235"));
    EXPECT_EQ(*model::PAccount::initWithDictionary(d), *account);

    // Nothing is required; what is missing reads as nothing, a missing flag as off.
    const auto bare = model::PAccount::initWithDictionary(Json{{"settings", {{"passwordGuardInterval", 5}}}});
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare->passwordType(), 0);
    // Without a stored hash no password matches, not even the empty one.
    EXPECT_FALSE(bare->checkPassword(""));
    EXPECT_EQ(bare->settings()->passwordGuardInterval(), 5);
    EXPECT_FALSE(bare->settings()->selfDestructionEnabled());
    // A type beyond 32 bits reads as none, not as the PIN its low bits would say.
    const auto oversized = model::PAccount::initWithDictionary(Json{{"passwordType", 4294967297LL}});
    // The number is 2^32 + 1, so cutting it to 32 bits would leave 1, the type of a PIN.
    ASSERT_TRUE(oversized.ok());
    EXPECT_EQ(oversized->passwordType(), 0);
    const auto noSettings = model::PAccount::initWithDictionary(Json::object());
    ASSERT_TRUE(noSettings.ok());
    // Absent settings stay absent when written back and are not replaced by defaults.
    EXPECT_FALSE(noSettings->settings().has_value());
    EXPECT_FALSE(noSettings->toDictionary().contains("settings"));
    const auto noInterval = model::PSettings::initWithDictionary(Json{{"selfDestructionEnabled", true}});
    // A missing interval is kept apart from an interval of 0, and writing does not invent one.
    EXPECT_FALSE(noInterval->passwordGuardInterval().has_value());
    EXPECT_EQ(noInterval->toDictionary(), (Json{{"selfDestructionEnabled", true}}));
}

TEST(PPassword, ValueSemantics) {
    const auto master = model::PPassword::masterPassword("text", "hint");
    EXPECT_EQ(master.type(), 0);
    EXPECT_EQ(model::PPassword::pinPassword("1234").type(), 1);
    model::PPassword copy = master;
    EXPECT_EQ(copy, master);
    // Assigning to the copy must leave the original as it was, which the next comparison shows.
    copy = model::PPassword::pinPassword("1234");
    EXPECT_NE(copy, master);
    EXPECT_NE(model::PPassword::masterPassword("text"), master); // the hint takes part
    model::PPassword moved = std::move(copy);
    EXPECT_EQ(moved.password(), "1234");
}

} // namespace
