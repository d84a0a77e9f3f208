#pragma once

// What may stand in a backup folder under the name of a picture the backup held, none of which
// opens with the account's password: from a failing disk to a file anyone planted there large.

#include "model/store/PCryptor.h"
#include "platform/core/Bytes.h"
#include "platform/core/Files.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace backup_testing {

struct CopyThatDoesNotOpen {
    const char* name;
    // Puts it at `at`, in place of whatever stands there.
    std::function<void(const std::filesystem::path& at)> put;
};

// `good` is a copy that opens with `password`; `outside` a folder elsewhere on the machine.
inline std::vector<CopyThatDoesNotOpen> copiesThatDoNotOpen(const core::Bytes& good,
                                                            const std::string& password,
                                                            const std::filesystem::path& outside) {
    namespace files = core::files;
    const auto placed = [](const std::filesystem::path& at, const core::Bytes& bytes) {
        if (files::exists(at)) {
            ASSERT_TRUE(files::removeAll(at).ok());
        }
        ASSERT_TRUE(files::writeFileAtomically(at, bytes).ok());
    };
    return {
        {"16 bytes flipped",
         [=](const auto& at) {
             core::Bytes bytes = good;
             for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
                 bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
             placed(at, bytes);
         }},
        {"a block short", [=](const auto& at) { placed(at, core::Bytes(good.begin(), good.end() - 16)); }},
        {"sealed under another password",
         [=](const auto& at) {
             const auto plain = model::PCryptor::decryptData(good, password);
             ASSERT_TRUE(plain.ok());
             placed(at, model::PCryptor::encryptData(*plain, password + "1").valueOr({}));
         }},
        {"a file of many pieces that starts as a picture",
         [=](const auto& at) {
             core::Bytes bytes(3 * files::kReadPieceLength + model::PCryptor::kMacLength + 48);
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
             std::copy_n(good.begin(), model::PCryptor::kHeaderLength, bytes.begin());
             placed(at, bytes);
         }},
        {"a link to a copy that opens",
         [=](const auto& at) {
             placed(outside / "good", good);
             if (files::exists(at)) {
                 ASSERT_TRUE(files::removeAll(at).ok());
             }
             std::filesystem::create_symlink(outside / "good", at);
         }},
        {"a folder",
         [=](const auto& at) {
             if (files::exists(at)) {
                 ASSERT_TRUE(files::removeAll(at).ok());
             }
             ASSERT_TRUE(files::createDirectories(at / "inside").ok());
         }},
    };
}

} // namespace backup_testing
