#pragma once

// Helpers of the legacy tests: a fixture tree written by the fixture maker, and a snapshot of the
// bytes and times of every file under a directory (with the names of all its entries), to prove
// that reading changed nothing.

#include "legacy/core/LegacyCipher.h"
#include "platform/core/Files.h"
#include "support/FileTestSupport.h"
#include "tools/legacy_fixture/LegacyFixtureMaker.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/stat.h>

namespace legacy_testing {

struct FileState {
    core::Bytes bytes;
    std::int64_t modifiedNanoseconds{0};
    friend bool operator==(const FileState&, const FileState&) = default;
};

// Every regular file under `root` (the root itself when it is a file), by path.
inline std::map<std::string, FileState> snapshot(const std::filesystem::path& root) {
    std::map<std::string, FileState> files;
    const auto add = [&](const std::filesystem::path& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            return;
        auto bytes = testing_support::readBytes(path);
        files[path.string()] = {bytes.ok() ? *bytes : core::Bytes(),
                                static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                                    info.st_mtim.tv_nsec};
    };
    if (std::filesystem::is_regular_file(root)) {
        add(root);
        return files;
    }
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            add(it->path());
    return files;
}

// The path of every entry under `root`, folders, links and pipes among them: what a snapshot of the
// regular files does not show.
inline std::set<std::string> entryNames(const std::filesystem::path& root) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        names.insert(it->path().string());
    return names;
}

inline std::string sha256Hex(core::ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const auto byte : legacy::LegacyCipher::sha256(bytes)) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// A documents directory of the older release with its manifest and test passwords.
struct FixtureTree {
    testing_support::TemporaryDirectory directory{"dv-legacy"};
    legacy::LegacyPasswords passwords;
    nlohmann::json manifest;

    explicit FixtureTree(legacy_fixture::LegacyFixtureMaker::Numbering numbering =
                             legacy_fixture::LegacyFixtureMaker::Numbering::forward,
                         std::uint64_t seed = 7) {
        passwords = legacy_fixture::LegacyFixtureMaker::testPasswords(seed);
        legacy_fixture::LegacyFixtureMaker::Options options;
        options.seed = seed;
        options.numbering = numbering;
        options.passwords = passwords;
        auto written = legacy_fixture::LegacyFixtureMaker::write(documents(), options);
        EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().describe());
        if (written.ok())
            manifest = std::move(*written);
    }

    std::filesystem::path documents() const { return directory.path() / "Documents"; }
    std::filesystem::path storeFile() const { return documents() / "SandboxStores" / "fallbackStore.sqlite"; }
};

} // namespace legacy_testing
