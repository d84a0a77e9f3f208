#pragma once

#include "platform/core/Bundle.h"
#include "platform/core/Dates.h"

#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace model::testing {

using Json = nlohmann::json;

// Midnight GMT of a calendar day, the form every stored date takes.
inline core::Date gmtDay(int day, unsigned month, int year) {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / std::chrono::month{month} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return core::Date(static_cast<double>(days.time_since_epoch().count()) * 86400.0);
}

inline std::string testDataPath(const std::string& name) {
    return std::string(DV_TEST_DATA_DIR) + "/documents/" + name;
}

// The country list and other resources come from the source tree.
class SourceResourcesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        core::Bundle::setMainResourcesDirectory(std::string(DV_SOURCE_DIR) + "/resources");
    }
};

} // namespace model::testing
