#pragma once

// What the template tests share: a device idiom for the run of a test, a temporary data directory
// (the templates' root lives in it) and small file makers.

#include "foundation/core/Environment.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Image.h"
#include "support/FileTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace template_tests {

// Installs a shared environment of the idiom for the scope, then removes it again.
class ScopedIdiom final {
public:
    explicit ScopedIdiom(UserInterfaceIdiom idiom) {
        const auto defaults = std::make_shared<core::Defaults>(m_data.path() / "defaults.json");
        const auto bundle =
            std::make_shared<core::Bundle>(std::filesystem::path(DV_SOURCE_DIR) / "resources");
        Environment::setSharedEnvironment(std::make_shared<Environment>(
            defaults, bundle, EnvironmentSettings{}, [idiom] { return std::optional(idiom); },
            std::make_shared<core::ManualClock>()));
    }
    ~ScopedIdiom() { Environment::setSharedEnvironment(nullptr); }
    ScopedIdiom(const ScopedIdiom&) = delete;
    ScopedIdiom& operator=(const ScopedIdiom&) = delete;

private:
    testing_support::TemporaryDirectory m_data{"dv-idiom"};
};

// Writes a small file, making its folders.
inline void writeFile(const std::filesystem::path& path, const std::string& content = "x") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The bytes of a PNG of one grey, `side` pixels square: packages hold pictures that decode, and
// pictures of different greys tell archives apart.
inline std::string pngText(double grey, int side = 4) {
    const auto png =
        gfx::Image::solid(gfx::Color::white(grey), {static_cast<double>(side), static_cast<double>(side)})
            ->encodePng();
    EXPECT_TRUE(png.ok());
    return png.ok() ? std::string(png->begin(), png->end()) : std::string();
}

} // namespace template_tests
