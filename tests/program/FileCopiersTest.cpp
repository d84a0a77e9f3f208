// Every copy and move the program makes out of a folder it does not own (a cloud folder, the
// Dropbox folder), against what anyone may put into such a folder: a pipe, a socket, a device, a
// link to one, a link to a folder elsewhere. Each must come back at once, without opening the
// entry; refuse it naming it, with nothing of the copy left behind, or take the rest without it;
// and whatever it copies into the data directory is private to the user.

#include "model/account/DAccount.h"
#include "model/backup/ICloudBackupDownload.h"
#include "platform/core/Files.h"
#include "platform/core/Uuid.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "support/FileTestSupport.h"
#include "support/OddEntries.h"

#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace {

namespace files = core::files;
using testing_support::TemporaryDirectory;

// What one copier left at its target: its error, when it refused.
struct CopyOutcome {
    std::optional<core::Error> error;
};

struct Copier {
    const char* name;
    // Copies `source` (a backup folder: "ob", "im/<pictures>", and the odd entry) into the data
    // directory at `target`, which it makes.
    std::function<CopyOutcome(const files::Path& source, const files::Path& target)> copy;
    // Only on two file systems: on one, a move is a rename and copies nothing.
    bool acrossFileSystems{false};
};

CopyOutcome copyOutcomeOf(const core::Status& status) {
    return status ? CopyOutcome{} : CopyOutcome{status.error()};
}

const std::string kPicture = core::makeUuidString();
const std::string kOddPicture = core::makeUuidString();
// Where every copier looks: a picture's place in the backup's picture folder.
const files::Path kOddPlace = files::Path("im") / kOddPicture;

std::vector<Copier> copiers() {
    return {
        {"a move onto another file system",
         [](const files::Path& source, const files::Path& target) {
             return copyOutcomeOf(files::move(source, target));
         },
         true},
        {"a move out of the cloud container",
         [](const files::Path& source, const files::Path& target) {
             services::CloudContainer container;
             container.setFolder(source.parent_path());
             return copyOutcomeOf(container.setUbiquitous(false, source, target));
         },
         true},
        {"the iCloud restore",
         [](const files::Path& source, const files::Path& target) {
             return copyOutcomeOf(model::ICloudBackupDownload::copyBackupFolder(source, target));
         }},
        // The Dropbox restore reads every entry through the client, and writes what it read.
        {"the Dropbox restore",
         [](const files::Path& source, const files::Path& target) {
             const auto fileSystem = services::dropbox::DropboxFileSystem::create(
                 std::make_shared<services::dropbox::DropboxAccount>(source.parent_path()),
                 target.parent_path() / "staging");
             const auto folder = *services::dropbox::DropboxPath::parse(source.filename().string() + "/im");
             auto entries = fileSystem->listFolder(folder);
             if (!entries)
                 return CopyOutcome{entries.error()};
             if (auto made = files::createDirectories(target / "im"); !made)
                 return CopyOutcome{made.error()};
             for (const auto& entry : *entries) {
                 auto file = fileSystem->openFile(entry.path);
                 auto bytes = file ? fileSystem->readData(*file, testing_support::kTestFileLimit)
                                   : core::Result<core::Bytes>(file.error());
                 if (!bytes)
                     return CopyOutcome{bytes.error()};
                 if (auto written = files::writeFileAtomically(target / "im" / entry.path.name(), *bytes);
                     !written)
                     return CopyOutcome{written.error()};
             }
             return CopyOutcome{};
         }},
    };
}

TEST(FileCopiersTest, EveryCopyOutOfAForeignFolderRefusesWhatIsNoFileOfItsOwnWithoutOpeningIt) {
    const TemporaryDirectory dir;
    const testing_support::FolderOnAnotherFileSystem other(dir.path());
    if (!other.path())
        std::cout << "no second file system at /dev/shm: the moves across are not tried\n";
    const auto elsewhere = dir / "elsewhere";
    ASSERT_TRUE(files::createDirectories(elsewhere).ok());
    ASSERT_TRUE(files::writeFileAtomically(elsewhere / "kept", std::string("kept")).ok());
    for (const auto& copier : copiers()) {
        if (copier.acrossFileSystems && !other.path())
            continue;
        for (const auto& odd : testing_support::oddEntries(elsewhere)) {
            SCOPED_TRACE(std::string(copier.name) + " over " + odd.name);
            // The foreign folder, open to everyone as a shared folder may be.
            const auto source = dir / "foreign" / "Dorvella";
            (void)files::removeAll(dir / "foreign");
            ASSERT_TRUE(files::createDirectories(source / "im").ok());
            ASSERT_TRUE(files::writeFileAtomically(source / "ob", std::string("store")).ok());
            ASSERT_TRUE(files::writeFileAtomically(source / "im" / kPicture, std::string("picture")).ok());
            for (const auto& [entry, mode] :
                 {std::pair{source, 0755}, {source / "im", 0777}, {source / "ob", 0644}})
                ASSERT_EQ(::chmod(entry.c_str(), static_cast<mode_t>(mode)), 0);
            std::string whyNot;
            if (!odd.make(source / kOddPlace, whyNot)) {
                std::cout << "not tried: " << odd.name << ": " << whyNot << "\n";
                continue;
            }
            const auto data = copier.acrossFileSystems ? *other.path() : dir / "data";
            (void)files::removeAll(data / "copy");
            ASSERT_TRUE(files::createDirectories(data).ok());
            const auto before = files::listNames(data).valueOr({"?"});

            const auto outcome = testing_support::answerInTime<CopyOutcome>(
                [copy = copier.copy, source, target = data / "copy"] { return copy(source, target); });
            ASSERT_TRUE(outcome.has_value()) << "the copier waits";
            if (outcome->error) {
                const auto text = testing_support::wholeText(*outcome->error);
                EXPECT_NE(text.find(kOddPicture), std::string::npos) << text;
                // The restores' own staging folder is theirs to take away; nothing else may stay.
                if (std::string(copier.name).find("restore") == std::string::npos) {
                    EXPECT_EQ(files::listNames(data).valueOr({"?"}), before) << "a half copy stays";
                }
                EXPECT_TRUE(files::exists(source / kOddPlace)) << "the source stays as it was";
                EXPECT_TRUE(files::isFile(source / "ob"));
            } else {
                EXPECT_FALSE(files::exists(data / "copy" / kOddPlace)) << "the entry was taken";
            }
            EXPECT_EQ(testing_support::notPrivateBelow(data), std::vector<std::string>{});
            EXPECT_EQ(files::listNames(elsewhere).valueOr({}), std::vector<std::string>{"kept"});
        }
    }
}

} // namespace
