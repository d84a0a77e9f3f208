/*
 * Builds zip files, sound and damaged, and checks both the error that comes back and what is left
 * on disk afterwards. Each archive test writes its zips into the fixture's temporary directory,
 * then either calls TemplateArchive::open and unpackInto itself or installs through a template's
 * installWithZipURL. Tests of a failed install first put a sound version in place, list its
 * directory, and compare that listing and the thumbnail or the root's entry count after the
 * failure. The picture constants are shared, so comparing a file's bytes shows which archive it
 * came from. The last test checks the host address instead of an archive.
 */
#include "templates/packages/TemplateArchive.h"

#include "templates/TemplateTestSupport.h"
#include "templates/ZipBuilder.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/packages/TemplateHost.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>

using namespace templates;
using namespace template_tests;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored, which the comparison of PNG data needs. A file that
// cannot be opened gives an empty string, so a missing file shows up as a mismatch and not as an
// exception.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every path below the directory, relative, directories with a trailing "/".
std::set<std::string> tree(const fs::path& directory) {
    std::set<std::string> paths;
    // A directory that does not exist counts as an empty one. Without this check the iterator's
    // constructor would throw.
    if (!fs::exists(directory))
        return paths;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        auto relative = fs::relative(entry.path(), directory).string();
        // The trailing slash keeps a folder "1/page/" apart from a file "1/page", and it makes
        // empty folders visible in a comparison.
        paths.insert(entry.is_directory() ? relative + "/" : relative);
    }
    return paths;
}

// Tests tell from these bytes whether the earlier or the later archive is installed, so the two
// thumbnails must differ.
const std::string kFirstThumbnail = pngText(0.2);
const std::string kSecondThumbnail = pngText(0.4);
const std::string kPage = pngText(0.9, 8);

// Writes version 1 with directory entries of their own, four entries in all. The builder is a
// temporary, destroyed at the end of the statement, so it no longer exists when a caller opens the
// zip.
void soundArchive(const fs::path& zip, const std::string& thumbnail = kFirstThumbnail) {
    ZipBuilder(zip)
        .directory("1/")
        .file("1/thumbnail.png", thumbnail)
        .directory("1/page/")
        .file("1/page/1.png", kPage);
}

// The header of a PNG that announces a picture of that size, and nothing of its pixels.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    const std::string whole = pngText(0.5);
    // 33 is 8 bytes of signature plus a chunk of 25: length 4, type 4, data 13, CRC 4.
    std::string header = whole.substr(0, 33); // signature and IHDR
    // Writes four bytes with the highest first, as PNG stores its numbers: 30000 is 0x7530 and
    // becomes 00 00 75 30.
    const auto put = [&header](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    };
    // IHDR's data begins at 16, after the signature (8), the length (4) and the type (4). Width
    // comes first, height four bytes later.
    put(16, width);
    put(20, height);
    // The CRC covers type and data, 4 + 13 = 17 bytes from offset 12, so it has to be computed
    // after both sizes are written. With the old CRC a reader could refuse the picture for its
    // checksum and the announced size would go untested.
    put(29, static_cast<std::uint32_t>(ZipBuilder::crcOf(header.substr(12, 17))));
    // The remaining chunks of the small picture follow unchanged, so the file stays small whatever
    // size it announces.
    return header + whole.substr(33);
}

// googletest builds a new fixture for each test, so neither the zips nor the installed templates
// of one test are seen by the next.
class TemplateArchiveTest : public ::testing::Test {
protected:
    // Gives a path and creates nothing. The test of a missing archive relies on that.
    fs::path zip(const std::string& name = "t.zip") const { return m_files.path() / name; }

    testing_support::TemporaryDirectory m_files{"dv-archive"};
    // No test names this member. It works through its lifetime alone, which spans the whole test
    // body.
    core::paths::ScopedDataDirectoryForTesting m_data;
};

} // namespace

TEST_F(TemplateArchiveTest, EveryUnsafeOrDamagedArchiveIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        long code; // kTemplateArchiveErrorDomain; 0 for a sound archive
        // True where the fault lies in an entry's data: open must then succeed and unpackInto must
        // fail. False for a sound archive too, whose code is 0.
        bool failsOnlyWhenUnpacked;
        // Lowered in the cases about limits, so that a small archive is enough to go over them.
        TemplateArchiveLimits limits;
    };
    const TemplateArchiveLimits defaults;
    // 4 MiB, four times the limit of 1 MiB per entry used below. The lambdas hold it by reference,
    // so it has to outlive the table of cases.
    const std::string zeros(4 * 1024 * 1024, '\0');
    const std::vector<Case> cases{
        {"sound", [](const fs::path& p) { soundArchive(p); }, 0, false, defaults},
        {"no directory entries", [](const fs::path& p) { ZipBuilder(p).file("7/a/b.png", "x"); }, 0, false,
         defaults},
        {"not a zip", [](const fs::path& p) { std::ofstream(p) << "<html>not found</html>"; },
         archive_error::kNotAnArchive, false, defaults},
        {"truncated",
         [](const fs::path& p) {
             soundArchive(p);
             // A zip keeps its central directory at the end. Cutting off the second half removes
             // it, and without it the entries cannot be listed.
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         archive_error::kNotAnArchive, false, defaults},
        // minizip opens no archive without entries.
        {"empty", [](const fs::path& p) { ZipBuilder b(p); }, archive_error::kNotAnArchive, false, defaults},
        {"absolute name", [](const fs::path& p) { ZipBuilder(p).file("/1/a.png", "x"); },
         archive_error::kUnsafeEntryName, false, defaults},
        {"parent component", [](const fs::path& p) { ZipBuilder(p).file("1/../../evil.png", "x"); },
         archive_error::kUnsafeEntryName, false, defaults},
        {"leading parent", [](const fs::path& p) { ZipBuilder(p).file("../1/a.png", "x"); },
         archive_error::kUnsafeEntryName, false, defaults},
        {"dot component", [](const fs::path& p) { ZipBuilder(p).file("1/./a.png", "x"); },
         archive_error::kUnsafeEntryName, false, defaults},
        {"empty component", [](const fs::path& p) { ZipBuilder(p).file("1//a.png", "x"); },
         archive_error::kUnsafeEntryName, false, defaults},
        {"backslash", [](const fs::path& p) { ZipBuilder(p).file("1\\..\\a.png", "x"); },
         archive_error::kUnsafeEntryName, false, defaults},
        {"symbolic link", [](const fs::path& p) { ZipBuilder(p).directory("1/").symlink("1/page", "/etc"); },
         archive_error::kUnsupportedEntry, false, defaults},
        {"named pipe", [](const fs::path& p) { ZipBuilder(p).file("1/fifo", "", S_IFIFO | 0644); },
         archive_error::kUnsupportedEntry, false, defaults},
        {"encrypted",
         [](const fs::path& p) { ZipBuilder(p).file("1/a.png", "secret", S_IFREG | 0644, "pw"); },
         archive_error::kEncryptedEntry, false, defaults},
        {"same file twice",
         [](const fs::path& p) { ZipBuilder(p).file("1/a.png", "x").file("1/a.png", "y"); },
         archive_error::kDuplicateEntry, false, defaults},
        {"file and folder of one name",
         [](const fs::path& p) { ZipBuilder(p).file("1/a", "x").file("1/a/b.png", "y"); },
         archive_error::kDuplicateEntry, false, defaults},
        {"two versions", [](const fs::path& p) { ZipBuilder(p).file("1/a.png", "x").file("2/a.png", "y"); },
         archive_error::kNotOneVersionDirectory, false, defaults},
        {"top-level file", [](const fs::path& p) { ZipBuilder(p).file("1", "x"); },
         archive_error::kNotOneVersionDirectory, false, defaults},
        {"version zero", [](const fs::path& p) { ZipBuilder(p).file("0/a.png", "x"); },
         archive_error::kNotOneVersionDirectory, false, defaults},
        {"leading zero", [](const fs::path& p) { ZipBuilder(p).file("01/a.png", "x"); },
         archive_error::kNotOneVersionDirectory, false, defaults},
        {"no number", [](const fs::path& p) { ZipBuilder(p).file("page/a.png", "x"); },
         archive_error::kNotOneVersionDirectory, false, defaults},
        {"too many entries",
         [](const fs::path& p) {
             // Four entries against a limit of 3, with the byte limits left at their defaults.
             ZipBuilder(p).file("1/a", "x").file("1/b", "x").file("1/c", "x").file("1/d", "x");
         },
         archive_error::kTooManyEntries, false,
         TemplateArchiveLimits{3, defaults.maximumEntryBytes, defaults.maximumTotalBytes}},
        {"bomb entry", [&zeros](const fs::path& p) { ZipBuilder(p).file("1/zeros", zeros); },
         archive_error::kEntryTooLarge, false, TemplateArchiveLimits{4096, 1024 * 1024, 256 * 1024 * 1024}},
        {"bomb in all",
         [&zeros](const fs::path& p) {
             // Each entry is 600000 bytes and stays below the entry limit of 1048576. Only their
             // sum, 1200000, goes over the equal limit for the whole archive.
             ZipBuilder(p).file("1/a", zeros.substr(0, 600000)).file("1/b", zeros.substr(0, 600000));
         },
         archive_error::kArchiveTooLarge, false, TemplateArchiveLimits{4096, 1024 * 1024, 1024 * 1024}},
        {"more data than announced",
         [](const fs::path& p) {
             const std::string data(5000, 'a');
             // The CRC is that of all 5000 bytes, so the announced size of 100 is the one thing
             // that is wrong here.
             ZipBuilder(p).lying("1/a.png", data, 100, ZipBuilder::crcOf(data));
         },
         archive_error::kDamaged, true, defaults},
        {"bad CRC",
         [](const fs::path& p) {
             // The size is right, 7 bytes for "payload". The CRC belongs to another text of the
             // same length, so only the checksum can give the damage away.
             ZipBuilder(p).lying("1/a.png", "payload", 7, ZipBuilder::crcOf("other!!"));
         },
         archive_error::kDamaged, true, defaults},
    };
    // An ASSERT that fails inside the loop leaves the whole test, so the cases after it do not
    // run. The trace names the case that stopped it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = zip(std::string(c.name) + ".zip");
        c.make(path);
        const auto archive = TemplateArchive::open(path, c.limits);
        // An archive refused at opening has no object to unpack, so its case ends here. Both
        // domain and code are compared, because a code means something only within its domain.
        if (c.code != 0 && !c.failsOnlyWhenUnpacked) {
            ASSERT_FALSE(archive.ok());
            EXPECT_EQ(archive.error().domain, kTemplateArchiveErrorDomain);
            EXPECT_EQ(archive.error().code, c.code) << archive.error().describe();
            continue;
        }
        // Reached by sound archives and by those whose damage shows only while unpacking. Both
        // kinds must open.
        ASSERT_TRUE(archive.ok()) << archive.error().describe();
        // A folder for each case, so that files left by one cannot hide or cause a failure in
        // another.
        const auto destination = m_files.path() / (std::string("out-") + c.name);
        fs::create_directories(destination);
        const auto unpacked = archive->unpackInto(destination);
        if (c.code == 0) {
            // googletest evaluates the streamed text only when the check fails, so error() is not
            // asked of a successful result.
            EXPECT_TRUE(unpacked.ok()) << unpacked.error().describe();
        } else {
            ASSERT_FALSE(unpacked.ok());
            EXPECT_EQ(unpacked.error().code, c.code) << unpacked.error().describe();
        }
    }
    // Nothing was ever written outside the destinations.
    EXPECT_FALSE(fs::exists(m_files.path().parent_path() / "evil.png"));
}

TEST_F(TemplateArchiveTest, ASoundArchiveUnpacksWhole) {
    soundArchive(zip());
    const auto archive = TemplateArchive::open(zip());
    ASSERT_TRUE(archive.ok());
    // The number comes from the archive's single top-level folder, here "1/".
    EXPECT_EQ(archive->version(), 1);
    const auto destination = m_files.path() / "out";
    fs::create_directories(destination);
    ASSERT_TRUE(archive->unpackInto(destination).ok());
    // Comparing the full set catches an extra file as well as a missing one.
    EXPECT_EQ(tree(destination), (std::set<std::string>{"1/", "1/thumbnail.png", "1/page/", "1/page/1.png"}));
    EXPECT_EQ(readText(destination / "1/page/1.png"), kPage);
    // The archive says 0644 and 0755; the data directory keeps its files private all the same.
    for (const auto& entry : fs::recursive_directory_iterator(destination)) {
        SCOPED_TRACE(entry.path().string());
        // The mask leaves the nine read, write and execute bits. The comparison is therefore
        // exact, 0700 for a folder and 0600 for a file, and one group bit left over would fail it.
        const auto permissions = entry.status().permissions() & fs::perms::all;
        EXPECT_EQ(permissions, entry.is_directory() ? fs::perms::owner_all
                                                    : (fs::perms::owner_read | fs::perms::owner_write));
    }
}

TEST_F(TemplateArchiveTest, InstallSwapsInTheWholeNewStateAndRepairsABrokenTemplate) {
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    const auto directory = passport->templateDirectory();
    // A broken earlier install: a stale file in the version and a stray entry beside it.
    writeFile(directory / "1" / "old.png");
    writeFile(directory / "junk");
    // A folder "1" exists, yet the template does not count as installed. The install below has to
    // start from this state.
    EXPECT_FALSE(passport->isInstalled());

    soundArchive(zip(), kSecondThumbnail);
    const auto installed = passport->installWithZipURL(zip());
    ASSERT_TRUE(installed.ok()) << installed.error().describe();
    EXPECT_EQ(passport->installedVersion(), 1);
    // Neither old.png nor junk is in the set: the new state replaces the directory and is not
    // merged into it.
    EXPECT_EQ(tree(directory), (std::set<std::string>{"1/", "1/thumbnail.png", "1/page/", "1/page/1.png"}));
    EXPECT_EQ(readText(directory / "1" / "thumbnail.png"), kSecondThumbnail);
    // The one entry is the directory of the template itself.
    EXPECT_EQ(core::files::listNames(passport->rootURL())->size(), 1u) << "no staging directory stays";
}

TEST_F(TemplateArchiveTest, AFailedInstallLeavesThePreviousInstallWhole) {
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    const auto directory = passport->templateDirectory();
    soundArchive(zip("good.zip"));
    ASSERT_TRUE(passport->installWithZipURL(zip("good.zip")).ok());
    // Taken after a successful install, so it is the state that each failure below must leave
    // behind.
    const auto before = tree(directory);

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // Empty in the two cases that fail because of the archive.
        std::function<bool()> cancel;
        // Dereferenced without a check in the loop, so each case has to give a domain.
        std::optional<std::string> domain;
        long code;
    };
    // The callback counts its calls here: it answers false twice and true from the third call on.
    // The sound archive has four entries, so the install is stopped after it has begun. Only one
    // case uses the counter, so it is not reset.
    int entriesSeen = 0;
    // In the bad CRC case a good entry stands before the damaged one, so the failure can come
    // after a first file was unpacked. That is the harder case for keeping the earlier install
    // whole.
    const std::vector<Case> cases{
        {"slip", [](const fs::path& p) { ZipBuilder(p).file("1/../../x.png", "x"); }, nullptr,
         kTemplateArchiveErrorDomain, archive_error::kUnsafeEntryName},
        {"bad CRC",
         [](const fs::path& p) { ZipBuilder(p).file("1/a.png", "x").lying("1/b.png", "abc", 3, 1); }, nullptr,
         kTemplateArchiveErrorDomain, archive_error::kDamaged},
        {"cancelled between entries", [](const fs::path& p) { soundArchive(p, kSecondThumbnail); },
         [&entriesSeen] { return ++entriesSeen > 2; }, core::kCocoaErrorDomain,
         core::kUserCancelledErrorCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = zip(std::string(c.name) + ".zip");
        c.make(path);
        const auto result = passport->installWithZipURL(path, c.cancel);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain, *c.domain);
        EXPECT_EQ(result.error().code, c.code);
        EXPECT_EQ(tree(directory), before);
        // The listing alone is not enough. The cancelled archive has the same names as the
        // installed one, and only the thumbnail's bytes show which of them is in place.
        EXPECT_EQ(readText(directory / "1" / "thumbnail.png"), kFirstThumbnail);
        EXPECT_EQ(core::files::listNames(passport->rootURL())->size(), 1u) << "the staging directory is gone";
    }
}

// Archives that pass every check of their entries but whose pictures would not show: installed,
// they would count as up to date, draw blank pages and never be offered again. Each is refused
// whole with its reason, and the earlier install stays.
TEST_F(TemplateArchiveTest, AnArchiveWithoutUsablePagePicturesIsRefusedWhole) {
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    soundArchive(zip("good.zip"));
    ASSERT_TRUE(passport->installWithZipURL(zip("good.zip")).ok());
    const auto before = tree(passport->templateDirectory());
    const std::string thumbnail = pngText(0.3);
    // The cases fill a builder that the loop owns, so they need not know the path. The lambdas
    // that use the thumbnail hold it by reference.
    const struct {
        const char* name;
        std::function<void(ZipBuilder&)> fill;
        long code;
    } cases[] = {
        {"only the version folder", [](ZipBuilder& b) { b.directory("1/"); }, archive_error::kMissingPicture},
        {"no page picture", [&](ZipBuilder& b) { b.file("1/thumbnail.png", thumbnail); },
         archive_error::kMissingPicture},
        {"an empty page", [&](ZipBuilder& b) { b.file("1/thumbnail.png", thumbnail).file("1/page.png", ""); },
         archive_error::kBadPicture},
        {"a garbage page",
         [&](ZipBuilder& b) { b.file("1/thumbnail.png", thumbnail).file("1/page.png", "not a picture"); },
         archive_error::kBadPicture},
        {"a huge page",
         [&](ZipBuilder& b) {
             // The header announces 900 million pixels and its CRC is right, so the refusal has to
             // come from the size and not from a checksum.
             b.file("1/thumbnail.png", thumbnail).file("1/page.png", pngHeaderOnly(30000, 30000));
         },
         archive_error::kBadPicture},
        {"a garbage thumbnail",
         [&](ZipBuilder& b) { b.file("1/thumbnail.png", "x").file("1/page.png", kPage); },
         archive_error::kBadPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = zip(std::string(c.name) + ".zip");
        {
            // The block ends the builder's life before the install opens the file. The fill
            // function only borrows the builder.
            ZipBuilder builder(path);
            c.fill(builder);
        }
        const auto result = passport->installWithZipURL(path);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain, kTemplateArchiveErrorDomain);
        EXPECT_EQ(result.error().code, c.code) << result.error().describe();
        EXPECT_EQ(tree(passport->templateDirectory()), before);
        EXPECT_EQ(readText(passport->templateDirectory() / "1" / "thumbnail.png"), kFirstThumbnail);
        EXPECT_EQ(core::files::listNames(passport->rootURL())->size(), 1u) << "the staging directory is gone";
    }
    // Notes draw no page: a thumbnail is all their package holds.
    const auto notes = DocumentTemplateManager::templateForDocumentType(1);
    // The same content as the "no page picture" case, which type 110 refuses. What is required
    // depends on the template and not on the archive alone.
    ZipBuilder(zip("notes.zip")).file("1/thumbnail.png", thumbnail);
    EXPECT_TRUE(notes->installWithZipURL(zip("notes.zip")).ok());
}

// What common zip writers make: permissions without file-type bits. Such an entry is a plain file
// (or a directory, by its name); a missing archive says so rather than that it is no zip.
TEST_F(TemplateArchiveTest, EntriesWithoutTypeBitsArePlainAndAMissingArchiveIsSaid) {
    // 0700 and 0600 carry neither S_IFDIR nor S_IFREG, so the slash at the end of "1/" is all that
    // marks it as a folder.
    ZipBuilder(zip())
        .file("1/", "", 0700)
        .file("1/thumbnail.png", kFirstThumbnail, 0600)
        .file("1/page.png", kPage, 0600);
    const auto passport = DocumentTemplateManager::templateForDocumentType(102);
    const auto installed = passport->installWithZipURL(zip());
    ASSERT_TRUE(installed.ok()) << installed.error().describe();
    EXPECT_EQ(readText(passport->templateDirectory() / "1" / "page.png"), kPage);

    const auto missing = TemplateArchive::open(zip("nowhere.zip"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().domain, core::kPosixErrorDomain);
    // The error of the system comes through in its own domain, apart from the codes used for bad
    // archives.
    EXPECT_EQ(missing.error().code, ENOENT);
}

TEST_F(TemplateArchiveTest, AFileInTheTemplateDirectorysPlaceIsKept) {
    const auto notes = DocumentTemplateManager::templateForDocumentType(1);
    // A plain file now stands where the template's folder would go.
    writeFile(notes->templateDirectory(), "mine");
    soundArchive(zip());
    const auto result = notes->installWithZipURL(zip());
    ASSERT_FALSE(result.ok());
    // The archive is sound, so the refusal comes from the occupied place alone.
    EXPECT_EQ(result.error().code, ENOTDIR);
    EXPECT_EQ(readText(notes->templateDirectory()), "mine");
}

TEST_F(TemplateArchiveTest, StaleStagingOfTheSameTemplateGoesAtTheNextInstall) {
    const auto root = DocumentTemplateManager::rootURL();
    // The type code after ".install-" tells whose staging it is. An install of 110 clears the
    // leftovers of 110 and must not touch those of 109, which may belong to an install still
    // running.
    writeFile(root / ".install-110-stale" / "1" / "half.png");
    writeFile(root / ".install-109-other" / "1" / "busy.png");
    soundArchive(zip());
    ASSERT_TRUE(DocumentTemplateManager::templateForDocumentType(110)->installWithZipURL(zip()).ok());
    EXPECT_FALSE(fs::exists(root / ".install-110-stale"));
    EXPECT_TRUE(fs::exists(root / ".install-109-other" / "1" / "busy.png"))
        << "another template's staging stays";
}

TEST_F(TemplateArchiveTest, TheStartRemovesEveryInstallCutOffAndKeepsTheInstalledTemplates) {
    // One level above the current root, because the clean-up is given the folder that holds both
    // "Template" and "Template~ipad".
    const auto data = DocumentTemplateManager::rootURL().parent_path();
    soundArchive(zip());
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    ASSERT_TRUE(passport->installWithZipURL(zip()).ok());
    const auto installed = passport->installedVersion();
    for (const char* folder : {"Template", "Template~ipad"}) {
        writeFile(data / folder / ".install-110-5C1E0B6A-0000-4000-8000-000000000001" / "1" / "half.png");
        writeFile(data / folder / ".install-109-5C1E0B6A-0000-4000-8000-000000000002" / "1" / "page.png");
    }
    // An ordinary file beside the templates, to show that the clean-up goes by name and does not
    // empty the folder.
    writeFile(data / "Template" / "notes.txt", "not ours");

    const auto removed = DocumentTemplateManager::removeInterruptedInstalls(data);
    ASSERT_TRUE(removed.ok()) << removed.error().describe();
    // Two folders with two staging directories each. The directories are counted, not the files
    // inside them.
    EXPECT_EQ(*removed, 4u);
    for (const char* folder : {"Template", "Template~ipad"}) {
        const auto names = core::files::listNames(data / folder);
        ASSERT_TRUE(names.ok()) << folder;
        for (const auto& name : *names)
            EXPECT_FALSE(name.starts_with(".install-")) << folder << "/" << name;
    }
    // Compared with the version read before the clean-up, so the installed template has to come
    // through it unharmed.
    EXPECT_EQ(passport->installedVersion(), installed);
    EXPECT_EQ(readText(data / "Template" / "notes.txt"), "not ours");
    // Nothing to remove: none removed, no error, also without any template folder.
    EXPECT_EQ(*DocumentTemplateManager::removeInterruptedInstalls(data), 0u);
    EXPECT_EQ(*DocumentTemplateManager::removeInterruptedInstalls(data / "nowhere"), 0u);
}

TEST_F(TemplateArchiveTest, AFullDiskWhileUnpackingLeavesThePreviousInstall) {
    const auto passport = DocumentTemplateManager::templateForDocumentType(110);
    soundArchive(zip("good.zip"));
    ASSERT_TRUE(passport->installWithZipURL(zip("good.zip")).ok());
    const auto before = tree(passport->templateDirectory());
    // The page is 256 KiB, four times the limit set below. It is no picture either, so the EFBIG
    // expected later also shows that writing fails before the pictures are judged.
    ZipBuilder(zip("big.zip")).file("1/thumbnail.png", "x").file("1/page.png", std::string(256 * 1024, 'p'));

    // Writes beyond 64 KiB fail as they do on a full disk (EFBIG instead of ENOSPC).
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error. The signal's default action
    // would end the test program.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Only the soft limit is lowered. A process may raise that again up to the hard limit without
    // special rights.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto result = passport->installWithZipURL(zip("big.zip"));
    // Limit and handler belong to the whole process, so both are put back before the result is
    // checked. A failing ASSERT leaves the function and would otherwise leave them changed for
    // later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().domain, core::kPosixErrorDomain);
    EXPECT_EQ(result.error().code, EFBIG);
    EXPECT_EQ(tree(passport->templateDirectory()), before);
    EXPECT_EQ(core::files::listNames(passport->rootURL())->size(), 1u);
}

// A local host that is not there is said as such, not as an archive that is no zip.
TEST_F(TemplateArchiveTest, AMissingLocalHostIsSaid) {
    // The base URL outlives this test, so it is kept here and put back at the end. The loop uses
    // EXPECT and no ASSERT, so a failed check still reaches that line.
    const auto previous = TemplateHost::baseURL();
    const struct {
        std::string url;
        bool fine;
    } cases[] = {
        {"", true},
        {"https://templates.example.org", true},
        {"file://" + m_files.path().string(), true},
        {"file:///nonexistent", false},
        {"file://" + zip("a-file.zip").string(), false},
    };
    // This path exists but is a file. As a host it must be refused like a missing folder, with
    // ENOENT.
    writeFile(zip("a-file.zip"));
    for (const auto& c : cases) {
        TemplateHost::setBaseURL(c.url);
        // An empty address and an https one name no local folder, so there is nothing to miss and
        // the check passes.
        const auto checked = TemplateHost::checkLocalFolder();
        EXPECT_EQ(checked.ok(), c.fine) << c.url;
        if (!c.fine) {
            EXPECT_EQ(checked.error().code, ENOENT) << c.url;
            EXPECT_NE(checked.error().message.find("template host"), std::string::npos)
                << checked.error().message;
        }
    }
    TemplateHost::setBaseURL(previous);
}
