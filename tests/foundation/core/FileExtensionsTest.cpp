/*
 * Checks the file manager, URL and path helpers against real files below a temporary directory.
 * The tests build a tree, call a helper, then look at both the returned status and what is left on
 * disk, since a failing call must also leave the right things behind. The copy tests pass hooks
 * from a CopyLog, which writes down the calls and can refuse at a chosen point. Listing order is
 * not fixed, so results are sorted before they are compared, or the expectation is built from a
 * listing of the same source.
 */
#include "foundation/core/FileExtensions.h"

#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "support/FileTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fm = fileManager;
namespace files = core::files;
using testing_support::contentOf;
using testing_support::ScopedPermissionChecks;
using testing_support::TemporaryDirectory;

class FileExtensionsTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without
    // the file and may fail again further down.
    void put(const files::Path& path, std::string_view text = "x") {
        // Parents are made first so that a test can name a deep path such as "tree/sub/f" in one
        // call.
        ASSERT_TRUE(files::createDirectories(path.parent_path()).ok());
        ASSERT_TRUE(files::writeFileAtomically(path, text).ok()) << path;
    }
    // Sorting makes the comparison independent of listing order. A failed listing is recorded as a
    // test failure and answered with an empty vector, so the result is not dereferenced when it
    // holds an error.
    std::vector<std::string> sortedNames(const files::Path& directory) {
        auto names = fm::contentNamesOfDirectoryAtURL(directory);
        EXPECT_TRUE(names.ok()) << directory;
        auto sorted = names.ok() ? *names : std::vector<std::string>{};
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    // A source directory with five files, named in an order of the test's own.
    std::vector<std::string> makeFiveEntries(const files::Path& source) {
        // Each file holds its own name as content, so a copy that mixed up two entries would show.
        for (const char* name : {"a", "b", "c", "d", "e"})
            put(source / name, name);
        return *fm::contentNamesOfDirectoryAtURL(source); // the listing order the copy follows
    }

    // GoogleTest builds the fixture anew for each test, so nothing carries over and a test must
    // put the files it relies on.
    TemporaryDirectory dir;
};

TEST_F(FileExtensionsTest, ExistenceTestsTellFilesFromDirectories) {
    put(dir / "file");
    ASSERT_TRUE(fm::createDirectoryAtURL(dir / "folder").ok());
    std::filesystem::create_symlink(dir / "file", dir / "link to file");
    std::filesystem::create_symlink(dir / "folder", dir / "link to folder");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling link");
    const struct {
        const char* name;
        // The two "not" columns are the plain opposites of the first two. A folder therefore
        // counts as "file not exists" although something is there under that name.
        bool file, directory, fileNot, directoryNot;
    } cases[] = {
        {"file", true, false, false, true},
        {"folder", false, true, true, false},
        {"missing", false, false, true, true},
        {"link to file", true, false, false, true}, // links count as what they point to
        {"link to folder", false, true, true, false},
        {"dangling link", false, false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fm::fileExistsAtURL(dir / c.name), c.file) << c.name;
        EXPECT_EQ(fm::directoryExistsAtURL(dir / c.name), c.directory) << c.name;
        EXPECT_EQ(fm::fileNotExistsAtURL(dir / c.name), c.fileNot) << c.name;
        EXPECT_EQ(fm::directoryNotExistsAtURL(dir / c.name), c.directoryNot) << c.name;
        // The flag picks the kind that is asked for, not whether directories are allowed as well:
        // false matches files only, true matches directories only.
        EXPECT_EQ(fm::itemExistsAtURL(dir / c.name, false), c.file) << c.name;
        EXPECT_EQ(fm::itemExistsAtURL(dir / c.name, true), c.directory) << c.name;
    }
}

TEST_F(FileExtensionsTest, CreateDirectoryIsIdempotentAndRefusesAFile) {
    // The file inside would be lost if creating an existing directory replaced it, so its content
    // is read back after the second creation.
    put(dir / "folder" / "kept", "content");
    EXPECT_TRUE(fm::createDirectoryAtURL(dir / "folder").ok());
    EXPECT_EQ(contentOf(dir / "folder" / "kept"), "content");
    // None of the three levels exists yet, so one call has to make the whole chain.
    EXPECT_TRUE(fm::createDirectoryAtURL(dir / "x" / "y" / "z").ok());
    EXPECT_TRUE(fm::directoryExistsAtURL(dir / "x" / "y" / "z"));

    put(dir / "file");
    const auto onFile = fm::createDirectoryAtURL(dir / "file");
    ASSERT_FALSE(onFile.ok());
    EXPECT_EQ(onFile.error().domain, core::kPosixErrorDomain) << "the platform's own error";
}

TEST_F(FileExtensionsTest, CreateFileMakesParentsAndLeavesAnExistingFileAlone) {
    // The content is not empty, so a create that truncated the existing file would be noticed.
    put(dir / "existing", "content");
    EXPECT_TRUE(fm::createFileAtURL(dir / "existing").ok());
    EXPECT_EQ(contentOf(dir / "existing"), "content");

    EXPECT_TRUE(fm::createFileAtURL(dir / "new" / "folder" / "list").ok());
    EXPECT_TRUE(fm::fileExistsAtURL(dir / "new" / "folder" / "list"));
    EXPECT_EQ(contentOf(dir / "new" / "folder" / "list"), "");

    // Success for an existing item holds only for files: a directory under the wanted name is an
    // error.
    ASSERT_TRUE(fm::createDirectoryAtURL(dir / "a directory").ok());
    EXPECT_FALSE(fm::createFileAtURL(dir / "a directory").ok());
    put(dir / "blocking file");
    EXPECT_FALSE(fm::createFileAtURL(dir / "blocking file" / "list").ok()) << "the parent cannot be made";

    // The link's target does not exist, so the path counts as having no file and creation goes
    // ahead. The check below follows links, so it holds whether the link was replaced by a file or
    // its target was made.
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_TRUE(fm::createFileAtURL(dir / "dangling").ok());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "dangling")) << "a link to nothing is no file";
}

TEST_F(FileExtensionsTest, RemoveItemTakesTreesAndFailsOnNothing) {
    put(dir / "tree" / "sub" / "f");
    EXPECT_TRUE(fm::removeItemAtURL(dir / "tree").ok());
    EXPECT_FALSE(files::exists(dir / "tree"));
    // The first call took the tree away, so the same path now serves as the missing one. Removal
    // is not idempotent: a caller that doesn't mind an absent item has to let ENOENT pass.
    const auto missing = fm::removeItemAtURL(dir / "tree");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().is(core::kPosixErrorDomain, ENOENT));
}

TEST_F(FileExtensionsTest, ListingsIncludeHiddenEntries) {
    put(dir / "d" / ".hidden");
    put(dir / "d" / "visible");
    EXPECT_EQ(sortedNames(dir / "d"), (std::vector<std::string>{".hidden", "visible"}));
    // The URL form gives full paths, the directory joined with the name, where the name form gives
    // the last component alone.
    auto urls = fm::contentURLsOfDirectoryAtURL(dir / "d");
    ASSERT_TRUE(urls.ok());
    std::sort(urls->begin(), urls->end());
    EXPECT_EQ(*urls, (std::vector<files::Path>{dir / "d" / ".hidden", dir / "d" / "visible"}));

    ASSERT_TRUE(fm::createDirectoryAtURL(dir / "empty").ok());
    // An empty directory is a successful listing with no elements, while a missing one is an
    // error, so callers can tell the two apart.
    EXPECT_TRUE(fm::contentURLsOfDirectoryAtURL(dir / "empty")->empty());
    EXPECT_FALSE(fm::contentNamesOfDirectoryAtURL(dir / "missing").ok());
    EXPECT_FALSE(fm::contentURLsOfDirectoryAtURL(dir / "missing").ok());
}

TEST_F(FileExtensionsTest, EmptyDirectoryTest) {
    put(dir / "full" / ".only hidden");
    put(dir / "file");
    ASSERT_TRUE(fm::createDirectoryAtURL(dir / "empty").ok());
    ASSERT_TRUE(fm::createDirectoryAtURL(dir / "unlistable").ok());
    // The file has to go in before the permissions are taken away, as nothing could be written
    // there afterwards.
    put(dir / "unlistable" / "inside");
    std::filesystem::permissions(dir / "unlistable", std::filesystem::perms::none);
    ScopedPermissionChecks checks;
    const struct {
        const char* name;
        // False does not mean that there are entries: a plain file and a missing path answer false
        // too. True covers "unlistable", which holds a file but cannot be listed.
        bool empty;
    } cases[] = {{"empty", true}, {"full", false}, {"file", false}, {"missing", false}, {"unlistable", true}};
    for (const auto& c : cases)
        EXPECT_EQ(fm::isEmptyDirectoryAtURL(dir / c.name), c.empty) << c.name;
}

TEST_F(FileExtensionsTest, FilesAreFoundByNameAtEveryDepth) {
    put(dir / "Template" / "100" / "1.0" / "thumbnail.png");
    // A match directly in the starting directory counts as well as one two levels below it.
    put(dir / "Template" / "thumbnail.png");
    put(dir / "Template" / "200" / "other.png");
    auto found = fm::URLsOfFilesWithName("thumbnail.png", dir / "Template");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<files::Path>{dir / "Template" / "100" / "1.0" / "thumbnail.png",
                                               dir / "Template" / "thumbnail.png"}));
    // Finding nothing gives an empty vector, not an error.
    EXPECT_TRUE(fm::URLsOfFilesWithName("absent.png", dir / "Template").empty());
}

// What the copy's hooks saw, in order.
struct CopyLog {
    // The three progress hooks share one list, so a comparison checks their order against each
    // other as well as their arguments. A copy of two entries would read "before 2", "copied a
    // 0/2", "copied b 1/2", "after 2".
    std::vector<std::string> calls;
    // Kept apart from calls, so an error's place among the other hooks is not recorded, only that
    // it came and how often.
    std::vector<core::Error> errors;

    // The returned hook keeps a pointer to this log, so the log must outlive the copy. The refusal
    // is captured by value and needs no such care.
    fm::CopyBeforeBlock before(std::optional<core::Error> refuse = std::nullopt) {
        return [this, refuse](std::size_t count) -> core::Status {
            calls.push_back("before " + std::to_string(count));
            // The call is recorded before the refusal, so a refused hook still shows up in the
            // log.
            if (refuse)
                return *refuse;
            return core::success();
        };
    }
    // refuseAt is the zero-based index of the entry whose hook fails. Being optional, it can tell
    // "refuse at entry 0" from "never refuse".
    fm::CopyDidCopyItemBlock didCopy(std::optional<std::size_t> refuseAt = std::nullopt) {
        // The return type is spelled out because the branches return different types, an error and
        // a success, which a lambda could not deduce as one.
        return
            [this, refuseAt](const files::Path& item, std::size_t index, std::size_t count) -> core::Status {
                calls.push_back("copied " + item.filename().string() + " " + std::to_string(index) + "/" +
                                std::to_string(count));
                if (refuseAt && *refuseAt == index)
                    return core::Error("TestDomain", 42, "refused");
                return core::success();
            };
    }
    // This hook returns nothing, so unlike the two above it has no way to stop or fail the copy.
    fm::CopyAfterBlock after() {
        return [this](std::size_t count) { calls.push_back("after " + std::to_string(count)); };
    }
    fm::CopyErrorBlock error() {
        return [this](const core::Error& e) { errors.push_back(e); };
    }
};

TEST_F(FileExtensionsTest, CopyCallsEveryHookInOrderAndCopiesEntriesWhole) {
    const auto names = makeFiveEntries(dir / "src");
    // The directory counts as one entry and its nested file is not reported on its own, so the
    // hooks see a count of 6, not 7.
    put(dir / "src" / "sub" / "nested", "deep"); // a sixth entry, a directory
    // Listed again after the directory was added, because the expected calls follow this order and
    // it may fall anywhere among the files.
    const auto listed = *fm::contentNamesOfDirectoryAtURL(dir / "src");
    CopyLog log;
    ASSERT_TRUE(fm::copyDirectoryAtURL(dir / "src", dir / "dst", log.before(), log.didCopy(), log.after(),
                                       log.error())
                    .ok());
    std::vector<std::string> expected{"before 6"};
    // Indexes run from 0 to 5 against a count of 6. With the first and last hook that makes eight
    // calls.
    for (std::size_t i = 0; i < listed.size(); ++i)
        expected.push_back("copied " + listed[i] + " " + std::to_string(i) + "/6");
    expected.push_back("after 6");
    EXPECT_EQ(log.calls, expected);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(contentOf(dir / "dst" / "sub" / "nested"), "deep");
    EXPECT_EQ(contentOf(dir / "dst" / "c"), "c");
}

TEST_F(FileExtensionsTest, CopyErrorsOfItsOwnDomain) {
    put(dir / "a file");
    put(dir / "src" / "entry");
    const struct {
        const char* label;
        files::Path from, to;
        long code;
    } cases[] = {
        {"missing source", dir / "missing", dir / "dst", fm::kSourceDirectoryMissing},
        {"source is a file", dir / "a file", dir / "dst", fm::kSourceDirectoryMissing},
        {"file at destination", dir / "src", dir / "a file", fm::kDestinationIsAFile},
    };
    for (const auto& c : cases) {
        // A new log for each case, so that the count of one error below is not carried over from
        // the case before.
        CopyLog log;
        const auto copied =
            fm::copyDirectoryAtURL(c.from, c.to, log.before(), log.didCopy(), log.after(), log.error());
        ASSERT_FALSE(copied.ok()) << c.label;
        EXPECT_TRUE(copied.error().is(fm::kErrorDomain, c.code))
            << c.label << ": " << copied.error().describe();
        // The error carries no text or details, so callers have to decide by domain and code.
        EXPECT_TRUE(copied.error().message.empty() && copied.error().userInfo.empty()) << c.label;
        ASSERT_EQ(log.errors.size(), 1u) << c.label;
        EXPECT_TRUE(log.errors[0].is(fm::kErrorDomain, c.code)) << c.label;
        // The source and destination are checked before the copy starts: the error hook is the
        // only one that runs.
        EXPECT_TRUE(log.calls.empty()) << c.label;
        EXPECT_FALSE(fm::directoryExistsAtURL(dir / "dst")) << c.label;
    }
    // The number is written out here instead of the constant, so a change to the code's value
    // would show.
    EXPECT_TRUE(fm::copyDirectoryAtURL(dir / "missing", dir / "dst").error().is(fm::kErrorDomain, 0))
        << "the form without hooks routes the same";
}

TEST_F(FileExtensionsTest, CopyOfAnEmptyDirectoryCreatesTheDestinationAndCallsNoHook) {
    ASSERT_TRUE(fm::createDirectoryAtURL(dir / "empty").ok());
    CopyLog log;
    // The parent "a" does not exist either, so the copy has to make the missing levels above its
    // destination.
    EXPECT_TRUE(fm::copyDirectoryAtURL(dir / "empty", dir / "a" / "dst", log.before(), log.didCopy(),
                                       log.after(), log.error())
                    .ok());
    EXPECT_TRUE(fm::isEmptyDirectoryAtURL(dir / "a" / "dst"));
    // With no entries the copy does not report "before 0" or "after 0", so a caller cannot count
    // on those hooks to learn that it succeeded.
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(FileExtensionsTest, RefusingDidCopyHookStopsAfterItsEntry) {
    const auto names = makeFiveEntries(dir / "src");
    CopyLog log;
    const auto copied = fm::copyDirectoryAtURL(dir / "src", dir / "dst", log.before(), log.didCopy(2),
                                               log.after(), log.error());
    ASSERT_FALSE(copied.ok());
    EXPECT_TRUE(copied.error().is("TestDomain", 42)) << "the hook's own error";
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].is("TestDomain", 42));
    // The refused entry's call is the last one, as the copy neither goes on to entry 3 nor runs
    // the closing hook.
    EXPECT_EQ(log.calls.back(), "copied " + names[2] + " 2/5") << "no after hook";
    // The hook runs once its entry is in place, so refusing at index 2 leaves three entries, 0, 1
    // and 2. They are sorted to match sortedNames.
    std::vector<std::string> expected(names.begin(), names.begin() + 3);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedNames(dir / "dst"), expected) << "entries 0 to 2 stay at the destination";
}

TEST_F(FileExtensionsTest, RefusingBeforeHookCopiesNothing) {
    makeFiveEntries(dir / "src");
    CopyLog log;
    const auto copied =
        fm::copyDirectoryAtURL(dir / "src", dir / "dst", log.before(core::Error::userCancelled()),
                               log.didCopy(), log.after(), log.error());
    ASSERT_FALSE(copied.ok());
    EXPECT_TRUE(copied.error().isUserCancelled());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"before 5"}));
    ASSERT_EQ(log.errors.size(), 1u);
    // A missing directory would answer false here, so this also shows that the destination exists
    // although the hook refused.
    EXPECT_TRUE(fm::isEmptyDirectoryAtURL(dir / "dst"));
}

TEST_F(FileExtensionsTest, EntryAlreadyAtTheDestinationFailsWithThePlatformError) {
    const auto names = makeFiveEntries(dir / "src");
    // The second listed entry is the one in the way, so the copy gets through entry 0 before it
    // meets the clash.
    put(dir / "dst" / names[1], "already there");
    CopyLog log;
    const auto copied = fm::copyDirectoryAtURL(dir / "src", dir / "dst", log.before(), log.didCopy(),
                                               log.after(), log.error());
    ASSERT_FALSE(copied.ok());
    EXPECT_TRUE(copied.error().is(core::kPosixErrorDomain, EEXIST)) << copied.error().describe();
    ASSERT_EQ(log.errors.size(), 1u) << "the error hook hears of platform errors too";
    EXPECT_EQ(contentOf(dir / "dst" / names[1]), "already there");
    // Entry 1 gets no "copied" call because it failed, and the copy stops there without the
    // closing hook. Entry 0 is reported as usual.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"before 5", "copied " + names[0] + " 0/5"}));
}

TEST_F(FileExtensionsTest, ClearingEmptiesAnExistingDirectory) {
    // A file, a nested directory and a hidden file, so that clearing has to deal with each kind of
    // entry.
    put(dir / "Temp" / "ob");
    put(dir / "Temp" / "im" / "image");
    put(dir / "Temp" / ".hidden");
    EXPECT_TRUE(fm::clearDirectoryWithURL(dir / "Temp").ok());
    // True needs the directory itself to be there, so clearing takes the contents and leaves an
    // existing directory.
    EXPECT_TRUE(fm::isEmptyDirectoryAtURL(dir / "Temp"));

    const auto missing = fm::clearDirectoryWithURL(dir / "missing");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().is(fm::kErrorDomain, fm::kDirectoryToClearMissing));
    // A failed clear does not make the directory it was asked to empty.
    EXPECT_FALSE(files::exists(dir / "missing"));
    put(dir / "plain file");
    EXPECT_TRUE(fm::clearDirectoryWithURL(dir / "plain file").error().is(fm::kErrorDomain, 2));
}

TEST_F(FileExtensionsTest, ClearingNeverReportsSuccessAfterAFailedRemoval) {
    // The entries of "Backup" cannot be removed: its parent and itself take no changes.
    put(dir / "locked" / "Backup" / "stale archive");
    // On POSIX systems, removing an entry needs write permission on the directory that holds it.
    // Locking "Backup" protects the archive, and locking its parent keeps "Backup" from being
    // removed and made again as a whole.
    testing_support::makeReadOnly(dir / "locked" / "Backup");
    testing_support::makeReadOnly(dir / "locked");
    ScopedPermissionChecks checks;
    const auto cleared = fm::clearDirectoryWithURL(dir / "locked" / "Backup");
    ASSERT_FALSE(cleared.ok());
    EXPECT_EQ(cleared.error().domain, core::kPosixErrorDomain);
    EXPECT_TRUE(fm::fileExistsAtURL(dir / "locked" / "Backup" / "stale archive"));
}

TEST_F(FileExtensionsTest, UrlsAndPathsGrowByComponents) {
    const files::Path base = dir / "Accounts";
    EXPECT_EQ(urls::URLByAppendingPathComponents(base, {"ABC", "ob"}), base / "ABC" / "ob");
    EXPECT_EQ(urls::URLByAppendingPathComponents(base, {}), base);
    // std::filesystem's own slash operator drops the left side when the right side is absolute, so
    // base / "/etc" would be "/etc". The helper has to keep the base.
    EXPECT_EQ(urls::URLByAppendingPathComponents(base, {"/etc"}), base / "etc")
        << "a leading slash does not throw the base away";
    EXPECT_EQ(urls::URLByAppendingPathComponents(base, {"a/b"}), base / "a" / "b");
    EXPECT_EQ(PathByAppendingPathComponents(base, {"Template", "100", "1.0"}),
              (base / "Template" / "100" / "1.0").string());
    EXPECT_EQ(PathByAppendingPathComponents(base, {}), base.string());
}

TEST_F(FileExtensionsTest, DocumentsDirectoryIsTheDataDirectory) {
    // Has to be alive before the helper is called and through both checks, as the directory
    // compared is the one this object provides.
    core::paths::ScopedDataDirectoryForTesting data;
    EXPECT_EQ(application::applicationDocumentsDirectoryURL(), data.path());
    EXPECT_TRUE(fm::directoryExistsAtURL(application::applicationDocumentsDirectoryURL()));
}

} // namespace
