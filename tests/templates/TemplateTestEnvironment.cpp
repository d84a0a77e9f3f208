// The template tests read the program's own string tables and country list from the source tree,
// with Russian as the device language unless a test says otherwise. Set before every test, since
// the screen harness puts both back to rest when it ends.

#include "platform/core/Bundle.h"
#include "platform/core/Locale.h"
#include "platform/core/StringTable.h"

#include <gtest/gtest.h>

namespace {

class SourceResources final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        core::Bundle::setMainResourcesDirectory(std::string(DV_SOURCE_DIR) + "/resources");
        core::string_tables::clearCacheForTesting();
        core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"ru"});
    }
};

[[maybe_unused]] const bool kSourceResources = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SourceResources);
    return true;
}();

} // namespace
