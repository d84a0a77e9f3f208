/*
 * Checks a string store that lives in one file and is addressed by service and key. The fixture
 * gives each test a path in its own temporary directory, and the tests work through the store's
 * set, get and remove calls before checking the answers or the file itself. A lookup can fail,
 * succeed without a value or succeed with text, and the tests keep these outcomes apart.
 */
#include "platform/services/Keychain.h"

#include "platform/core/Files.h"
#include "support/FileTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using services::Keychain;

class KeychainTest : public ::testing::Test {
protected:
    testing_support::TemporaryDirectory directory{"dv-keychain"};
    // directory must stay declared above keychain, because members are initialised in that order
    // and this path is built from it. The fixture does not make "sub", so the first setString has
    // to.
    Keychain keychain{directory.path() / "sub" / Keychain::kFileName};
};

TEST_F(KeychainTest, ItemsAreKeptPerServiceAndKeyAndSurviveANewStore) {
    // No file yet: no item, and asking creates nothing.
    auto none = keychain.stringForKey("org.example.password", "password");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(*none);
    EXPECT_FALSE(std::filesystem::exists(keychain.file()));

    ASSERT_TRUE(keychain.setString("пароль 1", "org.example.password", "password").ok());
    ASSERT_TRUE(keychain.setString("other", "org.other.password", "password").ok());
    ASSERT_TRUE(keychain.setString("second", "org.example.password", "hint").ok());

    // A second object on the same path: text held only inside the first one would not be found
    // here.
    Keychain reopened(keychain.file());
    const struct {
        const char* service;
        const char* key;
        std::optional<std::string> text;
    } cases[] = {{"org.example.password", "password", "пароль 1"},
                 {"org.other.password", "password", "other"},
                 {"org.example.password", "hint", "second"},
                 {"org.example.password", "missing", std::nullopt},
                 {"org.example", "password", std::nullopt}};
    // The last case, "org.example", is the start of a stored service name, so matching services by
    // prefix would wrongly find an item.
    for (const auto& c : cases) {
        auto item = reopened.stringForKey(c.service, c.key);
        ASSERT_TRUE(item.ok()) << c.service;
        EXPECT_EQ(*item, c.text) << c.service << " " << c.key;
    }
    // Only the user may read the file.
    const auto perms = std::filesystem::status(keychain.file()).permissions();
    // The mask is 077: a mode of 0600 leaves 0 and passes, while 0640 leaves 040 and fails.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(KeychainTest, RemovingTakesOnlyThatItemAndAMissingOneIsNoError) {
    ASSERT_TRUE(keychain.setString("a", "s", "password").ok());
    ASSERT_TRUE(keychain.setString("b", "s", "other").ok());
    ASSERT_TRUE(keychain.removeStringForKey("s", "password").ok());
    ASSERT_TRUE(keychain.removeStringForKey("s", "password").ok());
    ASSERT_TRUE(keychain.removeStringForKey("nobody", "password").ok());
    EXPECT_FALSE(*keychain.stringForKey("s", "password"));
    EXPECT_EQ(*keychain.stringForKey("s", "other"), std::optional<std::string>("b"));
}

TEST_F(KeychainTest, ADamagedFileIsAnErrorAndIsNotOverwritten) {
    ASSERT_TRUE(core::files::createDirectories(keychain.file().parent_path()).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(keychain.file(), std::string_view("[1, 2")).ok());
    auto item = keychain.stringForKey("s", "password");
    ASSERT_FALSE(item.ok());
    EXPECT_EQ(item.error().code, Keychain::malformedFile);
    // Both changes must fail instead of starting again from an empty store, which would replace
    // the five bytes compared below.
    EXPECT_FALSE(keychain.setString("x", "s", "password").ok());
    EXPECT_FALSE(keychain.removeStringForKey("s", "password").ok());
    EXPECT_EQ(*testing_support::readBytes(keychain.file()), core::Bytes({'[', '1', ',', ' ', '2'}));
}

} // namespace
