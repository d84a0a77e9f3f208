/*
 * Moves whole files between disk and memory for store tests, reporting a failed read or write as a
 * test failure with its path.
 */
#pragma once

#include "platform/core/Files.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace storetest {

using TemporaryDirectory = testing_support::TemporaryDirectory;

inline core::Bytes readBytes(const core::files::Path& path) {
    auto bytes = testing_support::readBytes(path);
    // EXPECT rather than ASSERT, because ASSERT returns without a value; a failed read yields
    // empty bytes.
    EXPECT_TRUE(bytes.ok()) << path;
    return bytes.ok() ? *bytes : core::Bytes{};
}

inline nlohmann::json readJson(const core::files::Path& path) {
    const core::Bytes bytes = readBytes(path);
    // Exceptions are off, so malformed text gives a discarded value instead of throwing.
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

inline void writeBytes(const core::files::Path& path, core::ByteView bytes) {
    ASSERT_TRUE(core::files::writeFileAtomically(path, bytes).ok()) << path;
}

inline void writeText(const core::files::Path& path, std::string_view text) {
    ASSERT_TRUE(core::files::writeFileAtomically(path, text).ok()) << path;
}

} // namespace storetest
