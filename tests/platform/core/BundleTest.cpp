/*
 * Checks how a Bundle finds resource files under one directory, how it reads values from that
 * directory's Info.json, and how Bundle::main() chooses the directory. The first test reads the
 * source tree's resources; the others write their own files with put() into a temporary directory
 * before they construct a Bundle or ask for the main one. The main directory setting and the
 * environment variable belong to the whole process, so the fixture clears them between tests.
 */
#include "platform/core/Bundle.h"

#include "support/FileTestSupport.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace files = core::files;
using core::Bundle;

const files::Path kSourceResources = files::Path(DV_SOURCE_DIR) / "resources";

class BundleTest : public ::testing::Test {
protected:
    // A value exported by the shell that runs the suite would otherwise decide which directory the
    // main bundle uses.
    void SetUp() override { ::unsetenv(Bundle::kResourcesVariable); }
    void TearDown() override {
        Bundle::setMainResourcesDirectory(std::nullopt);
        ::unsetenv(Bundle::kResourcesVariable);
    }
    // Creates the parent directories first, so a nested name such as "strings/ru.json" needs no
    // setup of its own.
    void put(const std::string& name, std::string_view text) {
        ASSERT_TRUE(files::createDirectories((dir / name).parent_path()).ok());
        ASSERT_TRUE(files::writeFileAtomically(dir / name, text).ok());
    }
    testing_support::TemporaryDirectory dir;
};

TEST_F(BundleTest, ProgramInformationComesFromTheResourcesInfoFile) {
    Bundle::setMainResourcesDirectory(kSourceResources);
    const auto bundle = Bundle::main();
    EXPECT_EQ(bundle->resourcesDirectory(), kSourceResources);
    // These literals mirror the Info.json in the source resources, so a version or name changed
    // there must be changed here too.
    EXPECT_EQ(bundle->productDisplayVersion(), "1.5");
    EXPECT_EQ(bundle->productDisplayName(), "Dorvella");
    ASSERT_TRUE(bundle->bundleIdentifier().has_value());
    EXPECT_FALSE(bundle->bundleIdentifier()->empty());
    EXPECT_EQ(bundle->infoDictionaryObjectForKey("NoSuchKey"), nullptr);
}

TEST_F(BundleTest, ResourcesAreFoundByNameAndExtension) {
    put("countries.json", "[]");
    put("noext", "x");
    put("strings/ru.json", "{}");
    put("folder.json/inner", "x"); // a directory does not count as a resource file
    const Bundle bundle(dir.path());
    // The rows fall into three groups: files found, names that match no regular file, and names or
    // subdirectories that try to leave the resources directory. Lookup does not descend by itself:
    // "ru" is found with the subdirectory "strings" but not with an empty one.
    const struct {
        const char* name;
        const char* extension;
        const char* subdirectory;
        std::optional<files::Path> expected;
    } cases[] = {
        {"countries", "json", "", dir / "countries.json"},
        {"noext", "", "", dir / "noext"},
        {"ru", "json", "strings", dir / "strings" / "ru.json"},
        {"ru", "json", "", std::nullopt},
        {"countries", "plist", "", std::nullopt},
        {"missing", "json", "", std::nullopt},
        {"folder", "json", "", std::nullopt},
        {"../countries", "json", "", std::nullopt},
        {"..", "", "", std::nullopt},
        {"countries", "json", "../x", std::nullopt},
        {"countries", "json", "/etc", std::nullopt},
        {"", "json", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bundle.pathForResource(c.name, c.extension, c.subdirectory), c.expected)
            << c.subdirectory << "/" << c.name << "." << c.extension;
}

TEST_F(BundleTest, InformationValuesKeepTheirKinds) {
    // Count is a number on purpose: the raw lookup returns it as 3, while the text lookup gives
    // nothing instead of "3".
    put("Info.json", R"({"CFBundleShortVersionString":"2.0","Count":3,"Flag":true})");
    const Bundle bundle(dir.path());
    EXPECT_EQ(bundle.productDisplayVersion(), "2.0");
    EXPECT_EQ(bundle.productDisplayName(), std::nullopt);
    ASSERT_NE(bundle.infoDictionaryObjectForKey("Count"), nullptr);
    EXPECT_EQ(*bundle.infoDictionaryObjectForKey("Count"), 3);
    EXPECT_EQ(bundle.infoString("Count"), std::nullopt) << "a number is not text";
    EXPECT_EQ(*bundle.infoDictionaryObjectForKey("Flag"), true);
}

TEST_F(BundleTest, MissingOrDamagedInfoGivesNoValuesButKeepsResources) {
    put("countries.json", "[]");
    {
        core::LogCapture log;
        const Bundle bundle(dir.path());
        EXPECT_EQ(bundle.productDisplayVersion(), std::nullopt);
        EXPECT_TRUE(log.lines().empty()) << "a bundle without information is not an error";
    }
    // The first text breaks off before its value; the second is well-formed JSON, but an array
    // where an object is needed. Both must cost the information only, with one log line, and leave
    // file lookup working.
    for (const char* damaged : {"{\"CFBundleShortVersionString\":", "[\"1.5\"]"}) {
        put("Info.json", damaged);
        // Capturing starts before the Bundle exists, so a line logged while it loads is counted as
        // well.
        core::LogCapture log;
        const Bundle bundle(dir.path());
        EXPECT_EQ(bundle.productDisplayVersion(), std::nullopt) << damaged;
        EXPECT_EQ(log.lines().size(), 1u) << damaged;
        EXPECT_TRUE(bundle.pathForResource("countries", "json").has_value()) << damaged;
    }
}

TEST_F(BundleTest, MainBundleFollowsOverrideThenEnvironmentThenBuiltInDefault) {
    put("env/Info.json", R"({"CFBundleDisplayName":"from environment"})");
    put("default/Info.json", R"({"CFBundleDisplayName":"built in"})");
    put("override/Info.json", R"({"CFBundleDisplayName":"override"})");

    Bundle::setDefaultMainResourcesDirectory(dir / "default");
    EXPECT_EQ(Bundle::main()->productDisplayName(), "built in");
    ::setenv(Bundle::kResourcesVariable, (dir / "env").c_str(), 1);
    EXPECT_EQ(Bundle::main()->productDisplayName(), "from environment");
    Bundle::setMainResourcesDirectory(dir / "override");
    const auto overridden = Bundle::main();
    EXPECT_EQ(overridden->productDisplayName(), "override");
    // Compares the returned handles, not the names, so a second bundle built over the same
    // directory would fail here.
    EXPECT_EQ(Bundle::main(), overridden) << "one bundle object while the directory stays";

    // Dropping the override uncovers the next choice in order. The variable is still set, so its
    // directory wins over the built-in one.
    Bundle::setMainResourcesDirectory(std::nullopt);
    EXPECT_EQ(Bundle::main()->productDisplayName(), "from environment");
    EXPECT_EQ(overridden->productDisplayName(), "override") << "a bundle already handed out stays valid";
}

} // namespace
