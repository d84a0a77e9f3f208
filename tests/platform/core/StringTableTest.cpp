/*
 * Checks the parser of flat JSON text tables and the lookups that pick a table by language. The
 * fixture writes tables to a temporary directory and points the lookups at it; the tests then
 * change files or language settings and ask again. A changed file shows up after a turn of the
 * main run loop, so nextTurn stands between such a write and its check, while settings act without
 * it. Directory, cache and locale overrides outlive a test, so TearDown resets them.
 */
#include "platform/core/StringTable.h"

#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace files = core::files;
namespace string_tables = core::string_tables;

TEST(StringTable, AnswersKeysAndGivesBackMissingOnes) {
    const auto table = core::StringTable::parse(R"({"option.ok": "Готово", "screens.start.title": "Вхід",
                                                   "format": "%1$@ — %2$ld"})");
    ASSERT_TRUE(table.ok()) << table.error().describe();
    EXPECT_EQ(table->size(), 3u);
    EXPECT_EQ(table->textForKey("option.ok"), "Готово");
    EXPECT_EQ(table->textForKey("screens.start.title"), "Вхід");
    EXPECT_EQ(table->textForKey("format"), "%1$@ — %2$ld");
    EXPECT_EQ(table->textForKey("option.missing"), "option.missing");
    EXPECT_EQ(table->find("option.missing"), nullptr);
    EXPECT_TRUE(table->contains("option.ok"));
    // Keys come back sorted, not in file order, where "option.ok" stands first.
    EXPECT_EQ(table->keys(), (std::vector<std::string>{"format", "option.ok", "screens.start.title"}));
    EXPECT_EQ(core::StringTable().textForKey("x.y"), "x.y");
}

TEST(StringTable, RejectsFilesThatAreNotAFlatTableOfTexts) {
    // Incomplete JSON is a syntax error, the empty text included. Valid JSON fails by its shape: a
    // top level that is not an object, or a value that is not a string, such as 5, null or a
    // nested object. One bad value rejects the whole table, good entries with it.
    const std::pair<const char*, long> cases[] = {
        {"", core::kStringTableErrorSyntax},
        {"{\"a\": \"b\"", core::kStringTableErrorSyntax},
        {"[\"a\", \"b\"]", core::kStringTableErrorNotAnObject},
        {"\"text\"", core::kStringTableErrorNotAnObject},
        {"{\"a\": \"b\", \"n\": 5}", core::kStringTableErrorNotText},
        {"{\"group\": {\"a\": \"b\"}}", core::kStringTableErrorNotText},
        {"{\"a\": null}", core::kStringTableErrorNotText},
    };
    for (const auto& [json, code] : cases) {
        const auto table = core::StringTable::parse(json);
        ASSERT_FALSE(table.ok()) << json;
        EXPECT_TRUE(table.error().is(core::kStringTableErrorDomain, code))
            << json << ": " << table.error().describe();
    }
}

class StringTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto dir = files::makeTemporaryDirectory("string-tables");
        ASSERT_TRUE(dir.ok());
        m_dir = *dir;
        write("ru", R"({"option.ok": "Готово", "only.ru": "только"})");
        write("uk", R"({"option.ok": "Гаразд"})");
        // The files are written before the directory is switched and the cache cleared, so a
        // test's first lookup starts from these two tables.
        string_tables::setDirectoryForTesting(m_dir);
        string_tables::clearCacheForTesting();
    }
    void TearDown() override {
        string_tables::setDirectoryForTesting(std::nullopt);
        string_tables::clearCacheForTesting();
        core::locale::resetForTesting();
        (void)files::removeAll(m_dir);
    }

    void write(const std::string& language, std::string_view json) {
        ASSERT_TRUE(files::writeFileAtomically(m_dir / (language + ".json"), json).ok());
    }
    // The main loop runs a turn: what the lookups resolved is checked against the files again.
    static void nextTurn() {
        auto& loop = core::RunLoop::main();
        loop.bindToCurrentThread();
        // An empty task is enough: it gives runUntilIdle a turn to run, and the call returns once
        // nothing is queued.
        loop.post([] {});
        loop.runUntilIdle();
    }

    core::paths::ScopedDataDirectoryForTesting m_data; // the standard defaults live here
    files::Path m_dir;
};

TEST_F(StringTablesTest, RegionQualifiedIdentifiersFindTheLanguageTable) {
    write("pt_BR", R"({"option.ok": "OK"})");
    // A table named with its region is found under that name, as "pt_BR" is; otherwise region and
    // encoding are dropped and case is ignored, so "ru_RU.UTF-8" and "RU" both give "ru".
    // Identifiers with a path in them resolve to nothing, though "ru/../uk" would lead to an
    // existing file.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"ru", "ru"},
        {"uk", "uk"},
        {"ru_RU", "ru"},
        {"ru-RU", "ru"},
        {"uk-UA", "uk"},
        {"uk_UA", "uk"},
        {"ru_RU.UTF-8", "ru"},
        {"RU", "ru"},
        {"pt_BR", "pt_BR"},
        {"en", std::nullopt},
        {"en-US", std::nullopt},
        {"", std::nullopt},
        {"../ru", std::nullopt},
        {"ru/../uk", std::nullopt},
    };
    for (const auto& [identifier, expected] : cases)
        EXPECT_EQ(string_tables::resolveLanguage(identifier), expected) << identifier;
}

TEST_F(StringTablesTest, ParsesATableOnceAndRereadsItWhenTheFileChanges) {
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"ru"});
    EXPECT_EQ(string_tables::mainText("option.ok"), "Готово");
    const auto first = string_tables::tableForLanguage("ru");
    ASSERT_NE(first, nullptr);
    // The same pointer, not merely an equal table, shows that the file was not parsed again.
    EXPECT_EQ(string_tables::tableForLanguage("ru"), first);
    EXPECT_EQ(first->textForKey("option.ok"), "Готово");

    write("ru", R"({"option.ok": "Хорошо", "option.extra": "ещё один ключ"})");
    // Within a turn the lookups trust what they resolved: no file is looked at again.
    EXPECT_EQ(string_tables::tableForLanguage("ru"), first);
    EXPECT_EQ(string_tables::mainText("option.ok"), "Готово");
    nextTurn();
    EXPECT_EQ(string_tables::mainText("option.ok"), "Хорошо");
    const auto second = string_tables::tableForLanguage("ru");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->textForKey("option.ok"), "Хорошо");
    EXPECT_EQ(first->textForKey("option.ok"), "Готово"); // a table in use never changes under its holder

    write("ru", "{broken");
    nextTurn();
    {
        // A file that no longer parses gives null, not the last good table, and exactly one log
        // line that names the file.
        core::LogCapture log;
        EXPECT_EQ(string_tables::tableForLanguage("ru"), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("ru.json"), std::string::npos) << log.lines()[0];
    }
    ASSERT_TRUE(files::removeAll(m_dir / "uk.json").ok());
    nextTurn();
    EXPECT_EQ(string_tables::tableForLanguage("uk"), nullptr);
    EXPECT_EQ(string_tables::tableForLanguage("../ru"), nullptr);
}

TEST_F(StringTablesTest, MainTableFollowsTheFirstPreferredLanguageThatShips) {
    struct Case {
        std::vector<std::string> preferred;
        std::string language;
        std::string ok;
    };
    // A preferred language without a table is passed over: {"en", "uk"} gives "uk" because no
    // en.json was written.
    const Case cases[] = {
        {{"uk"}, "uk", "Гаразд"}, {{"ru", "uk"}, "ru", "Готово"}, {{"en", "uk"}, "uk", "Гаразд"},
        {{"de"}, "ru", "Готово"}, // no table for any: the first shipped language
        {{}, "ru", "Готово"},
    };
    for (const auto& c : cases) {
        core::locale::setPreferredLanguagesForTesting(c.preferred);
        EXPECT_EQ(string_tables::mainLanguage(), c.language) << c.language;
        EXPECT_EQ(string_tables::mainText("option.ok"), c.ok) << c.language;
        EXPECT_EQ(string_tables::mainText("no.such.key"), "no.such.key");
    }
}

// Within a turn a new table file is not looked for, but a change of the language settings is
// seen at once, whichever of them changed.
TEST_F(StringTablesTest, LanguageSettingsTakeEffectAtOnceAndNewFilesAtTheNextTurn) {
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"be", "uk"});
    EXPECT_EQ(string_tables::mainText("option.ok"), "Гаразд");
    // Asked before the file exists, so the miss is already resolved in this turn and the same
    // question after the write still finds nothing.
    EXPECT_EQ(string_tables::resolveLanguage("be"), std::nullopt);
    write("be", R"({"option.ok": "Добра"})");
    EXPECT_EQ(string_tables::resolveLanguage("be"), std::nullopt);
    EXPECT_EQ(string_tables::mainText("option.ok"), "Гаразд");
    nextTurn();
    EXPECT_EQ(string_tables::resolveLanguage("be"), "be");
    EXPECT_EQ(string_tables::mainText("option.ok"), "Добра");

    using core::Defaults;
    // The steps build on one another, so their order matters. The stored list "uk" beats the test
    // list "ru", and removing it brings "ru" back. With the test list gone the override decides,
    // first "uk", then "ru", until the stored list beats that as well.
    const std::pair<std::function<void()>, const char*> changes[] = {
        {[] { core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"ru"}); }, "Готово"},
        {[] { Defaults::standard()->setStringArray({"uk"}, Defaults::kPreferredLanguagesKey); }, "Гаразд"},
        {[] { Defaults::standard()->removeObjectForKey(Defaults::kPreferredLanguagesKey); }, "Готово"},
        {[] {
             core::locale::setPreferredLanguagesForTesting(std::nullopt);
             core::locale::setLanguageOverride("uk");
         },
         "Гаразд"},
        {[] { core::locale::setLanguageOverride("ru"); }, "Готово"},
        {[] { Defaults::standard()->setStringArray({"uk"}, Defaults::kPreferredLanguagesKey); }, "Гаразд"},
    };
    for (const auto& [change, expected] : changes) {
        change();
        EXPECT_EQ(string_tables::mainText("option.ok"), expected);
    }
    // Another data directory brings its own defaults, without the stored list.
    core::paths::ScopedDataDirectoryForTesting other;
    // The override "ru" from the steps above still holds; the stored "uk" that had beaten it
    // stayed in the first directory.
    EXPECT_EQ(string_tables::mainText("option.ok"), "Готово");
}

TEST_F(StringTablesTest, MissingMainTableGivesKeysBack) {
    // uk.json is still there, yet the lookup gives the key back instead of another language's
    // text. Nothing was looked up since SetUp cleared the cache, so the removal needs no turn to
    // be seen.
    ASSERT_TRUE(files::removeAll(m_dir / "ru.json").ok());
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"ru"});
    EXPECT_EQ(string_tables::mainText("option.ok"), "option.ok");
}

} // namespace
