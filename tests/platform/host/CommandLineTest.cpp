/*
 * Checks how program arguments become options or an error message, and that the help text and the
 * README agree with the options the parser knows. CommandLine::options() is the common list: the
 * usage text must follow its order line by line, while the README is compared as a set of names.
 * An option added there therefore needs its row in the README too.
 */
#include "platform/host/CommandLine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using host::CommandLine;

TEST(CommandLine, ReadsFlagsAndValues) {
    const std::vector<const char*> args{"dorvella", "--headless", "--data-dir", "/tmp/dv",
                                        "--page",   "3",          "--language", "uk"};
    // The first argument is the program's name and is skipped; read as an option it would be
    // refused like any stray word.
    const auto line = CommandLine::parse(static_cast<int>(args.size()), args.data());
    ASSERT_TRUE(line) << line.error().describe();
    EXPECT_TRUE(line->has("--headless"));
    EXPECT_EQ(line->value("--headless"), std::nullopt); // a flag has no value
    EXPECT_EQ(line->value("--data-dir"), "/tmp/dv");
    EXPECT_EQ(line->value("--page"), "3");
    EXPECT_EQ(line->value("--language"), "uk");
    EXPECT_FALSE(line->has("--demo"));
    // No value comes back both for a flag that was given and for an option that was not, so only
    // has() tells the two apart.
    EXPECT_EQ(line->value("--screenshot"), std::nullopt);
}

TEST(CommandLine, NamesTheArgumentItCannotRead) {
    const struct {
        std::vector<const char*> args;
        std::string message;
    } cases[] = {
        {{"dorvella", "--bogus"}, "unknown option: --bogus"},
        {{"dorvella", "--headless", "-h"}, "unknown option: -h"},
        {{"dorvella", "stray"}, "unknown option: stray"},
        {{"dorvella", "--data-dir"}, "--data-dir needs a value: DIR"},
        // An empty value is no value: it would quietly stand for the default.
        {{"dorvella", "--data-dir", ""}, "--data-dir needs a value: DIR"},
        {{"dorvella", "--template-host", "", "--headless"}, "--template-host needs a value: URL"},
        // The value forgotten before the next option is not taken from it.
        {{"dorvella", "--screenshot", "--headless"}, "--screenshot needs a value: FILE"},
        // A flag takes no value: what follows it is read as an argument of its own.
        {{"dorvella", "--headless", "yes"}, "unknown option: yes"},
    };
    for (const auto& c : cases) {
        const auto line = CommandLine::parse(static_cast<int>(c.args.size()), c.args.data());
        // The error may be read only when parsing failed, so a success must end the test here.
        ASSERT_FALSE(line) << c.message;
        EXPECT_EQ(line.error().message, c.message);
    }
}

TEST(CommandLine, UsageListsEveryOptionOnItsOwnLine) {
    const std::string usage = CommandLine::usage("dorvella");
    std::istringstream lines(usage);
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first, "usage: dorvella [options]");
    std::vector<std::string> rest;
    for (std::string l; std::getline(lines, l);)
        rest.push_back(l);
    // The loop uses one index for both lists, so their lengths must match first.
    ASSERT_EQ(rest.size(), CommandLine::options().size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const auto& option = CommandLine::options()[i];
        const std::string left =
            "  " + std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
        // Searching backwards from position 0 can match only at the start of the line. The space
        // added after the name and value keeps a longer word from passing for them.
        EXPECT_EQ(rest[i].rfind(left + " ", 0), 0u) << rest[i];
        EXPECT_NE(rest[i].find(option.meaning), std::string::npos) << rest[i];
    }
}

// The README's table of options is the list --help prints.
TEST(CommandLine, ReadmeListsTheOptionsHelpPrints) {
    std::ifstream readme(DV_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme);
    std::set<std::string> documented;
    bool inOptions = false;
    // Matches a table row whose first cell opens with an option in code marks, and captures the
    // name alone: a cell holding --data-dir DIR gives --data-dir. The heading and ruler rows do
    // not match.
    const std::regex row(R"(^\| `(--[a-z-]+)[ `])");
    for (std::string l; std::getline(readme, l);) {
        // Each second-level heading switches the reading on or off, so tables in other sections
        // are not counted. A third-level heading has # where the space should be and leaves it as
        // it was.
        if (l.rfind("## ", 0) == 0)
            inOptions = l == "## Options";
        std::smatch match;
        if (inOptions && std::regex_search(l, match, row))
            documented.insert(match[1]);
    }
    std::set<std::string> known;
    for (const auto& option : CommandLine::options())
        known.insert(std::string(option.name));
    // Fails both ways: for an option the README lacks and for a row whose option is gone.
    EXPECT_EQ(documented, known);
}

} // namespace
