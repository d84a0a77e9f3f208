#include "platform/core/ScratchFolder.h"

#include "platform/core/Files.h"
#include "support/FileTestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace files = core::files;
using files::ScratchFolder;

// A process of its own that makes a scratch folder under `root`, puts a partial file in it, says so
// on a pipe and waits to be killed: a run of the program killed in the middle of a download.
class OtherProcess final {
public:
    explicit OtherProcess(const files::Path& root) {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            auto folder = ScratchFolder::make(root, "download");
            if (folder)
                (void)files::writeFileAtomically(folder->path() / "download-1.part", std::string("partial"));
            const char made = folder ? 'y' : 'n';
            (void)!::write(ends[1], &made, 1);
            for (;;)
                ::pause();
        }
        ::close(ends[1]);
        char made = 'n';
        m_ready = m_pid > 0 && ::read(ends[0], &made, 1) == 1 && made == 'y';
        ::close(ends[0]);
    }
    ~OtherProcess() { kill(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool ready() const { return m_ready; }
    void kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid{-1};
    bool m_ready{false};
};

std::size_t entriesIn(const files::Path& root) {
    return files::listNames(root).valueOr({}).size();
}

// Partial downloads a killed run left go at the next start, a living process's stay (another
// instance's, or this one's), and each folder goes with its owner.
TEST(ScratchFolder, WhatAKilledProcessLeftGoesAndWhatALivingOneHoldsStays) {
    testing_support::TemporaryDirectory dir;
    const auto root = dir / "Caches" / "Downloads";
    {
        auto made = ScratchFolder::make(root, "download");
        auto second = ScratchFolder::make(root, "download");
        ASSERT_TRUE(made.ok() && second.ok());
        std::optional<ScratchFolder> first(std::move(made).value());
        EXPECT_NE(first->path(), second->path());
        struct stat info {};
        ASSERT_EQ(::stat(first->path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        ASSERT_TRUE(files::writeFileAtomically(first->path() / "download-1.part", std::string("x")).ok());

        // Left by earlier runs: a folder of partial files nobody holds, a link out of the root.
        ASSERT_TRUE(files::createDirectories(root / "download-old").ok());
        ASSERT_TRUE(
            files::writeFileAtomically(root / "download-old" / "download-3.part", std::string("x")).ok());
        ASSERT_TRUE(files::createDirectories(dir / "outside").ok());
        ASSERT_TRUE(files::writeFileAtomically(dir / "outside" / "kept", std::string("kept")).ok());
        std::filesystem::create_directory_symlink(dir / "outside", root / "link");

        OtherProcess running(root);
        ASSERT_TRUE(running.ready());
        OtherProcess killed(root);
        ASSERT_TRUE(killed.ready());
        killed.kill();
        ASSERT_EQ(entriesIn(root), 6u);

        ASSERT_TRUE(ScratchFolder::removeAbandoned(root).ok());
        EXPECT_EQ(entriesIn(root), 3u) << "this process's two and the running one's stay";
        EXPECT_TRUE(files::isFile(first->path() / "download-1.part"));
        EXPECT_EQ(testing_support::contentOf(dir / "outside" / "kept"), "kept");

        running.kill();
        ASSERT_TRUE(ScratchFolder::removeAbandoned(root).ok());
        EXPECT_EQ(entriesIn(root), 2u);
        const auto firstPath = first->path();
        first.reset();
        EXPECT_FALSE(files::exists(firstPath)) << "the folder goes with its owner";
    }
    EXPECT_EQ(entriesIn(root), 0u);
    EXPECT_TRUE(ScratchFolder::removeAbandoned(dir / "missing").ok());
}

// A root another user made first (the shared temporary folder's, which the Dropbox client falls
// back to) let them swap this process's folder for a link to a folder of theirs and read what was
// staged there: the encrypted backup, whose PIN is four digits. Such a root, or a link in its
// place, is refused and nothing is made there; the user's own root that others may write into
// loses their write rights.
TEST(ScratchFolder, OnlyARootOfTheUsersOwnTakesFolders) {
    testing_support::TemporaryDirectory dir;
    const auto shared = dir / "shared";
    ASSERT_TRUE(files::createDirectories(shared).ok());
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    const auto made = ScratchFolder::make(shared, "client");
    ASSERT_TRUE(made.ok()) << made.error().describe();
    struct stat info {};
    ASSERT_EQ(::stat(shared.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u) << "no one else writes into it";

    const auto refused = [](const files::Path& root) {
        const auto taken = ScratchFolder::make(root, "client");
        ASSERT_FALSE(taken.ok());
        EXPECT_NE(taken.error().message.find(root.string()), std::string::npos) << taken.error().describe();
        EXPECT_EQ(entriesIn(root), 0u) << "nothing is made there";
    };
    ASSERT_TRUE(files::createDirectories(dir / "mine").ok());
    std::filesystem::create_directory_symlink(dir / "mine", dir / "linked");
    refused(dir / "linked");

    const auto foreign = dir / "foreign";
    ASSERT_TRUE(files::createDirectories(foreign).ok());
    ASSERT_EQ(::chmod(foreign.c_str(), 0777), 0);
    if (::geteuid() != 0 || ::chown(foreign.c_str(), 12345, 12345) != 0)
        GTEST_SKIP() << "a folder of another user: this process cannot give one away";
    refused(foreign);
}

// Every entry at any depth below `root`, links counted and never followed.
std::size_t entriesBelow(const files::Path& root) {
    std::size_t count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ++count;
    return count;
}

// The sweep runs before the first frame, on a folder anyone with the user's rights may fill: it
// went through all it found at once (100,000 planted entries held the start two seconds). Each
// start now takes a bounded share, entries straight under the root and those of one large folder
// alike, says that it left the rest, and the starts after it take the rest.
TEST(ScratchFolder, EachStartsSweepTakesABoundedShareAndTheNextTheRest) {
    testing_support::TemporaryDirectory dir;
    const auto root = dir / "Downloads";
    auto living = ScratchFolder::make(root, "download");
    ASSERT_TRUE(living.ok());
    ASSERT_TRUE(files::writeFileAtomically(living->path() / "download-1.part", std::string("x")).ok());
    ASSERT_TRUE(files::createDirectories(dir / "outside").ok());
    ASSERT_TRUE(files::writeFileAtomically(dir / "outside" / "kept", std::string("kept")).ok());
    std::filesystem::create_directory_symlink(dir / "outside", root / "link");
    const auto plant = [](const files::Path& folder, int count) {
        ASSERT_TRUE(files::createDirectories(folder).ok());
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(
                files::writeFileAtomically(folder / ("planted-" + std::to_string(i)), std::string("x")).ok());
    };
    plant(root, 150);
    plant(root / "download-old", 300);
    constexpr std::uint64_t kSteps = 100;

    int starts = 0;
    for (;;) {
        ++starts;
        ASSERT_LE(starts, 10) << "the sweep never ends";
        const auto before = entriesBelow(root);
        const auto swept = ScratchFolder::removeAbandoned(root, kSteps);
        const auto after = entriesBelow(root);
        EXPECT_LE(before - after, kSteps) << "start " << starts << " took more than its share";
        if (swept.ok())
            break;
        EXPECT_EQ(swept.error().code, EAGAIN) << swept.error().describe();
        EXPECT_LT(after, before) << "start " << starts << " took nothing";
    }
    EXPECT_GE(starts, 5) << "452 entries in shares of 100";
    EXPECT_EQ(entriesBelow(root), 2u) << "the living folder and its file stay";
    EXPECT_TRUE(files::isFile(living->path() / "download-1.part"));
    EXPECT_EQ(testing_support::contentOf(dir / "outside" / "kept"), "kept");
}

} // namespace
