#include "platform/core/PrivateFolders.h"

#include "platform/core/Files.h"
#include "support/FileTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// A data directory an older build left open to everyone is closed at start, folder by folder; the
// files in it keep their modes.
TEST(PrivateFolders, TightensTheFoldersAnOlderBuildLeftOpen) {
    testing_support::TemporaryDirectory root;
    const auto data = root / "data";
    const auto outbox = root / "outbox";
    const std::filesystem::path folders[] = {
        data,
        data / "Accounts",
        data / "Accounts" / "6F1C2A90-5E0B-4E7C-9A41-3D2F7C1B8E55",
        data / "Accounts" / "0B9E41D2-7C3A-4F6E-8D15-2A7B9C4E1F30",
        // Where an account's mail and printed scans wait in the clear, and where older builds kept
        // them for every account.
        data / "Accounts" / "0B9E41D2-7C3A-4F6E-8D15-2A7B9C4E1F30" / "Outbox",
        data / "Accounts" / "0B9E41D2-7C3A-4F6E-8D15-2A7B9C4E1F30" / "Print",
        data / "Outbox",
        data / "Print",
        data / "Caches",
        data / "Caches" / "Images",
        data / "Template",
        data / "Template~ipad",
        outbox,
    };
    for (const auto& folder : folders) {
        ASSERT_TRUE(core::files::createDirectories(folder).ok()) << folder;
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    const auto store = folders[2] / "ob";
    ASSERT_TRUE(core::files::writeFileAtomically(store, std::string_view("store")).ok());

    const PrivateFolders privateFolders(data, outbox);
    EXPECT_EQ(privateFolders.existing().size(), std::size(folders));
    ASSERT_TRUE(privateFolders.tighten().ok());
    for (const auto& folder : folders)
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    EXPECT_EQ(modeOf(store), 0600u);
}

// A link planted in the data directory in the place of a folder it tightens (an account, an
// account's outbox, a cache, a template folder) carries no change to the folder it points at.
TEST(PrivateFolders, LinksBelowTheDataDirectoryAreNotFollowed) {
    testing_support::TemporaryDirectory root;
    const auto data = root / "data";
    const auto account = data / "Accounts" / "6F1C2A90-5E0B-4E7C-9A41-3D2F7C1B8E55";
    ASSERT_TRUE(core::files::createDirectories(account).ok());
    ASSERT_TRUE(core::files::createDirectories(data / "Caches").ok());
    const auto shared = root / "shared";
    ASSERT_TRUE(core::files::createDirectories(shared).ok());
    ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
    for (const auto& link : {data / "Accounts" / "elsewhere", account / "Outbox", data / "Caches" / "Images",
                             data / "Template", data / "Print"})
        ASSERT_EQ(::symlink(shared.c_str(), link.c_str()), 0) << link;
    ASSERT_EQ(::chmod(account.c_str(), 0755), 0);

    const PrivateFolders privateFolders(data);
    EXPECT_TRUE(privateFolders.tighten().ok());
    EXPECT_EQ(modeOf(shared), 0755u);
    EXPECT_EQ(modeOf(account), 0700u);
    // The data directory, Accounts, the account and Caches; none of the links.
    EXPECT_EQ(privateFolders.existing().size(), 4u);
}

// What the program creates in a fresh data directory is private from the start, whatever umask.
TEST(PrivateFolders, NewFoldersArePrivateWithAnOpenUmask) {
    testing_support::TemporaryDirectory root;
    const mode_t previous = ::umask(0);
    const auto deep = root / "data" / "Accounts" / "one";
    const auto made = core::files::createDirectories(deep);
    ::umask(previous);
    ASSERT_TRUE(made.ok()) << made.error().describe();
    for (auto folder = deep; folder != root.path(); folder = folder.parent_path())
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    EXPECT_TRUE(PrivateFolders(root / "data").tighten().ok());
}

// A missing data directory or outbox is nothing to tighten, not an error.
TEST(PrivateFolders, MissingFoldersAreLeftAlone) {
    testing_support::TemporaryDirectory root;
    const PrivateFolders privateFolders(root / "nothing-here", root / "no-outbox");
    EXPECT_TRUE(privateFolders.existing().empty());
    EXPECT_TRUE(privateFolders.tighten().ok());
}

} // namespace
