/*
 * Exercises a Dropbox client whose app folder is an ordinary directory on this machine, so a test
 * can plant and inspect files on disk behind the client's back. The file system tests run with
 * manual transfers: a write is staged and queued, and moves on when the test steps or finishes the
 * transfers, which lets the state halfway be checked. Calls that might block on a pipe or an
 * endless file run through a helper with a time limit. The account tests follow a link from the
 * presenter's URLs through the pending state to a stored account, with observers run by the main
 * loop. Process-wide settings such as the fixed clock, the folder override and the quit flag are
 * put back so that one test doesn't change the next.
 */
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/services/DropboxContentHash.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/DropboxPath.h"
#include "support/FileTestSupport.h"
#include "support/OddEntries.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace services::dropbox;
using core::files::Path;

// A text that doesn't parse is recorded as a failure and answered with the root, so the calling
// test goes on with a usable path. The check is an EXPECT because gtest's ASSERT macros return
// without a value and can't stand in a function that returns one.
DropboxPath pathOf(std::string_view text) {
    auto path = DropboxPath::parse(text);
    EXPECT_TRUE(path.has_value()) << text;
    return path.value_or(DropboxPath::root());
}

// Owns a scratch directory for as long as the object lives and removes the whole tree at its end.
// If the directory can't be made, the path becomes "/nonexistent", so the test's later writes fail
// visibly instead of landing in some real folder.
class TemporaryDirectory final {
public:
    TemporaryDirectory()
        : m_path(core::files::makeTemporaryDirectory("dv-dropbox-test").valueOr("/nonexistent")) {}
    ~TemporaryDirectory() { (void)core::files::removeAll(m_path); }
    const Path& path() const { return m_path; }

private:
    Path m_path;
};

// Creates the missing parent folders first, so tests can plant a deep path in one call. A failed
// ASSERT here leaves only this helper: the failure is recorded, but the calling test carries on.
void writeText(const Path& path, std::string_view text) {
    ASSERT_TRUE(core::files::createDirectories(path.parent_path()).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(path, text).ok());
}

// An unreadable or missing file gives the marker "<unreadable>" instead of an empty string, so a
// comparison with expected content fails with a readable message and a missing file can't pass for
// an empty one.
std::string readText(const Path& path) {
    auto bytes = testing_support::readBytes(path);
    return bytes ? core::textOf(bytes.value()) : std::string("<unreadable>");
}

TEST(DropboxPath, ParsesAndRefusesComponentsThatLeaveTheFolder) {
    struct Case {
        std::string_view text;
        std::optional<std::string_view> normalised;
    };
    const Case cases[] = {
        {"/", "/"},
        {"", "/"},
        {"/AccountBackup/ob", "/AccountBackup/ob"},
        {"AccountBackup/im/", "/AccountBackup/im"},
        {"/a/../b", std::nullopt},
        {"/a/./b", std::nullopt},
        {"/a//b", std::nullopt},
        {"/..", std::nullopt},
    };
    // Whether the text parsed is compared first, with an ASSERT, so that reading `*c.normalised`
    // below is valid. For example "AccountBackup/im/" gains a leading slash and loses the trailing
    // one, while "/a//b" is refused outright and not collapsed to "/a/b".
    for (const auto& c : cases) {
        const auto parsed = DropboxPath::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.normalised.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->text(), *c.normalised) << c.text;
        }
    }

    const auto root = DropboxPath::root();
    // The last entry passes its length of 3 explicitly so that the zero byte stays inside the
    // name. Built from the bare literal, the view would end at that byte and hold just "a", a
    // perfectly good component.
    for (const std::string_view bad :
         std::initializer_list<std::string_view>{"", ".", "..", "a/b", std::string_view("a\0b", 3)}) {
        const auto appended = root.appending(bad);
        ASSERT_FALSE(appended.ok()) << bad;
        EXPECT_TRUE(appended.error().is(kErrorDomain, kErrorInvalidPath));
    }
    const auto image = root.appending({"AccountBackup", "im", "A1"});
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image->name(), "A1");
    EXPECT_EQ(image->parent().text(), "/AccountBackup/im");
}

// The file at `path` copied as the download copies it, to the new file `to`.
core::Status copyOut(DropboxFileSystem& fs, const DropboxPath& path, const Path& to) {
    // The source is opened before the destination folder, so a refused source returns its own
    // error before anything at the destination is touched.
    auto file = fs.openFile(path);
    if (!file)
        return file.error();
    // The copy goes to an open folder plus a plain name, not to a path, so the destination is
    // split here into its parent and its last component.
    auto folder = core::files::OpenFolder::open(to.parent_path());
    if (!folder)
        return folder.error();
    return fs.copyData(*file, testing_support::kTestFileLimit, *folder, to.filename().string());
}

// Gives each test a client over `folder`/App with its staging area in `folder`/Staging, and a
// second directory, `local`, for what lies outside the app folder: upload sources, copies and link
// targets.
class DropboxFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock stands still so that the modified time of a pending upload can be compared
        // exactly. The half second is exactly representable in a double and shows that fractions
        // survive.
        core::WallClock::setFixedForTesting(1'700'000'000.5);
        fileSystem = DropboxFileSystem::create(std::make_shared<DropboxAccount>(folder.path() / "App"),
                                               folder.path() / "Staging");
        // Without this the transfer thread would take up queued work by itself, and checks made
        // between two chunks would depend on timing.
        fileSystem->setManualTransfers(true);
    }
    void TearDown() override {
        // The client is released here, while its app and staging folders still exist; the
        // temporary directories are removed afterwards, when the fixture's members are destroyed.
        fileSystem.reset();
        core::WallClock::resetForTesting();
    }
    // Gives the real path on disk of something in the app folder. `relative` must have no leading
    // slash, because joining an absolute path with `/` replaces everything to its left and would
    // point at the real root.
    Path app(std::string_view relative) const { return folder.path() / "App" / relative; }

    TemporaryDirectory folder;
    TemporaryDirectory local;
    std::shared_ptr<DropboxFileSystem> fileSystem;
};

TEST_F(DropboxFileSystemTest, FoldersFilesInfoAndDeletion) {
    auto root = fileSystem->listFolder(DropboxPath::root());
    ASSERT_TRUE(root.ok());
    EXPECT_TRUE(root->empty());

    auto missing = fileSystem->fileInfo(pathOf("/AccountBackup"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().is(kErrorDomain, kErrorNotFound));

    // "/AccountBackup" was just shown to be missing, so this call has to create the parent as well
    // as "im". Creating the same folder again is an error of its own, kErrorExists, not a silent
    // success.
    ASSERT_TRUE(fileSystem->createFolder(pathOf("/AccountBackup/im")).ok());
    const auto again = fileSystem->createFolder(pathOf("/AccountBackup/im"));
    ASSERT_FALSE(again.ok());
    EXPECT_TRUE(again.error().is(kErrorDomain, kErrorExists));

    auto created = fileSystem->createFile(pathOf("/AccountBackup/ob"));
    ASSERT_TRUE(created.ok());
    EXPECT_TRUE(fileSystem->createFile(pathOf("/AccountBackup/ob")).error().is(kErrorDomain, kErrorExists));
    // These go straight to disk, B before A, so the order checked below can't simply be the order
    // of creation. The third name is that of an unfinished upload, which a listing has to leave
    // out: three files are written and two are expected.
    writeText(app("AccountBackup/im/B"), "bb");
    writeText(app("AccountBackup/im/A"), "a");
    writeText(app("AccountBackup/im/.~dropbox-upload-9"), "partial");

    auto images = fileSystem->listFolder(pathOf("/AccountBackup/im"));
    ASSERT_TRUE(images.ok());
    ASSERT_EQ(images->size(), 2u);
    EXPECT_EQ((*images)[0].path.text(), "/AccountBackup/im/A");
    EXPECT_EQ((*images)[1].size, 2);
    EXPECT_FALSE((*images)[1].isFolder);

    auto info = fileSystem->fileInfo(pathOf("/AccountBackup"));
    ASSERT_TRUE(info.ok());
    EXPECT_TRUE(info->isFolder);

    // Opening a missing file must give kErrorNotFound, while opening a folder merely has to fail;
    // the test pins no code for that.
    EXPECT_TRUE(fileSystem->openFile(pathOf("/AccountBackup/im/C")).error().is(kErrorDomain, kErrorNotFound));
    EXPECT_FALSE(fileSystem->openFile(pathOf("/AccountBackup/im")).ok());

    ASSERT_TRUE(fileSystem->deletePath(pathOf("/AccountBackup/im/A")).ok());
    EXPECT_FALSE(core::files::exists(app("AccountBackup/im/A")));
    EXPECT_TRUE(
        fileSystem->deletePath(pathOf("/AccountBackup/im/A")).error().is(kErrorDomain, kErrorNotFound));
    EXPECT_FALSE(fileSystem->deletePath(DropboxPath::root()).ok());
}

// The service's metadata carries the hash of each file's content: SHA-256 over the SHA-256s of its
// 4 MiB blocks (values from an independent implementation).
TEST_F(DropboxFileSystemTest, MetadataCarriesTheServicesContentHash) {
    struct Case {
        const char* name;
        std::string content;
        const char* hash;
    };
    // The sizes sit on the edges of the block rule. No content means no blocks, so the outer hash
    // runs over nothing; exactly one block gives one inner digest, and one byte more gives two,
    // the second over a single byte. Each name doubles as the file's name on disk.
    const Case cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"small", "abc", "4f8b42c22dd3729b519ba6f68d2da7cc5b2d606d05daed5ad5128cc03e6c6358"},
        {"one block", std::string(kContentHashBlockSize, 'x'),
         "7cb1633b75c3caf1295e18a48aeb3f8bd7f74c5bafa25b4211433cfb2de6de12"},
        {"a block and a byte", std::string(kContentHashBlockSize + 1, 'x'),
         "656e7e27f7d0459e319264cdccb61f6667e8e964f8e763c332f35d36ee1cb924"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(app(std::string("AccountBackup/im/") + c.name), c.content);
        EXPECT_EQ(contentHash(core::bytesOf(c.content)), c.hash);
        auto info = fileSystem->fileInfo(pathOf(std::string("/AccountBackup/im/") + c.name));
        ASSERT_TRUE(info.ok());
        EXPECT_EQ(info->contentHash, c.hash);
    }
    auto listed = fileSystem->listFolder(pathOf("/AccountBackup/im"));
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed->size(), std::size(cases));
    // The listing and the single lookup must report the same hash for a file, so callers may use
    // either one.
    for (const auto& entry : *listed)
        EXPECT_EQ(entry.contentHash, fileSystem->fileInfo(entry.path)->contentHash) << entry.path.text();
    EXPECT_EQ(fileSystem->fileInfo(pathOf("/AccountBackup"))->contentHash, "") << "a folder has none";
}

// The app folder is a folder of this machine: a link put anywhere in it is never followed. It is
// listed by its name, and every use of it, or of a path through it, is refused.
TEST_F(DropboxFileSystemTest, NoLinkBelowTheAppFolderIsFollowed) {
    writeText(local.path() / "elsewhere" / "A", "not ours");
    writeText(app("AccountBackup/ob"), "store");
    // One link stands for a folder and the next for a file. Both targets exist and are readable,
    // so a client that followed them would succeed, and the refusals below can't come from a
    // dangling link.
    std::filesystem::create_symlink(local.path() / "elsewhere", app("AccountBackup/im"));
    std::filesystem::create_symlink(local.path() / "elsewhere" / "A", app("AccountBackup/linked"));
    // The refusal has to be ELOOP, the POSIX error for a symbolic link met where none may be
    // followed. A plain "not found" would hide the reason and fails the check.
    const auto refused = [](const core::Error& error) { return error.is(core::kPosixErrorDomain, ELOOP); };

    // The three paths are a link to a folder, a file reached through that link, and a link to a
    // file, so both the last component and the ones before it are covered.
    for (const auto* path : {"/AccountBackup/im", "/AccountBackup/im/A", "/AccountBackup/linked"}) {
        SCOPED_TRACE(path);
        const auto info = fileSystem->fileInfo(pathOf(path));
        ASSERT_FALSE(info.ok());
        EXPECT_TRUE(refused(info.error())) << info.error().describe();
        const auto opened = fileSystem->openFile(pathOf(path));
        ASSERT_FALSE(opened.ok());
        EXPECT_TRUE(refused(opened.error())) << opened.error().describe();
    }
    const auto listed = fileSystem->listFolder(pathOf("/AccountBackup/im"));
    ASSERT_FALSE(listed.ok());
    EXPECT_TRUE(refused(listed.error()));
    const auto parent = fileSystem->listFolder(pathOf("/AccountBackup"));
    ASSERT_TRUE(parent.ok());
    // Entries come sorted by name: "im" (a link), "linked" (a link) and "ob" (a file). The two
    // links count as entries although using them is refused.
    ASSERT_EQ(parent->size(), 3u);
    EXPECT_EQ((*parent)[0].path.text(), "/AccountBackup/im");
    EXPECT_FALSE((*parent)[0].isFolder) << "described by its name, never followed";
    EXPECT_EQ((*parent)[0].contentHash, "");

    // A delete removes a link itself, never what it points to; through a link it is refused.
    const auto through = fileSystem->deletePath(pathOf("/AccountBackup/im/A"));
    ASSERT_FALSE(through.ok());
    EXPECT_TRUE(refused(through.error())) << through.error().describe();
    for (const auto* path : {"/AccountBackup/im", "/AccountBackup/linked"}) {
        SCOPED_TRACE(path);
        const auto deleted = fileSystem->deletePath(pathOf(path));
        ASSERT_TRUE(deleted.ok()) << deleted.error().describe();
        // `substr(1)` drops the leading slash that `app` can't take. The link's target still
        // stands at this point, so a link left behind would be seen as existing.
        EXPECT_FALSE(core::files::exists(app(std::string_view(path).substr(1))));
    }
    EXPECT_EQ(readText(local.path() / "elsewhere" / "A"), "not ours");

    // A link above the app folder is the user's own choice of where it lives.
    std::filesystem::create_symlink(folder.path() / "App", local.path() / "AppLink");
    // This client reaches the same app folder through a link in the folder's own path. The lookup
    // must work, and the size of 5 is that of "store", written at the start of the test.
    const auto linkedAccount = DropboxFileSystem::create(
        std::make_shared<DropboxAccount>(local.path() / "AppLink"), folder.path() / "Staging");
    const auto store = linkedAccount->fileInfo(pathOf("/AccountBackup/ob"));
    ASSERT_TRUE(store.ok()) << store.error().describe();
    EXPECT_EQ(store->size, 5);
}

// A pipe, a socket, a device or a link to one in the app folder: listed by name without being
// opened (a listing hashes what it lists), refused by name when read, and removed without being
// opened; nothing waits on any of them.
TEST_F(DropboxFileSystemTest, WhatIsNoFileOfItsOwnIsNamedAndNeverWaitedOn) {
    ASSERT_TRUE(core::files::createDirectories(app("AccountBackup/im")).ok());
    writeText(local.path() / "elsewhere" / "kept", "kept");
    std::vector<std::string> planted;
    for (const auto& odd : testing_support::oddEntries(local.path() / "elsewhere")) {
        std::string whyNot;
        const std::string name = "odd" + std::to_string(planted.size());
        // An entry that can't be made on this system is skipped. Numbering by the size of
        // `planted` keeps the names free of gaps, so "odd0", "odd1" and so on match what is really
        // in the folder.
        if (odd.make(app("AccountBackup/im/" + name), whyNot))
            planted.push_back(name);
    }
    // Guards against an empty success: if hardly anything could be planted, the loops below would
    // pass while checking next to nothing.
    ASSERT_GE(planted.size(), 5u);
    // The result is an optional that stays empty when the call gives no answer in time. The lambda
    // holds its own shared pointer to the client, so a call that is still stuck after the test has
    // given up doesn't use a destroyed object.
    const auto listed = testing_support::answerInTime<core::Result<std::vector<FileInfo>>>(
        [fs = fileSystem] { return fs->listFolder(pathOf("/AccountBackup/im")); });
    ASSERT_TRUE(listed.has_value()) << "the listing waits";
    ASSERT_TRUE(listed->ok()) << listed->error().describe();
    ASSERT_EQ((*listed)->size(), planted.size());
    for (const auto& info : **listed)
        EXPECT_EQ(info.contentHash, "") << info.path.text();

    for (const auto& name : planted) {
        SCOPED_TRACE(name);
        const auto path = pathOf("/AccountBackup/im/" + name);
        const auto read = testing_support::answerInTime<core::Result<core::Bytes>>([fs = fileSystem, path] {
            auto file = fs->openFile(path);
            return file ? fs->readData(*file, testing_support::kTestFileLimit)
                        : core::Result<core::Bytes>(file.error());
        });
        ASSERT_TRUE(read.has_value()) << "the read waits";
        ASSERT_FALSE(read->ok());
        // The error must name the entry it concerns, so that a user can find and remove it; the
        // check looks for the end of its path in the message.
        EXPECT_NE(read->error().message.find("im/" + name), std::string::npos) << read->error().describe();
        const auto copied = testing_support::answerInTime<core::Status>(
            [fs = fileSystem, path, to = local.path() / "copy"] { return copyOut(*fs, path, to); });
        ASSERT_TRUE(copied.has_value()) << "the copy waits";
        ASSERT_FALSE(copied->ok());
        EXPECT_NE(copied->error().message.find("im/" + name), std::string::npos)
            << copied->error().describe();
        EXPECT_FALSE(core::files::exists(local.path() / "copy")) << "a refused copy leaves nothing";
        const auto deleted = testing_support::answerInTime<core::Status>(
            [fs = fileSystem, path] { return fs->deletePath(path); });
        ASSERT_TRUE(deleted.has_value()) << "the removal waits";
        EXPECT_TRUE(deleted->ok()) << deleted->error().describe();
    }
    // A failed listing is replaced by a list holding "?", which isn't empty, so an unreadable
    // folder can't pass for an emptied one.
    EXPECT_TRUE(core::files::listNames(app("AccountBackup/im")).valueOr({"?"}).empty());
    EXPECT_EQ(readText(local.path() / "elsewhere" / "kept"), "kept");
}

// What someone may put at the store's name while a restore or a backup reads it: a file that grows
// while it is read (as fast as it can, up to far past what any read takes), a link to a file
// elsewhere, a link to /dev/zero, a sparse file past any upload, a pipe. The read, the file's
// information (its hash) and the listing each end, never bring in a byte from elsewhere, and a read
// takes no more of a growing file than it held when it was opened.
TEST_F(DropboxFileSystemTest, EveryLookAtAFileEndsWhateverStandsAtItsName) {
    writeText(local.path() / "elsewhere", "outside");
    // Bounds the growing file at 200 MiB, so the disk isn't filled if a call hangs. Together with
    // the 5 bytes of "start" it is also the upper bound for what a read or copy may return.
    constexpr std::uint64_t kGrowth = 200ULL * 1024 * 1024;
    struct Case {
        const char* name;
        std::function<void(const Path& at)> make;
        // Set for the one case with a regular file of acceptable size. It starts the writer thread
        // and also decides whether the read and the copy are expected to succeed.
        bool grows;
    } const cases[] = {
        {"a growing file", [](const Path& at) { writeText(at, "start"); }, true},
        {"a link to a file elsewhere",
         [this](const Path& at) { std::filesystem::create_symlink(local.path() / "elsewhere", at); }, false},
        {"a link to /dev/zero", [](const Path& at) { std::filesystem::create_symlink("/dev/zero", at); },
         false},
        {"a sparse file past any upload",
         [](const Path& at) {
             writeText(at, "x");
             // Sets the length to 1 TiB without writing that much data. A client that judged the
             // file by reading it would run into the time limit.
             std::filesystem::resize_file(at, 1ULL << 40);
         },
         false},
        {"a pipe", [](const Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, false},
    };
    const auto store = pathOf("/AccountBackup/ob");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(core::files::createDirectories(app("AccountBackup")).ok());
        c.make(app("AccountBackup/ob"));
        std::atomic<bool> stop{false};
        std::thread grower;
        if (c.grows)
            grower = std::thread([&stop, at = app("AccountBackup/ob")] {
                // Opened for appending, so "start" stays at the front. The path is this thread's
                // own copy, but `stop` is borrowed from the loop body, so the thread must be
                // joined before that body ends.
                std::ofstream out(at, std::ios::binary | std::ios::app);
                const std::string chunk(64 * 1024, 'g');
                // Three things end the loop: the stop flag, the size bound, and a stream error
                // such as a full disk. Each 64 KiB chunk is flushed at once, so the file really
                // grows under the reader and the bytes don't sit in the stream's buffer.
                for (std::uint64_t written = 0; !stop.load() && written < kGrowth && out;
                     written += chunk.size())
                    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())).flush();
            });
        const auto read = testing_support::answerInTime<core::Result<core::Bytes>>([fs = fileSystem, store] {
            auto file = fs->openFile(store);
            return file ? fs->readData(*file, testing_support::kTestFileLimit)
                        : core::Result<core::Bytes>(file.error());
        });
        (void)core::files::removeAll(local.path() / "copy");
        // An earlier case may have left a copy, and copying onto an existing name is refused, so
        // the name was cleared just before this. Otherwise a later case could fail for the wrong
        // reason.
        const auto copied = testing_support::answerInTime<core::Status>(
            [fs = fileSystem, store, to = local.path() / "copy"] { return copyOut(*fs, store, to); });
        const auto info = testing_support::answerInTime<core::Result<FileInfo>>(
            [fs = fileSystem, store] { return fs->fileInfo(store); });
        const auto listed = testing_support::answerInTime<core::Result<std::vector<FileInfo>>>(
            [fs = fileSystem] { return fs->listFolder(pathOf("/AccountBackup")); });
        // The writer is stopped and joined before the first ASSERT below. A failed ASSERT returns
        // from the test, and destroying a thread that is still joinable ends the whole process.
        stop = true;
        if (grower.joinable())
            grower.join();
        ASSERT_TRUE(read.has_value()) << "the read waits";
        ASSERT_TRUE(copied.has_value()) << "the copy waits";
        ASSERT_TRUE(info.has_value()) << "the information waits";
        ASSERT_TRUE(listed.has_value()) << "the listing waits";
        EXPECT_EQ(read->ok(), c.grows);
        if (read->ok()) {
            // The exact size depends on how far the writer had come when the file was opened, so
            // only the upper bound and the first five bytes are checked.
            EXPECT_LE(read->value().size(), kGrowth + 5);
            EXPECT_EQ(core::textOf(read->value()).substr(0, 5), "start");
        } else {
            EXPECT_NE(read->error().message.find("AccountBackup/ob"), std::string::npos)
                << read->error().describe();
        }
        EXPECT_EQ(copied->ok(), c.grows);
        if (copied->ok()) {
            const auto copy = readText(local.path() / "copy");
            EXPECT_LE(copy.size(), kGrowth + 5);
            EXPECT_EQ(copy.substr(0, 5), "start");
        } else {
            EXPECT_NE(copied->error().message.find("AccountBackup/ob"), std::string::npos)
                << copied->error().describe();
            EXPECT_FALSE(core::files::exists(local.path() / "copy")) << "a refused copy leaves nothing";
        }
        // Looking up or listing a link may succeed or fail here. What counts is that no reported
        // hash equals the hash of "outside", since that would show the content behind the link had
        // been read.
        const auto outsideHash = contentHash(core::bytesOf("outside"));
        if (info->ok()) {
            EXPECT_NE(info->value().contentHash, outsideHash);
        }
        ASSERT_TRUE(listed->ok()) << listed->error().describe();
        for (const auto& entry : listed->value())
            EXPECT_NE(entry.contentHash, outsideHash) << entry.path.text();
        // Clears the name for the next case: creating a link or a pipe fails when something
        // already stands there.
        ASSERT_TRUE(fileSystem->deletePath(store).ok());
    }
    EXPECT_EQ(readText(local.path() / "elsewhere"), "outside");
}

// A file of any size costs nothing to make (a sparse one): one larger than any upload is described
// by its size and never read for its hash, and a hash under way stops at a quit.
TEST_F(DropboxFileSystemTest, AFileLargerThanAnyUploadIsJudgedByItsSizeAndHashingStopsAtAQuit) {
    constexpr std::int64_t kHuge = 100LL * 1024 * 1024 * 1024;
    ASSERT_TRUE(core::files::createDirectories(app("AccountBackup/im")).ok());
    for (const auto* name : {"huge", "small"})
        writeText(app(std::string("AccountBackup/im/") + name), "x");
    // Stretches the one-byte file to 100 GiB of mostly unwritten space. "huge" sorts before
    // "small", so it is entry 0 in the listings below, and the small neighbour must still get its
    // hash.
    std::filesystem::resize_file(app("AccountBackup/im/huge"), static_cast<std::uintmax_t>(kHuge));

    const auto listed = fileSystem->listFolder(pathOf("/AccountBackup/im"));
    ASSERT_TRUE(listed.ok()) << listed.error().describe();
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].size, kHuge);
    EXPECT_EQ((*listed)[0].contentHash, "") << "never read";
    EXPECT_EQ((*listed)[1].contentHash, contentHash(core::bytesOf("x")));
    const auto info = fileSystem->fileInfo(pathOf("/AccountBackup/im/huge"));
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->size, kHuge);
    EXPECT_EQ(info->contentHash, "");

    // The hash itself: refused by its size before a block is asked for, stopped between blocks.
    const auto sparse = local.path() / "sparse";
    writeText(sparse, "x");
    std::filesystem::resize_file(sparse, 8 * kContentHashBlockSize);
    int asked = 0;
    // The callback would ask for a stop on its very first call. Getting EFBIG with `asked` still
    // at 0 therefore proves that the size, 8 blocks against a limit of 4, is checked before the
    // callback is consulted.
    const auto refused =
        contentHashOfFile(sparse, 4 * kContentHashBlockSize, [&asked] { return ++asked > 0; });
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().is(core::kPosixErrorDomain, EFBIG)) << refused.error().describe();
    EXPECT_EQ(asked, 0);
    // The callback is asked before each block. Calls 1 and 2 answer false and let a block through,
    // and call 3 answers true, which gives ECANCELED with `asked` at 3. The largest possible limit
    // keeps the size check out of the way.
    const auto stopped = contentHashOfFile(sparse, UINT64_MAX, [&asked] { return ++asked > 2; });
    ASSERT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.error().is(core::kPosixErrorDomain, ECANCELED)) << stopped.error().describe();
    EXPECT_EQ(asked, 3) << "two blocks hashed, then the quit seen";

    // The client's own hashing stops when the program quits: the listing says so and ends.
    std::filesystem::resize_file(app("AccountBackup/im/huge"), 8 * kContentHashBlockSize);
    core::RunLoop::main().quit();
    const auto quitting = fileSystem->listFolder(pathOf("/AccountBackup/im"));
    // A listing of names reads no file, so nothing of it stops at a quit.
    const auto names =
        fileSystem->listFolder(pathOf("/AccountBackup/im"), DropboxFileSystem::ContentHashes::Omitted);
    // The quit is undone before the first ASSERT, because a failed one returns at once and would
    // leave the main loop quitting for the tests that follow.
    core::RunLoop::main().resetForTesting();
    ASSERT_FALSE(quitting.ok());
    EXPECT_TRUE(quitting.error().is(core::kPosixErrorDomain, ECANCELED)) << quitting.error().describe();
    ASSERT_TRUE(names.ok()) << names.error().describe();
    ASSERT_EQ(names->size(), 2u);
    EXPECT_EQ((*names)[0].size, static_cast<std::int64_t>(8 * kContentHashBlockSize));
    EXPECT_EQ((*names)[1].contentHash, "") << "not read";
    // The same listing succeeds once the quit has been taken back, so the client looks at the
    // loop's present state and doesn't remember an earlier stop.
    EXPECT_TRUE(fileSystem->listFolder(pathOf("/AccountBackup/im")).ok());
}

// The hash of a file read from the folder is the service's hash of its bytes, whatever its size
// against the blocks (a small file's read takes no more room than the file), also for a file that
// grows while it is hashed.
TEST_F(DropboxFileSystemTest, AFilesHashIsTheHashOfItsBytesAtEverySizeAgainstTheBlocks) {
    const auto bytesOf = [](std::size_t size) {
        core::Bytes bytes(size);
        // Multiplying by 31 alone would repeat every 256 bytes. Mixing in `i >> 11` changes the
        // pattern every 2 KiB, so neighbouring stretches differ and a read that skips or repeats
        // one shows up in the hash.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 31) ^ (i >> 11));
        return bytes;
    };
    const auto file = local.path() / "hashed";
    // Covers the empty file, a single byte, one byte short of a block, exactly one block, one byte
    // over, and two full blocks with a tail of 7 bytes.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, kContentHashBlockSize - 1, kContentHashBlockSize,
          kContentHashBlockSize + 1, 2 * kContentHashBlockSize + 7}) {
        SCOPED_TRACE(size);
        const auto bytes = bytesOf(size);
        ASSERT_TRUE(core::files::writeFileAtomically(file, bytes).ok());
        // An empty callback is allowed and means that nothing asks for a stop.
        const auto hashed = contentHashOfFile(file, UINT64_MAX, {});
        ASSERT_TRUE(hashed.ok()) << hashed.error().describe();
        EXPECT_EQ(*hashed, contentHash(bytes));
    }

    const auto grown = bytesOf(kContentHashBlockSize + 5);
    ASSERT_TRUE(core::files::writeFileAtomically(file, core::ByteView(grown.data(), 10)).ok());
    bool appended = false;
    // The file holds 10 bytes when hashing starts. The first call appends the rest, up to one
    // block and 5 bytes, and the temporary stream is closed before the callback returns. The hash
    // must then cover everything, so it can't rely on the size seen at the start, and it has to
    // cross the end of a block.
    const auto hashed = contentHashOfFile(file, UINT64_MAX, [&] {
        if (!appended) {
            std::ofstream(file, std::ios::binary | std::ios::app)
                .write(reinterpret_cast<const char*>(grown.data() + 10),
                       static_cast<std::streamsize>(grown.size() - 10));
            appended = true;
        }
        return false;
    });
    ASSERT_TRUE(hashed.ok()) << hashed.error().describe();
    EXPECT_EQ(*hashed, contentHash(grown));
}

TEST_F(DropboxFileSystemTest, MoveTakesAWholeFolderOrRefuses) {
    writeText(app("Upload/ob"), "store");
    writeText(app("Upload/im/A"), "a");
    writeText(app("Kept/ob"), "kept");

    ASSERT_TRUE(fileSystem->movePath(pathOf("/Upload"), pathOf("/Pending")).ok());
    EXPECT_FALSE(core::files::exists(app("Upload")));
    EXPECT_EQ(readText(app("Pending/ob")), "store");
    EXPECT_EQ(readText(app("Pending/im/A")), "a");

    struct Case {
        const char* from;
        const char* to;
        long code;
    };
    // These cases build on the move above: "/Upload" is gone by now, so moving it again finds
    // nothing, while "/Pending" exists but would land on a folder that is already there.
    const Case refused[] = {
        {"/Upload", "/Elsewhere", kErrorNotFound},
        {"/Pending", "/Kept", kErrorExists},
    };
    for (const auto& c : refused) {
        const auto moved = fileSystem->movePath(pathOf(c.from), pathOf(c.to));
        ASSERT_FALSE(moved.ok()) << c.from;
        EXPECT_TRUE(moved.error().is(kErrorDomain, c.code)) << c.from;
    }
    EXPECT_EQ(readText(app("Kept/ob")), "kept") << "a refused move must not touch its target";
    EXPECT_FALSE(fileSystem->movePath(DropboxPath::root(), pathOf("/Root")).ok());

    // The injected error must come back with its own domain and code, not translated into one of
    // the client's errors, and the failed move must leave the source in place.
    const core::Error offline{"NSURLErrorDomain", -1009, "offline"};
    fileSystem->injectFailure(DropboxFileSystem::Operation::Move, pathOf("/Pending"), offline);
    EXPECT_TRUE(fileSystem->movePath(pathOf("/Pending"), pathOf("/AccountBackup"))
                    .error()
                    .is("NSURLErrorDomain", -1009));
    EXPECT_TRUE(core::files::exists(app("Pending/ob")));
}

TEST_F(DropboxFileSystemTest, WriteTakesTheFileOverAndUploadsItInChunks) {
    writeText(app("AccountBackup/ob"), "old");
    auto file = fileSystem->openFile(pathOf("/AccountBackup/ob"));
    ASSERT_TRUE(file.ok());
    // The observer notes the progress at each call, so `seen` shows both how often it was called
    // and with what values.
    std::vector<float> seen;
    std::vector<std::thread::id> threads;
    (*file)->addObserver("tag", [&] {
        seen.push_back((*file)->status().progress);
        threads.push_back(std::this_thread::get_id());
    });

    const Path source = local.path() / "staging" / "ob";
    writeText(source, std::string(250, 'x'));
    // With chunks of 100 bytes the 250-byte file takes three steps, of 100, 100 and 50 bytes,
    // which gives the progress values 0.4, 0.8 and 1.0 checked below.
    fileSystem->setChunkSize(100);
    ASSERT_TRUE(fileSystem->writeContentsOfFile(*file, source).ok());
    // Taken over: the caller may remove its staging folder at once.
    EXPECT_FALSE(core::files::exists(source));
    ASSERT_TRUE(core::files::removeAll(local.path() / "staging").ok());

    // Between the write and the last chunk the client shows two views. Its information and reads
    // already describe the new 250 bytes, stamped with the fixed clock, while the file in the app
    // folder still holds "old".
    EXPECT_FALSE((*file)->status().cached);
    EXPECT_TRUE((*file)->status().transferring);
    auto pending = fileSystem->fileInfo(pathOf("/AccountBackup/ob"));
    ASSERT_TRUE(pending.ok());
    EXPECT_EQ(pending->size, 250);
    EXPECT_DOUBLE_EQ(pending->modifiedTime, 1'700'000'000.5);
    EXPECT_EQ(readText(app("AccountBackup/ob")), "old");
    auto newest = fileSystem->readData(*file, testing_support::kTestFileLimit);
    ASSERT_TRUE(newest.ok());
    EXPECT_EQ(core::textOf(newest.value()), std::string(250, 'x')) << "reading follows the last write";
    {
        auto to = core::files::OpenFolder::open(local.path());
        ASSERT_TRUE(to.ok());
        ASSERT_TRUE(fileSystem->copyData(*file, testing_support::kTestFileLimit, *to, "copy").ok());
        EXPECT_EQ(readText(local.path() / "copy"), std::string(250, 'x')) << "a copy follows the last write";
        EXPECT_TRUE(fileSystem->copyData(*file, testing_support::kTestFileLimit, *to, "copy")
                        .error()
                        .is(core::kPosixErrorDomain, EEXIST))
            << "a copy never writes over what stands at its name";
    }

    // Two steps send 200 of the 250 bytes, yet the app folder's file is still the old one: new
    // content appears there as a whole with the last chunk. The return value counts the steps
    // really made, so asking for 5 with one chunk left gives 1.
    EXPECT_EQ(fileSystem->stepTransfers(2), 2u);
    EXPECT_EQ(readText(app("AccountBackup/ob")), "old");
    EXPECT_EQ(fileSystem->stepTransfers(5), 1u);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0], 0.4f);
    EXPECT_FLOAT_EQ(seen[1], 0.8f);
    EXPECT_EQ(seen[2], 1.0f);
    EXPECT_TRUE((*file)->status().isComplete());
    EXPECT_TRUE((*file)->status().cached);
    EXPECT_EQ(readText(app("AccountBackup/ob")), std::string(250, 'x'));

    auto after = fileSystem->fileInfo(pathOf("/AccountBackup/ob"));
    ASSERT_TRUE(after.ok());
    // The time is now compared to within a millisecond, which allows for rounding of a file's
    // timestamp, whereas the pending time above had to match as a double.
    EXPECT_NEAR(after->modifiedTime, 1'700'000'000.5, 1e-3);

    (*file)->removeObservers("tag");
    // The source has to be written again because the first write took the file away. The observer
    // was removed before this second upload, so `seen` must stay at three entries.
    writeText(source, "y");
    ASSERT_TRUE(fileSystem->writeContentsOfFile(*file, source).ok());
    fileSystem->finishTransfers();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(readText(app("AccountBackup/ob")), "y");

    fileSystem->close(*file);
    writeText(source, "z");
    EXPECT_TRUE(fileSystem->writeContentsOfFile(*file, source).error().is(kErrorDomain, kErrorClosed));
}

// Several running instances stage under one root, each in a locked folder of its own: a start
// removes what a killed one left there and never another living client's staged uploads, which
// still land; a client's folder goes with it.
TEST_F(DropboxFileSystemTest, AStartTakesOnlyTheStagingNoLivingClientHolds) {
    const Path root = folder.path() / "Staging";
    auto other = DropboxFileSystem::create(std::make_shared<DropboxAccount>(folder.path() / "App"), root);
    other->setManualTransfers(true);
    // Two clients share one staging root and must not share a folder, since each folder's life is
    // tied to its own client.
    ASSERT_NE(other->stagingDirectory(), fileSystem->stagingDirectory());
    for (const auto& client : {fileSystem, other})
        EXPECT_EQ(client->stagingDirectory().parent_path(), root);
    // What a process killed during an upload left: its folder, no longer locked by anyone.
    writeText(root / "client-killed" / "upload-1", "staged by a killed process");

    // Creates a file and queues an upload for it through the given client. Both clients transfer
    // manually, so each upload stays in staging until it is finished below, which is the state the
    // cleanup has to respect.
    const auto stage = [&](const std::shared_ptr<DropboxFileSystem>& client, const char* name) {
        auto file = client->createFile(pathOf(std::string("/AccountBackup/") + name));
        EXPECT_TRUE(file.ok());
        writeText(local.path() / name, std::string("from ") + name);
        EXPECT_TRUE(client->writeContentsOfFile(*file, local.path() / name).ok());
        return *file;
    };
    const auto mine = stage(fileSystem, "mine");
    const auto theirs = stage(other, "theirs");

    // Runs while both clients hold one staged upload each. Just the folder without an owner may
    // go; the counts of 1 and the finished uploads below show that the other two were left whole.
    ASSERT_TRUE(DropboxFileSystem::removeStagingLeftovers(root).ok());
    EXPECT_FALSE(core::files::exists(root / "client-killed"));
    EXPECT_EQ(core::files::listNames(fileSystem->stagingDirectory()).valueOr({}).size(), 1u);
    EXPECT_EQ(core::files::listNames(other->stagingDirectory()).valueOr({}).size(), 1u);
    fileSystem->finishTransfers();
    other->finishTransfers();
    EXPECT_TRUE(mine->status().isComplete());
    EXPECT_TRUE(theirs->status().isComplete());
    EXPECT_EQ(readText(app("AccountBackup/mine")), "from mine");
    EXPECT_EQ(readText(app("AccountBackup/theirs")), "from theirs");

    // The path is copied before the client is released, because afterwards there is no object left
    // to ask. The folder's removal is then the work of the client's destruction, not of another
    // cleanup call.
    const Path theirFolder = other->stagingDirectory();
    other.reset();
    EXPECT_FALSE(core::files::exists(theirFolder));
    EXPECT_EQ(core::files::listNames(root).valueOr({}),
              std::vector<std::string>{fileSystem->stagingDirectory().filename().string()});
    ASSERT_TRUE(DropboxFileSystem::removeStagingLeftovers(folder.path() / "missing").ok())
        << "no root: nothing to do";
}

TEST_F(DropboxFileSystemTest, FailuresReachTheCallerOrTheFileStatus) {
    writeText(app("AccountBackup/ob"), "old");
    auto file = fileSystem->openFile(pathOf("/AccountBackup/ob"));
    ASSERT_TRUE(file.ok());
    int calls = 0;
    (*file)->addObserver("tag", [&] { ++calls; });

    const core::Error offline{"NSURLErrorDomain", -1009, "offline"};
    // The failure is tied to the transfer, so the write still returns success once it has taken
    // the source. The error shows up later, in the file's status, after a single observer call,
    // and the stored content stays "old".
    fileSystem->injectFailure(DropboxFileSystem::Operation::Transfer, pathOf("/AccountBackup/ob"), offline);
    const Path source = local.path() / "ob";
    writeText(source, "new");
    ASSERT_TRUE(fileSystem->writeContentsOfFile(*file, source).ok());
    fileSystem->finishTransfers();
    EXPECT_EQ(calls, 1);
    const auto status = (*file)->status();
    ASSERT_TRUE(status.error.has_value());
    EXPECT_TRUE(status.error->is("NSURLErrorDomain", -1009));
    EXPECT_FALSE(status.isComplete());
    EXPECT_EQ(readText(app("AccountBackup/ob")), "old");

    struct Case {
        DropboxFileSystem::Operation operation;
        std::function<bool()> call;
    };
    // Each call reduces its result to whether it succeeded, so operations with different result
    // types fit into one table.
    const Case cases[] = {
        {DropboxFileSystem::Operation::List,
         [&] { return fileSystem->listFolder(DropboxPath::root()).ok(); }},
        {DropboxFileSystem::Operation::Info,
         [&] { return fileSystem->fileInfo(pathOf("/AccountBackup/ob")).ok(); }},
        {DropboxFileSystem::Operation::Open,
         [&] { return fileSystem->openFile(pathOf("/AccountBackup/ob")).ok(); }},
        {DropboxFileSystem::Operation::Read,
         [&] { return fileSystem->readData(*file, testing_support::kTestFileLimit).ok(); }},
        {DropboxFileSystem::Operation::CreateFolder,
         [&] { return fileSystem->createFolder(pathOf("/X")).ok(); }},
    };
    for (const auto& c : cases) {
        // Without a path the failure applies to the next call of that operation, whatever it is
        // about. The first call uses it up and the second one must succeed.
        fileSystem->injectFailure(c.operation, std::nullopt, offline);
        EXPECT_FALSE(c.call()) << static_cast<int>(c.operation);
        EXPECT_TRUE(c.call()) << "an injected failure is used once: " << static_cast<int>(c.operation);
        // The second call really created "/X", so it is deleted again to leave the app folder as
        // it was.
        if (c.operation == DropboxFileSystem::Operation::CreateFolder) {
            ASSERT_TRUE(fileSystem->deletePath(pathOf("/X")).ok());
        }
    }
}

TEST_F(DropboxFileSystemTest, ReadingAFileNotOnTheDeviceWaitsForItsDownload) {
    writeText(app("AccountBackup/ob"), std::string(300, 'o'));
    fileSystem->setChunkSize(100);
    // Makes the file count as known but not downloaded, so opening it has to start a transfer. Its
    // 300 bytes in chunks of 100 take three steps.
    fileSystem->markNotCachedForTesting(pathOf("/AccountBackup/ob"));
    auto file = fileSystem->openFile(pathOf("/AccountBackup/ob"));
    ASSERT_TRUE(file.ok());
    EXPECT_FALSE((*file)->status().cached);

    // The read runs on a second thread because it blocks until the download is complete, while
    // this thread has to step the transfers. `std::launch::async` matters: a deferred call would
    // not start before `get`.
    auto reading = std::async(std::launch::async,
                              [&] { return fileSystem->readData(*file, testing_support::kTestFileLimit); });
    // Still waiting after 50 ms shows that the read doesn't return early with partial content. One
    // step then brings 100 of 300 bytes, a third, and finishing the rest releases the reader.
    EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    fileSystem->stepTransfers(1);
    EXPECT_FLOAT_EQ((*file)->status().progress, 1.0f / 3.0f);
    fileSystem->finishTransfers();
    auto data = reading.get();
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(data->size(), 300u);
    EXPECT_TRUE((*file)->status().cached);
}

TEST_F(DropboxFileSystemTest, AutomaticTransfersReportOnTheTransferThread) {
    fileSystem->setManualTransfers(false);
    auto file = fileSystem->createFile(pathOf("/AccountBackup/im/A"));
    ASSERT_TRUE(file.ok());
    // Atomic because the observer sets it from another thread. The flag records a report made on
    // the test's own thread, which must not happen in automatic mode.
    std::atomic<bool> onTestThread{false};
    const auto testThread = std::this_thread::get_id();
    (*file)->addObserver("tag", [&] {
        if (std::this_thread::get_id() == testThread)
            onTestThread = true;
    });
    const Path source = local.path() / "A";
    writeText(source, std::string(1000, 'a'));
    fileSystem->setChunkSize(64);
    ASSERT_TRUE(fileSystem->writeContentsOfFile(*file, source).ok());
    // Blocks until the queue is empty. The 1000 bytes in chunks of 64 take 16 steps, so many
    // reports have had the chance to come from the wrong thread.
    fileSystem->waitUntilIdle();
    EXPECT_FALSE(onTestThread);
    EXPECT_TRUE((*file)->status().isComplete());
    EXPECT_EQ(readText(app("AccountBackup/im/A")), std::string(1000, 'a'));
}

// The program's end: what is queued, and what its reports queue in turn (a backup's store follows
// its pictures), runs on the caller; the transfer thread runs nothing afterwards.
TEST_F(DropboxFileSystemTest, FinishOnCallerRunsWhatIsQueuedThereAndStopsTheThread) {
    auto picture = fileSystem->createFile(pathOf("/AccountBackup/im/A"));
    auto store = fileSystem->createFile(pathOf("/AccountBackup/ob"));
    ASSERT_TRUE(picture.ok());
    ASSERT_TRUE(store.ok());
    const auto testThread = std::this_thread::get_id();
    std::vector<bool> onTestThread;
    bool storeQueued = false;
    (*picture)->addObserver("tag", [&] {
        onTestThread.push_back(std::this_thread::get_id() == testThread);
        // The observer runs for each chunk of the picture, so the store is queued only once the
        // picture is complete, and the flag keeps a further report from queuing it again.
        if ((*picture)->status().isComplete() && !storeQueued) {
            storeQueued = true;
            writeText(local.path() / "ob", "store");
            EXPECT_TRUE(fileSystem->writeContentsOfFile(*store, local.path() / "ob").ok());
        }
    });
    writeText(local.path() / "A", std::string(300, 'a'));
    fileSystem->setChunkSize(64);
    ASSERT_TRUE(fileSystem->writeContentsOfFile(*picture, local.path() / "A").ok());

    // Must drain the queue as it changes: the store is added by the observer while this call is
    // running and still has to be uploaded before it returns.
    fileSystem->finishOnCaller();
    EXPECT_EQ(fileSystem->pendingTransfers(), 0u);
    EXPECT_EQ(readText(app("AccountBackup/im/A")), std::string(300, 'a'));
    EXPECT_EQ(readText(app("AccountBackup/ob")), "store");
    EXPECT_TRUE(storeQueued);
    for (const bool onTest : onTestThread)
        EXPECT_TRUE(onTest) << "a report came from the transfer thread after the call";

    (*picture)->removeObservers("tag");
    // Going back to automatic mode must not revive the transfer thread. The new upload is accepted
    // and queued, and after 100 ms, ample time for a live thread to take a one-byte file, it is
    // still pending.
    fileSystem->setManualTransfers(false);
    writeText(local.path() / "B", "b");
    auto later = fileSystem->createFile(pathOf("/AccountBackup/im/B"));
    ASSERT_TRUE(later.ok());
    ASSERT_TRUE(fileSystem->writeContentsOfFile(*later, local.path() / "B").ok());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(fileSystem->pendingTransfers(), 1u) << "the transfer thread still runs";
}

// Sets up a manager with its key and secret in a settings file of its own, and a presenter that
// keeps the folder and the two URLs it is given, so a test can play the user's answer by opening
// one of them.
class DropboxAccountManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the test's thread the loop thread. Observer calls then run when a test calls
        // `runUntilIdle`, not at some moment of their own.
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
        // Linking creates the app folder, so it is redirected into the temporary directory. The
        // override applies to the whole process and is cleared in `TearDown`; the test of the
        // default folder relies on that.
        DropboxAccountManager::setAppFolderOverrideForTesting(folder.path() / "Apps" / "Dorvella");
        defaults = std::make_shared<core::Defaults>(folder.path() / "defaults.json");
        // `setString` takes the value first and the name of the setting second.
        defaults->setString("key123", kAppKeySetting);
        defaults->setString("secret", kAppSecretSetting);
        manager = DropboxAccountManager::createFromSettings(defaults).valueOr(nullptr);
        ASSERT_TRUE(manager);
        manager->setLinkPresenter(
            [this](const Path& appFolder, const std::string& confirm, const std::string& cancel) {
                shownFolder = appFolder;
                confirmURL = confirm;
                cancelURL = cancel;
            });
    }
    void TearDown() override {
        DropboxAccountManager::setAppFolderOverrideForTesting(std::nullopt);
        core::RunLoop::main().resetForTesting();
    }

    TemporaryDirectory folder;
    std::shared_ptr<core::Defaults> defaults;
    std::shared_ptr<DropboxAccountManager> manager;
    Path shownFolder;
    std::string confirmURL;
    std::string cancelURL;
};

TEST_F(DropboxAccountManagerTest, KeyAndSecretComeFromTheSettingsElseFromWhatIsShipped) {
    auto empty = std::make_shared<core::Defaults>(folder.path() / "empty.json");
    EXPECT_FALSE(DropboxAccountManager::createFromSettings(empty).ok());
    const DropboxAccountManager::Registration shipped{"shippedkey00001", "shippedsecret01"};
    const auto fromShipped = DropboxAccountManager::createFromSettings(empty, shipped);
    ASSERT_TRUE(fromShipped.ok()) << "a fresh installation has no settings and still a manager";
    EXPECT_EQ((*fromShipped)->appKey(), "shippedkey00001");
    empty->setString("key", kAppKeySetting);
    empty->setString("", kAppSecretSetting);
    EXPECT_FALSE(DropboxAccountManager::createFromSettings(empty).ok()) << "an empty secret is no secret";
    const auto overridden = DropboxAccountManager::createFromSettings(empty, shipped);
    ASSERT_TRUE(overridden.ok());
    EXPECT_EQ((*overridden)->appKey(), "key") << "a setting overrides the shipped value";
    auto none = std::make_shared<core::Defaults>(folder.path() / "none.json");
    EXPECT_FALSE(DropboxAccountManager::createFromSettings(none, {"", "only a secret"}).ok());
    EXPECT_EQ(manager->appKey(), "key123");
    // The scheme is "db-" followed by the app key, and the URLs handled in the tests below depend
    // on it.
    EXPECT_EQ(manager->callbackScheme(), "db-key123");
    EXPECT_EQ(manager->linkedAccount(), nullptr);
}

TEST_F(DropboxAccountManagerTest, LinksOnlyFromThePendingStateAndKeepsTheLink) {
    std::vector<std::shared_ptr<DropboxAccount>> changes;
    manager->addObserver("screen", [&](std::shared_ptr<DropboxAccount> account) {
        EXPECT_TRUE(core::RunLoop::main().isLoopThread());
        changes.push_back(account);
    });

    // No link has been started yet, so there is no pending state that a well-formed URL could
    // match.
    EXPECT_EQ(manager->handleOpenURL("db-key123://1/connect?state=forged"), nullptr);
    manager->linkFromController();
    EXPECT_EQ(shownFolder, folder.path() / "Apps" / "Dorvella");
    const std::string stale = confirmURL;
    // Starting a second link replaces the pending state, so the URL kept in `stale` has the right
    // form but an outdated state.
    manager->linkFromController();
    ASSERT_NE(confirmURL, stale);

    const std::string state = confirmURL.substr(confirmURL.find("state="));
    // Each URL breaks one condition: an outdated state, another app's scheme, no state at all, an
    // extra parameter, and a web address. The genuine URL still works after them, so a refused URL
    // doesn't use up the pending state.
    for (const std::string& url : std::vector<std::string>{
             stale, "db-other://1/connect?" + state, "db-key123://1/connect",
             "db-key123://1/connect?" + state + "&x=1", "https://example.org/?" + state}) {
        EXPECT_EQ(manager->handleOpenURL(url), nullptr) << url;
    }
    auto account = manager->handleOpenURL(confirmURL);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->appFolder(), folder.path() / "Apps" / "Dorvella");
    EXPECT_TRUE(core::files::isDirectory(account->appFolder()));
    EXPECT_EQ(manager->handleOpenURL(confirmURL), nullptr) << "a state completes once";
    EXPECT_TRUE(changes.empty()) << "observers run on the main loop, later";
    core::RunLoop::main().runUntilIdle();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], account);

    // A new manager over a fresh reading of the same settings file stands for the next program
    // start. It finds the account, so the link was written to the file and not just kept in
    // memory.
    auto reopened = std::make_shared<DropboxAccountManager>(
        "key123", "secret", std::make_shared<core::Defaults>(defaults->file()));
    ASSERT_NE(reopened->linkedAccount(), nullptr);
    EXPECT_EQ(reopened->linkedAccount()->appFolder(), account->appFolder());

    // A shared file system is put in place first, so that `unlink` has something to clear.
    DropboxFileSystem::setShared(DropboxFileSystem::create(account));
    manager->unlink();
    EXPECT_EQ(manager->linkedAccount(), nullptr);
    EXPECT_EQ(DropboxFileSystem::shared(), nullptr) << "no file system outlives its link";
    // The observer is removed between the unlink and the next run of the loop, so a report that is
    // already waiting must not reach it either.
    manager->removeObserver("screen");
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(changes.size(), 1u) << "a removed observer is not called";
    auto afterUnlink = std::make_shared<DropboxAccountManager>(
        "key123", "secret", std::make_shared<core::Defaults>(defaults->file()));
    EXPECT_EQ(afterUnlink->linkedAccount(), nullptr);
}

TEST_F(DropboxAccountManagerTest, ACancelledLinkLinksNothingAndUsesItsState) {
    manager->linkFromController();
    EXPECT_EQ(manager->handleOpenURL(cancelURL), nullptr);
    // The confirming URL comes from the same link attempt as the cancelled one. Its refusal shows
    // that cancelling ended the attempt.
    EXPECT_EQ(manager->handleOpenURL(confirmURL), nullptr);
    EXPECT_EQ(manager->linkedAccount(), nullptr);
}

TEST(DropboxAppFolder, LivesInTheHomeUnlessASettingOrAnEarlierBackupSaysOtherwise) {
    core::paths::ScopedDataDirectoryForTesting data;
    const Path home = core::paths::homeDirectory();
    // This has to be an ASSERT: a case below deletes the whole home directory, and the test must
    // stop here if that isn't the one inside the temporary data directory.
    ASSERT_EQ(home, data.path() / "home") << "tests never reach the real home";
    const Path inHome = home / "Dropbox" / "Apps" / "Dorvella";
    const Path earlier = data.path() / "Dropbox" / "Apps" / "Dorvella";
    EXPECT_EQ(DropboxAccountManager::defaultAppFolder(), inHome);
    EXPECT_EQ(DropboxAccountManager::dataDirectoryAppFolder(), earlier);

    auto defaults = std::make_shared<core::Defaults>(data.path() / "defaults.json");
    auto manager = DropboxAccountManager::createFromSettings(defaults, {"k", "s"}).valueOr(nullptr);
    ASSERT_TRUE(manager);
    std::string confirm;
    Path shown;
    manager->setLinkPresenter([&](const Path& folder, const std::string& url, const std::string&) {
        shown = folder;
        confirm = url;
    });
    // Plays a complete link, from the presenter to the confirming URL, and returns the folder
    // chosen. A refused link gives an empty path, which equals none of the expected ones.
    auto link = [&]() -> Path {
        manager->linkFromController();
        const auto account = manager->handleOpenURL(confirm);
        return account ? account->appFolder() : Path();
    };

    struct Case {
        const char* what;
        std::function<void()> arrange;
        Path expected;
    };
    const Path chosen = data.path() / "elsewhere";
    // The cases run in order on the same folders and settings, so each builds on the last. The
    // first link leaves an empty folder in the home, the second case removes it and plants an
    // earlier backup, and from the third on both places hold a backup. `arrange` runs just before
    // its own link, not when the table is built.
    const std::vector<Case> cases{
        {"fresh: the home, made at link time", [] {}, inHome},
        {"an earlier build's backup in the data directory is still found",
         [&] {
             ASSERT_TRUE(core::files::removeAll(home).ok());
             ASSERT_TRUE(core::files::createDirectories(earlier / "AccountBackup").ok());
         },
         earlier},
        {"a backup in the home wins over the earlier one",
         [&] { ASSERT_TRUE(core::files::createDirectories(inHome / "AccountBackup").ok()); }, inHome},
        {"a relative setting is ignored", [&] { defaults->setString("relative/path", kAppFolderSetting); },
         inHome},
        {"an absolute setting points elsewhere",
         [&] { defaults->setString(chosen.string(), kAppFolderSetting); }, chosen},
    };
    for (const auto& c : cases) {
        c.arrange();
        EXPECT_EQ(link(), c.expected) << c.what;
        EXPECT_EQ(shown, c.expected) << "the link page names the folder: " << c.what;
        // Linking has to create the folder as well as choose it; `chosen`, for instance, is never
        // made by the test itself.
        EXPECT_TRUE(core::files::isDirectory(c.expected)) << c.what;
        // Ends the link so that the next case starts without an account and chooses its folder
        // afresh.
        manager->unlink();
    }
}

} // namespace
