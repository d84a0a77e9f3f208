/*
 * Checks a key-value store that keeps its changes in memory and writes them to a JSON file when
 * synchronize() is called. Tests commonly set values through one Defaults object and read them
 * through a second one on the same path, which shows what really reached the disk. Others damage
 * the file, cut off a write or block the directory, and check what the store keeps and reports.
 * The last tests cover the shared standard store and the preferred languages, which depend on
 * process-wide directory and locale state.
 */
#include "platform/core/Defaults.h"

#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "support/FileTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace files = core::files;
using core::Defaults;
using core::Number;
using testing_support::contentOf;

// Each test gets a new fixture and so a new temporary directory; the store file does not exist
// until a test writes it.
class DefaultsTest : public ::testing::Test {
protected:
    files::Path file() const { return dir / "defaults.json"; }
    testing_support::TemporaryDirectory dir;
};

TEST_F(DefaultsTest, MissingKeysReadAsNoZeroOrNothing) {
    Defaults defaults(file());
    EXPECT_FALSE(defaults.objectExistsForKey("ICloudSyncOn"));
    // A missing key and a stored false both read as false here; only objectExistsForKey() tells
    // them apart.
    EXPECT_FALSE(defaults.boolForKey("ICloudSyncOn"));
    EXPECT_EQ(defaults.integerForKey("LastSelectedDocumentPackageTypeKey"), 0);
    EXPECT_EQ(defaults.doubleForKey("x"), 0.0);
    EXPECT_EQ(defaults.numberForKey("x"), std::nullopt);
    EXPECT_EQ(defaults.stringForKey("LastRunAppVersion"), std::nullopt);
    EXPECT_EQ(defaults.stringArrayForKey("list"), std::nullopt);
}

TEST_F(DefaultsTest, ValuesSurviveSynchronizeAndReloadInANewObject) {
    {
        Defaults defaults(file());
        defaults.setBool(true, "BackupReminderActionKey");
        defaults.setBool(false, "ICloudSyncOn");
        defaults.setInteger(-42, "integer");
        // A whole value is the hard case: written to the file as plain 2, it would come back as an
        // integer.
        defaults.setDouble(2.0, "whole double");
        defaults.setDouble(0.35, "double");
        defaults.setNumber(Number(3), "LastSelectedDocumentPackageTypeKey");
        defaults.setString("1.5", "LastRunAppVersion");
        defaults.setString("Київ", "unicode");
        defaults.setStringArray({"ru", "uk"}, "list");
        // An empty list must come back as an empty list, not as a missing key.
        defaults.setStringArray({}, "empty list");
        ASSERT_TRUE(defaults.synchronize().ok());
    }
    Defaults reloaded(file());
    EXPECT_TRUE(reloaded.boolForKey("BackupReminderActionKey"));
    EXPECT_FALSE(reloaded.boolForKey("ICloudSyncOn"));
    // The stored value is false, so this proves that setBool(false) keeps an entry and does not
    // remove the key.
    EXPECT_TRUE(reloaded.objectExistsForKey("ICloudSyncOn"));
    EXPECT_EQ(reloaded.integerForKey("integer"), -42);
    EXPECT_EQ(reloaded.doubleForKey("double"), 0.35);
    ASSERT_TRUE(reloaded.numberForKey("whole double"));
    EXPECT_FALSE(reloaded.numberForKey("whole double")->isInteger()) << "a double stays a double";
    ASSERT_TRUE(reloaded.numberForKey("LastSelectedDocumentPackageTypeKey"));
    EXPECT_TRUE(reloaded.numberForKey("LastSelectedDocumentPackageTypeKey")->isInteger());
    EXPECT_EQ(reloaded.numberForKey("LastSelectedDocumentPackageTypeKey")->integerValue(), 3);
    EXPECT_EQ(reloaded.stringForKey("LastRunAppVersion"), "1.5");
    EXPECT_EQ(reloaded.stringForKey("unicode"), "Київ");
    EXPECT_EQ(reloaded.stringArrayForKey("list"), (std::vector<std::string>{"ru", "uk"}));
    EXPECT_EQ(reloaded.stringArrayForKey("empty list"), std::vector<std::string>{});
}

TEST_F(DefaultsTest, KindsConvertTheWayThePhoneReadsThem) {
    Defaults defaults(file());
    defaults.setInteger(2, "two");
    defaults.setDouble(-1.75, "fraction");
    defaults.setBool(true, "yes");
    defaults.setString("1", "text one");
    defaults.setStringArray({"a"}, "list");

    // Numbers and booleans convert into each other, while text and lists do not. For -1.75 the
    // integer is -1, since the fraction is cut off toward zero and not rounded down to -2, and the
    // boolean is true because the value is not zero. The text "1" stays text: it reads as false
    // and 0, with no number.
    const struct {
        const char* key;
        bool asBool;
        std::int64_t asInteger;
        std::optional<Number> asNumber;
        std::optional<std::string> asString;
    } cases[] = {
        {"two", true, 2, Number(2), std::nullopt},      {"fraction", true, -1, Number(-1.75), std::nullopt},
        {"yes", true, 1, Number(1), std::nullopt},      {"text one", false, 0, std::nullopt, "1"},
        {"list", false, 0, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaults.boolForKey(c.key), c.asBool) << c.key;
        EXPECT_EQ(defaults.integerForKey(c.key), c.asInteger) << c.key;
        EXPECT_EQ(defaults.numberForKey(c.key), c.asNumber) << c.key;
        EXPECT_EQ(defaults.stringForKey(c.key), c.asString) << c.key;
    }
    EXPECT_EQ(defaults.stringArrayForKey("text one"), std::nullopt);
}

TEST_F(DefaultsTest, SettersStayInMemoryUntilSynchronize) {
    Defaults defaults(file());
    defaults.setNumber(Number(7), "n");
    EXPECT_FALSE(files::exists(file())) << "setting a number does not force the store to disk";
    ASSERT_TRUE(defaults.synchronize().ok());
    // The temporary object loads the file afresh, so it sees only what was saved, not what the
    // first object holds in memory.
    EXPECT_EQ(Defaults(file()).integerForKey("n"), 7);

    defaults.setNumber(Number(8), "n");
    // The first object already holds 8, but the file keeps the 7 of the last save.
    EXPECT_EQ(Defaults(file()).integerForKey("n"), 7);
    ASSERT_TRUE(defaults.synchronize().ok());
    EXPECT_EQ(Defaults(file()).integerForKey("n"), 8);
}

TEST_F(DefaultsTest, RemovedKeysAreGoneAfterReload) {
    Defaults defaults(file());
    defaults.setString("x", "gone");
    defaults.setString("y", "kept");
    ASSERT_TRUE(defaults.synchronize().ok());
    defaults.removeObjectForKey("gone");
    // Removing a key that was never stored must do no harm and must not stop the save below.
    defaults.removeObjectForKey("never there");
    EXPECT_FALSE(defaults.objectExistsForKey("gone"));
    ASSERT_TRUE(defaults.synchronize().ok());
    Defaults reloaded(file());
    EXPECT_FALSE(reloaded.objectExistsForKey("gone"));
    EXPECT_EQ(reloaded.stringForKey("kept"), "y");
}

// A number past the double's range and a nesting deep enough to run a recursive walk out of stack
// are damage like any other: the program starts on them.
TEST_F(DefaultsTest, DamagedFileGivesAnEmptyStoreThatWritesASoundFile) {
    // One hundred thousand nested arrays, closed properly, so the depth is the only thing wrong
    // with this text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObject = "{\"a\":" + deep + "}";
    // The texts differ in kind: one cut off, one a valid array instead of an object, one no JSON
    // at all, one with 1e400, where a double ends near 1.8e308, and one nested too deeply. Each
    // must give an empty store and a single log line.
    for (const std::string& damaged :
         {std::string("{\"a\":"), std::string("[1,2]"), std::string("\x01garbage"),
          std::string("{\"a\":1e400}"), deepObject}) {
        ASSERT_TRUE(files::writeFileAtomically(file(), std::string_view(damaged)).ok());
        // Created before the store, so that the line logged during loading is caught.
        core::LogCapture log;
        Defaults defaults(file());
        EXPECT_FALSE(defaults.objectExistsForKey("a")) << damaged;
        EXPECT_EQ(log.lines().size(), 1u) << damaged;
        // The damaged file must not block later saves: a new value replaces it, and a fresh store
        // can read it.
        defaults.setBool(true, "a");
        ASSERT_TRUE(defaults.synchronize().ok());
        EXPECT_TRUE(Defaults(file()).boolForKey("a")) << damaged;
    }
}

// A kill during synchronize() leaves the write's temporary copy; the next store over the file reads
// the old file and removes the copy, and only copies of its own file.
TEST_F(DefaultsTest, ACutOffWriteLeavesNoTemporaryCopyAtTheNextLoad) {
    {
        Defaults defaults(file());
        defaults.setString("old", "value");
        ASSERT_TRUE(defaults.synchronize().ok());
    }
    // The name is a dot, the store's file name, an identifier and ".tmp". The other file below has
    // the same form but starts with a different file name, so only that part can decide which one
    // is removed.
    const auto cutOff = dir / ".defaults.json.A0A823F9-99DE-4AEB-BE9B-3606D90A92BF.tmp";
    const auto other = dir / ".ob.A0A823F9-99DE-4AEB-BE9B-3606D90A92BF.tmp";
    // The content is cut off and carries a different value, so a store that read the copy would
    // not return "old".
    ASSERT_TRUE(files::writeFileAtomically(cutOff, std::string_view(R"({"value":"half)")).ok());
    ASSERT_TRUE(files::writeFileAtomically(other, std::string_view("not ours")).ok());

    // Constructing the store does the cleaning; no save is needed.
    const Defaults reloaded(file());
    EXPECT_EQ(reloaded.stringForKey("value"), "old");
    EXPECT_FALSE(files::exists(cutOff)) << "the cut-off write's copy stays";
    EXPECT_TRUE(files::exists(other)) << "another file's copy is not the store's to remove";
}

TEST_F(DefaultsTest, FailedSynchronizeKeepsTheOldFileAndTriesAgainLater) {
    {
        Defaults first(file());
        first.setString("old", "value");
        ASSERT_TRUE(first.synchronize().ok());
    }
    const std::string before = contentOf(file());
    Defaults defaults(file());
    defaults.setString("new", "value");
    // An atomic write has to create its temporary copy in the directory, so a read-only directory
    // makes the save fail before the old file is touched.
    testing_support::makeReadOnly(dir.path());
    {
        testing_support::ScopedPermissionChecks checks;
        EXPECT_FALSE(defaults.synchronize().ok());
    }
    EXPECT_EQ(contentOf(file()), before);
    // Gives the owner write access again, which the retry below needs.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    // No setter is called between the two attempts, so a failed save must leave the change marked
    // as unsaved. Otherwise this call would succeed without writing, and the reload below would
    // still find "old".
    ASSERT_TRUE(defaults.synchronize().ok()) << "the change is still waiting to be written";
    EXPECT_EQ(Defaults(file()).stringForKey("value"), "new");
}

TEST_F(DefaultsTest, StoringTheSameValueAgainLeavesNothingToWrite) {
    Defaults defaults(file());
    defaults.setString("1.5", "LastRunAppVersion");
    defaults.setBool(true, "ICloudSyncOn");
    ASSERT_TRUE(defaults.synchronize().ok());
    const std::string before = contentOf(file());
    // With the directory read-only a write would fail: only a change may try one.
    testing_support::makeReadOnly(dir.path());
    {
        testing_support::ScopedPermissionChecks checks;
        defaults.setString("1.5", "LastRunAppVersion");
        defaults.setBool(true, "ICloudSyncOn");
        // Success here means that no write was tried, because the directory would have refused it.
        // Setting an equal value must therefore not mark the store as changed.
        EXPECT_TRUE(defaults.synchronize().ok()) << "the same values again ask for no write";
        // The counter-check: a real change does try to write and fails, which proves that the
        // directory is blocked.
        defaults.setString("1.6", "LastRunAppVersion");
        EXPECT_FALSE(defaults.synchronize().ok()) << "a new value is written";
    }
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    // Neither the skipped save nor the failed one may alter the file.
    EXPECT_EQ(contentOf(file()), before);
}

TEST_F(DefaultsTest, StandardStoreLivesInTheDataDirectoryAndFollowsIt) {
    // Points the data directory at a temporary place, so the standard store does not touch the
    // user's own settings.
    core::paths::ScopedDataDirectoryForTesting data;
    auto standard = Defaults::standard();
    EXPECT_EQ(standard->file(), data.path() / "defaults.json");
    // Compares the handles: repeated calls must return the same store, or changes not yet saved in
    // one would be unseen in the other.
    EXPECT_EQ(Defaults::standard(), standard) << "one store while the directory stays";
    standard->setBool(true, "ICloudSyncOn");
    ASSERT_TRUE(standard->synchronize().ok());
    EXPECT_TRUE(Defaults(data.path() / "defaults.json").boolForKey("ICloudSyncOn"));
    {
        // The inner directory takes over at once, so standard() must notice the change and open
        // another store, where the flag saved above is absent.
        core::paths::ScopedDataDirectoryForTesting other;
        EXPECT_EQ(Defaults::standard()->file(), other.path() / "defaults.json");
        EXPECT_FALSE(Defaults::standard()->boolForKey("ICloudSyncOn"));
    }
}

// Sets the locale variables for a scope.
class ScopedLocaleEnvironment final {
public:
    ScopedLocaleEnvironment(const char* language, const char* lang) {
        // Clears any language override before the variables change, so nothing set by an earlier
        // case carries over.
        core::locale::resetForTesting();
        set("LANGUAGE", language);
        ::unsetenv("LC_ALL");
        set("LANG", lang);
    }
    ~ScopedLocaleEnvironment() { core::locale::resetForTesting(); }

private:
    // A null value removes the variable, which is different from setting it to an empty text.
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
};

TEST_F(DefaultsTest, PreferredLanguagesAreDerivedFromTheOptionAndTheEnvironment) {
    // The option comes first, followed by the languages of the environment, without repeats: "uk"
    // with ru_RU gives uk, ru, while "ru" with ru_RU gives just ru. LANGUAGE may name several,
    // separated by colons. Russian is added after English and stands alone when the locale is "C"
    // or unset, but it is not added to a lone Ukrainian.
    const struct {
        const char* option;
        const char* language;
        const char* lang;
        std::vector<std::string> expected;
    } cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", {"ru"}},
        {nullptr, nullptr, "uk_UA.UTF-8", {"uk"}},
        {nullptr, "uk:ru", "uk_UA.UTF-8", {"uk", "ru"}},
        {"uk", nullptr, "ru_RU.UTF-8", {"uk", "ru"}},
        {"ru", nullptr, "ru_RU.UTF-8", {"ru"}},
        {nullptr, nullptr, "en_US.UTF-8", {"en", "ru"}},
        {nullptr, nullptr, "C", {"ru"}},
        {nullptr, nullptr, nullptr, {"ru"}},
    };
    for (const auto& c : cases) {
        // Must come before the override is set, because its constructor resets the locale state
        // and would wipe the option.
        ScopedLocaleEnvironment environment(c.language, c.lang);
        if (c.option)
            core::locale::setLanguageOverride(c.option);
        Defaults defaults(file());
        // A null pointer may not be made into a string, so a dash stands for an option or locale
        // that is not set.
        const std::string label = std::string(c.option ? c.option : "-") + " " + (c.lang ? c.lang : "-");
        EXPECT_EQ(defaults.preferredLanguages(), c.expected) << label;
        // Nothing was stored under this key; an ordinary lookup still returns the derived list.
        EXPECT_EQ(defaults.stringArrayForKey(Defaults::kPreferredLanguagesKey), c.expected) << label;
    }
}

TEST_F(DefaultsTest, StoredLanguageListWins) {
    ScopedLocaleEnvironment environment(nullptr, "ru_RU.UTF-8");
    Defaults defaults(file());
    // The stored order is the reverse of what the Russian locale suggests, so the result can only
    // come from the store.
    defaults.setStringArray({"uk", "ru"}, Defaults::kPreferredLanguagesKey);
    EXPECT_EQ(defaults.preferredLanguages(), (std::vector<std::string>{"uk", "ru"}));
    // Removing the stored list brings back the derived one, not an empty list.
    defaults.removeObjectForKey(Defaults::kPreferredLanguagesKey);
    EXPECT_EQ(defaults.preferredLanguages(), (std::vector<std::string>{"ru"}));
}

} // namespace
