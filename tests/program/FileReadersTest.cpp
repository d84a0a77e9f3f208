// Every reader of the program against what a folder may hold under its file's name instead of the
// file: a pipe, a link to an endless device, a sparse file past the reader's limit, a folder. Each
// must come back at once without reading, and where it answers with an error, the error names the
// file.

#include "foundation/core/EnvironmentSettings.h"
#include "legacy/core/ConversionRecord.h"
#include "legacy/core/CoreDataStoreReader.h"
#include "legacy/core/DocumentScan.h"
#include "legacy/core/LegacyPasswords.h"
#include "legacy/core/StringListFile.h"
#include "legacy/core/TokenFolderMap.h"
#include "model/documents/DCountry.h"
#include "model/store/PImageStore.h"
#include "model/store/PStore.h"
#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/FileLimits.h"
#include "platform/core/StringTable.h"
#include "platform/gfx/Image.h"
#include "platform/services/Keychain.h"
#include "support/FileTestSupport.h"
#include "templates/core/DocumentSample.h"
#include "templates/packages/TemplateArchive.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace files = core::files;
using testing_support::TemporaryDirectory;

// What a reader did with the file: its error, or nothing when it has none to give (it logs, and
// goes on with no values); `took` when it read values from it.
struct ReaderOutcome {
    std::optional<core::Error> error;
    // Separate from the error because a missing error alone doesn't mean success: some readers
    // below have none to report.
    bool took{false};
};

// Any success counts as taking values, whatever the result holds, so a reader that answers with an
// empty list instead of an error fails the test.
template <typename T> ReaderOutcome outcomeOf(const core::Result<T>& result) {
    return result ? ReaderOutcome{std::nullopt, true} : ReaderOutcome{result.error(), false};
}

struct Reader {
    const char* name;
    // Sizes the sparse file, which gets one byte more than this. It has to be the limit the reader
    // itself applies: with a smaller one here, the file could fall within what the reader accepts.
    files::FileLimit limit;
    // Where the reader looks, inside the folder it is given.
    const char* fileName;
    // Where a lambda spells out the file name, it must match the row's fileName; otherwise the
    // reader meets a missing file and the odd one goes untried. It runs on a thread that may
    // outlast the loop step, so it should capture nothing that belongs to the test.
    std::function<ReaderOutcome(const files::Path& folder)> read;
};

const std::vector<Reader>& readers() {
    // Built once, on the first call, and handed out by reference. Rows whose reader returns a
    // result go through outcomeOf; the last three have no error to pass on and judge by the values
    // that came out.
    static const std::vector<Reader> all = {
        {"store", model::PStore::kFileLimit, "ob",
         [](const files::Path& folder) {
             // The password only completes the call, as none of the odd files holds a store it
             // could open.
             model::PStore store(folder / "ob", model::PPassword::masterPassword("2468"));
             return outcomeOf(store.loadWithError());
         }},
        {"store header", model::PStore::kFileLimit, "ob",
         [](const files::Path& folder) {
             // The same file as in the row above, reached through the other way in, which takes no
             // password.
             return outcomeOf(model::PStore::openAccountWithStoreURL(folder / "ob"));
         }},
        {"stored picture", model::PImageStore::kFileLimit, "picture",
         [](const files::Path& folder) {
             return outcomeOf(model::PImageStore::openImageData({model::PRef(), folder / "picture", "2468"}));
         }},
        {"picture file", gfx::Image::kFileLimit, "picture.png",
         [](const files::Path& folder) { return outcomeOf(gfx::Image::load(folder / "picture.png")); }},
        {"template's picture file", gfx::Image::kFileLimit, "picture.png",
         [](const files::Path& folder) {
             return outcomeOf(gfx::Image::loadOwnFile(folder / "picture.png"));
         }},
        {"string table", files::kStringTableFileLimit, "ru.json",
         [](const files::Path& folder) { return outcomeOf(core::StringTable::load(folder / "ru.json")); }},
        {"environment", files::kSettingsFileLimit, "Environment.json",
         [](const files::Path& folder) {
             return outcomeOf(EnvironmentSettings::load(folder / "Environment.json"));
         }},
        {"shown document", files::kDocumentFileLimit, "document.json",
         [](const files::Path& folder) {
             return outcomeOf(templates::DocumentSample::read(folder / "document.json"));
         }},
        {"keychain", files::kSettingsFileLimit, "Keychain.json",
         [](const files::Path& folder) {
             // The lookup returns the result to judge, so the row asks for a key instead of only
             // building the keychain.
             return outcomeOf(services::Keychain(folder / "Keychain.json").stringForKey("service", "key"));
         }},
        {"template archive",
         {templates::TemplateArchiveLimits().maximumArchiveBytes, "a template archive"},
         "1.zip",
         [](const files::Path& folder) {
             return outcomeOf(templates::TemplateArchive::open(folder / "1.zip"));
         }},
        {"old passwords", files::kSettingsFileLimit, "passwords.json",
         [](const files::Path& folder) {
             return outcomeOf(legacy::LegacyPasswords::load(folder / "passwords.json"));
         }},
        {"old list", files::kSettingsFileLimit, "list",
         [](const files::Path& folder) { return outcomeOf(legacy::StringListFile(folder / "list").read()); }},
        {"old folder map", files::kSettingsFileLimit, legacy::TokenFolderMap::kFileName,
         [](const files::Path& folder) { return outcomeOf(legacy::TokenFolderMap(folder).read()); }},
        {"old conversion record", files::kSettingsFileLimit, "record.json",
         [](const files::Path& folder) {
             return outcomeOf(legacy::ConversionRecord(folder / "record.json").read());
         }},
        {"old scan", legacy::DocumentScan::kFileLimit, "scan",
         [](const files::Path& folder) {
             return outcomeOf(legacy::DocumentScan(folder / "scan", "pw").image());
         }},
        {"old store", legacy::CoreDataStoreReader::kFileLimit, "Store.sqlite",
         [](const files::Path& folder) {
             return outcomeOf(
                 legacy::CoreDataStoreReader::read(folder / "Store.sqlite", legacy::LegacyPasswords()));
         }},
        {"defaults", files::kSettingsFileLimit, "defaults.json",
         [](const files::Path& folder) {
             // The constructor returns no error, so a key that exists is the sign that values were
             // read.
             const core::Defaults defaults(folder / "defaults.json");
             return ReaderOutcome{std::nullopt, defaults.objectExistsForKey("key")};
         }},
        {"bundle", files::kSettingsFileLimit, "Info.json",
         [](const files::Path& folder) {
             return ReaderOutcome{std::nullopt, core::Bundle(folder).productDisplayName().has_value()};
         }},
        {"countries", files::kDocumentFileLimit, "countries.json",
         [](const files::Path& folder) {
             // The call returns a plain list; an empty one means nothing was taken.
             return ReaderOutcome{
                 std::nullopt,
                 !model::DCountry::countriesWithContentsOfFile(folder / "countries.json").empty()};
         }},
    };
    return all;
}

// What is put where the reader's file belongs.
struct OddFile {
    const char* name;
    // Returns nothing, as gtest's ASSERT macros require of the function they stand in. Only the
    // sparse file uses the limit.
    std::function<void(const files::Path& at, const files::FileLimit& limit)> make;
};

// Opening a pipe to read normally blocks until a writer comes, and none does here. /dev/zero never
// ends and shows no size that would give it away, so a check of the size alone doesn't stop a
// reader.
const OddFile kOddFiles[] = {
    {"a pipe",
     [](const files::Path& at, const files::FileLimit&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"a link to /dev/zero",
     [](const files::Path& at, const files::FileLimit&) {
         std::filesystem::create_symlink("/dev/zero", at);
     }},
    {"a link to a pipe",
     [](const files::Path& at, const files::FileLimit&) {
         // The pipe lies beside the link under a longer name, so the reader's own name leads to it
         // only through the link.
         ASSERT_EQ(::mkfifo((at.string() + ".fifo").c_str(), 0600), 0);
         std::filesystem::create_symlink(at.string() + ".fifo", at);
     }},
    {"a sparse file past the limit",
     [](const files::Path& at, const files::FileLimit& limit) {
         const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
         ASSERT_GE(fd, 0);
         // Sets the length without writing data, so even a large limit costs almost no disk space:
         // a limit of 1000 bytes gives a file of 1001. EXPECT, not ASSERT, lets the close below
         // run after a failure.
         EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(limit.bytes + 1)), 0);
         ::close(fd);
     }},
    {"a folder",
     [](const files::Path& at, const files::FileLimit&) { std::filesystem::create_directory(at); }},
};

// A reader that waits on a pipe never comes back: it is left on a thread of its own, and the test
// fails instead of hanging. (A generous bound, for the sanitizers' build on a busy machine.)
constexpr std::chrono::seconds kWaitedOn{60};

TEST(FileReadersTest, EveryReaderRefusesWhatIsNoRegularFileOfItsKindWithoutReadingIt) {
    for (const auto& reader : readers()) {
        for (const auto& odd : kOddFiles) {
            SCOPED_TRACE(std::string(reader.name) + " on " + odd.name);
            // A fresh folder for each pair, since mkfifo and O_EXCL both fail on a name that
            // already exists.
            TemporaryDirectory dir;
            const auto at = dir.path() / reader.fileName;
            odd.make(at, reader.limit);
            // Shared with the thread, so that a reader answering after the wait was given up still
            // has a promise to set.
            auto outcome = std::make_shared<std::promise<ReaderOutcome>>();
            auto answer = outcome->get_future();
            // Copies the reader and the folder's path, because both may be needed after this step
            // of the loop has ended. Detached because joining would wait on a stuck reader just as
            // the test itself would.
            std::thread([outcome, read = reader.read, folder = dir.path()] {
                outcome->set_value(read(folder));
            }).detach();
            // Gives up on this pair only; the remaining readers and odd files are still tried.
            if (answer.wait_for(kWaitedOn) != std::future_status::ready) {
                ADD_FAILURE() << "the reader waits";
                continue;
            }
            const auto got = answer.get();
            // For the readers without an error this is the whole check, besides coming back in
            // time.
            EXPECT_FALSE(got.took);
            if (got.error) {
                const auto text = testing_support::wholeText(*got.error);
                // Looks for the bare file name, so the folder's temporary path doesn't matter.
                EXPECT_NE(text.find(reader.fileName), std::string::npos) << text;
            }
        }
    }
}

} // namespace
