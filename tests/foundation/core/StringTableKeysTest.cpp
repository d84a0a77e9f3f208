/*
 * Searches the C++ sources below DV_SOURCE_DIR with a regular expression, collects literal keys
 * with their places, and looks them up in the JSON tables under resources/strings. keysInText does
 * the matching on one text, keysUsedByTheCode feeds it the files, and shippedTable loads a table
 * afresh for each test. The scanner has a test of its own because one that found nothing would let
 * the key check pass without checking anything. Keys held in variables or built at run time are
 * not seen.
 */
#include "platform/core/Format.h"
#include "platform/core/StringTable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

// Checks the shipped string tables against the code: every key that the code looks up with a
// literal is in the Russian and the Ukrainian table, and both translations of a text take the
// same format arguments.

namespace {

namespace fs = std::filesystem;

// The place serves the failure message, so that a missing key can be traced to its call.
struct KeyUse {
    std::string key;
    std::string where; // file:line
};

// The lookups whose first argument names a key: the main table, a document table, the core
// main-table read.
std::vector<std::pair<std::string, int>> keysInText(const std::string& text) {
    // Static, so the expression is compiled once and not for each file. The word boundary rejects
    // longer names that merely end in a lookup's name, and the required quote skips calls that
    // pass a variable. The captured group accepts escaped characters but no line break.
    static const std::regex lookup(
        R"re(\b(?:LocalizedStringForKey|stringWithKey|mainText)\s*\(\s*"((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::pair<std::string, int>> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), lookup); it != std::sregex_iterator();
         ++it) {
        const auto offset = static_cast<std::size_t>(it->position(0));
        // Counts the line breaks before the match and adds one. A call spread over several lines
        // is thus reported at the line of the function's name.
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
        // The key is kept as written in the source, with escapes unresolved: \" stays two
        // characters.
        keys.emplace_back((*it)[1].str(), line);
    }
    return keys;
}

std::vector<KeyUse> keysUsedByTheCode() {
    // The tests folder is not among these layers, so keys invented in tests are not demanded from
    // the tables.
    static constexpr const char* kLayers[] = {"foundation", "model",   "templates", "app",
                                              "viewing",    "editing", "legacy"};
    std::vector<KeyUse> uses;
    for (const char* layer : kLayers) {
        const fs::path root = fs::path(DV_SOURCE_DIR) / layer;
        // Iterating over a folder that does not exist would throw, so an absent layer is passed
        // over and contributes no keys.
        if (!fs::is_directory(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            // The file is read whole and not line by line, because the expression allows a line
            // break between the bracket and the key.
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (auto& [key, line] : keysInText(text.str()))
                uses.push_back(
                    {key, fs::relative(entry.path(), DV_SOURCE_DIR).string() + ":" + std::to_string(line)});
        }
    }
    return uses;
}

// The result holds either a table or an error, so callers check ok() before reaching into it.
core::Result<core::StringTable> shippedTable(const char* language) {
    return core::StringTable::load(fs::path(DV_SOURCE_DIR) / "resources" / "strings" /
                                   (std::string(language) + ".json"));
}

TEST(StringTableKeys, FindsTheKeysOfLookupCalls) {
    const std::string source = R"(
        auto a = LocalizedStringForKey("screens.start.title");
        auto b = strings->stringWithKey( "document.attribute.person.name.last.1" ), c = LocalizedStringForKey(key);
        auto d = core::string_tables::mainText("option.ok") + LocalizedStringForKey ("option.cancel");
        auto e = OtherLocalizedStringForKey("not.a.lookup");
        auto f = stringWithKey("with \"quote\"");
    )";
    const std::vector<std::pair<std::string, int>> expected{
        {"screens.start.title", 2}, {"document.attribute.person.name.last.1", 3},
        {"option.ok", 4},           {"option.cancel", 4},
        {R"(with \"quote\")", 6},
    };
    EXPECT_EQ(keysInText(source), expected);
}

TEST(StringTableKeys, TablesOfBothLanguagesLoad) {
    for (const char* language : {"ru", "uk"}) {
        const auto table = shippedTable(language);
        // A fatal check, since the next line reaches into the table. The error is read only when
        // the check fails.
        ASSERT_TRUE(table.ok()) << language << ": " << table.error().describe();
        EXPECT_FALSE(table->empty()) << language;
    }
}

TEST(StringTableKeys, EveryKeyTheCodeLooksUpIsInBothTables) {
    const auto ru = shippedTable("ru");
    const auto uk = shippedTable("uk");
    ASSERT_TRUE(ru.ok() && uk.ok()) << "the shipped string tables do not load";
    // Non-fatal checks inside the loop let one run list all missing keys, each with its language
    // and place.
    for (const auto& use : keysUsedByTheCode()) {
        EXPECT_TRUE(ru->contains(use.key)) << "\"" << use.key << "\" (" << use.where << ") missing from ru";
        EXPECT_TRUE(uk->contains(use.key)) << "\"" << use.key << "\" (" << use.where << ") missing from uk";
    }
}

TEST(StringTableKeys, BothLanguagesHaveTheSameKeysAndFormatArguments) {
    const auto ru = shippedTable("ru");
    const auto uk = shippedTable("uk");
    ASSERT_TRUE(ru.ok() && uk.ok()) << "the shipped string tables do not load";
    // Compares the full key sets, so a key that no code looks up must still be in both tables.
    EXPECT_EQ(ru->keys(), uk->keys());
    for (const auto& key : ru->keys()) {
        // A key absent from uk has already failed the comparison above and is skipped, as there is
        // no text to compare. The Russian pointer needs no such check because the key comes from
        // that table.
        const std::string* ukText = uk->find(key);
        if (!ukText)
            continue;
        const std::string& ruText = *ru->find(key);
        // Text that is no valid format is tolerated if it is invalid in both languages, as plain
        // text with a lone percent sign may be.
        EXPECT_EQ(core::parseFormat(ruText).ok(), core::parseFormat(*ukText).ok())
            << "\"" << key << "\" is a valid format in one language only";
        // The calling code passes the same arguments whichever language is active, so a
        // translation with other specifiers would read them wrongly.
        EXPECT_EQ(core::formatSpecifiers(ruText), core::formatSpecifiers(*ukText))
            << "\"" << key << "\": ru \"" << ruText << "\", uk \"" << *ukText << "\"";
    }
}

} // namespace
