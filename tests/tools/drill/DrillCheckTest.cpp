/*
 * Spoils a small real account and its two backups in known ways and checks which faults the
 * drill's check reports. SetUp signs up, saves one document with three scans, signs out, copies
 * the store and pictures into both backup folders and fills the journal; each test then changes
 * files on disk and runs a fresh DrillCheck with that journal. Both tests put files back between
 * cases, because the cases of a test share one world and a leftover change would be blamed on the
 * next.
 */
#include "DrillCheck.h"

#include "DrillJournal.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "model/backup/DropboxBackup.h"
#include "model/backup/ICloudBackup.h"
#include "model/documents/DFolder.h"
#include "model/documents/DNotes.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "model/store/PPassword.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace {

namespace files = core::files;
using model::DAccount;

// A drill's world after a kill: an account of one document with three scans under PIN 1000, and
// both backups kept, each a copy of the account. The journal owes exactly that.
class DrillCheckTest : public ::testing::Test {
protected:
    // The steps depend on one another: the document must be saved and the account signed out
    // before its files are copied, and the journal must tell what was really done. A failed ASSERT
    // returns from SetUp, and GoogleTest then skips the test body.
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
        auto domain = model::Domain::create(paths.documents());
        // Stays empty until the callback runs, so the comparison below fails both for a refused
        // sign-up and for one that never answered.
        std::optional<bool> signedUp;
        domain->signUpWithPassword(
            model::PPassword::pinPassword("1000"),
            [&](std::optional<bool> result, std::optional<core::Error>) { signedUp = result; });
        settle(*domain);
        ASSERT_EQ(signedUp, std::optional<bool>(true));
        const auto account = domain->signedInAccount();
        accountURL = account->accountURL();

        auto document = std::make_shared<model::DNotes>();
        document->setName(std::string("doc-1"));
        document->setNotes(std::string("1"));
        std::vector<std::shared_ptr<model::DScan>> scans;
        for (const double red : {0.2, 0.5, 0.8})
            scans.push_back(model::DScan::initWithImage(
                gfx::Image::solid(gfx::Color{red, 0.4, 0.1, 1.0}, gfx::Size{12, 8})));
        document->setScans(scans);
        const auto folder = account->user()->folders().front();
        folder->addDocuments({document});
        bool saved = false;
        folder->saveWithCompletion([&](bool result, std::optional<core::Error>) { saved = result; });
        settle(*domain);
        ASSERT_TRUE(saved);
        // This uid is also the name of the scan's file in the images folder, which is how the
        // tests find the picture to spoil.
        firstScanPicture = scans.front()->image()->ref()->uid();
        domain->queue()->sync([&] { (void)account->signOutWithError(); });
        settle(*domain);

        // The files go over unchanged, so a backup opens with the account's PIN and holds its
        // pictures under the same names. No list of left-out pictures is written here; the second
        // test adds its own.
        for (const auto& backup : {iCloudFolder(), dropboxFolder()}) {
            ASSERT_TRUE(files::createDirectories(backup).ok());
            ASSERT_TRUE(
                files::copy(accountURL / DAccount::kStoreFileName, backup / DAccount::kStoreFileName).ok());
            ASSERT_TRUE(files::copy(accountURL / DAccount::kImagesDirectoryName,
                                    backup / DAccount::kImagesDirectoryName)
                            .ok());
        }
        // The PIN, the document's name and its notes repeat the values used above, and each begin
        // is followed by its finishing line, so no save or backup stands half done.
        for (const char* line : {"signup 1000", "order Все документы", "save-begin doc-1 1", "save doc-1 1",
                                 "icloud-begin", "icloud", "dropbox-begin", "dropbox"})
            ASSERT_TRUE(journal.take(line)) << line;
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    // The queue goes first, then the main run loop, so completions that the queued work posts to
    // the loop have run on return. Callers read their result variables only after this.
    static void settle(model::Domain& domain) {
        domain.queue()->drain();
        core::RunLoop::main().runUntilIdle();
    }
    std::filesystem::path iCloudFolder() const { return paths.iCloud() / model::ICloudBackup::kFolderName; }
    std::filesystem::path dropboxFolder() const {
        return paths.dropbox() / model::DropboxBackup::kFolderName;
    }

    // The first picture a backup's store names: a check that opens only the last few misses it.
    static std::string firstPictureNamedBy(const std::filesystem::path& backup) {
        // Takes the name from the backup's own store, not from the account: the uid of the first
        // entry under "scans", or an empty string if that entry has none.
        auto store = model::PStore::initOpenWithURL(backup / DAccount::kStoreFileName, "1000");
        EXPECT_TRUE(store.ok() && (*store)->loadWithError().ok());
        return (*store)->data()->at("scans").front().value("/object/image/uid"_json_pointer, std::string());
    }

    testing_support::TemporaryDirectory root{"dv-drill-check"};
    drill::DrillPaths paths{root.path()};
    drill::DrillJournal journal;
    std::filesystem::path accountURL;
    std::string firstScanPicture;
};

// An empty picture anywhere the drill looks is a fault that names the picture: the account's
// scans and every picture of each kept backup, not only the last few.
TEST_F(DrillCheckTest, AnEmptyPictureInTheAccountOrAKeptBackupIsAFaultByName) {
    {
        // The untouched world must be faultless, or a fault found below would prove nothing.
        drill::DrillCheck check(paths);
        const auto findings = check.run(journal);
        EXPECT_TRUE(findings.faultless()) << (findings.problems.empty() ? "" : findings.problems.front());
    }
    struct Case {
        const char* where;
        std::filesystem::path images;
        std::string picture;
    };
    const Case cases[] = {
        {"the account", accountURL / DAccount::kImagesDirectoryName, firstScanPicture},
        {"the iCloud backup", iCloudFolder() / DAccount::kImagesDirectoryName,
         firstPictureNamedBy(iCloudFolder())},
        {"the Dropbox backup", dropboxFolder() / DAccount::kImagesDirectoryName,
         firstPictureNamedBy(dropboxFolder())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const auto file = c.images / c.picture;
        // Kept so the picture can be written back at the end of the turn; otherwise the next case
        // would start with two empty pictures.
        const auto whole = testing_support::readBytes(file);
        ASSERT_TRUE(whole.ok());
        ASSERT_TRUE(files::writeFileAtomically(file, std::string_view{}).ok());

        drill::DrillCheck check(paths);
        const auto findings = check.run(journal);
        EXPECT_FALSE(findings.faultless());
        bool named = false;
        // A fault alone is not enough: the text of some problem must contain the file's name.
        for (const auto& problem : findings.problems)
            named = named || problem.find(c.picture) != std::string::npos;
        EXPECT_TRUE(named) << "no problem names the empty picture " << c.picture;

        ASSERT_TRUE(files::writeFileAtomically(file, *whole).ok());
    }
}

// A scan the worker damaged is no fault where it stands damaged in the account; a kept backup may
// lack it only while its list, sealed for that very store, says it was left out, and may leave out
// nothing else: a restore would ask about any other, or refuse the backup.
TEST_F(DrillCheckTest, AScanTheWorkerDamagedIsNoFaultAndABackupLacksItOnlyWithItsList) {
    const auto images = accountURL / DAccount::kImagesDirectoryName;
    const auto names = files::listNames(images).valueOr({});
    ASSERT_EQ(names.size(), 3u);
    const std::string damaged = firstScanPicture;
    // If the damaged name comes first in the list the second is taken, else the first, so this is
    // never the damaged scan.
    const std::string other = names[0] == damaged ? names[1] : names[0];
    ASSERT_TRUE(journal.take("damage " + damaged));
    auto bytes = testing_support::readBytes(images / damaged);
    ASSERT_TRUE(bytes.ok());
    // Inverts 16 bytes from the middle on and keeps the length: in a file of 200 bytes, those at
    // 100 to 115. The range fits only a file of at least 31 bytes. The cast turns the int that ~
    // yields back into a byte.
    for (std::size_t i = bytes->size() / 2; i < bytes->size() / 2 + 16; ++i)
        (*bytes)[i] = static_cast<std::uint8_t>(~(*bytes)[i]);
    ASSERT_TRUE(files::writeFileAtomically(images / damaged, *bytes).ok());
    {
        drill::DrillCheck check(paths);
        const auto findings = check.run(journal);
        EXPECT_TRUE(findings.faultless()) << (findings.problems.empty() ? "" : findings.problems.front());
        EXPECT_EQ(findings.damagedPictures, 1);
    }

    // A list sealed for another store of the account: written beside a store of other bytes.
    const auto elsewhere = root.path() / "elsewhere";
    ASSERT_TRUE(files::createDirectories(elsewhere).ok());
    ASSERT_TRUE(
        files::writeFileAtomically(elsewhere / DAccount::kStoreFileName, std::string("another store")).ok());
    ASSERT_TRUE(model::BackupContents::writeLeftOut(elsewhere, {damaged}, "1000").ok());
    const auto backup = dropboxFolder();
    // Read from the backup, which was copied before the damage, so the scan damaged in the account
    // is still whole here.
    std::map<std::string, core::Bytes> held;
    for (const auto& name : names)
        held[name] = testing_support::readBytes(backup / DAccount::kImagesDirectoryName / name).valueOr({});
    struct Case {
        const char* name;
        std::string missing;             // the picture the backup lacks, if any
        std::vector<std::string> listed; // its list for its own store
        bool foreignList;                // a list of another store instead
        bool fault;
    };
    // The iCloud backup stays complete throughout, so the rows differ only in the Dropbox folder.
    // Rows two and three show that a list excuses the journaled scan but no other; the last two,
    // that a foreign list excuses nothing, yet does no harm where no picture is missing.
    const Case cases[] = {
        {"lacks the damaged scan without a list", damaged, {}, false, true},
        {"lacks the damaged scan, listed", damaged, {damaged}, false, false},
        {"lacks a scan never damaged, listed", other, {other}, false, true},
        {"lacks the damaged scan, with another store's list", damaged, {}, true, true},
        {"lacks nothing, with another store's list", "", {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the full set of pictures and no list, whatever the one before
        // removed or wrote.
        for (const auto& [name, bytes] : held)
            ASSERT_TRUE(
                files::writeFileAtomically(backup / DAccount::kImagesDirectoryName / name, bytes).ok());
        (void)files::removeAll(backup / model::BackupContents::kLeftOutName);
        if (!c.missing.empty()) {
            ASSERT_TRUE(files::removeAll(backup / DAccount::kImagesDirectoryName / c.missing).ok());
        }
        if (!c.listed.empty()) {
            ASSERT_TRUE(model::BackupContents::writeLeftOut(backup, c.listed, "1000").ok());
        }
        if (c.foreignList) {
            ASSERT_TRUE(files::copy(elsewhere / model::BackupContents::kLeftOutName,
                                    backup / model::BackupContents::kLeftOutName)
                            .ok());
        }

        drill::DrillCheck check(paths);
        const auto findings = check.run(journal);
        EXPECT_EQ(findings.faultless(), !c.fault)
            << (findings.problems.empty() ? "" : findings.problems.front());
        // The rows with a fault all have a missing picture, which this search needs: an empty name
        // would be found in any text.
        if (c.fault) {
            bool named = false;
            for (const auto& problem : findings.problems)
                named = named || problem.find(c.missing) != std::string::npos;
            EXPECT_TRUE(named) << "no problem names the picture " << c.missing;
        } else {
            // A gap that is excused must still be counted: one for the listed scan, none in the
            // last row.
            EXPECT_EQ(findings.leftOutPictures, c.missing.empty() ? 0 : 1);
        }
    }
}

} // namespace
