/*
 * Checks how the data directory is chosen: a testing override beats the option, the option beats
 * the environment, and XDG_DATA_HOME beats the path under HOME. resolvedDataDirectory() only works
 * out the path, while dataDirectory() also creates it. The option and the environment are
 * process-wide, so the fixture and the scoped helpers put them back, and the files stay in a
 * temporary directory.
 */
#include "platform/core/Paths.h"

#include "support/FileTestSupport.h"
#include "platform/core/Files.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace paths = core::paths;
namespace files = core::files;

// Sets (or unsets) an environment variable for a scope.
class ScopedVariable final {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        // Copied into a string because the setenv or unsetenv below may invalidate the pointer
        // from getenv.
        if (const char* old = std::getenv(name))
            m_saved = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (m_saved)
            ::setenv(m_name, m_saved->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

class PathsTest : public ::testing::Test {
protected:
    // Clears the option even when a test stops at a failed ASSERT, so later tests resolve from the
    // environment again.
    void TearDown() override { paths::setDataDirectoryOption(std::nullopt); }
    testing_support::TemporaryDirectory dir;
};

TEST_F(PathsTest, EnvironmentChoosesTheDirectoryUnderXdgOrHome) {
    const auto home = dir / "home";
    const auto xdg = dir / "xdg";
    ScopedVariable homeVariable("HOME", home.string());
    // Unset, empty and relative values of XDG_DATA_HOME all lead to the path under HOME, and only
    // an absolute one is used.
    const struct {
        std::optional<std::string> xdgDataHome;
        files::Path expected;
    } cases[] = {
        {xdg.string(), xdg / "dorvella"},
        {std::nullopt, home / ".local" / "share" / "dorvella"},
        {std::string(), home / ".local" / "share" / "dorvella"},
        {std::string("relative/xdg"), home / ".local" / "share" / "dorvella"}, // XDG allows absolute only
    };
    for (const auto& c : cases) {
        // Created anew for each case, so every round starts from the variable's original value.
        ScopedVariable xdgVariable("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(paths::resolvedDataDirectory(), c.expected) << c.xdgDataHome.value_or("<unset>");
    }
}

TEST_F(PathsTest, DataDirectoryIsCreatedOnDemand) {
    ScopedVariable xdgVariable("XDG_DATA_HOME", (dir / "deep" / "xdg").string());
    const auto expected = dir / "deep" / "xdg" / "dorvella";
    EXPECT_FALSE(files::exists(expected)) << "resolving alone creates nothing";
    EXPECT_EQ(paths::resolvedDataDirectory(), expected);
    EXPECT_FALSE(files::exists(expected));
    EXPECT_EQ(paths::dataDirectory(), expected);
    EXPECT_TRUE(files::isDirectory(expected));
}

TEST_F(PathsTest, OptionWinsOverTheEnvironmentAndIsMadeAbsolute) {
    ScopedVariable xdgVariable("XDG_DATA_HOME", (dir / "xdg").string());
    paths::setDataDirectoryOption(dir / "chosen");
    EXPECT_EQ(paths::dataDirectory(), dir / "chosen");

    paths::setDataDirectoryOption(files::Path("relative-data"));
    // The relative path is joined to the current directory and doesn't go below the XDG directory.
    EXPECT_EQ(paths::resolvedDataDirectory(), std::filesystem::current_path() / "relative-data");

    paths::setDataDirectoryOption(std::nullopt);
    EXPECT_EQ(paths::resolvedDataDirectory(), dir / "xdg" / "dorvella");
}

// A current directory removed under the program: the option is kept as given instead of throwing
// out of the start; the data directory then fails to be made, as any other that cannot be.
TEST_F(PathsTest, ARelativeOptionOutlivesAVanishedCurrentDirectory) {
    // Read before the directory is removed, since current_path() throws once the current directory
    // is gone.
    const auto previous = std::filesystem::current_path();
    const auto gone = dir / "gone";
    ASSERT_TRUE(files::createDirectories(gone));
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    EXPECT_NO_THROW(paths::setDataDirectoryOption(files::Path("relative-data/./here")));
    // Restored before the check, so a failure there doesn't leave later tests in a removed
    // directory.
    std::filesystem::current_path(previous);
    // The path stays relative although a valid current directory is back, so it is made absolute
    // when set and not when read. The "." part is dropped even so.
    EXPECT_EQ(paths::resolvedDataDirectory(), files::Path("relative-data/here"));
}

TEST_F(PathsTest, TestOverrideWinsAndIsUndoneAtTheEndOfItsScope) {
    paths::setDataDirectoryOption(dir / "chosen");
    files::Path overridden;
    {
        paths::ScopedDataDirectoryForTesting scoped;
        // Copied out of the scope so that its removal can be checked after scoped is destroyed.
        overridden = scoped.path();
        EXPECT_EQ(paths::dataDirectory(), overridden);
        // Puts a file in the directory, so the cleanup has to remove contents too and not just an
        // empty folder.
        ASSERT_TRUE(files::writeFileAtomically(overridden / "f", "x").ok());
        {
            paths::ScopedDataDirectoryForTesting inner;
            EXPECT_EQ(paths::dataDirectory(), inner.path());
        }
        EXPECT_EQ(paths::dataDirectory(), overridden) << "scopes nest";
    }
    EXPECT_EQ(paths::dataDirectory(), dir / "chosen");
    EXPECT_FALSE(files::exists(overridden)) << "the temporary directory is removed";
}

} // namespace
