/*
 * Checks that the product version, the display name and info-dictionary lookups are answered from
 * the main bundle, which the fixture points at the source tree's resources directory before the
 * test and resets to nullopt after it.
 */
#include "foundation/core/BundleExtensions.h"

#include "platform/core/Bundle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class BundleExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Bundle::setMainResourcesDirectory(std::filesystem::path(DV_SOURCE_DIR) / "resources");
    }
    void TearDown() override { core::Bundle::setMainResourcesDirectory(std::nullopt); }
};

TEST_F(BundleExtensionsTest, ProductVersionAndNameComeFromTheMainBundle) {
    EXPECT_EQ(bundle::productDisplayVersion(), "1.5");
    EXPECT_EQ(bundle::productDisplayName(), "Dorvella");
    EXPECT_EQ(bundle::infoDictionaryObjectForKey("CFBundleShortVersionString"), "1.5");
    // An unknown key gives a JSON null, so callers must test for null before converting.
    EXPECT_TRUE(bundle::infoDictionaryObjectForKey("NoSuchKey").is_null());
}

} // namespace
