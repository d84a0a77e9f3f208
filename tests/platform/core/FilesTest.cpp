#include "platform/core/Files.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/RemovalBudget.h"
#include "platform/core/Uuid.h"
#include "support/CutOffWrite.h"
#include "support/FileTestSupport.h"
#include "support/FolderSwapper.h"
#include "support/OddEntries.h"
#include "support/ScopedTmpfs.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

namespace files = core::files;
using testing_support::contentOf;
using testing_support::ScopedPermissionChecks;
using testing_support::TemporaryDirectory;

void put(const files::Path& path, std::string_view text) {
    ASSERT_TRUE(files::writeFileAtomically(path, text).ok()) << path;
}

// Names in a directory, sorted, for comparisons that must not depend on the listing order.
std::vector<std::string> sortedNames(const files::Path& directory) {
    auto names = files::listNames(directory);
    EXPECT_TRUE(names.ok());
    std::vector<std::string> sorted = names.ok() ? *names : std::vector<std::string>{};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The names in `directory` that a removal set aside gave `name`.
std::vector<std::string> setAsideNames(const files::Path& directory, std::string_view name) {
    std::vector<std::string> names;
    for (const auto& entry : sortedNames(directory))
        if (files::isSetAsideForRemoval(entry, name))
            names.push_back(entry);
    return names;
}

// While alive, no write may make a file larger than `bytes`: the write fails with EFBIG half-way.
class ScopedFileSizeLimit final {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int){};
};

class FilesTest : public ::testing::Test {
protected:
    TemporaryDirectory dir;
};

TEST_F(FilesTest, KindTestsTellFilesFromDirectories) {
    put(dir / "file", "x");
    ASSERT_TRUE(files::createDirectories(dir / "folder").ok());
    struct Case {
        const char* name;
        bool exists, isDirectory, isFile;
    } const cases[] = {
        {"file", true, false, true},
        {"folder", true, true, false},
        {"missing", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::exists(dir / c.name), c.exists) << c.name;
        EXPECT_EQ(files::isDirectory(dir / c.name), c.isDirectory) << c.name;
        EXPECT_EQ(files::isFile(dir / c.name), c.isFile) << c.name;
    }
}

TEST_F(FilesTest, CreateDirectoriesMakesParentsAndIsIdempotent) {
    const auto deep = dir / "a" / "b" / "c";
    ASSERT_TRUE(files::createDirectories(deep).ok());
    EXPECT_TRUE(files::isDirectory(deep));
    put(deep / "kept", "content");
    EXPECT_TRUE(files::createDirectories(deep).ok());
    EXPECT_EQ(contentOf(deep / "kept"), "content");

    put(dir / "plain", "x");
    const auto onFile = files::createDirectories(dir / "plain");
    ASSERT_FALSE(onFile.ok());
    EXPECT_EQ(onFile.error().domain, core::kPosixErrorDomain);
    EXPECT_FALSE(files::createDirectories(dir / "plain" / "below").ok());
}

// A data directory that cannot hold anything is found out before anyone signs up into it.
TEST_F(FilesTest, CheckWritableDirectoryNamesWhatIsWrongWithTheFolder) {
    put(dir / "a file", "x");
    ASSERT_TRUE(files::createDirectories(dir / "read-only").ok());
    testing_support::makeReadOnly(dir / "read-only");
    ASSERT_TRUE(files::createDirectories(dir / "fine").ok());
    const ScopedPermissionChecks checks;
    struct Case {
        files::Path path;
        int error; // 0: usable
    } const cases[] = {
        {dir / "fine", 0},           {dir / "missing" / "deep", 0}, // made
        {dir / "a file", ENOTDIR},   {dir / "a file" / "below", ENOTDIR},
        {dir / "read-only", EACCES}, {dir / "read-only" / "below", EACCES},
    };
    for (const auto& c : cases) {
        const auto checked = files::checkWritableDirectory(c.path);
        if (c.error == 0) {
            EXPECT_TRUE(checked.ok()) << c.path << ": " << checked.error().describe();
            EXPECT_TRUE(files::isDirectory(c.path)) << c.path;
            EXPECT_TRUE(files::listNames(c.path)->empty()) << c.path << ": the probe is gone";
        } else {
            ASSERT_FALSE(checked.ok()) << c.path;
            EXPECT_EQ(checked.error().code, c.error) << checked.error().describe();
            EXPECT_NE(checked.error().message.find(dir.path().string()), std::string::npos)
                << checked.error().message;
        }
    }
}

TEST_F(FilesTest, RemoveAllTakesTreesAndFailsOnNothing) {
    ASSERT_TRUE(files::createDirectories(dir / "tree" / "sub").ok());
    put(dir / "tree" / "sub" / "f", "x");
    put(dir / "tree" / ".hidden", "x");
    EXPECT_TRUE(files::removeAll(dir / "tree").ok());
    EXPECT_FALSE(files::exists(dir / "tree"));

    const auto missing = files::removeAll(dir / "tree");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
}

std::size_t openDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

// Anyone may write into a backup folder, and a backup removes the copy a hand-over cut off left
// there: a tree nested thousands of folders deep (a file and a link to a file elsewhere at its
// bottom) goes whole, in time, holding no more descriptors than before; a copy refuses it by name,
// as it refuses a link looping back into its own folder; and a folder of more names than a removal
// takes at once goes whole.
TEST_F(FilesTest, RemoveAndCopyRefuseATreeNestedBeyondReasonAndTakeWideFoldersWhole) {
    put(dir / "outside", "outside");
    struct Case {
        const char* name;
        int depth;
        bool copied;
    } const cases[] = {{"shallow", 100, true},
                       {"as deep as a copy goes", 127, true},
                       {"one deeper", 129, false},
                       {"deep", 20000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto top = dir / c.name;
        ASSERT_TRUE(testing_support::nestFolders(top, c.depth));
        files::Path bottom = top;
        for (int level = 0; level < std::min(c.depth, 1000); ++level)
            bottom /= "d";
        if (c.depth <= 1000) {
            put(bottom / "f", "x");
            std::filesystem::create_symlink(dir / "outside", bottom / "link");
        }
        const auto copy = dir / (std::string(c.name) + " copy");
        const auto copied = files::copy(top, copy);
        EXPECT_EQ(copied.ok(), c.copied);
        EXPECT_EQ(files::exists(copy), c.copied);
        if (!c.copied) {
            EXPECT_EQ(copied.error().code, ENAMETOOLONG) << copied.error().describe();
            EXPECT_NE(copied.error().message.find(top.string()), std::string::npos);
        } else {
            ASSERT_TRUE(files::removeAll(copy).ok());
        }
        const auto before = openDescriptors();
        const auto removal = testing_support::answerInTime<core::Status>(
            [top] { return files::removeAll(top); }, std::chrono::seconds(240));
        ASSERT_TRUE(removal.has_value()) << "the removal waits";
        EXPECT_TRUE(removal->ok()) << removal->error().describe();
        EXPECT_FALSE(files::exists(top));
        EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"outside"}));
        EXPECT_EQ(contentOf(dir / "outside"), "outside");
        EXPECT_EQ(openDescriptors(), before);
    }

    ASSERT_TRUE(files::createDirectories(dir / "looped" / "inner").ok());
    put(dir / "looped" / "inner" / "f", "x");
    std::filesystem::create_directory_symlink(dir / "looped", dir / "looped" / "inner" / "back");
    const auto looped = files::copy(dir / "looped", dir / "looped-copy");
    ASSERT_FALSE(looped.ok());
    EXPECT_EQ(looped.error().code, ENAMETOOLONG) << looped.error().describe();
    EXPECT_FALSE(files::exists(dir / "looped-copy"));

    ASSERT_TRUE(files::createDirectories(dir / "wide").ok());
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(core::FileDescriptor(::open((dir / "wide" / std::to_string(i)).c_str(),
                                                O_WRONLY | O_CREAT | O_CLOEXEC, 0600))
                        .get() >= 0);
    EXPECT_TRUE(files::removeAll(dir / "wide").ok());
    EXPECT_FALSE(files::exists(dir / "wide"));
}

// Someone who may write into a tree races its removal: a folder at any depth swapped for a link to
// a folder elsewhere (the two exchanged by one rename), new entries added here and there, folders
// nested deeper than a removal holds open so that it moves parts up while they change. Nothing
// elsewhere is touched, every removal ends, and once the racing stops a removal takes what is left.
TEST_F(FilesTest, ARemovalRacedBySwapsAndAdditionsStaysInsideTheTreeAndEnds) {
    testing_support::FolderElsewhere outside(dir / "elsewhere", {"X", "Y/Z"});
    const auto top = dir / "tree";
    constexpr int kDepth = 600;
    constexpr int kRounds = 30;
    long swaps = 0;
    int ended = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(testing_support::nestFolders(top, kDepth));
        std::atomic<bool> stop{false};
        std::thread racer([&, round] {
            unsigned seed = static_cast<unsigned>(round) * 7919u + 1u;
            for (long step = 0; !stop.load(); ++step) {
                seed = seed * 1103515245u + 12345u;
                const int depth = static_cast<int>((seed >> 8) % kDepth);
                // Down the way a link never leads: the racer plants only inside the tree.
                core::FileDescriptor folder(
                    ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                for (int level = 0; level < depth && folder.get() >= 0; ++level)
                    folder = core::FileDescriptor(
                        ::openat(folder.get(), "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (folder.get() < 0)
                    continue;
                const std::string link = "l" + std::to_string(step);
                if (::symlinkat(outside.path().c_str(), folder.get(), link.c_str()) == 0 &&
                    ::renameat2(folder.get(), "d", folder.get(), link.c_str(), RENAME_EXCHANGE) == 0)
                    ++swaps;
                core::FileDescriptor(::openat(folder.get(), ("n" + std::to_string(step)).c_str(),
                                              O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
                ::mkdirat(folder.get(), ("m" + std::to_string(step)).c_str(), 0700);
            }
        });
        const auto removal = testing_support::answerInTime<core::Status>(
            [top] { return files::removeAll(top); }, std::chrono::seconds(240));
        stop = true;
        racer.join();
        ASSERT_TRUE(removal.has_value()) << "the removal does not end";
        ended += removal->ok() ? 1 : 0;
        EXPECT_TRUE(outside.untouched());
        if (files::exists(top)) {
            const auto rest = files::removeAll(top);
            EXPECT_TRUE(rest.ok()) << rest.error().describe();
        }
        EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"elsewhere"}));
    }
    EXPECT_GT(swaps, kRounds) << "folders were swapped during the removals";
    std::cout << kRounds << " removals raced, " << ended << " ended while racing, " << swaps << " swaps\n";
}

// A removal takes a bounded number of steps: a tree of more entries than that (as one that someone
// keeps filling while it goes) is given up by name, what was taken stays taken, and the rest goes
// with the next removal.
TEST_F(FilesTest, ARemovalGivesUpPastItsStepsByName) {
    ASSERT_TRUE(files::createDirectories(dir / "tree" / "inner").ok());
    for (int i = 0; i < 300; ++i)
        put(dir / "tree" / "inner" / std::to_string(i), "x");
    const auto folder = files::OpenFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());
    const auto bounded = files::removeAll(*folder, "tree", 100);
    ASSERT_FALSE(bounded.ok());
    EXPECT_EQ(bounded.error().code, EAGAIN) << bounded.error().describe();
    EXPECT_NE(bounded.error().message.find((dir / "tree").string()), std::string::npos);
    const auto left = sortedNames(dir / "tree" / "inner").size();
    EXPECT_GT(left, 190u);
    EXPECT_LT(left, 300u);
    EXPECT_TRUE(files::removeAll(*folder, "tree", 303).ok());
    EXPECT_FALSE(files::exists(dir / "tree"));
}

// A removal set aside first: from the first step nothing stands at the name, whatever the budget
// leaves; the hidden rest goes with the next call, before a new entry of that name; a link at the
// name goes itself and nothing it points at.
TEST_F(FilesTest, ARemovalSetAsideNeverLeavesPartOfTheEntryUnderItsName) {
    const auto fill = [this](const files::Path& tree, int count) {
        ASSERT_TRUE(files::createDirectories(tree / "im").ok());
        put(tree / "ob", "store");
        for (int i = 0; i < count; ++i)
            put(tree / "im" / std::to_string(i), "x");
    };
    const auto hidden = [this] { return setAsideNames(dir.path(), "Backup"); };
    const auto folder = files::OpenFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());

    fill(dir / "Backup", 300);
    files::RemovalBudget small(100);
    const auto cut = files::removeAllAside(*folder, "Backup", small);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().code, EAGAIN) << cut.error().describe();
    EXPECT_EQ(small.left(), 0u);
    EXPECT_FALSE(files::exists(dir / "Backup"));
    ASSERT_EQ(hidden().size(), 1u);

    // The next call finishes the hidden rest first, then takes the new entry.
    fill(dir / "Backup", 3);
    files::RemovalBudget enough(1000);
    ASSERT_TRUE(files::removeAllAside(*folder, "Backup", enough).ok());
    EXPECT_FALSE(files::exists(dir / "Backup"));
    EXPECT_TRUE(hidden().empty());
    // Nothing there is nothing to do.
    EXPECT_TRUE(files::removeAllAside(*folder, "Backup", enough).ok());

    // A budget spent already still sets the entry aside.
    fill(dir / "Backup", 1);
    files::RemovalBudget none(0);
    EXPECT_FALSE(files::removeAllAside(*folder, "Backup", none).ok());
    EXPECT_FALSE(files::exists(dir / "Backup"));
    EXPECT_EQ(hidden().size(), 1u);
    ASSERT_TRUE(files::removeAllAside(*folder, "Backup", enough).ok());
    EXPECT_TRUE(hidden().empty());

    TemporaryDirectory outside;
    put(outside / "keep", "outside");
    ASSERT_EQ(::symlink(outside.path().c_str(), (dir / "Backup").c_str()), 0);
    ASSERT_TRUE(files::removeAllAside(*folder, "Backup", enough).ok());
    EXPECT_FALSE(files::exists(dir / "Backup"));
    EXPECT_EQ(contentOf(outside / "keep"), "outside");
    EXPECT_TRUE(hidden().empty());
}

// A replace that sets the old item aside costs one rename whatever the old item holds: the new item
// is in place at once, the old one stands under the hidden name only, and a bounded removal takes it
// a share at a time, leaving the new item alone.
TEST_F(FilesTest, AReplaceThatSetsTheOldItemAsideLeavesItForABoundedRemoval) {
    const auto hidden = [this] { return setAsideNames(dir.path(), "Backup"); };
    const auto folder = files::OpenFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(files::createDirectories(dir / "Backup" / "im").ok());
    for (int i = 0; i < 300; ++i)
        put(dir / "Backup" / "im" / std::to_string(i), "old");
    ASSERT_TRUE(files::createDirectories(dir / "incoming").ok());
    put(dir / "incoming" / "ob", "new");

    ASSERT_TRUE(files::replaceItem(*folder, "Backup", *folder, "incoming", files::FolderRights::Keep,
                                   files::ReplacedItem::SetAside)
                    .ok());
    EXPECT_EQ(contentOf(dir / "Backup" / "ob"), "new");
    EXPECT_FALSE(files::exists(dir / "incoming"));
    const auto aside = hidden();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(sortedNames(dir / aside[0] / "im").size(), 300u) << "nothing of the old item was removed yet";

    files::RemovalBudget small(100);
    const auto cut = files::removeSetAside(*folder, "Backup", small);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().code, EAGAIN) << cut.error().describe();
    const auto left = sortedNames(dir / aside[0] / "im").size();
    EXPECT_GT(left, 190u);
    EXPECT_LT(left, 300u);
    files::RemovalBudget enough(1000);
    ASSERT_TRUE(files::removeSetAside(*folder, "Backup", enough).ok());
    EXPECT_TRUE(hidden().empty());
    EXPECT_EQ(sortedNames(dir.path()), std::vector<std::string>{"Backup"});
    EXPECT_EQ(contentOf(dir / "Backup" / "ob"), "new");
}

// Names of the set-aside shape planted by the hundred beside the real one (in a folder anyone
// writes into) once made every call skip them all, the real one with them: each call now takes the
// first ones it finds and says more is left, so a few calls take everything.
TEST_F(FilesTest, SetAsideNamesPlantedByTheHundredNeverHideTheRealOne) {
    const auto folder = files::OpenFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());
    constexpr int kPlanted = 200;
    for (int i = 0; i < kPlanted; ++i)
        put(dir / (".Backup." + core::makeUuidString() + ".removing"), "");
    const auto real = dir / (".Backup." + core::makeUuidString() + ".removing");
    ASSERT_TRUE(files::createDirectories(real / "im").ok());
    put(real / "ob", "old");
    put(dir / "Backup", "kept");

    files::RemovalBudget budget(100000);
    const auto first = files::removeSetAside(*folder, "Backup", budget);
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.error().code, EAGAIN) << first.error().describe();
    EXPECT_LT(setAsideNames(dir.path(), "Backup").size(), kPlanted + 1u) << "the call took none of them";
    auto later = first;
    for (int call = 0; call < 5 && !later.ok(); ++call)
        later = files::removeSetAside(*folder, "Backup", budget);
    EXPECT_TRUE(later.ok()) << later.error().describe();
    EXPECT_FALSE(files::exists(real));
    EXPECT_EQ(sortedNames(dir.path()), std::vector<std::string>{"Backup"});
    EXPECT_EQ(contentOf(dir / "Backup"), "kept");
}

// Names of any shape planted by the thousand beside the real set-aside copy: a charged budget pays
// for the names it reads and stops reading where its share for reading runs out (saying the rest is
// left), so no number of them holds a start up; a budget that reads for free, or one large enough,
// finds the real copy and removes it.
TEST_F(FilesTest, TheSearchForSetAsideNamesReadsOnlyWhatItsBudgetPaysFor) {
    constexpr std::uint64_t kPlanted = 2000;
    using Reading = files::RemovalBudget::Reading;
    const struct {
        const char* what;
        std::uint64_t steps;
        Reading reading;
        bool finished;
    } cases[] = {
        {"a share too small to read them all", 16, Reading::Charged, false},
        // The reading takes at most half of a share.
        {"a share that pays for the reading", 2 * (kPlanted / files::RemovalBudget::kNamesReadPerStep) + 16,
         Reading::Charged, true},
        {"free reading, few steps", 4, Reading::Free, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = dir / c.what;
        ASSERT_TRUE(files::createDirectories(folder).ok());
        put(folder / "planted", "");
        for (std::uint64_t i = 0; i < kPlanted; ++i)
            ASSERT_EQ(::link((folder / "planted").c_str(), (folder / ("p" + std::to_string(i))).c_str()), 0);
        const auto real = folder / (".Backup." + core::makeUuidString() + ".removing");
        ASSERT_TRUE(files::createDirectories(real).ok());
        put(real / "ob", "old");
        const auto open = files::OpenFolder::open(folder);
        ASSERT_TRUE(open.ok());

        files::RemovalBudget budget(c.steps, c.reading);
        const auto removed = files::removeSetAside(*open, "Backup", budget);
        if (c.finished) {
            EXPECT_TRUE(removed.ok()) << removed.error().describe();
            EXPECT_FALSE(files::exists(real));
        } else {
            ASSERT_FALSE(removed.ok());
            EXPECT_EQ(removed.error().code, EAGAIN) << removed.error().describe();
        }
        EXPECT_EQ(sortedNames(folder).size(), kPlanted + (files::exists(real) ? 2 : 1));
    }
}

// A leftover set aside under another entry's hidden name, whatever stands there: it is renamed
// itself (a link too, never what it points at), and the removal of what was set aside of that entry
// takes it.
TEST_F(FilesTest, ALeftoverSetAsideUnderAnotherNameGoesWithThatNamesRemoval) {
    TemporaryDirectory outside;
    put(outside / "keep", "outside");
    const struct {
        const char* what;
        std::function<void(const files::Path&)> make;
        std::size_t setAside;
    } cases[] = {
        {"a file", [this](const files::Path& at) { put(at, "left"); }, 1},
        {"a folder",
         [this](const files::Path& at) {
             ASSERT_TRUE(files::createDirectories(at / "im").ok());
             put(at / "im" / "x", "left");
         },
         1},
        {"a link out", [&](const files::Path& at) { ASSERT_EQ(::symlink(outside.path().c_str(), at.c_str()), 0); },
         1},
        {"nothing", [](const files::Path&) {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = dir / c.what;
        ASSERT_TRUE(files::createDirectories(folder / "Backup").ok());
        c.make(folder / "Backup.incoming");
        const auto open = files::OpenFolder::open(folder);
        ASSERT_TRUE(open.ok());
        ASSERT_TRUE(files::setAsideForRemoval(*open, "Backup.incoming", "Backup").ok());
        EXPECT_EQ(setAsideNames(folder, "Backup").size(), c.setAside);
        EXPECT_FALSE(files::exists(folder / "Backup.incoming"));
        files::RemovalBudget enough(100);
        ASSERT_TRUE(files::removeSetAside(*open, "Backup", enough).ok());
        EXPECT_EQ(sortedNames(folder), std::vector<std::string>{"Backup"});
        EXPECT_EQ(sortedNames(outside.path()), std::vector<std::string>{"keep"});
    }
}

TEST_F(FilesTest, OnlyTheSetAsideShapeOfTheNameIsTakenForOne) {
    const std::string uuid = "0B9E41D2-7C3A-4F6E-8D15-2A7B9C4E1F30";
    const struct {
        std::string entry;
        bool setAside;
    } cases[] = {
        {".Backup." + uuid + ".removing", true},
        {".Backup." + uuid + ".removin", false},
        {"Backup." + uuid + ".removing", false},
        {".Backups." + uuid + ".removing", false},
        {".Temp." + uuid + ".removing", false},
        {".Backup.not-a-uuid-at-all-but-36-characters!.removing", false},
        {"Backup", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::isSetAsideForRemoval(c.entry, "Backup"), c.setAside) << c.entry;
}

// Folders that refuse their owner (no rights at all, no reading, no search, no writing) at the top
// of a tree and inside it: a removal that keeps rights stops there by name, one that regains them
// takes the whole tree. Only the tree changes: the folder it starts from keeps its mode.
TEST_F(FilesTest, ARemovalThatRegainsRightsTakesFoldersThatRefuseTheirOwner) {
    struct Case {
        const char* name;
        const char* locked; // the folder of the tree that refuses its owner
        mode_t mode;
    } const cases[] = {
        {"no rights, inside", "tree/im/x", 0000},
        {"no reading, inside", "tree/im/x", 0300},
        {"no search, inside", "tree/im/x", 0600},
        {"no writing, inside", "tree/im/x", 0500},
        {"no rights, the top", "tree", 0000},
        {"no writing, the top", "tree", 0500},
        {"no rights, a parent of more", "tree/im", 0000},
    };
    const auto folder = files::OpenFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());
    struct stat before {};
    ASSERT_EQ(::stat(dir.path().c_str(), &before), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(files::createDirectories(dir / "tree" / "im" / "x" / "deeper").ok());
        put(dir / "tree" / "ob", "store");
        put(dir / "tree" / "im" / "x" / "planted", "planted");
        put(dir / "tree" / "im" / "x" / "deeper" / "more", "more");
        ASSERT_EQ(::chmod((dir / c.locked).c_str(), c.mode), 0);
        const ScopedPermissionChecks checks;
        const auto kept = files::removeAll(*folder, "tree");
        ASSERT_FALSE(kept.ok()) << "the folder refuses its owner";
        EXPECT_EQ(kept.error().code, EACCES) << kept.error().describe();
        EXPECT_TRUE(files::exists(dir / "tree"));
        const auto regained =
            files::removeAll(*folder, "tree", files::kMostRemovalSteps, files::FolderRights::Regain);
        EXPECT_TRUE(regained.ok()) << regained.error().describe();
        EXPECT_FALSE(files::exists(dir / "tree"));
    }
    struct stat after {};
    ASSERT_EQ(::stat(dir.path().c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "the folder the removal starts from is not changed";
}

// A folder without rights, swapped again and again for a link to a folder elsewhere that takes no
// writes while a removal that regains rights runs: the removal never reaches through the link, so
// the folder elsewhere keeps its mode and everything in it, and every removal ends.
TEST_F(FilesTest, ARemovalThatRegainsRightsNeverChangesAFolderSwappedInThroughALink) {
    testing_support::FolderElsewhere outside(dir / "elsewhere", {"X", "Y/Z"});
    constexpr mode_t kOutsideMode = 0500;
    ASSERT_EQ(::chmod((outside.path() / "Y").c_str(), kOutsideMode), 0);
    ASSERT_EQ(::chmod(outside.path().c_str(), kOutsideMode), 0);
    const auto folder = files::OpenFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());
    const ScopedPermissionChecks checks;
    constexpr int kRounds = 20;
    constexpr int kLocked = 20;
    long swaps = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const auto top = dir / "tree";
        for (int i = 0; i < kLocked; ++i) {
            const auto locked = top / "im" / ("x" + std::to_string(i));
            ASSERT_TRUE(files::createDirectories(locked / "inner").ok());
            put(locked / "inner" / "planted", "planted");
            ASSERT_EQ(::chmod((locked / "inner").c_str(), 0000), 0);
            ASSERT_EQ(::chmod(locked.c_str(), 0000), 0);
        }
        const core::FileDescriptor pictures(
            ::open((top / "im").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        ASSERT_GE(pictures.get(), 0);
        std::atomic<bool> stop{false};
        std::thread racer([&] {
            for (long step = 0; !stop.load(); ++step) {
                const std::string name = "x" + std::to_string(step % kLocked);
                const std::string link = "l" + std::to_string(step);
                if (::symlinkat(outside.path().c_str(), pictures.get(), link.c_str()) == 0 &&
                    ::renameat2(pictures.get(), name.c_str(), pictures.get(), link.c_str(),
                                RENAME_EXCHANGE) == 0)
                    ++swaps;
                // A pause, as FolderSwapper's: without one the racer holds the folder's lock
                // nearly all the time, while swaps this often still fall inside the removal.
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
        const auto removal = testing_support::answerInTime<core::Status>(
            [&folder] {
                return files::removeAll(*folder, "tree", files::kMostRemovalSteps,
                                        files::FolderRights::Regain);
            },
            std::chrono::seconds(240));
        stop = true;
        racer.join();
        ASSERT_TRUE(removal.has_value()) << "the removal does not end";
        if (files::exists(top)) {
            const auto rest =
                files::removeAll(*folder, "tree", files::kMostRemovalSteps, files::FolderRights::Regain);
            EXPECT_TRUE(rest.ok()) << rest.error().describe();
        }
        struct stat info {};
        ASSERT_EQ(::stat(outside.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, kOutsideMode);
        ASSERT_EQ(::stat((outside.path() / "Y").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, kOutsideMode);
        EXPECT_TRUE(outside.untouched());
        EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"elsewhere"}));
    }
    EXPECT_GT(swaps, kRounds) << "folders were swapped during the removals";
}

// A folder anyone may fill by the million is read for the names wanted alone: those up to the bound
// (one more is refused, naming the folder), of the others only the first few, and all of them
// counted.
TEST_F(FilesTest, ASelectionOfAFoldersNamesKeepsTheWantedBoundsThemAndCountsTheOthers) {
    ASSERT_TRUE(files::createDirectories(dir / "many").ok());
    for (int i = 0; i < 300; ++i)
        put(dir / "many" / ((i % 3 == 0 ? "w" : "o") + std::to_string(i)), "x");
    const auto folder = files::OpenFolder::open(dir / "many");
    ASSERT_TRUE(folder.ok());
    const auto wanted = [](std::string_view name) { return name.starts_with('w'); };
    struct Case {
        std::size_t most;
        std::size_t mostOthers;
        bool refused;
        std::size_t othersKept;
    } const cases[] = {{100, 0, false, 0}, {1000, 5, false, 5}, {100, 1000, false, 200}, {99, 5, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.most << " " << c.mostOthers);
        const auto selected = folder->select(wanted, c.most, c.mostOthers);
        if (c.refused) {
            ASSERT_FALSE(selected.ok());
            EXPECT_EQ(selected.error().code, EOVERFLOW);
            EXPECT_NE(selected.error().message.find((dir / "many").string()), std::string::npos);
            continue;
        }
        ASSERT_TRUE(selected.ok()) << selected.error().describe();
        EXPECT_EQ(selected->wanted.size(), 100u);
        EXPECT_TRUE(std::ranges::all_of(selected->wanted, wanted));
        EXPECT_EQ(selected->otherCount, 200u);
        EXPECT_EQ(selected->others.size(), c.othersKept);
        EXPECT_TRUE(std::ranges::none_of(selected->others, wanted));
    }
}

TEST_F(FilesTest, MoveRefusesAnExistingTargetAndLeavesBothAlone) {
    put(dir / "from", "new");
    put(dir / "to", "old");
    ASSERT_TRUE(files::createDirectories(dir / "empty dir").ok());

    for (const char* target : {"to", "empty dir"}) {
        const auto moved = files::move(dir / "from", dir / target);
        ASSERT_FALSE(moved.ok()) << target;
        EXPECT_EQ(moved.error().code, EEXIST) << target;
    }
    EXPECT_EQ(contentOf(dir / "from"), "new");
    EXPECT_EQ(contentOf(dir / "to"), "old");
    EXPECT_TRUE(files::isDirectory(dir / "empty dir"));

    ASSERT_TRUE(files::move(dir / "from", dir / "elsewhere").ok());
    EXPECT_FALSE(files::exists(dir / "from"));
    EXPECT_EQ(contentOf(dir / "elsewhere"), "new");
    EXPECT_EQ(files::move(dir / "from", dir / "again").error().code, ENOENT);
}

// A home on one file system and the data directory on another: a rename cannot cross (EXDEV), so
// the item is copied over and the source removed, with nothing left behind on either side.
TEST_F(FilesTest, MoveCrossesFileSystems) {
    const testing_support::FolderOnAnotherFileSystem elsewhere(dir.path());
    if (!elsewhere.path())
        GTEST_SKIP() << "no second file system at /dev/shm";
    const files::Path other = *elsewhere.path();

    ASSERT_TRUE(files::createDirectories(dir / "tree" / "nested").ok());
    put(dir / "tree" / "a", "A");
    put(dir / "tree" / "nested" / "b", "B");
    put(dir / "file", "F");
    for (const char* name : {"tree", "file"}) {
        ASSERT_TRUE(files::move(dir / name, other / name).ok()) << name;
        EXPECT_FALSE(files::exists(dir / name)) << name;
    }
    EXPECT_EQ(contentOf(other / "tree" / "a"), "A");
    EXPECT_EQ(contentOf(other / "tree" / "nested" / "b"), "B");
    EXPECT_EQ(contentOf(other / "file"), "F");
    EXPECT_EQ(sortedNames(other), (std::vector<std::string>{"file", "tree"})) << "no staging copy stays";

    // And back, onto an existing target: refused, both sides as they were.
    put(dir / "file", "old");
    EXPECT_EQ(files::move(other / "file", dir / "file").error().code, EEXIST);
    EXPECT_EQ(contentOf(dir / "file"), "old");
    EXPECT_EQ(contentOf(other / "file"), "F");
    ASSERT_TRUE(files::move(other / "tree", dir / "tree").ok());
    EXPECT_EQ(contentOf(dir / "tree" / "nested" / "b"), "B");
    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"file", "tree"}));
}

TEST_F(FilesTest, CopyTakesWholeTreesAndRefusesAnExistingTarget) {
    ASSERT_TRUE(files::createDirectories(dir / "src" / "nested").ok());
    put(dir / "src" / "a", "A");
    put(dir / "src" / ".hidden", "H");
    put(dir / "src" / "nested" / "b", "B");

    ASSERT_TRUE(files::copy(dir / "src", dir / "dst").ok());
    EXPECT_EQ(contentOf(dir / "dst" / "a"), "A");
    EXPECT_EQ(contentOf(dir / "dst" / ".hidden"), "H");
    EXPECT_EQ(contentOf(dir / "dst" / "nested" / "b"), "B");
    EXPECT_EQ(contentOf(dir / "src" / "a"), "A") << "the source stays";

    put(dir / "src" / "a", "changed");
    EXPECT_EQ(files::copy(dir / "src" / "a", dir / "dst" / "a").error().code, EEXIST);
    EXPECT_EQ(contentOf(dir / "dst" / "a"), "A");
    EXPECT_FALSE(files::copy(dir / "missing", dir / "dst2").ok());
}

// A copy is whole at its target or not there at all: one that fails half way leaves nothing under
// the target's name (a reader would take a half tree or an empty file for the real one).
TEST_F(FilesTest, ACopyThatFailsHalfWayLeavesNothingAtTheTarget) {
    ASSERT_TRUE(files::createDirectories(dir / "src").ok());
    put(dir / "src" / "a", "A");
    put(dir / "src" / "b", "B");
    ASSERT_EQ(::chmod((dir / "src" / "b").c_str(), 0), 0);
    {
        const ScopedPermissionChecks checks;
        EXPECT_FALSE(files::copy(dir / "src", dir / "dst").ok());
        EXPECT_FALSE(files::copy(dir / "src" / "b", dir / "b").ok());
    }
    EXPECT_FALSE(files::exists(dir / "dst"));
    EXPECT_FALSE(files::exists(dir / "b"));
    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"src"})) << "no staging copy stays";
}

// A copy killed half way left its hidden staging under a name of its own that nothing looked for: a
// hand-over into the cloud folder from another file system, killed at each try, left a partial
// backup there for good each time. The next copy to the same target removes it.
TEST_F(FilesTest, WhatACopyKilledHalfWayLeftGoesWithTheNextCopyToItsTarget) {
    ASSERT_TRUE(files::createDirectories(dir / "src" / "nested").ok());
    put(dir / "src" / "a", "A");
    put(dir / "src" / "nested" / "big", std::string(64 * 1024, 'b'));
    ASSERT_TRUE(files::createDirectories(dir / "dst").ok());
    for (int kill = 0; kill < 2; ++kill) {
        // The child is killed by the kernel (SIGXFSZ) at its first write past 16 KB, inside the copy.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{16 * 1024, 16 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            (void)files::copy(dir / "src", dir / "dst" / "tree");
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was to be killed";
        EXPECT_FALSE(files::exists(dir / "dst" / "tree"));
        EXPECT_EQ(sortedNames(dir / "dst").size(), 1u) << "the killed copy's staging";
    }
    ASSERT_TRUE(files::copy(dir / "src", dir / "dst" / "tree").ok());
    EXPECT_EQ(sortedNames(dir / "dst"), (std::vector<std::string>{"tree"}));
    EXPECT_EQ(contentOf(dir / "dst" / "tree" / "nested" / "big"), std::string(64 * 1024, 'b'));
}

// Every copy says a full disk as one (ENOSPC): std::filesystem::copy reported it as EIO, so the
// person was never told the disk was full. A file, a tree and a move onto another file system.
TEST_F(FilesTest, ACopyOntoAFullDiskSaysTheDiskIsFull) {
    const testing_support::ScopedTmpfs disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    ASSERT_TRUE(files::createDirectories(dir / "tree" / "nested").ok());
    const std::string large(512 * 1024, 'x');
    put(dir / "tree" / "a", "A");
    put(dir / "tree" / "nested" / "large", large);
    put(dir / "large", large);
    put(dir / "moved", large);

    const auto file = files::copy(dir / "large", disk.path() / "large");
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error().code, ENOSPC) << file.error().describe();
    const auto tree = files::copy(dir / "tree", disk.path() / "tree");
    ASSERT_FALSE(tree.ok());
    EXPECT_EQ(tree.error().code, ENOSPC) << tree.error().describe();
    const auto moved = files::move(dir / "moved", disk.path() / "moved");
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error().code, ENOSPC) << moved.error().describe();
    EXPECT_EQ(contentOf(dir / "moved"), large) << "the source of a failed move stays";
    EXPECT_EQ(files::listNames(disk.path()).valueOr({"?"}), std::vector<std::string>{})
        << "nothing half copied stays";

    // And where it fits, the copy is whole, links inside it followed.
    std::filesystem::create_symlink(dir / "tree" / "a", dir / "tree" / "link");
    put(dir / "tree" / "nested" / "large", std::string(64 * 1024, 'y'));
    ASSERT_TRUE(files::copy(dir / "tree", disk.path() / "tree").ok());
    EXPECT_EQ(contentOf(disk.path() / "tree" / "nested" / "large"), std::string(64 * 1024, 'y'));
    EXPECT_EQ(contentOf(disk.path() / "tree" / "link"), "A");
    EXPECT_FALSE(std::filesystem::is_symlink(disk.path() / "tree" / "link"));
}

// A copy of what someone else's folder holds: whatever it holds in a file's place (a pipe, a
// socket, a device, a link to one) is looked at before anything opens it, refused by its name and
// what it is, and nothing of the copy stays. A pipe opened by the copy hung it (and the quit) for
// as long as no one wrote into the pipe. A copy follows a link to a folder; a move onto another
// file system refuses every link, and leaves its source whole when it refuses.
TEST_F(FilesTest, CopiesAndMovesRefuseWhatIsNoFileOfItsOwnByNameWithoutWaiting) {
    const testing_support::FolderOnAnotherFileSystem elsewhere(dir.path());
    ASSERT_TRUE(files::createDirectories(dir / "outside").ok());
    put(dir / "outside" / "kept", "kept");
    for (const auto& odd : testing_support::oddEntries(dir / "outside")) {
        SCOPED_TRACE(odd.name);
        (void)files::removeAll(dir / "source");
        ASSERT_TRUE(files::createDirectories(dir / "source" / "nested").ok());
        put(dir / "source" / "a", "A");
        std::string whyNot;
        if (!odd.make(dir / "source" / "nested" / "odd", whyNot)) {
            std::cout << "not tried: " << odd.name << ": " << whyNot << "\n";
            continue;
        }
        const bool followed = std::string(odd.name) == "a link to a folder elsewhere";
        struct Attempt {
            const char* what;
            files::Path target;
            std::function<core::Status(files::Path, files::Path)> run;
            bool refused;
        };
        std::vector<Attempt> attempts = {
            {"copy", dir / "copy", [](files::Path from, files::Path to) { return files::copy(from, to); },
             !followed}};
        if (elsewhere.path())
            attempts.push_back({"move onto another file system", *elsewhere.path() / "moved",
                                [](files::Path from, files::Path to) { return files::move(from, to); },
                                true});
        attempts.push_back({"copy of a file of its own", dir / "single",
                            [](files::Path from, files::Path to) {
                                auto source = files::OpenFolder::open(from / "nested");
                                auto target = files::OpenFolder::open(to.parent_path());
                                if (!source || !target)
                                    return core::Status(core::Error::posix(ENOENT, "no folder"));
                                return files::copyRegularFileNoFollow(*source, "odd", *target,
                                                                      to.filename().string(),
                                                                      {1 << 20, "a test file"});
                            },
                            true});
        for (const auto& attempt : attempts) {
            SCOPED_TRACE(attempt.what);
            const auto before = sortedNames(attempt.target.parent_path());
            const auto answer = testing_support::answerInTime<core::Status>(
                [run = attempt.run, from = dir / "source", to = attempt.target] { return run(from, to); });
            ASSERT_TRUE(answer.has_value()) << "the copy waits";
            if (!attempt.refused) {
                EXPECT_TRUE(answer->ok()) << answer->error().describe();
                EXPECT_EQ(contentOf(attempt.target / "nested" / "odd" / "kept"), "kept");
                EXPECT_TRUE(testing_support::notPrivateBelow(attempt.target).empty());
                (void)files::removeAll(attempt.target);
                continue;
            }
            ASSERT_FALSE(answer->ok());
            EXPECT_NE(answer->error().message.find("nested/odd"), std::string::npos)
                << answer->error().message;
            EXPECT_EQ(sortedNames(attempt.target.parent_path()), before) << "nothing of the copy stays";
            EXPECT_EQ(contentOf(dir / "source" / "a"), "A") << "the source stays whole";
            EXPECT_TRUE(files::exists(dir / "source" / "nested" / "odd"));
        }
    }
    EXPECT_EQ(sortedNames(dir / "outside"), std::vector<std::string>{"kept"});
    EXPECT_EQ(contentOf(dir / "outside" / "kept"), "kept");
}

// A file of a folder anyone may write into is copied out whole, privately and flushed, without
// being held in memory, and refused, leaving nothing, as the no-follow reader refuses it.
TEST_F(FilesTest, ACopyOfAFileOfItsOwnTakesWhatTheNoFollowReaderTakes) {
    ASSERT_TRUE(files::createDirectories(dir / "from").ok());
    ASSERT_TRUE(files::createDirectories(dir / "to").ok());
    put(dir / "from" / "plain", std::string(300000, 'p'));
    ASSERT_EQ(::chmod((dir / "from" / "plain").c_str(), 0644), 0);
    put(dir / "from" / "large", std::string(4097, 'l'));
    put(dir / "to" / "taken", "kept");
    const auto from = files::OpenFolder::open(dir / "from");
    const auto to = files::OpenFolder::open(dir / "to");
    ASSERT_TRUE(from.ok() && to.ok());
    const files::FileLimit limit{400000, "a test file"};
    ASSERT_TRUE(files::copyRegularFileNoFollow(*from, "plain", *to, "copied", limit).ok());
    EXPECT_EQ(contentOf(dir / "to" / "copied"), std::string(300000, 'p'));
    EXPECT_EQ(std::filesystem::status(dir / "to" / "copied").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    struct Case {
        const char* name;
        std::string source;
        std::string target;
        files::FileLimit limit;
        int code;
    };
    const Case refused[] = {
        {"larger than the limit", "large", "new", {4096, "a test file"}, EFBIG},
        {"over a file that is there", "plain", "taken", limit, EEXIST},
        {"nothing", "missing", "new", limit, ENOENT},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto copied = files::copyRegularFileNoFollow(*from, c.source, *to, c.target, c.limit);
        ASSERT_FALSE(copied.ok());
        EXPECT_EQ(copied.error().code, c.code) << copied.error().describe();
        EXPECT_EQ(sortedNames(dir / "to"), (std::vector<std::string>{"copied", "taken"})) << "nothing stays";
        EXPECT_EQ(contentOf(dir / "to" / "taken"), "kept");
    }
}

// What is copied into the data directory is the user's alone, whatever modes it had where it came
// from: a folder of 0755 was copied as 0755, and so was its staging copy while it was made.
TEST_F(FilesTest, CopiesArePrivateWhateverTheSourcesModes) {
    const testing_support::FolderOnAnotherFileSystem elsewhere(dir.path());
    const auto plant = [this] {
        ASSERT_TRUE(files::createDirectories(dir / "source" / "nested").ok());
        put(dir / "source" / "readable", "r");
        put(dir / "source" / "nested" / "runnable", "x");
        ASSERT_EQ(::chmod((dir / "source").c_str(), 0755), 0);
        ASSERT_EQ(::chmod((dir / "source" / "nested").c_str(), 0775), 0);
        ASSERT_EQ(::chmod((dir / "source" / "readable").c_str(), 0644), 0);
        ASSERT_EQ(::chmod((dir / "source" / "nested" / "runnable").c_str(), 0777), 0);
    };
    plant();
    ASSERT_TRUE(files::copy(dir / "source", dir / "copy").ok());
    EXPECT_EQ(testing_support::notPrivateBelow(dir / "copy"), std::vector<std::string>{});
    EXPECT_EQ(contentOf(dir / "copy" / "nested" / "runnable"), "x");
    ASSERT_TRUE(files::copy(dir / "source" / "readable", dir / "one").ok());
    EXPECT_EQ(testing_support::notPrivateBelow(dir / "one"), std::vector<std::string>{});
    if (!elsewhere.path())
        GTEST_SKIP() << "no second file system at /dev/shm";
    ASSERT_TRUE(files::move(dir / "source", *elsewhere.path() / "moved").ok());
    EXPECT_EQ(testing_support::notPrivateBelow(*elsewhere.path() / "moved"), std::vector<std::string>{});
    EXPECT_EQ(contentOf(*elsewhere.path() / "moved" / "readable"), "r");
}

// A move onto another file system whose source would not go said it had moved: the caller went
// on with two copies and no word. It fails, naming what stays; the copy is whole at its target (the
// removal may have taken part of the source already, so undoing the copy could lose files).
TEST_F(FilesTest, AMoveAcrossFileSystemsWhoseSourceStaysFails) {
    const testing_support::FolderOnAnotherFileSystem elsewhere(dir.path());
    if (!elsewhere.path())
        GTEST_SKIP() << "no second file system at /dev/shm";
    ASSERT_TRUE(files::createDirectories(dir / "locked" / "tree").ok());
    put(dir / "locked" / "tree" / "a", "A");
    testing_support::makeReadOnly(dir / "locked");
    core::Status moved = core::success();
    {
        const ScopedPermissionChecks checks;
        moved = files::move(dir / "locked" / "tree", *elsewhere.path() / "tree");
    }
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error().code, EACCES) << moved.error().describe();
    EXPECT_NE(moved.error().message.find((dir / "locked" / "tree").string()), std::string::npos)
        << moved.error().message;
    EXPECT_EQ(contentOf(*elsewhere.path() / "tree" / "a"), "A");
    EXPECT_TRUE(files::exists(dir / "locked" / "tree"));
}

// A folder held open is walked one component at a time from its descriptor: a link on the way is
// refused by name, and a folder swapped for a link after it was opened changes nothing, the work
// goes on in the folder that was opened. A removal empties each folder through its own descriptor,
// so nothing outside is reached through a link in the tree, and what is no folder is never opened.
TEST_F(FilesTest, AnOpenFolderIsWalkedAndEmptiedWithoutFollowingALink) {
    ASSERT_TRUE(files::createDirectories(dir / "root" / "a" / "b").ok());
    ASSERT_TRUE(files::createDirectories(dir / "outside" / "inner").ok());
    put(dir / "outside" / "kept", "kept");
    put(dir / "outside" / "inner" / "kept", "kept");
    put(dir / "root" / "file", "f");
    std::filesystem::create_symlink(dir / "outside", dir / "root" / "link");
    auto root = files::OpenFolder::open(dir / "root");
    ASSERT_TRUE(root.ok()) << root.error().describe();

    struct Case {
        const char* relative;
        int error; // 0: opened
    } const cases[] = {{"a/b", 0},         {"", 0},           {"link", ELOOP},     {"link/inner", ELOOP},
                       {"a/link", ENOENT}, {"file", ENOTDIR}, {"missing", ENOENT}, {"a/../link", EINVAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        const auto opened = root->folder(c.relative);
        ASSERT_EQ(opened.ok(), c.error == 0);
        if (!opened.ok()) {
            EXPECT_EQ(opened.error().code, c.error) << opened.error().describe();
        }
    }
    EXPECT_NE(root->folder("link/inner").error().message.find((dir / "root" / "link").string()),
              std::string::npos);
    const auto made = root->folder("new/deeper", files::OpenFolder::Missing::Make);
    ASSERT_TRUE(made.ok()) << made.error().describe();
    EXPECT_EQ(testing_support::notPrivateBelow(dir / "root" / "new"), std::vector<std::string>{});
    EXPECT_EQ(root->folder("link/new", files::OpenFolder::Missing::Make).error().code, ELOOP);
    EXPECT_FALSE(files::exists(dir / "outside" / "new"));
    const auto linkStatus = root->status("link");
    ASSERT_TRUE(linkStatus.ok() && linkStatus->has_value());
    EXPECT_TRUE(S_ISLNK((*linkStatus)->st_mode));
    EXPECT_FALSE(root->status("missing")->has_value());

    // The folder "a" held, then swapped for a link elsewhere: the work stays in the real one.
    const auto a = root->folder("a");
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(::rename((dir / "root" / "a").c_str(), (dir / "root" / "a-moved").c_str()), 0);
    std::filesystem::create_symlink(dir / "outside", dir / "root" / "a");
    ASSERT_TRUE(files::writeFileAtomically(*a, "kept", core::bytesOf("written")).ok());
    ASSERT_TRUE(files::removeAll(*a, "b").ok());
    ASSERT_TRUE(files::removeAll(*a, "kept").ok());
    EXPECT_FALSE(files::exists(dir / "root" / "a-moved" / "b"));
    EXPECT_EQ(files::removeAll(*a, "inner").error().code, ENOENT);

    // A tree of everything a folder may hold, links into the outside folder among it.
    const auto& odd = testing_support::oddEntries(dir / "outside");
    ASSERT_TRUE(files::createDirectories(dir / "root" / "tree" / "nested").ok());
    std::size_t planted = 0;
    for (std::size_t i = 0; i < odd.size(); ++i) {
        std::string whyNot;
        for (const auto* folder : {"tree", "tree/nested"})
            planted += odd[i].make(dir / "root" / folder / ("odd" + std::to_string(i)), whyNot) ? 1 : 0;
    }
    EXPECT_GE(planted, 8u);
    std::filesystem::create_symlink(dir / "outside" / "kept", dir / "root" / "tree" / "to-a-file");
    const auto removed = testing_support::answerInTime<core::Status>(
        [tree = dir / "root" / "tree"] { return files::removeAll(tree); });
    ASSERT_TRUE(removed.has_value()) << "the removal waits";
    EXPECT_TRUE(removed->ok()) << removed->error().describe();
    EXPECT_FALSE(files::exists(dir / "root" / "tree"));
    ASSERT_TRUE(files::removeAll(*root, "link").ok());
    EXPECT_FALSE(files::exists(dir / "root" / "link"));
    EXPECT_EQ(contentOf(dir / "outside" / "kept"), "kept");
    EXPECT_EQ(contentOf(dir / "outside" / "inner" / "kept"), "kept");

    for (const auto* name : {"", ".", "..", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(root->status(name).error().code, EINVAL);
        EXPECT_EQ(files::removeAll(*root, name).error().code, EINVAL);
    }
}

// What a folder may hold under a file's name. A pipe must be refused without waiting for a writer
// (a blocking open would hang this test), a device without being read, a large file before a byte
// of it is read; the message names the file and what it is.
TEST_F(FilesTest, ReadRegularFileTakesOnlyRegularFilesUpToTheLimit) {
    constexpr files::FileLimit limit{8, "a test file"};
    put(dir / "small", "12345");
    put(dir / "binary", std::string("\0bin\xff", 5));
    put(dir / "empty", "");
    put(dir / "large", "123456789");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "small", dir / "link-to-small");
    std::filesystem::create_symlink("/dev/zero", dir / "link-to-zero");
    std::filesystem::create_symlink(dir / "pipe", dir / "link-to-pipe");
    std::filesystem::create_symlink(dir / "nothing", dir / "dangling");
    ASSERT_TRUE(files::createDirectories(dir / "folder").ok());
    ASSERT_TRUE(files::createDirectories(dir / "copies").ok());
    // Sparse: gigabytes on no disk space.
    {
        const core::FileDescriptor sparse(::open((dir / "sparse").c_str(), O_WRONLY | O_CREAT, 0600));
        ASSERT_EQ(::ftruncate(sparse.get(), off_t{5} << 30), 0);
    }
    struct Case {
        const char* name;
        bool regular;
        int error;        // 0: read whole
        const char* says; // in the message of the refusal
        std::string_view bytes;
    } const cases[] = {
        {"small", true, 0, "", "12345"},
        {"binary", true, 0, "", std::string_view("\0bin\xff", 5)},
        {"empty", true, 0, "", ""},
        {"link-to-small", true, 0, "", "12345"},
        {"large", true, EFBIG, "9 bytes, more than the 8 bytes a test file may have", ""},
        {"sparse", true, EFBIG, "5368709120 bytes, more than the 8 bytes", ""},
        {"pipe", false, EINVAL, "a pipe (FIFO), not a regular file", ""},
        {"link-to-pipe", false, EINVAL, "a pipe (FIFO)", ""},
        {"link-to-zero", false, EINVAL, "a character device", ""},
        {"dangling", false, ENOENT, "", ""},
        {"folder", false, EISDIR, "a folder", ""},
        {"missing", false, ENOENT, "", ""},
    };
    for (const auto& c : cases) {
        const auto path = dir / c.name;
        EXPECT_EQ(files::isRegularFile(path), c.regular) << c.name;
        const auto bytes = files::readRegularFile(path, limit);
        const auto checked = files::checkRegularFile(path, limit);
        const auto range = files::readRegularFileRange(path, limit, 1, 3);
        const auto copiedTo = dir / "copies" / c.name;
        const auto copied = files::copyRegularFile(path, copiedTo, limit);
        if (c.error == 0) {
            ASSERT_TRUE(bytes.ok()) << c.name << ": " << bytes.error().describe();
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytes) << c.name;
            ASSERT_TRUE(checked.ok()) << c.name;
            EXPECT_EQ(*checked, c.bytes.size()) << c.name;
            ASSERT_TRUE(range.ok()) << c.name;
            EXPECT_EQ(std::string(range->begin(), range->end()), c.bytes.substr(c.bytes.empty() ? 0 : 1, 3))
                << c.name;
            ASSERT_TRUE(copied.ok()) << c.name << ": " << copied.error().describe();
            EXPECT_EQ(contentOf(copiedTo), c.bytes) << c.name;
            continue;
        }
        ASSERT_FALSE(bytes.ok() || checked.ok() || range.ok() || copied.ok()) << c.name;
        EXPECT_FALSE(files::exists(copiedTo)) << c.name << ": a refused copy leaves nothing";
        for (const core::Error* refused :
             {&bytes.error(), &checked.error(), &range.error(), &copied.error()}) {
            EXPECT_EQ(refused->code, c.error) << c.name;
            EXPECT_NE(refused->message.find(path.string()), std::string::npos) << refused->message;
            EXPECT_NE(refused->message.find(c.says), std::string::npos) << refused->message;
        }
    }
}

// The kernel's own files say they are empty: they are read to their end, and no further than the
// limit.
TEST_F(FilesTest, ReadRegularFileReadsAFileThatReportsNoSizeToItsEnd) {
    const auto status = files::readRegularFile("/proc/self/status", {1024 * 1024, "a system file"});
    ASSERT_TRUE(status.ok()) << status.error().describe();
    EXPECT_NE(std::string(status->begin(), status->end()).find("Name:"), std::string::npos);
    const auto cut = files::readRegularFile("/proc/self/status", {16, "a system file"});
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().code, EFBIG);
}

// The plain copy is private to its user, never takes the place of a file that is there, and bounds a
// file that reports no size as the read does, leaving nothing of what it had begun.
TEST_F(FilesTest, CopyRegularFileMakesAPrivateFileAndNeverReplacesOne) {
    constexpr files::FileLimit limit{1024 * 1024, "a test file"};
    put(dir / "source", "source");
    put(dir / "there", "there");
    ASSERT_TRUE(files::copyRegularFile(dir / "source", dir / "copy", limit).ok());
    struct stat info {};
    ASSERT_EQ(::stat((dir / "copy").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const auto refused = files::copyRegularFile(dir / "source", dir / "there", limit);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, EEXIST);
    EXPECT_EQ(contentOf(dir / "there"), "there");

    ASSERT_TRUE(files::copyRegularFile("/proc/self/status", dir / "status", limit).ok());
    EXPECT_NE(contentOf(dir / "status").find("Name:"), std::string::npos);
    const auto cut = files::copyRegularFile("/proc/self/status", dir / "cut", {16, "a system file"});
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().code, EFBIG);
    EXPECT_FALSE(files::exists(dir / "cut"));
}

// Entries of a folder from outside (a backup) are read without following a link at all.
// A file with holes is no file of its own either: it costs its maker nothing at any size. The
// readers that follow links read it as the program's own files are read.
TEST_F(FilesTest, ReadRegularFileNoFollowRefusesASparseFileBeforeReadingIt) {
    put(dir / "sparse", "x");
    std::filesystem::resize_file(dir / "sparse", 1 << 20);
    {
        const core::FileDescriptor fd(::open((dir / "sparse").c_str(), O_RDONLY | O_CLOEXEC));
        if (::lseek(fd.get(), 0, SEEK_HOLE) >= (1 << 20))
            GTEST_SKIP() << "this file system shows no holes";
    }
    const auto refused = files::readRegularFileNoFollow(dir / "sparse", {2 << 20, "a test file"});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, EINVAL);
    EXPECT_NE(refused.error().message.find("sparse"), std::string::npos) << refused.error().describe();
    const auto folder = files::OpenFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ(files::readRegularFileNoFollow(*folder, "sparse", {2 << 20, "a test file"}).error().code,
              EINVAL);
    const auto followed = files::readRegularFile(dir / "sparse", {2 << 20, "a test file"});
    ASSERT_TRUE(followed.ok()) << followed.error().describe();
    EXPECT_EQ(followed->size(), 1u << 20);
}

TEST_F(FilesTest, ReadRegularFileNoFollowRefusesEveryLink) {
    put(dir / "small", "12345");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "small", dir / "link-to-small");
    std::filesystem::create_symlink("/dev/zero", dir / "link-to-zero");
    struct Case {
        const char* name;
        int error; // 0: read whole
    } const cases[] = {{"small", 0}, {"link-to-small", ELOOP}, {"link-to-zero", ELOOP}, {"pipe", EINVAL}};
    for (const auto& c : cases) {
        const auto bytes = files::readRegularFileNoFollow(dir / c.name, {8, "a test file"});
        if (c.error == 0) {
            ASSERT_TRUE(bytes.ok()) << c.name << ": " << bytes.error().describe();
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "12345");
        } else {
            ASSERT_FALSE(bytes.ok()) << c.name;
            EXPECT_EQ(bytes.error().code, c.error) << c.name;
        }
    }
}

// The piece form takes what the whole read takes and refuses what it refuses, holding a piece at
// a time: a file planted large is never whole in memory.
TEST_F(FilesTest, ReadingInPiecesTakesAndRefusesWhatTheWholeReadDoes) {
    std::string large(3 * files::kReadPieceLength + 5, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + i % 23);
    put(dir / "small", "12345");
    put(dir / "large", large);
    put(dir / "sparse", "x");
    std::filesystem::resize_file(dir / "sparse", 4 << 20);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "small", dir / "link");
    std::filesystem::create_directory(dir / "folder");
    const auto folder = files::OpenFolder::open(dir.path());
    ASSERT_TRUE(folder.ok());
    const files::FileLimit limit{16 << 20, "a test file"};
    for (const char* name : {"small", "large", "sparse", "pipe", "link", "folder", "missing"}) {
        SCOPED_TRACE(name);
        const auto whole = files::readRegularFileNoFollow(*folder, name, limit);
        std::string taken;
        std::size_t largest = 0;
        const auto read = files::readRegularFileNoFollow(*folder, name, limit, [&](core::ByteView piece) {
            taken.append(piece.begin(), piece.end());
            largest = std::max(largest, piece.size());
            return core::success();
        });
        ASSERT_EQ(read.ok(), whole.ok()) << (read ? "" : read.error().describe());
        if (whole.ok()) {
            EXPECT_EQ(taken, std::string(whole->begin(), whole->end()));
            EXPECT_LE(largest, files::kReadPieceLength);
        } else {
            EXPECT_EQ(read.error().code, whole.error().code);
            EXPECT_TRUE(taken.empty()) << "refused before a byte is handed on";
        }
    }
    // One past the limit is refused as the whole read refuses it; a taker's failure ends the read.
    const files::FileLimit tight{large.size() - 1, "a test file"};
    const auto tooLarge = files::readRegularFileNoFollow(*folder, "large", tight,
                                                         [](core::ByteView) { return core::success(); });
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error().code, EFBIG);
    int pieces = 0;
    const auto stopped = files::readRegularFileNoFollow(*folder, "large", limit, [&](core::ByteView) {
        ++pieces;
        return core::Status(core::Error::posix(ECANCELED, "enough"));
    });
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().code, ECANCELED);
    EXPECT_EQ(pieces, 1);
}

TEST_F(FilesTest, AtomicWriteCreatesAndReplaces) {
    put(dir / "f", "first");
    EXPECT_EQ(contentOf(dir / "f"), "first");
    put(dir / "f", "second, longer than the first");
    EXPECT_EQ(contentOf(dir / "f"), "second, longer than the first");
    put(dir / "f", "");
    EXPECT_EQ(contentOf(dir / "f"), "");
    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"f"})) << "no temporary file is left";
    EXPECT_FALSE(files::writeFileAtomically(dir / "no such dir" / "f", "x").ok());
}

TEST_F(FilesTest, FailedAtomicWriteLeavesTheOldContent) {
    put(dir / "f", "old content");
    const std::string big(64 * 1024, 'n');
    {
        // The disk fills up half-way through the new content.
        ScopedFileSizeLimit limit(1000);
        const auto written = files::writeFileAtomically(dir / "f", big);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().code, EFBIG);
    }
    EXPECT_EQ(contentOf(dir / "f"), "old content");
    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"f"})) << "the partial file is removed";

    // The directory takes no new entry, so not even the temporary file can be made.
    testing_support::makeReadOnly(dir.path());
    {
        ScopedPermissionChecks checks;
        EXPECT_FALSE(files::writeFileAtomically(dir / "f", "new").ok());
    }
    EXPECT_EQ(contentOf(dir / "f"), "old content");
}

TEST_F(FilesTest, AWriteCutOffLeavesATemporaryFileThatNamesItsTarget) {
    put(dir / "ob", "old content");
    const std::string big(64 * 1024, 'n');
    ASSERT_TRUE(testing_support::runUntilAWriteIsCutOff(
        [&] { (void)files::writeFileAtomically(dir / "ob", big); }, 1000));
    EXPECT_EQ(contentOf(dir / "ob"), "old content");
    const auto names = sortedNames(dir.path());
    ASSERT_EQ(names.size(), 2u) << "the cut-off write leaves its temporary file";
    EXPECT_EQ(files::temporaryFileTarget(names[0]), "ob") << names[0];
    EXPECT_EQ(files::temporaryFileTarget(names[1]), std::nullopt);
}

// A file of a name of its own (a photo, a PDF): there whole or not at all, never over another.
TEST_F(FilesTest, ANewFileIsWrittenWholeAndNeverOverAnother) {
    const auto bytes = [](std::string_view text) {
        return core::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    put(dir / "a", "old");
    const auto refused = files::writeNewFile(dir / "a", bytes("new"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, EEXIST);
    EXPECT_EQ(contentOf(dir / "a"), "old");

    ASSERT_TRUE(files::writeNewFile(dir / "b", bytes("fresh")).ok());
    EXPECT_EQ(contentOf(dir / "b"), "fresh");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "b").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"a", "b"})) << "no temporary file is left";

    const std::string big(64 * 1024, 'n');
    {
        ScopedFileSizeLimit limit(1000);
        const auto written = files::writeNewFile(dir / "c", bytes(big));
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().code, EFBIG);
    }
    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"a", "b"}))
        << "a refused write leaves nothing";
    ASSERT_TRUE(testing_support::runUntilAWriteIsCutOff(
        [&] { (void)files::writeNewFile(dir / "c", bytes(big)); }, 1000));
    const auto names = sortedNames(dir.path());
    EXPECT_FALSE(files::exists(dir / "c")) << "killed half way: nothing under the name";
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(files::temporaryFileTarget(names[0]), "c") << names[0];
}

TEST_F(FilesTest, TemporaryFileTargetKnowsOnlyTheTemporaryPattern) {
    const std::string uuid = "0F5B1C2E-9A3D-4E7F-8B6A-1C2D3E4F5A6B";
    struct Case {
        std::string name;
        std::optional<std::string> target;
    };
    const Case cases[] = {
        {"." + std::string("ob.") + uuid + ".tmp", "ob"},
        {"." + uuid + "." + uuid + ".tmp", uuid},
        {".a.b." + uuid + ".tmp", "a.b"},
        {".ob." + std::string("0f5b1c2e-9a3d-4e7f-8b6a-1c2d3e4f5a6b") + ".tmp", "ob"},
        {"ob." + uuid + ".tmp", std::nullopt},   // not hidden
        {".." + uuid + ".tmp", std::nullopt},    // no target
        {".ob." + uuid + ".old", std::nullopt},  // another suffix
        {".ob." + uuid + ".tmp~", std::nullopt}, // a copy of one
        {".ob-" + uuid + ".tmp", std::nullopt},  // no dot before the UUID
        {".ob." + uuid.substr(1) + ".tmp", std::nullopt},
        {".ob.0F5B1C2E-9A3D-4E7F-8B6A-1C2D3E4F5A6G.tmp", std::nullopt},
        {".ob.tmp", std::nullopt},
        {"ob", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::temporaryFileTarget(c.name), c.target) << c.name;
}

TEST_F(FilesTest, ReplaceItemSwapsFilesAndDirectories) {
    put(dir / "target", "old");
    put(dir / "new", "new");
    ASSERT_TRUE(files::replaceItem(dir / "target", dir / "new").ok());
    EXPECT_EQ(contentOf(dir / "target"), "new");
    EXPECT_FALSE(files::exists(dir / "new"));

    ASSERT_TRUE(files::createDirectories(dir / "im").ok());
    put(dir / "im" / "old image", "1");
    ASSERT_TRUE(files::createDirectories(dir / "temp im").ok());
    put(dir / "temp im" / "new image", "2");
    ASSERT_TRUE(files::replaceItem(dir / "im", dir / "temp im").ok());
    EXPECT_EQ(sortedNames(dir / "im"), (std::vector<std::string>{"new image"}));
    EXPECT_FALSE(files::exists(dir / "temp im"));

    put(dir / "fresh", "fresh");
    ASSERT_TRUE(files::replaceItem(dir / "absent target", dir / "fresh").ok());
    EXPECT_EQ(contentOf(dir / "absent target"), "fresh");

    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"absent target", "im", "target"}))
        << "nothing is left beside the replaced items";
}

TEST_F(FilesTest, FailedReplaceLeavesTheTargetWhole) {
    put(dir / "target", "old");
    const auto missing = files::replaceItem(dir / "target", dir / "no replacement");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_EQ(contentOf(dir / "target"), "old");

    ASSERT_TRUE(files::createDirectories(dir / "locked").ok());
    put(dir / "locked" / "target", "old");
    put(dir / "locked" / "new", "new");
    testing_support::makeReadOnly(dir / "locked");
    {
        ScopedPermissionChecks checks;
        EXPECT_FALSE(files::replaceItem(dir / "locked" / "target", dir / "locked" / "new").ok());
    }
    EXPECT_EQ(contentOf(dir / "locked" / "target"), "old");
    EXPECT_EQ(contentOf(dir / "locked" / "new"), "new");

    // A link planted under the replacement's name (to a folder elsewhere) never takes the target's
    // place, and the old target stays.
    ASSERT_TRUE(files::createDirectories(dir / "elsewhere").ok());
    put(dir / "elsewhere" / "file", "outside");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "planted");
    const auto planted = files::replaceItem(dir / "target", dir / "planted");
    ASSERT_FALSE(planted.ok());
    EXPECT_EQ(planted.error().code, ELOOP) << planted.error().describe();
    EXPECT_EQ(contentOf(dir / "target"), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "planted"));
    EXPECT_EQ(contentOf(dir / "elsewhere" / "file"), "outside");
}

// Where the file system cannot swap two entries, replaceItem moves the old item aside
// (".<target>.replaced") and then the replacement in. A kill between the two left no item at all at
// the target and the old one under a hidden name of its own that nothing looked for: an iCloud
// backup cut there was lost to every restore. Whoever comes next finishes it: the old item comes
// back while the replacement never took its place, and goes once it has.
// Where the replacement took the name, the old item goes, or (when asked to) is set aside whole in
// one rename for a bounded removal: one planted huge under the old item's name by someone who
// writes into the folder once held whoever came next for as long as its removal took.
TEST_F(FilesTest, AReplaceCutBetweenItsRenamesIsFinishedByWhoeverComesNext) {
    struct Case {
        const char* state;
        bool replacementLanded;
        files::ReplacedItem replaced;
        const char* found;
        std::size_t setAside; // entries left under the set-aside name
    };
    const Case cases[] = {
        {"cut after the old item went aside", false, files::ReplacedItem::Remove, "old", 0},
        {"cut after the replacement took the name", true, files::ReplacedItem::Remove, "new", 0},
        {"cut before the name, old items set aside", false, files::ReplacedItem::SetAside, "old", 0},
        {"cut after the name, old items set aside", true, files::ReplacedItem::SetAside, "new", 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const auto folder = dir / c.state;
        ASSERT_TRUE(files::createDirectories(folder / ".backup.replaced" / "im").ok());
        put(folder / ".backup.replaced" / "ob", "old");
        for (int i = 0; i < 300; ++i)
            put(folder / ".backup.replaced" / "im" / std::to_string(i), "");
        if (c.replacementLanded) {
            ASSERT_TRUE(files::createDirectories(folder / "backup").ok());
            put(folder / "backup" / "ob", "new");
        }
        auto open = files::OpenFolder::open(folder);
        ASSERT_TRUE(open.ok());
        const auto finished = files::finishInterruptedReplace(*open, "backup", files::FolderRights::Keep, c.replaced);
        ASSERT_TRUE(finished.ok());
        EXPECT_EQ(*finished, !c.replacementLanded) << "it answers whether the old item came back";
        EXPECT_EQ(contentOf(folder / "backup" / "ob"), c.found);
        const auto aside = setAsideNames(folder, "backup");
        ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u);
        if (c.setAside) {
            EXPECT_EQ(sortedNames(folder / aside[0]).size() + sortedNames(folder / aside[0] / "im").size(),
                      c.setAside)
                << "the old item was removed, not set aside";
            files::RemovalBudget enough(1000);
            ASSERT_TRUE(files::removeSetAside(*open, "backup", enough).ok());
        }
        EXPECT_EQ(sortedNames(folder), (std::vector<std::string>{"backup"}));
        EXPECT_EQ(files::finishInterruptedReplace(*open, "backup").valueOr(true), false)
            << "nothing left to finish";
        EXPECT_EQ(contentOf(folder / "backup" / "ob"), c.found);
    }

    // The next replace finishes the cut one first: the old item is what it replaces.
    ASSERT_TRUE(files::createDirectories(dir / "next" / ".backup.replaced").ok());
    put(dir / "next" / ".backup.replaced" / "ob", "old");
    ASSERT_TRUE(files::createDirectories(dir / "next" / "incoming").ok());
    put(dir / "next" / "incoming" / "ob", "newer");
    ASSERT_TRUE(files::replaceItem(dir / "next" / "backup", dir / "next" / "incoming").ok());
    EXPECT_EQ(contentOf(dir / "next" / "backup" / "ob"), "newer");
    EXPECT_EQ(sortedNames(dir / "next"), (std::vector<std::string>{"backup"}));
}

TEST_F(FilesTest, ListNamesIncludesHiddenEntries) {
    put(dir / ".hidden", "");
    put(dir / "visible", "");
    ASSERT_TRUE(files::createDirectories(dir / "sub").ok());
    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{".hidden", "sub", "visible"}));
    EXPECT_TRUE(files::listNames(dir / "sub")->empty());
    EXPECT_EQ(files::listNames(dir / "missing").error().code, ENOENT);
    EXPECT_FALSE(files::listNames(dir / "visible").ok());
}

TEST_F(FilesTest, FindByNameSearchesEveryDepth) {
    ASSERT_TRUE(files::createDirectories(dir / "a" / "b").ok());
    put(dir / "target.txt", "");
    put(dir / "a" / "b" / "target.txt", "");
    put(dir / "a" / "other.txt", "");
    ASSERT_TRUE(files::createDirectories(dir / "a" / "target.txt").ok()); // a directory counts too
    auto found = files::findByName(dir.path(), "target.txt");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<files::Path>{dir / "a" / "b" / "target.txt", dir / "a" / "target.txt",
                                               dir / "target.txt"}));
    EXPECT_TRUE(files::findByName(dir.path(), "absent").empty());
    EXPECT_TRUE(files::findByName(dir / "missing", "target.txt").empty());
}

TEST_F(FilesTest, TemporaryDirectoriesAreFreshAndDistinct) {
    auto first = files::makeTemporaryDirectory("dv-files-test");
    auto second = files::makeTemporaryDirectory("dv-files-test");
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(files::isDirectory(*first));
    EXPECT_TRUE(files::listNames(*first)->empty());
    EXPECT_TRUE(files::removeAll(*first).ok());
    EXPECT_TRUE(files::removeAll(*second).ok());
}

} // namespace
