#pragma once

#include "platform/core/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace storetest {

// A fresh directory for one test, removed with everything in it at the end.
class TemporaryDirectory final {
public:
    TemporaryDirectory() {
        auto made = core::files::makeTemporaryDirectory("dv-store-test");
        EXPECT_TRUE(made.ok());
        m_path = made.ok() ? *made : core::files::Path("/nonexistent");
    }
    ~TemporaryDirectory() {
        if (core::files::exists(m_path))
            (void)core::files::removeAll(m_path);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const core::files::Path& path() const { return m_path; }
    core::files::Path operator/(const std::string& name) const { return m_path / name; }

private:
    core::files::Path m_path;
};

inline core::Bytes readBytes(const core::files::Path& path) {
    auto bytes = core::files::readFile(path);
    EXPECT_TRUE(bytes.ok()) << path;
    return bytes.ok() ? *bytes : core::Bytes{};
}

inline nlohmann::json readJson(const core::files::Path& path) {
    const core::Bytes bytes = readBytes(path);
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

inline void writeBytes(const core::files::Path& path, core::ByteView bytes) {
    ASSERT_TRUE(core::files::writeFileAtomically(path, bytes).ok()) << path;
}

inline void writeText(const core::files::Path& path, std::string_view text) {
    ASSERT_TRUE(core::files::writeFileAtomically(path, text).ok()) << path;
}

} // namespace storetest
